/*
 * Turns the bytes of a scene object file into a block that owns the record and the arrays it
 * points to. The tagged form is read chunk by chunk: the header fills the record and notes which
 * pointer fields were non-zero, and later chunks supply the data for those fields. Sub-object and
 * BSP trees are stored depth first and rebuilt by recursion. The mesh form is checked, copied
 * whole, and given a texture list and radii. A failed load returns null and frees the block, so
 * the steps in between need no cleanup of their own.
 */
#include "renderer/scene/scene_object_reader.h"
#include "renderer/scene/byte_fields.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "renderer/core/resource_stream.h"
#include "renderer/scene/node_validation.h"
#include "renderer/scene/talvar_mesh.h"

namespace prs {
namespace {

// Null cannot end the table, because a null slot means that no sub-object has claimed it yet.
SubObject* const kTableEnd = reinterpret_cast<SubObject*>(intptr_t{-1});
// Deeper trees would exhaust the stack of the recursive readers and walkers.
constexpr int kMaxTreeDepth = 1024;

// A bounded little-endian cursor over the file's bytes.
class Cursor {
 public:
  Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // pos_ never passes size_, so the subtraction cannot wrap, whereas pos_ + n could overflow for a
  // huge n.
  bool Has(size_t n) const { return n <= size_ - pos_; }
  bool U32(uint32_t* v) {
    if (!Has(4)) return false;
    *v = Peek32(pos_);
    pos_ += 4;
    return true;
  }
  bool Skip(size_t n) {
    if (!Has(n)) return false;
    pos_ += n;
    return true;
  }
  const uint8_t* Here() const { return data_ + pos_; }
  size_t Pos() const { return pos_; }
  size_t Size() const { return size_; }
  // Makes no bounds check of its own; the caller must have made sure of four bytes at this
  // position.
  uint32_t Peek32(size_t at) const {
    return uint32_t(data_[at]) | uint32_t(data_[at + 1]) << 8 | uint32_t(data_[at + 2]) << 16 |
           uint32_t(data_[at + 3]) << 24;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

void LeFloats(const uint8_t* p, float* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = LeF32(p + 4 * i);
}
void LeMatrix(const uint8_t* p, float m[3][4]) { LeFloats(p, &m[0][0], 12); }
// Fills 12 floats starting at the first angle, so it relies on the rotations being laid out as
// consecutive floats without padding.
void LeRotations(const uint8_t* p, SceneRotation* r) { LeFloats(p, &r[0].angle, 12); }

// Presence flags of the stored record's pointer fields.
struct Present {
  bool textureList = false, rootSubObject = false, positions = false, normals = false,
       nodes = false;
};

// The stored record, field by field; every pointer field is zero or set by a later chunk.
void ReadRecord(const uint8_t* p, size_t bytes, SceneObject* o, Present* present) {
  o->type = p[0];
  std::memcpy(o->reserved0, p + 1, 3);
  o->value = static_cast<int32_t>(Le32(p + 8));
  LeRotations(p + 32, o->rotations);
  LeMatrix(p + 80, o->localMatrix);
  LeMatrix(p + 128, o->worldMatrix);
  LeFloats(p + 176, o->worldPosition, 3);
  o->reserved1 = Le32(p + 188);
  LeFloats(p + 192, o->translation, 3);
  LeFloats(p + 204, o->pivot, 3);
  o->flags = Le32(p + 216);
  std::memcpy(o->reserved2, p + 220, 2);
  o->visibleOwn = p[222];
  o->visibleGroup = p[223];
  o->cameraDistanceSquared = LeF32(p + 232);
  o->groupRadius = LeF32(p + 236);
  o->ownRadius = LeF32(p + 240);
  o->reserved3[0] = Le32(p + 244);
  o->reserved3[1] = Le32(p + 248);
  o->shadowColor = Le32(p + 252);
  o->bspFarLimit = LeF32(p + 256);
  o->bspCullRadius = LeF32(p + 260);
  o->reserved4 = Le32(p + 268);
  // Pointer words in the file are tested for non-zero and then dropped; their values are not
  // addresses here.
  present->textureList = Le32(p + 272) != 0;
  o->reserved5 = Le32(p + 276);
  present->rootSubObject = Le32(p + 280) != 0;
  o->chain.maxDistanceSquared = LeF32(p + 288);
  o->positionCount = Le32(p + 296);
  present->positions = Le32(p + 300) != 0;
  o->normalCount = Le32(p + 304);
  present->normals = Le32(p + 308) != 0;
  // This word ends at byte 324, the last byte range read, so the shorter of the two record sizes
  // is enough for the whole function.
  present->nodes = Le32(p + 320) != 0;
  (void)bytes;  // the colour table pointer (bytes 324-327) is set by its own chunk
}

// The link words at bytes 16 and 24 are left to SubTree, which turns them into real pointers. The
// last matrix covers bytes 220 to 267 and so ends exactly at kSubObjectBytes.
void ReadSubObject(const uint8_t* p, SubObject* s) {
  s->type = p[0];
  std::memcpy(s->reserved0, p + 1, 3);
  s->slotOffset = static_cast<int32_t>(Le32(p + 8));
  LeRotations(p + 32, s->rotations);
  LeMatrix(p + 80, s->localMatrix);
  LeMatrix(p + 128, s->worldMatrix);
  LeFloats(p + 176, s->worldPosition, 3);
  s->reserved1 = Le32(p + 188);
  LeFloats(p + 192, s->translation, 3);
  LeFloats(p + 204, s->pivot, 3);
  s->flags = Le32(p + 216);
  LeMatrix(p + 220, s->extraMatrix);
}

class TaggedReader {
 public:
  TaggedReader(const uint8_t* data, size_t size) : in_(data, size) {}

  SceneBlock* Run() {
    // The file must hold more than the magic.
    if (in_.Size() <= 3) return nullptr;
    block_ = SceneBlock_Create();
    if (!block_) return nullptr;
    o_ = block_->record;
    // All that the chunk readers allocate belongs to the block, so freeing the block here undoes a
    // load that stopped at any point.
    if (!Chunks()) {
      SceneBlock_Free(block_);
      return nullptr;
    }
    // The drawers bound their reads by the sizes the reader took, never by the file's words.
    o_->arrayBytes[0] = static_cast<uint32_t>(SceneBlock_SizeOf(block_, o_->positions));
    // An array whose chunk was absent or skipped has a null pointer, which is not among the
    // block's allocations, so its size becomes 0.
    o_->arrayBytes[1] = static_cast<uint32_t>(SceneBlock_SizeOf(block_, o_->normals));
    // Runs after the last chunk because node lists may come before the positions and normals in
    // the file, and after both sizes above are set.
    if (!NodeList_ValidateObject(o_, block_)) {
      SceneBlock_Free(block_);
      return nullptr;
    }
    return block_;
  }

 private:
  bool Chunks() {
    bool header = false;
    for (;;) {
      uint32_t tag = 0, length = 0;
      if (!in_.U32(&tag)) return false;  // ended before the end tag
      if (tag == kTagEnd) return header;
      // The length counts its own four bytes but not the tag: 1028 stands for a payload of 1024.
      // Lengths below 4 are refused first, as the subtraction would wrap.
      if (!in_.U32(&length) || length < 4 || !in_.Has(length - 4)) return false;
      const size_t payload = length - 4;
      const uint8_t* body = in_.Here();
      if (tag != kTagHeader && !header) return false;  // every chunk reads the header's record
      switch (tag) {
        case kTagHeader:
          if (!Header(body, payload)) return false;
          header = true;
          break;
        case kTagPositions:
        case kTagNormals: {
          // A chunk whose flag is zero or whose object type does not use it is passed over, not
          // treated as an error.
          const bool wanted = tag == kTagPositions ? present_.positions : present_.normals;
          if (wanted && IsGeometryType() && payload > 0) {
            void* p = Copy(body, payload);
            if (!p) return false;
            (tag == kTagPositions ? o_->positions : o_->normals) = p;
            (tag == kTagPositions ? positionBytes_ : normalBytes_) = payload;
          }
          break;
        }
        case kTagNodeList:
          // The type decides what the nodes field points to: a node list for these two types, the
          // root of a BSP tree for PRS_OBJECT_6QM_F.
          if (present_.nodes && (o_->type == PRS_OBJECT_6QM_D || o_->type == PRS_OBJECT_6QM_E)) {
            NodeEntry* first = nullptr;
            if (!NodeList_Read(block_, body, payload, &first)) return false;
            o_->nodes = first;
          }
          break;
        case kTagBspTree:
          if (present_.nodes && o_->type == PRS_OBJECT_6QM_F) {
            size_t used = 0;
            BspNode* root = Bsp(body, payload, &used, 0);
            if (!root) return false;
            o_->nodes = root;
          }
          break;
        case kTagSubObjectTable:
          if (!Table(body, payload)) return false;
          break;
        case kTagSubObjectTree:
          if (present_.rootSubObject) {
            if (!o_->subObjectTable) return false;  // the tree fills the table
            size_t used = 0;
            int records = 0;
            SubObject* root = SubTree(body, payload, &used, nullptr, &records, 0);
            if (!root) return false;
            o_->rootSubObject = root;
          }
          break;
        case kTagTextureList:
          if (present_.textureList && payload > 0) {
            if (!TextureList(body, payload)) return false;
          }
          break;
        case kTagColorTable: {
          // 256 colours of four bytes each; anything beyond them in the payload is ignored.
          if (payload < 1024) return false;
          auto* table = static_cast<uint32_t*>(SceneBlock_Alloc(block_, 1024));
          if (!table) return false;
          for (int i = 0; i < 256; ++i) table[i] = Le32(body + 4 * i);
          o_->colorTable = table;
          break;
        }
        default: break;  // unknown chunks are skipped by their length
      }
      // The header takes exactly its record; every other chunk its whole payload.
      in_.Skip(tag == kTagHeader ? headerBytes_ : payload);
    }
  }

  bool Header(const uint8_t* body, size_t payload) {
    // Seven bytes are the three letters of the magic and the four of the version, which lie inside
    // the header chunk's payload.
    if (payload < 7) return false;
    for (int i = 0; i < 3; ++i) {
      if (std::tolower(body[i]) != "6qm"[i]) return false;
    }
    const uint32_t version = Le32(body + 3);
    size_t bytes = 0;
    if (version == 0x10000) bytes = kRecordBytesV0;
    else if (version == 0x10001) bytes = kRecordBytesV1;
    else return false;
    if (payload < 7 + bytes) return false;
    ReadRecord(body + 7, bytes, o_, &present_);
    // For version 0x10001 this is 7 + 328 = 335, and for 0x10000 it is 331. The next tag is read
    // right after these bytes, even if the chunk's length claimed more.
    headerBytes_ = 7 + bytes;
    return true;
  }

  bool IsGeometryType() const {
    return o_->type == PRS_OBJECT_6QM_D || o_->type == PRS_OBJECT_6QM_E ||
           o_->type == PRS_OBJECT_6QM_F;
  }

  void* Copy(const uint8_t* body, size_t n) {
    void* p = SceneBlock_Alloc(block_, n);
    if (p) std::memcpy(p, body, n);
    return p;
  }

  // Allocates the table with all slots null and an end mark behind the last. It has to come before
  // the tree chunk, which fills the slots. A count of -1 means no table and is accepted, leaving
  // subObjectTable null.
  bool Table(const uint8_t* body, size_t payload) {
    if (payload < 4) return false;
    const int32_t count = static_cast<int32_t>(Le32(body));
    if (count == -1) return true;
    // Every entry stands for a record that must still follow in the file.
    if (count < 0 || static_cast<size_t>(count) > in_.Size() / kSubObjectBytes) return false;
    auto** table =
        static_cast<SubObject**>(SceneBlock_Alloc(block_, sizeof(SubObject*) * (count + 1)));
    if (!table) return false;
    table[count] = kTableEnd;
    o_->subObjectTable = table;
    tableCount_ = count;
    return true;
  }

  // Reads one record, then its child's subtree, then its next sibling's, which is the order they
  // have in the file. The used and records counters are shared by the whole recursion, so each
  // call starts where the previous one stopped. Siblings are read by recursion too, so a long row
  // of them counts towards the depth limit just as nesting does.
  SubObject* SubTree(const uint8_t* body, size_t payload, size_t* used, SubObject* parent,
                     int* records, int depth) {
    if (depth > kMaxTreeDepth || *records >= tableCount_) return nullptr;
    // used only grows after this check has passed, so it stays within payload and the subtraction
    // cannot wrap.
    if (payload - *used < kSubObjectBytes) return nullptr;
    const uint8_t* p = body + *used;
    *used += kSubObjectBytes;
    ++*records;
    auto* s = static_cast<SubObject*>(SceneBlock_Alloc(block_, sizeof(SubObject)));
    if (!s) return nullptr;
    ReadSubObject(p, s);
    s->parent = parent;
    const int32_t offset = s->slotOffset;
    // The offset is the slot index times 80. In a table of 3, offset 160 selects slot 2, while 240
    // is past the end and 100 falls between slots; both of those fail the load.
    if (offset < 0 || offset % 80 != 0 || offset / 80 >= tableCount_) return nullptr;
    if (o_->subObjectTable[offset / 80]) return nullptr;  // one record per slot
    o_->subObjectTable[offset / 80] = s;
    if (Le32(p + 24) != 0) {
      s->firstChild = SubTree(body, payload, used, s, records, depth + 1);
      if (!s->firstChild) return nullptr;
    }
    if (Le32(p + 16) != 0) {
      // A sibling gets the same parent as this record, while the child above gets this record as
      // its parent.
      s->nextSibling = SubTree(body, payload, used, parent, records, depth + 1);
      if (!s->nextSibling) return nullptr;
      s->nextSibling->prevSibling = s;
    }
    return s;
  }

  // Each node is 44 bytes, followed by its polygon list, its back subtree and its front subtree,
  // as far as the words at 40, 0 and 4 are non-zero. The order of the reads must match this, since
  // nothing in the file tells where a subtree starts.
  BspNode* Bsp(const uint8_t* body, size_t payload, size_t* used, int depth) {
    if (depth > kMaxTreeDepth || payload - *used < 44) return nullptr;
    const uint8_t* p = body + *used;
    *used += 44;
    auto* n = static_cast<BspNode*>(SceneBlock_Alloc(block_, sizeof(BspNode)));
    if (!n) return nullptr;
    LeFloats(p + 8, n->normal, 3);
    n->distance = LeF32(p + 20);
    LeFloats(p + 24, n->centre, 3);
    n->radius = LeF32(p + 36);
    if (Le32(p + 40) != 0) {
      size_t taken = 0;
      // The list's length is not known beforehand, so the call reports the bytes it took, and the
      // back subtree is read from there.
      if (!NodeList_ReadPrefix(block_, body + *used, payload - *used, &n->polygons, &taken)) {
        return nullptr;
      }
      *used += taken;
    }
    if (Le32(p + 0) != 0) {
      n->back = Bsp(body, payload, used, depth + 1);
      if (!n->back) return nullptr;
    }
    if (Le32(p + 4) != 0) {
      n->front = Bsp(body, payload, used, depth + 1);
      if (!n->front) return nullptr;
    }
    return n;
  }

  bool TextureList(const uint8_t* body, size_t payload) {
    // Entries up to the -1 that ends the list; a list without its end is not a list.
    const size_t entries = payload / 4;
    size_t n = 0;
    while (n < entries && Le32(body + 4 * n) != 0xFFFFFFFFu) ++n;
    if (n == entries) return false;
    // The extra entry holds the -1 itself, which the loop below copies because it runs to n
    // inclusive. A payload of 5, 7, -1, 9 gives n = 2 and a list of three entries; the 9 is
    // dropped.
    auto* list = static_cast<int32_t*>(SceneBlock_Alloc(block_, 4 * (n + 1)));
    if (!list) return false;
    for (size_t i = 0; i <= n; ++i) list[i] = static_cast<int32_t>(Le32(body + 4 * i));
    o_->textureList = list;
    return true;
  }

  Cursor in_;
  SceneBlock* block_ = nullptr;
  SceneObject* o_ = nullptr;
  Present present_;
  size_t headerBytes_ = 0;
  size_t positionBytes_ = 0, normalBytes_ = 0;
  int tableCount_ = 0;
};

}  // namespace

bool SceneObjectReader_IsMeshName(const char* name) {
  if (!name) return false;
  const size_t n = std::strlen(name);
  if (n < 3) return false;
  for (int i = 0; i < 3; ++i) {
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for non-ASCII letters.
    if (std::tolower(static_cast<unsigned char>(name[n - 3 + i])) != "7qm"[i]) return false;
  }
  return true;
}

SceneBlock* SceneObjectReader_Tagged(const uint8_t* data, size_t size) {
  if (!data) return nullptr;
  return TaggedReader(data, size).Run();
}

// Validation comes before any allocation. The whole file is then kept as one allocation in
// positions, and record fields not set here keep the zeros of the new block.
SceneBlock* SceneObjectReader_Mesh(const uint8_t* data, size_t size) {
  if (!data || size == 0 || !Mesh_Validate(data, size)) return nullptr;
  SceneBlock* block = SceneBlock_Create();
  if (!block) return nullptr;
  SceneObject* o = block->record;
  auto* mesh = static_cast<uint8_t*>(SceneBlock_Alloc(block, size));
  if (!mesh) {
    SceneBlock_Free(block);
    return nullptr;
  }
  std::memcpy(mesh, data, size);
  o->shadowColor = 0xFFFFFFFFu;
  o->type = PRS_OBJECT_MESH;
  o->positions = mesh;
  // The mesh's byte size, so its walk stays inside it.
  o->positionCount = static_cast<uint32_t>(size);
  const uint8_t* ids = nullptr;
  uint32_t bytes = 0;
  if (Mesh_FindTextureList(mesh, size, &ids, &bytes)) {
    // The chunk holds bare ids; the object's list gets its -1 end so every reader of object
    // texture lists finds where it stops.
    const uint32_t n = bytes / 4;
    auto* list = static_cast<int32_t*>(SceneBlock_Alloc(block, 4 * (n + 1)));
    if (list) {
      for (uint32_t i = 0; i < n; ++i) list[i] = static_cast<int32_t>(Le32(ids + 4 * i));
      list[n] = -1;
      o->textureList = list;
    }
  }
  float box[6];
  Mesh_FindBoundingBox(mesh, size, box);
  // The box is taken as a corner in its first three values and a size in the last three. Each axis
  // gives the larger absolute value of its two ends, and the squares are summed. Corner (-1, -2,
  // 0) with size (4, 3, 1) gives 3, 2 and 1, so 9 + 4 + 1 = 14.
  float value = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float a = box[axis] < 0 ? -box[axis] : box[axis];
    float b = box[axis] + box[axis + 3];
    if (b < 0) b = -b;
    const float m = a > b ? a : b;
    value += m * m;
  }
  // No root is taken: both radii hold the squared distance from the origin to the farthest reach
  // of the box.
  o->groupRadius = o->ownRadius = value;
  return block;
}

SceneBlock* SceneObjectReader_Load(const char* name, bool asMesh) {
  if (!name) return nullptr;
  // This buffer dies on return, so whatever the record keeps has to be copied into the block by
  // the readers.
  std::vector<uint8_t> bytes;
  if (!Res_ReadAll(name, bytes)) return nullptr;
  return asMesh ? SceneObjectReader_Mesh(bytes.data(), bytes.size())
                : SceneObjectReader_Tagged(bytes.data(), bytes.size());
}

// Counts up to the end mark and includes slots that are still null, so the result is the count
// stored in the file's table chunk.
int SceneObject_PaletteSlots(const SceneObject* o) {
  if (!o || !o->subObjectTable) return 0;
  int n = 0;
  while (o->subObjectTable[n] != kTableEnd) ++n;
  return n;
}

}  // namespace prs
