// Scene object files ("6qm"): tagged chunks {tag, length counting itself and the payload,
// payload} carrying a 328-byte object record and the blocks its pointer fields stand for;
// pointers are written as presence flags (1 present, 0 absent). Ended by 0x81111111.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "tools/datakit/byte_writer.h"
#include "tools/datakit/mesh_writer.h"

namespace datakit {

// The record fields a file sets; the run-time fields are written as zero.
struct SceneRecord {
  uint8_t type = 0x65;
  std::array<float, 3> angles = {0, 0, 0};
  std::array<float, 12> localMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  Vec3 translation = {0, 0, 0};
  Vec3 pivot = {0, 0, 0};
  uint32_t flags = 0;
  float groupRadius = 0, ownRadius = 0;
  uint32_t color = 0xFFFFFFFFu;
  float bspFarLimit = 1.0e9f, bspCullRadius = 0;
  uint32_t positionCount = 0, normalCount = 0;
  bool textureList = false, rootSubObject = false, positions = false, normals = false,
       nodes = false;
  // Words a hostile file might carry in pointer and run-time fields (tests).
  uint32_t runTimeFill = 0;
};
// The stored record: 328 bytes (version 0x10001) or the first 324 (0x10000).
Bytes SceneRecordBytes(const SceneRecord& r, size_t size = 328);

// One node-list entry without its size byte: the head word, the next field (patched by the
// writer) and the kind's data.
Bytes VertexBlockNode(int count, bool normals);
// corners: {slot, colour index}; uv: one pair per corner when flag bit 1 is set.
Bytes BlockPolygonNode(uint8_t flags, uint8_t texture,
                       const std::vector<std::array<uint8_t, 2>>& corners,
                       const std::vector<std::array<float, 2>>& uv = {});
Bytes SpriteNode(const Vec3& centre, float halfWidth, float halfHeight, uint32_t color,
                 int32_t texture, const std::array<std::array<float, 2>, 4>& uv);
// Indexed polygon (kind 20 in node lists, kind 4 in BSP lists); side sets byte 3 bit 3.
Bytes IndexedPolygonNode(uint8_t kind, uint8_t flags, uint8_t texture, bool side,
                         const std::vector<uint32_t>& vertices, const std::vector<uint8_t>& colors,
                         const std::vector<std::array<float, 2>>& uv = {});
// A chain of entries with their size bytes; every next field but the last is non-zero.
Bytes NodeChain(const std::vector<Bytes>& entries);

struct BspSpec {
  Vec3 normal = {0, 0, 1};
  float distance = 0;
  Vec3 centre = {0, 0, 0};
  float radius = 0;
  std::vector<Bytes> polygons;
  std::unique_ptr<BspSpec> back, front;
};
Bytes BspTreeBytes(const BspSpec& root);

struct SubObjectSpec {
  int32_t slotOffset = 0;  // index x 80
  std::array<float, 3> angles = {0, 0, 0};
  Vec3 translation = {0, 0, 0};
  Vec3 pivot = {0, 0, 0};
  uint32_t flags = 0;
  std::array<float, 12> extraMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  std::vector<SubObjectSpec> children;
};
// The records of a sibling chain in reading order (record, its children, its next sibling).
Bytes SubObjectTreeBytes(const std::vector<SubObjectSpec>& roots);

// Vertex arrays: one 1536-byte block of up to 128 vertices, or groups of four for n vertices.
Bytes BlockArray(const std::vector<Vec3>& v);
Bytes GroupArray(const std::vector<Vec3>& v);
// Weighted runs: per block its runs {slot offset A, B or -1, vertices x, y, z, weight}.
struct WeightedRun {
  int32_t slotA = 0, slotB = -1;
  std::vector<std::array<float, 4>> vertices;
};
Bytes WeightedArray(const std::vector<std::vector<WeightedRun>>& blocks);

class SceneObjectWriter {
 public:
  SceneObjectWriter& Header(const SceneRecord& r, uint32_t version = 0x10001);
  // Any chunk: the length counts itself and the payload.
  SceneObjectWriter& Chunk(uint32_t tag, const Bytes& payload);
  SceneObjectWriter& Positions(const Bytes& a) { return Chunk(0x80000002u, a); }
  SceneObjectWriter& Normals(const Bytes& a) { return Chunk(0x80000003u, a); }
  SceneObjectWriter& Reserved() { return Chunk(0x80000004u, {0xFF, 0xFF, 0xFF, 0xFF}); }
  SceneObjectWriter& NodeList(const std::vector<Bytes>& entries) {
    return Chunk(0x80000005u, NodeChain(entries));
  }
  SceneObjectWriter& BspTree(const BspSpec& root) { return Chunk(0x80000006u, BspTreeBytes(root)); }
  SceneObjectWriter& SubObjectTree(const std::vector<SubObjectSpec>& roots) {
    return Chunk(0x80000007u, SubObjectTreeBytes(roots));
  }
  SceneObjectWriter& SubObjectTable(int32_t count);
  SceneObjectWriter& TextureList(const std::vector<int32_t>& ids);     // the -1 is added
  SceneObjectWriter& ColorTable(const std::vector<uint32_t>& colors);  // padded to 256
  Bytes Finish();

 private:
  ByteWriter w_;
};

}  // namespace datakit
