#include "tools/datakit/tga_writer.h"

namespace datakit {

Bytes WriteTga32(int width, int height, const std::vector<uint32_t>& argb) {
  ByteWriter w;
  w.U8(0);  // no id
  w.U8(0);  // no colour map
  w.U8(2);  // true colour, uncompressed
  w.Zeros(5);
  w.U16(0);
  w.U16(0);
  w.U16(static_cast<uint16_t>(width));
  w.U16(static_cast<uint16_t>(height));
  w.U8(32);
  w.U8(0x28);  // 8 alpha bits, rows from the top
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < count; ++i) w.U32(i < argb.size() ? argb[i] : 0);
  return w.Take();
}

}  // namespace datakit
