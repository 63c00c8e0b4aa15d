/*
 * Serialises scene objects as a run of tagged chunks. The free functions build payloads for
 * records, node lists, trees and vertex arrays; the writer's methods wrap a payload in tag and
 * length and append it to one buffer, in call order. The record's presence flags are taken as
 * given, so the caller keeps them in step with the chunks added. Finish adds the end tag and takes
 * the buffer, so it comes last.
 */
#include "tools/datakit/scene_object_writer.h"

namespace datakit {
namespace {

void Matrix(ByteWriter& b, const std::array<float, 12>& m) {
  for (float f : m) b.F32(f);
}

// The sibling and child flags tell a reader which records follow, so they must agree with the
// order in which Chain writes.
void SubObjectRecord(ByteWriter& b, const SubObjectSpec& s, bool hasNext) {
  b.U8(0);
  b.Zeros(3);
  b.U32(0);
  b.I32(s.slotOffset);
  b.U32(0);                           // parent (set by the reader)
  b.U32(hasNext ? 1 : 0);             // next sibling
  b.U32(0);                           // previous sibling
  b.U32(s.children.empty() ? 0 : 1);  // first child
  b.U32(0);
  for (float a : s.angles) {
    b.F32(a);
    b.F32(1234.0f);
    b.F32(0.0f);
    b.F32(1.0f);
  }
  Matrix(b, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
  Matrix(b, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
  b.Zeros(12 + 4);
  for (float f : s.translation) b.F32(f);
  for (float f : s.pivot) b.F32(f);
  b.U32(s.flags);
  Matrix(b, s.extraMatrix);
}

// Writes depth first: roots A (with child B) and C come out as A, B, C. Every further sibling also
// adds a level of recursion, so the depth grows with the chain's length.
void Chain(ByteWriter& b, const std::vector<SubObjectSpec>& chain, size_t i) {
  if (i >= chain.size()) return;
  SubObjectRecord(b, chain[i], i + 1 < chain.size());
  Chain(b, chain[i].children, 0);
  Chain(b, chain, i + 1);
}

// Writes a node, its polygons, then the whole back subtree before the front one. A reader has only
// the flags to tell which parts follow, so the order here must match the flags.
void Bsp(ByteWriter& b, const BspSpec& n) {
  b.U32(n.back ? 1 : 0);
  b.U32(n.front ? 1 : 0);
  for (float f : n.normal) b.F32(f);
  b.F32(n.distance);
  for (float f : n.centre) b.F32(f);
  b.F32(n.radius);
  b.U32(n.polygons.empty() ? 0 : 1);
  if (!n.polygons.empty()) b.Raw(NodeChain(n.polygons));
  if (n.back) Bsp(b, *n.back);
  if (n.front) Bsp(b, *n.front);
}

ByteWriter NodeHead(uint8_t kind, uint8_t flags, uint8_t param, uint8_t corners) {
  ByteWriter b;
  b.U8(kind);
  b.U8(flags);
  b.U8(param);
  b.U8(corners);
  b.U32(0);  // next, patched by NodeChain
  return b;
}

}  // namespace

// Fields that stand for a chunk hold 1 or 0, while links and callbacks hold the fill word.
Bytes SceneRecordBytes(const SceneRecord& r, size_t size) {
  ByteWriter b;
  const uint32_t fill = r.runTimeFill;
  b.U8(r.type);
  b.Zeros(3);
  b.U32(fill);                              // deferred link
  b.U32(0);                                 // value
  for (int i = 0; i < 5; ++i) b.U32(fill);  // tree links
  for (float a : r.angles) {
    b.F32(a);
    b.F32(1234.0f);
    b.F32(0.0f);
    b.F32(1.0f);
  }
  Matrix(b, r.localMatrix);
  Matrix(b, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
  b.Zeros(12);  // world position
  b.U32(0);
  for (float f : r.translation) b.F32(f);
  for (float f : r.pivot) b.F32(f);
  b.U32(r.flags);
  b.Zeros(4);
  b.U32(fill);  // pre-draw callback
  b.U32(fill);  // post-draw callback
  b.F32(0.0f);
  b.F32(r.groupRadius);
  b.F32(r.ownRadius);
  b.Zeros(8);
  b.U32(r.color);
  b.F32(r.bspFarLimit);
  b.F32(r.bspCullRadius);
  b.U32(fill);  // shadow plane
  b.U32(0);
  b.U32(r.textureList ? 1 : 0);
  b.U32(0);
  b.U32(r.rootSubObject ? 1 : 0);
  b.U32(fill);  // sub-object table (set by its chunk)
  b.F32(0.0f);
  b.U32(fill);  // chain next
  b.U32(r.positionCount);
  b.U32(r.positions ? 1 : 0);
  b.U32(r.normalCount);
  b.U32(r.normals ? 1 : 0);
  b.Zeros(8);
  b.U32(r.nodes ? 1 : 0);
  b.U32(fill);  // colour table (set by its chunk)
  Bytes bytes = b.Take();
  // The fields add up to 328 bytes, so a size of 324 drops just the last word, the colour table's.
  bytes.resize(size);
  return bytes;
}

Bytes VertexBlockNode(int count, bool normals) {
  // The count is stored less one: 128 vertices become 127, and a count of zero would wrap to 255.
  return NodeHead(0x78, 0, static_cast<uint8_t>(count - 1), normals ? 1 : 0).Take();
}

Bytes BlockPolygonNode(uint8_t flags, uint8_t texture,
                       const std::vector<std::array<uint8_t, 2>>& corners,
                       const std::vector<std::array<float, 2>>& uv) {
  ByteWriter b = NodeHead(4, flags, texture, static_cast<uint8_t>(corners.size()));
  for (const auto& c : corners) {
    b.U8(c[0]);
    b.U8(c[1]);
  }
  // Pads the corner bytes to a multiple of four: three corners take 6 bytes and get 2 zeros. The
  // outer remainder keeps four corners, 8 bytes, from getting 4 needless ones.
  b.Zeros((4 - (2 * corners.size()) % 4) % 4);
  for (const auto& p : uv) {
    b.F32(p[0]);
    b.F32(p[1]);
  }
  return b.Take();
}

Bytes SpriteNode(const Vec3& centre, float halfWidth, float halfHeight, uint32_t color,
                 int32_t texture, const std::array<std::array<float, 2>, 4>& uv) {
  ByteWriter b = NodeHead(8, 0, 0, 0);
  for (float f : centre) b.F32(f);
  b.F32(halfWidth);
  b.F32(halfHeight);
  b.U32(color);
  b.I32(texture);
  for (const auto& p : uv) {
    b.F32(p[0]);
    b.F32(p[1]);
  }
  return b.Take();
}

Bytes IndexedPolygonNode(uint8_t kind, uint8_t flags, uint8_t texture, bool side,
                         const std::vector<uint32_t>& vertices, const std::vector<uint8_t>& colors,
                         const std::vector<std::array<float, 2>>& uv) {
  ByteWriter b =
      NodeHead(kind, flags, texture, static_cast<uint8_t>(vertices.size() | (side ? 8 : 0)));
  for (uint32_t v : vertices) b.U32(v);
  for (uint8_t c : colors) b.U8(c);
  b.Zeros((4 - colors.size() % 4) % 4);
  for (const auto& p : uv) {
    b.F32(p[0]);
    b.F32(p[1]);
  }
  return b.Take();
}

// Works on copies, so the entries passed in keep their zero next field and can be used again in
// another chain.
Bytes NodeChain(const std::vector<Bytes>& entries) {
  ByteWriter b;
  for (size_t i = 0; i < entries.size(); ++i) {
    Bytes e = entries[i];
    // Byte 4 is the low byte of the next field that NodeHead leaves zero. Entries under 8 bytes
    // have no complete head and stay as they are.
    if (e.size() >= 8 && i + 1 < entries.size()) e[4] = 1;  // another entry follows
    // The size leaves out this byte itself and must fit in it, so an entry may have at most 255
    // bytes; a sprite has 68.
    b.U8(static_cast<uint8_t>(e.size()));
    b.Raw(e);
  }
  return b.Take();
}

Bytes BspTreeBytes(const BspSpec& root) {
  ByteWriter b;
  Bsp(b, root);
  return b.Take();
}

Bytes SubObjectTreeBytes(const std::vector<SubObjectSpec>& roots) {
  ByteWriter b;
  Chain(b, roots, 0);
  return b.Take();
}

Bytes BlockArray(const std::vector<Vec3>& v) {
  Bytes a = GroupArray(v);
  // 128 vertices make 32 groups of 48 bytes, which is 1536. Shorter lists are filled up with zeros
  // and longer ones are cut.
  a.resize(1536, 0);
  return a;
}

Bytes GroupArray(const std::vector<Vec3>& v) {
  // Rounds up, so five vertices take two groups.
  const size_t groups = (v.size() + 3) / 4;
  ByteWriter b;
  for (size_t g = 0; g < groups; ++g) {
    for (int c = 0; c < 3; ++c) {
      // A group holds four x, then four y, then four z, with zeros for missing vertices.
      for (size_t i = 4 * g; i < 4 * g + 4; ++i) b.F32(i < v.size() ? v[i][c] : 0.0f);
    }
  }
  return b.Take();
}

Bytes WeightedArray(const std::vector<std::vector<WeightedRun>>& blocks) {
  ByteWriter b;
  for (const auto& block : blocks) {
    for (const WeightedRun& run : block) {
      // Stored less one, so a run needs at least one vertex: an empty run would store -1, the mark
      // that ends a block.
      b.I32(static_cast<int32_t>(run.vertices.size()) - 1);
      b.I32(run.slotA);
      b.I32(run.slotB);
      b.U32(0);
      const size_t groups = (run.vertices.size() + 3) / 4;
      for (size_t g = 0; g < groups; ++g) {
        for (int c = 0; c < 4; ++c) {
          for (size_t i = 4 * g; i < 4 * g + 4; ++i) {
            b.F32(i < run.vertices.size() ? run.vertices[i][c] : 0.0f);
          }
        }
      }
    }
    b.I32(-1);
    // Fills the end mark up to 16 bytes, the size of a run's head.
    b.Zeros(12);
  }
  b.I32(-2);
  b.Zeros(12);
  return b.Take();
}

SceneObjectWriter& SceneObjectWriter::Header(const SceneRecord& r, uint32_t version) {
  ByteWriter p;
  p.Text("6qm");
  p.U32(version);
  // Version 0x10000 alone gets the short record; any other value gets the full one.
  p.Raw(SceneRecordBytes(r, version == 0x10000 ? 324 : 328));
  return Chunk(0x80000001u, p.Take());
}

SceneObjectWriter& SceneObjectWriter::Chunk(uint32_t tag, const Bytes& payload) {
  w_.U32(tag);
  // The extra 4 is the length field; the tag is not counted. Two texture ids with their end mark
  // make 12 bytes, so the length is 16.
  w_.U32(static_cast<uint32_t>(payload.size() + 4));
  w_.Raw(payload);
  return *this;
}

SceneObjectWriter& SceneObjectWriter::SubObjectTable(int32_t count) {
  ByteWriter p;
  p.I32(count);
  return Chunk(0x80000008u, p.Take());
}

SceneObjectWriter& SceneObjectWriter::TextureList(const std::vector<int32_t>& ids) {
  ByteWriter p;
  for (int32_t id : ids) p.I32(id);
  p.I32(-1);
  return Chunk(0x80000009u, p.Take());
}

SceneObjectWriter& SceneObjectWriter::ColorTable(const std::vector<uint32_t>& colors) {
  ByteWriter p;
  // Colours past the 256th are left out.
  for (size_t i = 0; i < 256; ++i) p.U32(i < colors.size() ? colors[i] : 0xFFFFFFFFu);
  return Chunk(0x8000000Au, p.Take());
}

Bytes SceneObjectWriter::Finish() {
  // The end tag stands alone, without a length.
  w_.U32(0x81111111u);
  return w_.Take();
}

}  // namespace datakit
