/*
 * Builds a whole bitmap in memory: both headers first, then the pixels in blue, green, red order.
 */
#include "tools/datakit/bmp_writer.h"

namespace datakit {

Bytes WriteBmp24(int width, int height, const std::vector<uint32_t>& argb) {
  // Rounds up to a multiple of four: a width of 5 needs 15 bytes and takes 16.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(height);
  ByteWriter w;
  w.U8('B');
  w.U8('M');
  w.U32(14 + 40 + pixelBytes);
  w.U32(0);
  w.U32(14 + 40);
  w.U32(40);
  w.I32(width);
  w.I32(height);
  w.U16(1);
  w.U16(24);
  w.U32(0);  // uncompressed
  w.U32(pixelBytes);
  w.I32(2835);
  w.I32(2835);
  w.U32(0);
  w.U32(0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      // Pixels missing from argb come out black, so the data keeps the size stated in the header.
      const uint32_t c = i < argb.size() ? argb[i] : 0;
      w.U8(static_cast<uint8_t>(c));
      w.U8(static_cast<uint8_t>(c >> 8));
      w.U8(static_cast<uint8_t>(c >> 16));
    }
    w.Zeros(rowBytes - static_cast<uint32_t>(width) * 3);
  }
  return w.Take();
}

}  // namespace datakit
