/*
 * Reads chains of node entries from file bytes into a scene block, then checks a finished object's
 * entries against the data they refer to. Reading looks only at an entry's own size, kind and
 * corner count. Vertex numbers, slots, textures and palette offsets are checked in the second
 * stage, which needs the object's arrays, texture list and sub-objects to be in place. The first
 * violation makes the result false for the whole chain or object.
 */
#include "renderer/scene/node_validation.h"
#include "renderer/scene/byte_fields.h"

#include <cstring>
#include <vector>

#include "renderer/scene/scene_graph.h"
#include "renderer/scene/scene_object_reader.h"

namespace prs {
namespace {

constexpr int kMaxDepth = 1024;

size_t Round4(size_t n) { return (n + 3) & ~size_t{3}; }

// The bytes an entry must hold for its kind (0 for kinds that carry no data of their own).
size_t NeededBytes(const uint8_t* head, bool bsp) {
  const uint8_t kind = head[0];
  const bool uv = (head[1] & 2) != 0;
  const size_t c = head[3] & 7;
  // In a BSP chain the block polygon kind has the indexed layout, with four-byte vertex numbers: 4
  // corners with coordinates need 8 + 16 + 4 + 32 = 60 bytes.
  if (bsp) {
    if (kind != PRS_NODE_BLOCK_POLYGON) return kNodeHeadFileBytes;
    return 8 + 4 * c + Round4(c) + (uv ? 8 * c : 0);
  }
  switch (kind) {
    case PRS_NODE_VERTEX_BLOCK: return 8;
    // Here a corner takes two bytes: 3 corners with coordinates need 8 + 8 + 24 = 40 bytes.
    case PRS_NODE_BLOCK_POLYGON: return 8 + Round4(2 * c) + (uv ? 8 * c : 0);
    case PRS_NODE_SPRITE: return 68;
    case PRS_NODE_INDEXED_POLYGON: return 8 + 4 * c + Round4(c) + (uv ? 8 * c : 0);
    default: return kNodeHeadFileBytes;
  }
}

bool HasCorners(uint8_t kind, bool bsp) {
  if (bsp) return kind == PRS_NODE_BLOCK_POLYGON;
  return kind == PRS_NODE_BLOCK_POLYGON || kind == PRS_NODE_INDEXED_POLYGON;
}

// Works in two passes: the first checks and measures every entry, the second fills a single
// allocation, so nothing is allocated for a chain that fails a check. One length byte precedes
// each entry, and taken includes those bytes.
bool ReadChain(SceneBlock* block, const uint8_t* data, size_t size, NodeEntry** first,
               size_t* taken, bool bsp) {
  struct Span {
    size_t at, n;
  };
  std::vector<Span> spans;
  size_t pos = 0, memory = 0;
  for (;;) {
    if (pos >= size) return false;
    const size_t n = data[pos];
    // Since pos is below size, this subtraction cannot wrap: with size 20 and pos 10 an entry may
    // have at most 9 bytes.
    if (n < kNodeHeadFileBytes || n > size - pos - 1) return false;
    const uint8_t* head = data + pos + 1;
    if (n < NeededBytes(head, bsp)) return false;
    if (HasCorners(head[0], bsp)) {
      const int c = head[3] & 7;
      if (c < 3 || c > 7) return false;
    }
    // The byte is the vertex count less one, so 127 stands for the 128 slots of the work buffer.
    if (!bsp && head[0] == PRS_NODE_VERTEX_BLOCK && head[2] > 127) return false;
    spans.push_back({pos + 1, n});
    // Rounding to 8 keeps the following entry aligned. The filling pass steps by the same formula;
    // if the two differed, entries would run past the allocation.
    memory += (sizeof(NodeEntry) + (n - kNodeHeadFileBytes) + 7) & ~size_t{7};
    pos += 1 + n;
    // Only whether this word is zero matters: zero marks the last entry, and the links in memory
    // are made from the order of the entries instead.
    if (Le32(head + 4) == 0) break;
  }
  auto* bytes = static_cast<uint8_t*>(SceneBlock_Alloc(block, memory));
  if (!bytes) return false;
  NodeEntry* previous = nullptr;
  size_t at = 0;
  for (const Span& s : spans) {
    auto* e = reinterpret_cast<NodeEntry*>(bytes + at);
    const uint8_t* head = data + s.at;
    e->kind = head[0];
    e->flags = head[1];
    e->param = head[2];
    e->corners = head[3];
    e->next = nullptr;
    std::memcpy(NodeData(e), head + kNodeHeadFileBytes, s.n - kNodeHeadFileBytes);
    if (previous) previous->next = e;
    else *first = e;
    previous = e;
    at += (sizeof(NodeEntry) + (s.n - kNodeHeadFileBytes) + 7) & ~size_t{7};
  }
  *taken = pos;
  return true;
}

// The byte sizes come from the block's allocations, so the counts stored in the object are tested
// against the memory really there.
struct Limits {
  const SceneObject* o;
  size_t positionBytes, normalBytes;
  int textures;
  int paletteSlots;
};

// An object's vertex number v lies at ((v / 4) * 48 + (v % 4) * 4) in its arrays.
bool VertexInArrays(const Limits& l, uint32_t v, bool lit) {
  if (v >= l.o->positionCount) return false;
  // The whole group of four has to fit, even for its first vertex: vertex 5 needs 96 bytes.
  const size_t end = (v / 4) * 48 + 48;
  if (end > l.positionBytes) return false;
  return !lit || end <= l.normalBytes;
}

bool TextureOk(const Limits& l, const NodeEntry* e) {
  // Without either coordinate bit the drawers look up no texture, so param is not checked as an
  // index.
  if (!(e->flags & 6)) return true;
  return e->param < l.textures;
}

bool IndexedOk(const Limits& l, const NodeEntry* e) {
  const int c = NodeCorners(e);
  const uint8_t* d = NodeData(e);
  for (int i = 0; i < c; ++i) {
    if (!VertexInArrays(l, Le32(d + 4 * i), (e->flags & 1) != 0)) return false;
  }
  return TextureOk(l, e);
}

// An offset has to point at the start of a slot: 240 is slot 3 and needs a palette of at least 4.
// Only the second slot of a run may be absent, as -1.
bool SlotOffsetOk(const Limits& l, int32_t offset, bool allowNone) {
  if (allowNone && offset == -1) return true;
  return offset >= 0 && offset % 80 == 0 && offset / 80 < l.paletteSlots;
}

// The weighted runs of an object with sub-objects: block ends (-1) and the array end (-2).
// Fills the vertex totals of the blocks in order.
bool WeightedRuns(const Limits& l, const uint8_t* a, size_t bytes, std::vector<int>* blocks) {
  size_t pos = 0;
  int total = 0;
  for (;;) {
    if (pos > bytes || bytes - pos < 16) return false;
    const int32_t count1 = static_cast<int32_t>(Le32(a + pos));
    if (count1 == -2) return true;
    if (count1 == -1) {
      blocks->push_back(total);
      total = 0;
      pos += 16;
      continue;
    }
    if (count1 < 0) return false;
    const int32_t slotA = static_cast<int32_t>(Le32(a + pos + 4));
    const int32_t slotB = static_cast<int32_t>(Le32(a + pos + 8));
    if (!SlotOffsetOk(l, slotA, false) || !SlotOffsetOk(l, slotB, true)) return false;
    const size_t n = static_cast<size_t>(count1) + 1;
    total += static_cast<int>(n);
    if (total > 128) return false;  // a block fills at most the work buffer's 128 slots
    const size_t data = (n + 3) / 4 * 64;
    // The header's 16 bytes were checked above, so the subtraction cannot wrap.
    if (data > bytes - pos - 16) return false;
    pos += 16 + data;
  }
}

// Follows the list in drawing order, because a block polygon's slots refer to the vertex block
// most recently met.
bool NodeListOk(const Limits& l) {
  const SceneObject* o = l.o;
  std::vector<int> weighted, weightedNormals;
  const bool skinned = o->rootSubObject != nullptr;
  if (skinned) {
    if (o->positions &&
        !WeightedRuns(l, static_cast<const uint8_t*>(o->positions), l.positionBytes, &weighted)) {
      return false;
    }
    if (o->normals && !WeightedRuns(l, static_cast<const uint8_t*>(o->normals), l.normalBytes,
                                    &weightedNormals)) {
      return false;
    }
  }
  int blocks = 0;
  int slots = -1;  // vertices of the last block; none before the first
  for (const NodeEntry* e = static_cast<const NodeEntry*>(o->nodes); e; e = e->next) {
    switch (e->kind) {
      case PRS_NODE_VERTEX_BLOCK: {
        // In a vertex block, bit 0 of the corner field says that normals are present.
        const bool normals = (e->corners & 1) != 0;
        if (skinned) {
          // With sub-objects the blocks vary in length, so the block number is compared with the
          // end headers found; otherwise a full kBlockBytes is required per block.
          if (blocks >= static_cast<int>(weighted.size())) return false;
          if (normals && blocks >= static_cast<int>(weightedNormals.size())) return false;
        } else {
          if ((blocks + 1) * kBlockBytes > l.positionBytes) return false;
          if (normals && (blocks + 1) * kBlockBytes > l.normalBytes) return false;
        }
        slots = e->param + 1;
        ++blocks;
        break;
      }
      case PRS_NODE_BLOCK_POLYGON: {
        // A polygon ahead of the first vertex block has no vertices to use and is refused.
        if (slots < 0) return false;
        const uint8_t* d = NodeData(e);
        for (int i = 0; i < NodeCorners(e); ++i) {
          // A block with param 3 fills slots 0 to 3. The colour index beside the slot needs no
          // check, since a byte cannot exceed the 256-entry colour table.
          if (d[2 * i] >= slots) return false;
        }
        if (!TextureOk(l, e)) return false;
        break;
      }
      case PRS_NODE_SPRITE: {
        const auto* s = reinterpret_cast<const SpriteEntry*>(e);
        // A sprite is textured whatever its flags, so its index is tested without looking at them.
        if (s->textureIndex < 0 || s->textureIndex >= l.textures) return false;
        break;
      }
      case PRS_NODE_INDEXED_POLYGON:
        if (!IndexedOk(l, e)) return false;
        break;
      default: break;
    }
  }
  return true;
}

bool BspOk(const Limits& l, const BspNode* n, int depth) {
  if (!n) return true;
  // Too deep a tree is refused, which limits the recursion here.
  if (depth > kMaxDepth) return false;
  for (const NodeEntry* e = n->polygons; e; e = e->next) {
    if (e->kind == PRS_NODE_BLOCK_POLYGON && !IndexedOk(l, e)) return false;
  }
  return BspOk(l, n->back, depth + 1) && BspOk(l, n->front, depth + 1);
}

}  // namespace

// Reads a BSP chain that may have other data behind it; taken tells the caller where that begins.
bool NodeList_ReadPrefix(SceneBlock* block, const uint8_t* data, size_t size, NodeEntry** first,
                         size_t* taken) {
  return ReadChain(block, data, size, first, taken, true);
}

bool NodeList_Read(SceneBlock* block, const uint8_t* data, size_t size, NodeEntry** first) {
  // The length used is dropped, so bytes after the last entry are ignored.
  size_t taken = 0;
  return ReadChain(block, data, size, first, &taken, false);
}

bool NodeList_ValidateObject(const SceneObject* o, const SceneBlock* block) {
  Limits l{o, SceneBlock_SizeOf(block, o->positions), SceneBlock_SizeOf(block, o->normals),
           TextureList_Length(o->textureList), SceneObject_PaletteSlots(o)};
  // A BSP object with sub-objects would hand its tree to the node drawers.
  if (o->type == PRS_OBJECT_6QM_F) {
    if (o->rootSubObject) return false;
    // The array holds the record's vertex count in groups of four.
    if (o->positions && (static_cast<size_t>(o->positionCount) + 3) / 4 * 48 > l.positionBytes) {
      return false;
    }
    return BspOk(l, static_cast<const BspNode*>(o->nodes), 0);
  }
  return NodeListOk(l);
}

}  // namespace prs
