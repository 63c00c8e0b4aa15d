// Bitmap font data files: "TNFS", version 1, then the chunks "BATF" (256-byte character map),
// "FNIF" (28-byte info: size 28, glyph count, cell height, cell width, texture width and
// height, kerning present), "BATS" (one advance per glyph), "BATK" (glyph x glyph pair
// advances, only with kerning) and the end tag "POTS".
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/byte_writer.h"

namespace datakit {

struct FontData {
  uint8_t map[256] = {};
  int cellWidth = 0;
  int cellHeight = 0;
  int textureWidth = 0;
  int textureHeight = 0;
  std::vector<uint8_t> widths;   // glyph count entries
  std::vector<uint8_t> kerning;  // empty, or glyph count squared
};

Bytes WriteFontData(const FontData& font);

}  // namespace datakit
