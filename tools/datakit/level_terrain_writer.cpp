/*
 * Turns landscape values into the bytes of one binary and one text file.
 */
#include "tools/datakit/level_terrain_writer.h"

#include <string>

namespace datakit {

Bytes WritePln(const std::vector<int16_t>& heights, const std::vector<uint16_t>& cells) {
  ByteWriter w;
  w.U32(0);
  const size_t n = static_cast<size_t>(kTerrainSide) * kTerrainSide;
  // Missing values become 0 and extra ones are ignored, so the file has 4 + 2 x 32,768 = 65,540
  // bytes for any input.
  for (size_t i = 0; i < n; ++i) w.I16(i < heights.size() ? heights[i] : 0);
  for (size_t i = 0; i < n; ++i) w.U16(i < cells.size() ? cells[i] : 0);
  return w.Take();
}

Bytes WriteShadingTable(const uint32_t (&colours)[8][9]) {
  std::string text;
  // Columns run outermost; 0xFF102030 becomes the line "255 16 32 48".
  for (int column = 0; column < 9; ++column) {
    for (int row = 0; row < 8; ++row) {
      const uint32_t c = colours[row][column];
      text += std::to_string(c >> 24) + " " + std::to_string((c >> 16) & 0xFF) + " " +
              std::to_string((c >> 8) & 0xFF) + " " + std::to_string(c & 0xFF) + "\n";
    }
  }
  return Bytes(text.begin(), text.end());
}

}  // namespace datakit
