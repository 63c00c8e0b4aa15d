// Talvar mesh files ("7qm"): a header word, then chunks {type, length, payload padded to four
// bytes}, ended by 0xFFFFFFFF. Also the single-mesh scene object files.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/datakit/byte_writer.h"

namespace datakit {

using Vec3 = std::array<float, 3>;

class MeshWriter {
 public:
  MeshWriter();
  // Any chunk; the payload is padded to four bytes, the length is the payload's own.
  MeshWriter& Chunk(uint32_t type, const Bytes& payload);
  MeshWriter& PositionsFloat(const std::vector<Vec3>& p);  // type 2
  MeshWriter& PositionsFull(const std::vector<Vec3>& p);   // type 1 (36-byte records)
  MeshWriter& PositionsShort(float scale, const std::vector<std::array<int16_t, 3>>& p);  // 17
  MeshWriter& TexCoords(const std::vector<std::pair<float, float>>& uv);                  // type 3
  MeshWriter& TexCoords16(const std::vector<uint32_t>& words);                            // type 18
  MeshWriter& TexCoords8(const std::vector<std::pair<uint8_t, uint8_t>>& uv);             // type 19
  MeshWriter& SphereBytes(const std::vector<std::array<int8_t, 3>>& n);                   // type 20
  MeshWriter& NormalsFloat(const std::vector<Vec3>& n);                                   // type 4
  MeshWriter& NormalIndexes(const std::vector<uint8_t>& index);                           // type 13
  MeshWriter& NormalBytes(const std::vector<std::array<int8_t, 3>>& n);                   // type 14
  MeshWriter& Colors(const std::vector<uint32_t>& c);                                     // type 5
  MeshWriter& PaletteColors(const std::vector<uint8_t>& index);                           // type 11
  MeshWriter& SingleColor(uint32_t c);                                                    // type 15
  MeshWriter& Palette(const std::vector<uint32_t>& colors);                               // type 12
  MeshWriter& Indices(const std::vector<uint8_t>& corners);                               // type 6
  // {texture slot, triangle count} records (type 7).
  MeshWriter& Primitives(const std::vector<std::pair<uint8_t, uint8_t>>& records);
  MeshWriter& TextureList(const std::vector<uint32_t>& ids);  // type 8
  MeshWriter& Box(const Vec3& min, const Vec3& size);         // type 9
  MeshWriter& NormalCone(const Vec3& n, float threshold);     // type 23
  MeshWriter& Draw();                                         // type 10
  Bytes Finish();

 private:
  ByteWriter w_;
};

}  // namespace datakit
