// Worlds, objects, z-objects and lights. Every export looks its handles up in their registry
// before it reads them, so a stale handle is refused instead of read.
#include "renderer/scene/scene_graph.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "renderer/core/messages.h"
#include "renderer/core/registry.h"
#include "renderer/include/prismara.h"
#include "renderer/scene/scene_memory.h"
#include "renderer/scene/scene_object_reader.h"

namespace prs {
namespace {

// Builds and edits the tree of worlds and objects, their chains of distance variants and the list
// of lights, and owns the active world and ambient colour. A record comes from a scene block,
// enters a registry and is then linked below a parent. Freeing runs the other way: links are cut,
// the registry entry goes, and the block is released last, because the earlier steps still read
// it. Clones share their source's geometry by a count kept in the owning block, so that block can
// outlast its own record's handle.
SceneObject* g_activeWorld = nullptr;
SceneLight* g_lights = nullptr;
uint32_t g_ambient = 0xFFFFFFFFu;
// The lanes of opaque white, matching g_ambient, so both forms agree before the first SetAmbient
// call.
uint32_t g_ambientLanes[2] = {0x00FF00FFu, 0x00FF00FFu};

// Message numbers shown when a z-object breaks the distance order or is missing from the chain.
constexpr int kMsgChainBelowObject = 23;
constexpr int kMsgChainBelowLast = 24;
constexpr int kMsgNotInChain = 25;

// Writes the packed colour and its lanes together; setting only one would leave the two getters
// disagreeing.
void SetAmbient(uint32_t argb) {
  g_ambient = argb;
  Light_ColorLanes(argb, g_ambientLanes);
}

// Sine 0 and cosine 1 are the pair for a zero angle, so until they are recomputed these rotations
// turn nothing.
void StaleRotations(SceneObject* o) {
  for (SceneRotation& r : o->rotations) {
    r.cachedAngle = 1234.0f;
    r.sine = 0.0f;
    r.cosine = 1.0f;
  }
}

void Identity(float m[3][4]) {
  // The size is spelled out because m is a pointer here, and sizeof m would not cover the twelve
  // floats.
  std::memset(m, 0, sizeof(float) * 12);
  m[0][0] = m[1][1] = m[2][2] = 1.0f;
}

// A z-object handle is the address of the chain node embedded in its record, so stepping back by
// the member's offset gives the record. Only valid for a node that lies inside a SceneObject.
SceneObject* RecordOfNode(ZChainNode* node) {
  return reinterpret_cast<SceneObject*>(reinterpret_cast<uint8_t*>(node) -
                                        offsetof(SceneObject, chain));
}

// Removes o from its parent's child lists and its siblings. Only registered neighbours are
// followed, so a record whose neighbours were freed is unlinked without reading them.
void Unlink(SceneObject* o) {
  SceneObject* parent = o->parent;
  if (parent && Registry_HasObject(parent)) {
    // The record does not store which of the two lists holds it, so both heads are tested. Only a
    // first child matches; a later one is bypassed through its siblings below.
    for (SceneObject*& head : parent->firstChild) {
      if (head == o) head = Registry_HasObject(o->nextSibling) ? o->nextSibling : nullptr;
    }
  }
  if (o->prevSibling && Registry_HasObject(o->prevSibling) && o->prevSibling->nextSibling == o) {
    o->prevSibling->nextSibling = Registry_HasObject(o->nextSibling) ? o->nextSibling : nullptr;
  }
  if (o->nextSibling && Registry_HasObject(o->nextSibling) && o->nextSibling->prevSibling == o) {
    o->nextSibling->prevSibling = Registry_HasObject(o->prevSibling) ? o->prevSibling : nullptr;
  }
  // Cleared last, since the steps above read all three links.
  o->parent = o->nextSibling = o->prevSibling = nullptr;
}

// The children of a record that goes away lose their parent reference.
void OrphanChildren(SceneObject* o) {
  for (SceneObject* head : o->firstChild) {
    // One more than the number of registered objects bounds the walk, so a damaged sibling list
    // that loops still ends.
    int guard = GlobalPRSObjectList().Count() + 1;
    for (SceneObject* c = head; c && Registry_HasObject(c) && guard-- > 0; c = c->nextSibling) {
      if (c->parent == o) c->parent = nullptr;
    }
  }
  o->firstChild[0] = o->firstChild[1] = nullptr;
}

// Frees a record's block, keeping a source's geometry while clones still use it.
void ReleaseBlock(SceneObject* o) {
  // A block that borrows geometry is freed at once and lowers its owner's count; an owner still in
  // use is only marked released. With two clones, freeing the source marks it, the first clone's
  // release brings the count to 1, and the second brings it to 0 and frees the owner too.
  SceneBlock* block = SceneBlock_Find(o);
  if (!block) return;
  if (block->geometry != block) {
    // Fetched before the block is freed, because the count is lowered afterwards.
    SceneBlock* owner = block->geometry;
    SceneBlock_Free(block);
    if (--owner->sharers <= 0 && owner->released) SceneBlock_Free(owner);
    return;
  }
  if (block->sharers > 0) {
    block->released = true;
    return;
  }
  SceneBlock_Free(block);
}

// Returns null when no block can be created, and then leaves out unwritten.
SceneObject* NewRecord(SceneBlock** out) {
  SceneBlock* block = SceneBlock_Create();
  if (!block) return nullptr;
  if (out) *out = block;
  return block->record;
}

// Puts the child at the head of the chosen list, so adding A and then B gives B, A. Nothing is
// checked here: callers must pass list 0 or 1 and a child that hangs nowhere, or its old
// neighbours would keep pointing at it.
bool LinkAsChild(SceneObject* child, SceneObject* parent, float x, float y, float z, int list,
                 float radius) {
  child->nextSibling = parent->firstChild[list];
  if (child->nextSibling) child->nextSibling->prevSibling = child;
  child->prevSibling = nullptr;
  parent->firstChild[list] = child;
  child->parent = parent;
  child->translation[0] = x;
  child->translation[1] = y;
  child->translation[2] = z;
  child->groupRadius = radius;
  return true;
}

// Whether a lies at or above b in the tree (so linking a below b would close a cycle).
bool IsAncestorOrSelf(const SceneObject* a, const SceneObject* b) {
  // Climbs from b towards the root. If P hangs below C, asking to put C below P climbs from P to C
  // and finds it, so the link is refused.
  int guard = GlobalPRSObjectList().Count() + 1;
  for (const SceneObject* p = b; p && guard-- > 0; p = p->parent) {
    if (p == a) return true;
    if (!Registry_HasObject(p->parent)) break;
  }
  return false;
}

// The light is zeroed, put at the head of the list and registered here, so position, direction and
// intensity stay zero until the caller fills them.
SceneLight* NewLight(uint8_t type, uint32_t argb, int value) {
  auto* light = static_cast<SceneLight*>(SceneMem_Alloc(sizeof(SceneLight)));
  if (!light) return nullptr;
  std::memset(light, 0, sizeof *light);
  light->type = type;
  light->color = argb;
  Light_ColorLanes(argb, light->colorLanes);
  light->value = value;
  light->next = g_lights;
  g_lights = light;
  Registry_AddLight(light);
  return light;
}

// Stores the reversed direction scaled to a length of about 255, whatever the input length. For
// (3, 4, 0) the length is 5 and s is about 51, giving roughly (-153, -204, 0).
void StoreDirection(SceneLight* light, float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  // A zero vector has no direction; it stays zero rather than turning into NaNs.
  const float s = length > 0.0f ? 1.0f / (length * 0.003921569f) : 0.0f;
  light->vector[0] = -x * s;
  light->vector[1] = -y * s;
  light->vector[2] = -z * s;
}

// Looks the address up without reading the light, so it can be asked about a handle whose memory
// is gone.
bool IsLight(const SceneLight* light) { return light && GlobalLightsList().Contains(light); }

}  // namespace

SceneObject* Scene_ActiveWorld() { return g_activeWorld; }
SceneLight* Scene_Lights() { return g_lights; }
uint32_t Scene_Ambient() { return g_ambient; }
const uint32_t* Scene_AmbientLanes() { return g_ambientLanes; }

// Spreads the four bytes over two words, each byte with 16 bits of room. For 0x11223344, lane 0
// becomes 0x00330011 and lane 1 becomes 0x00440022.
void Light_ColorLanes(uint32_t c, uint32_t* lanes) {
  lanes[0] = (((c >> 8) & 0xFFu) << 16) | (c >> 24);
  lanes[1] = ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
}

// Tests the five direct links only, not the whole tree; a null link passes. It reads o itself, so
// callers check that o is registered first.
bool SceneObject_CheckLinks(const SceneObject* o) {
  if (!o) return false;
  const SceneObject* links[5] = {o->parent, o->nextSibling, o->prevSibling, o->firstChild[0],
                                 o->firstChild[1]};
  for (const SceneObject* l : links) {
    if (l && !Registry_HasObject(l)) return false;
  }
  return true;
}

// Leaves the translation alone, which lets prs_AddChildObject call this after the link step has
// stored the position.
void SceneObject_SetDefaultRotations(SceneObject* o) {
  StaleRotations(o);
  Identity(o->localMatrix);
  Identity(o->worldMatrix);
}

// Counts the entries before the -1 that must end the list: {4, 7, -1} gives 2. Copying a list
// therefore takes one entry more than this count.
int TextureList_Length(const int32_t* list) {
  if (!list) return 0;
  int n = 0;
  while (list[n] != -1) ++n;
  return n;
}

void Scene_FreeEverything() {
  prs_FreeAllObjects();
  while (g_lights) {
    // Read before the light is freed, as the link lies in that memory.
    SceneLight* next = g_lights->next;
    Registry_RemoveLight(g_lights);
    SceneMem_Free(g_lights);
    g_lights = next;
  }
}

}  // namespace prs

