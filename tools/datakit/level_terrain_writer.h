// The level files of the landscape: "Level/Level%.2d.pln" (a 4-byte header, 128 x 128 signed
// 16-bit heights as stored, larger higher, then 128 x 128 16-bit texture cells: low byte the
// material, high byte the orientation) and the shading table "Data/Shading%.2d.dat" (text: 288
// numbers, alpha, red, green and blue of each colour, column 0 of rows 0-7 first). The other
// level files (".alp", ".him", ".tre", ".hmm") are raw bytes of fixed sizes.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/byte_writer.h"

namespace datakit {

inline constexpr int kTerrainSide = 128;

// heights and cells hold 128 x 128 values, row by row.
Bytes WritePln(const std::vector<int16_t>& heights, const std::vector<uint16_t>& cells);

// colours[row][column], ARGB.
Bytes WriteShadingTable(const uint32_t (&colours)[8][9]);

}  // namespace datakit
