/*
 * Writes the chunks in a fixed order. The glyph count is taken from widths, so map and kerning
 * must be made for that same number.
 */
#include "tools/datakit/font_data_writer.h"

namespace datakit {

Bytes WriteFontData(const FontData& font) {
  ByteWriter w;
  w.Text("TNFS");
  w.U32(1);
  w.Text("BATF");
  w.Raw(font.map, sizeof font.map);
  w.Text("FNIF");
  // The size counts itself: seven 32-bit words, 7 x 4 = 28.
  w.U32(28);
  w.U32(static_cast<uint32_t>(font.widths.size()));
  w.U32(static_cast<uint32_t>(font.cellHeight));
  w.U32(static_cast<uint32_t>(font.cellWidth));
  w.U32(static_cast<uint32_t>(font.textureWidth));
  w.U32(static_cast<uint32_t>(font.textureHeight));
  w.U32(font.kerning.empty() ? 0 : 1);
  w.Text("BATS");
  w.Raw(font.widths);
  if (!font.kerning.empty()) {
    w.Text("BATK");
    w.Raw(font.kerning);
  }
  w.Text("POTS");
  return w.Take();
}

}  // namespace datakit