using namespace prs;

extern "C" {

// The new world becomes active at once and the ambient colour returns to white. A world that was
// active before stays registered and can be made active again.
WorldHandle prs_CreateWorld(void) {
  SceneObject* w = NewRecord(nullptr);
  if (!w) return nullptr;
  w->type = PRS_OBJECT_WORLD;
  StaleRotations(w);
  Registry_AddObject(w);
  g_activeWorld = w;
  SetAmbient(0xFFFFFFFFu);
  return w;
}

// Null is accepted and leaves no active world. The previous world is returned whether or not the
// handle was taken, so the result does not report a refusal.
WorldHandle prs_SetActiveWorld(WorldHandle world) {
  SceneObject* previous = g_activeWorld;
  // An unregistered handle would be drawn from freed memory; it is not taken.
  if (world && !Registry_HasObject(world)) return previous;
  g_activeWorld = world;
  return previous;
}

// The children are not freed with the world: they lose their parent but stay registered.
void prs_FreeWorld(WorldHandle world) {
  if (!world || !Registry_HasObject(world)) return;
  if (g_activeWorld == world) g_activeWorld = nullptr;
  OrphanChildren(world);
  Registry_RemoveObject(world);
  ReleaseBlock(world);
}

ObjectHandle prs_LoadObject(const char* name, int value, double maxDistance) {
  SceneBlock* block = SceneObjectReader_Load(name, SceneObjectReader_IsMeshName(name));
  if (!block) return nullptr;
  SceneObject* o = block->record;
  Registry_AddObject(o);
  // Kept squared: a limit of 50 is stored as 2500. The chain functions compare these squares with
  // each other.
  o->chain.maxDistanceSquared = static_cast<float>(maxDistance * maxDistance);
  o->chain.next = nullptr;
  o->value = value;
  SceneObject_SetDefaultRotations(o);
  return o;
}

// Frees this one object; its children stay registered without a parent. The links are cut while
// the record can still be read, and the block goes last.
void prs_FreeObject(ObjectHandle o) {
  if (!o || !Registry_HasObject(o)) return;
  if (g_activeWorld == o) g_activeWorld = nullptr;
  Unlink(o);
  OrphanChildren(o);
  Registry_RemoveObject(o);
  ReleaseBlock(o);
}

void prs_FreeAllObjects(void) {
  // The registries are emptied before the blocks go, so no entry is left naming freed memory.
  // Worlds go too, being registered as objects; lights are untouched.
  Registry_ClearObjects();
  Registry_ClearZObjects();
  SceneBlock_FreeAll();
  g_activeWorld = nullptr;
}

// Returns the embedded chain node, not the record, and registers it only as a z-object, so the
// object functions refuse it.
ZObjectHandle prs_LoadZObject(const char* name, int value, double maxDistance) {
  SceneBlock* block = SceneObjectReader_Load(name, false);
  if (!block) return nullptr;
  SceneObject* o = block->record;
  o->chain.maxDistanceSquared = static_cast<float>(maxDistance * maxDistance);
  o->chain.next = nullptr;
  o->value = value;
  // A variant draws with its object's textures and without sub-objects.
  SceneBlock_FreeAlloc(block, o->textureList);
  o->textureList = nullptr;
  if (o->subObjectTable) {
    // The entries are freed before the table, since the loop reads them from it up to the -1 end
    // mark.
    for (int i = 0; o->subObjectTable[i] != reinterpret_cast<SubObject*>(intptr_t{-1}); ++i) {
      SceneBlock_FreeAlloc(block, o->subObjectTable[i]);
    }
    SceneBlock_FreeAlloc(block, o->subObjectTable);
  }
  o->subObjectTable = nullptr;
  o->rootSubObject = nullptr;
  Registry_AddZObject(&o->chain);
  return &o->chain;
}

void prs_FreeZObject(ZObjectHandle z) {
  if (!z || !Registry_HasZObject(z)) return;
  // No object keeps the freed node in its chain.
  for (auto* n = GlobalPRSObjectList().First(); n; n = GlobalPRSObjectList().Next(n)) {
    auto* o = static_cast<SceneObject*>(n->key);
    for (ZChainNode* c = &o->chain; c; c = c->next) {
      if (c->next == z) {
        c->next = z->next;
        break;
      }
      // Stops before stepping onto an unregistered node, whose memory may be gone.
      if (c->next && !Registry_HasZObject(c->next)) break;
    }
  }
  Registry_RemoveZObject(z);
  // Freed directly, without the sharer count: cloning takes registered objects only, so no clone
  // borrows a z-object's geometry.
  SceneBlock_Free(SceneBlock_Find(RecordOfNode(z)));
}

// Appends only at the end and keeps the distances from falling along the chain. An object with
// limit 50 (2500) takes a variant with 100 (10000); one with 80 (6400) is then refused, while an
// equal limit is accepted.
int prs_AddZObjectToObject(ZObjectHandle z, ObjectHandle o) {
  if (!o || !Registry_HasObject(o) || !SceneObject_CheckLinks(o)) return 0;
  if (!z || !Registry_HasZObject(z) || z == &o->chain) return 0;
  if (o->chain.maxDistanceSquared > z->maxDistanceSquared) {
    Msg_Show(kMsgChainBelowObject);
    return 0;
  }
  ZChainNode* last = &o->chain;
  int guard = GlobalZObjectList().Count() + 1;
  while (last->next && guard-- > 0) {
    // A node chained twice would turn the chain into a loop.
    if (last->next == z) return 0;
    last = last->next;
  }
  if (last->maxDistanceSquared > z->maxDistanceSquared) {
    Msg_Show(kMsgChainBelowLast);
    return 0;
  }
  z->next = nullptr;
  last->next = z;
  return 1;
}

// Unhooks the variant but keeps it loaded and registered, so it can be added again. The object's
// own node starts the chain and cannot be removed.
int prs_RemoveZObject(ZObjectHandle z, ObjectHandle o) {
  if (!o || !Registry_HasObject(o) || !SceneObject_CheckLinks(o)) return 0;
  int guard = GlobalZObjectList().Count() + 1;
  for (ZChainNode* c = &o->chain; c && guard-- > 0; c = c->next) {
    // Without the test for null, a null z would match the end of the chain and then be read.
    if (z && c->next == z) {
      c->next = z->next;
      z->next = nullptr;
      return 1;
    }
  }
  Msg_Show(kMsgNotInChain);
  return 0;
}

ObjectHandle prs_CloneObject(ObjectHandle src) {
  if (!src || !Registry_HasObject(src) || !SceneObject_CheckLinks(src)) return nullptr;
  SceneBlock* srcBlock = SceneBlock_Find(src);
  if (!srcBlock) return nullptr;
  SceneBlock* block = nullptr;
  SceneObject* c = NewRecord(&block);
  if (!c) return nullptr;
  // Copies everything, then the lines below replace what the clone must not share: tree links,
  // texture list and sub-objects. Pointers to geometry stay as copied.
  std::memcpy(static_cast<void*>(c), src, sizeof(SceneObject));
  c->flags |= PRS_OBJ_CLONE;
  c->nextSibling = c->prevSibling = nullptr;
  c->firstChild[0] = c->firstChild[1] = nullptr;
  c->deferredLink = nullptr;
  if (src->textureList) {
    const int n = TextureList_Length(src->textureList);
    auto* list = static_cast<int32_t*>(SceneBlock_Alloc(block, sizeof(int32_t) * (n + 1)));
    if (list) std::memcpy(list, src->textureList, sizeof(int32_t) * (n + 1));
    c->textureList = list;
  }
  c->rootSubObject = nullptr;
  c->subObjectTable = nullptr;
  if (src->rootSubObject && src->subObjectTable) {
    SubObject* const kEnd = reinterpret_cast<SubObject*>(intptr_t{-1});
    int n = 0;
    while (src->subObjectTable[n] != kEnd) ++n;
    auto** table = static_cast<SubObject**>(SceneBlock_Alloc(block, sizeof(SubObject*) * (n + 1)));
    if (table) {
      table[n] = kEnd;
      // All entries are copied before any link is changed, because a link may lead to a later
      // entry.
      for (int i = 0; i < n; ++i) {
        table[i] = nullptr;
        if (!src->subObjectTable[i]) continue;
        table[i] = static_cast<SubObject*>(SceneBlock_Alloc(block, sizeof(SubObject)));
        if (table[i]) *table[i] = *src->subObjectTable[i];
      }
      auto remap = [&](SubObject* p) -> SubObject* {
        if (!p) return nullptr;
        // Turns a pointer into the source's table into the clone's entry at the same index: a
        // slotOffset of 160 gives index 2. An index outside the table gives null.
        const int index = p->slotOffset / 80;
        return index >= 0 && index < n ? table[index] : nullptr;
      };
      for (int i = 0; i < n; ++i) {
        SubObject* s = table[i];
        if (!s) continue;
        s->parent = remap(s->parent);
        s->nextSibling = remap(s->nextSibling);
        s->prevSibling = remap(s->prevSibling);
        s->firstChild = remap(s->firstChild);
      }
      c->subObjectTable = table;
      c->rootSubObject = remap(src->rootSubObject);
    }
  }
  StaleRotations(c);
  // The geometry stays in the source's block, which lives while any clone needs it.
  block->geometry = srcBlock->geometry;
  ++block->geometry->sharers;
  Registry_AddObject(c);
  return c;
}

// All checks come before the record is created, so a refused call leaves nothing to free.
ObjectHandle prs_AddNullObject(ObjectHandle parent, float x, float y, float z, int list,
                               float radius) {
  if (!parent || !Registry_HasObject(parent) || !SceneObject_CheckLinks(parent)) return nullptr;
  if (list != 0 && list != 1) return nullptr;
  SceneObject* o = NewRecord(nullptr);
  if (!o) return nullptr;
  Registry_AddObject(o);
  SceneObject_SetDefaultRotations(o);
  o->type = PRS_OBJECT_NULL;
  LinkAsChild(o, parent, x, y, z, list, radius);
  return o;
}

// The refusals come before the unlinking, so a rejected call leaves the child where it hung.
ObjectHandle prs_AddChildObject(ObjectHandle child, ObjectHandle parent, float x, float y, float z,
                                int list, float radius) {
  if (!parent || !Registry_HasObject(parent) || !SceneObject_CheckLinks(parent)) return nullptr;
  if (!child || !Registry_HasObject(child) || (list != 0 && list != 1)) return nullptr;
  // Linking an object below itself or its own descendant would close a loop.
  if (IsAncestorOrSelf(child, parent)) return nullptr;
  // A child that hangs somewhere already leaves that list first.
  if (child->parent || child->prevSibling || child->nextSibling) Unlink(child);
  LinkAsChild(child, parent, x, y, z, list, radius);
  SceneObject_SetDefaultRotations(child);
  return child;
}

// The object stays registered and keeps its own children, so the whole branch can be linked
// elsewhere. An object without a parent gives 0.
int prs_RemoveChildObject(ObjectHandle o) {
  if (!o || !Registry_HasObject(o) || !SceneObject_CheckLinks(o) || !o->parent) return 0;
  Unlink(o);
  return 1;
}

uint32_t prs_SetLightColorAmbient(uint32_t argb) {
  SetAmbient(argb);
  return argb;
}

void prs_SetLightColor(LightHandle light, uint32_t argb) {
  if (!IsLight(light)) return;
  light->color = argb;
  Light_ColorLanes(argb, light->colorLanes);
}

// Limited to directional lights because both kinds use the same vector: here it holds a scaled,
// reversed direction, for a point light the position as given.
int prs_SetLightDirection(LightHandle light, float x, float y, float z) {
  if (!IsLight(light) || light->type != PRS_LIGHT_DIRECTIONAL) return 0;
  StoreDirection(light, x, y, z);
  return 1;
}

int prs_SetLightPosition(LightHandle light, float x, float y, float z) {
  if (!IsLight(light) || light->type != PRS_LIGHT_POINT) return 0;
  light->vector[0] = x;
  light->vector[1] = y;
  light->vector[2] = z;
  return 1;
}

LightHandle prs_AddDirectionalLight(float x, float y, float z, uint32_t argb, int value) {
  SceneLight* light = NewLight(PRS_LIGHT_DIRECTIONAL, argb, value);
  if (light) StoreDirection(light, x, y, z);
  return light;
}

LightHandle prs_AddPointLight(float x, float y, float z, uint32_t argb, int value, int intensity) {
  SceneLight* light = NewLight(PRS_LIGHT_POINT, argb, value);
  if (!light) return nullptr;
  light->vector[0] = x;
  light->vector[1] = y;
  light->vector[2] = z;
  light->intensity = intensity;
  return light;
}

int prs_RemoveLight(LightHandle light) {
  // A removed light is no longer registered: it is refused before its memory is read.
  if (!IsLight(light)) return 0;
  if (light->type != PRS_LIGHT_DIRECTIONAL && light->type != PRS_LIGHT_POINT) return 0;
  // Walks the addresses of the links rather than the lights, so removing the head of the list
  // needs no special case.
  for (SceneLight** link = &g_lights; *link; link = &(*link)->next) {
    if (*link != light) continue;
    *link = light->next;
    Registry_RemoveLight(light);
    SceneMem_Free(light);
    return 1;
  }
  return 0;
}

}  // extern "C"
