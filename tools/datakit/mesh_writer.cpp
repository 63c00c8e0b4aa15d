/*
 * Builds a mesh file chunk by chunk in one buffer. Each typed method packs its values into a
 * payload of its own and passes it to Chunk, which adds type, length and padding. The methods
 * return the writer, so calls can be chained, and chunks stand in the order of the calls. Finish
 * comes last and once: it hands the buffer over, and only the constructor writes the header word.
 */
#include "tools/datakit/mesh_writer.h"

namespace datakit {

MeshWriter::MeshWriter() { w_.U32(0); }

MeshWriter& MeshWriter::Chunk(uint32_t type, const Bytes& payload) {
  w_.U32(type);
  w_.U32(static_cast<uint32_t>(payload.size()));
  w_.Raw(payload);
  // The outer % 4 keeps a full payload from gaining four bytes: 5 bytes get 3 zeros, 8 get none.
  w_.Zeros((4 - payload.size() % 4) % 4);
  return *this;
}

namespace {
Bytes Floats3(const std::vector<Vec3>& v, size_t pad) {
  ByteWriter b;
  for (const Vec3& p : v) {
    b.F32(p[0]);
    b.F32(p[1]);
    b.F32(p[2]);
    b.Zeros(pad);
  }
  return b.Take();
}
Bytes Bytes3(const std::vector<std::array<int8_t, 3>>& v) {
  ByteWriter b;
  for (const auto& n : v) {
    for (int8_t c : n) b.I8(c);
  }
  return b.Take();
}
Bytes Words(const std::vector<uint32_t>& v) {
  ByteWriter b;
  for (uint32_t x : v) b.U32(x);
  return b.Take();
}
}  // namespace

MeshWriter& MeshWriter::PositionsFloat(const std::vector<Vec3>& p) {
  return Chunk(2, Floats3(p, 0));
}
MeshWriter& MeshWriter::PositionsFull(const std::vector<Vec3>& p) {
  // 12 bytes of position and 24 zeros make one 36-byte record.
  return Chunk(1, Floats3(p, 24));
}

MeshWriter& MeshWriter::PositionsShort(float scale, const std::vector<std::array<int16_t, 3>>& p) {
  ByteWriter b;
  // The scale leads the payload, so three points give 4 + 3 x 6 = 22 bytes, padded to 24.
  b.F32(scale);
  for (const auto& v : p) {
    for (int16_t c : v) b.I16(c);
  }
  return Chunk(17, b.Take());
}

MeshWriter& MeshWriter::TexCoords(const std::vector<std::pair<float, float>>& uv) {
  ByteWriter b;
  for (const auto& [u, v] : uv) {
    b.F32(u);
    b.F32(v);
  }
  return Chunk(3, b.Take());
}

MeshWriter& MeshWriter::TexCoords16(const std::vector<uint32_t>& words) {
  return Chunk(18, Words(words));
}

MeshWriter& MeshWriter::TexCoords8(const std::vector<std::pair<uint8_t, uint8_t>>& uv) {
  ByteWriter b;
  for (const auto& [u, v] : uv) {
    b.U8(u);
    b.U8(v);
  }
  return Chunk(19, b.Take());
}

MeshWriter& MeshWriter::SphereBytes(const std::vector<std::array<int8_t, 3>>& n) {
  return Chunk(20, Bytes3(n));
}
MeshWriter& MeshWriter::NormalsFloat(const std::vector<Vec3>& n) { return Chunk(4, Floats3(n, 0)); }
MeshWriter& MeshWriter::NormalIndexes(const std::vector<uint8_t>& index) {
  return Chunk(13, Bytes(index.begin(), index.end()));
}
MeshWriter& MeshWriter::NormalBytes(const std::vector<std::array<int8_t, 3>>& n) {
  return Chunk(14, Bytes3(n));
}
MeshWriter& MeshWriter::Colors(const std::vector<uint32_t>& c) { return Chunk(5, Words(c)); }
MeshWriter& MeshWriter::PaletteColors(const std::vector<uint8_t>& index) {
  return Chunk(11, Bytes(index.begin(), index.end()));
}
MeshWriter& MeshWriter::SingleColor(uint32_t c) { return Chunk(15, Words({c})); }

MeshWriter& MeshWriter::Palette(const std::vector<uint32_t>& colors) {
  ByteWriter b;
  // The count is part of the payload: 256 colours give a chunk length of 4 + 1,024 = 1,028.
  b.U32(static_cast<uint32_t>(colors.size()));
  for (uint32_t c : colors) b.U32(c);
  return Chunk(12, b.Take());
}

MeshWriter& MeshWriter::Indices(const std::vector<uint8_t>& corners) {
  // A corner is one byte, so it can name no vertex above 255.
  return Chunk(6, Bytes(corners.begin(), corners.end()));
}

MeshWriter& MeshWriter::Primitives(const std::vector<std::pair<uint8_t, uint8_t>>& records) {
  ByteWriter b;
  for (const auto& [slot, count] : records) {
    b.U8(slot);
    // The count is one byte as well; more than 255 triangles need several records.
    b.U8(count);
  }
  return Chunk(7, b.Take());
}

MeshWriter& MeshWriter::TextureList(const std::vector<uint32_t>& ids) {
  return Chunk(8, Words(ids));
}

MeshWriter& MeshWriter::Box(const Vec3& min, const Vec3& size) {
  ByteWriter b;
  for (float f : min) b.F32(f);
  // The second triple is the extent, not the far corner: a side from 1 to 3 is stored as 1 and 2.
  for (float f : size) b.F32(f);
  return Chunk(9, b.Take());
}

MeshWriter& MeshWriter::NormalCone(const Vec3& n, float threshold) {
  ByteWriter b;
  for (float f : n) b.F32(f);
  b.F32(threshold);
  return Chunk(23, b.Take());
}

// Without a payload the chunk is still eight bytes, its type and a length of 0.
MeshWriter& MeshWriter::Draw() { return Chunk(10, {}); }

Bytes MeshWriter::Finish() {
  // The end mark stands where the next chunk's type would be and has no length after it.
  w_.U32(0xFFFFFFFFu);
  return w_.Take();
}

}  // namespace datakit
