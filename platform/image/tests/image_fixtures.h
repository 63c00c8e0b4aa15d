// Small pictures and hand-built file bytes for the image tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/image/image.h"

namespace zw::image::test {

// Each append method returns the builder itself, so a header is written as one chain in file
// order, with no padding between fields.
class Bytes {
 public:
  Bytes& u8(uint32_t v) {
    data.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  // Casting in u8 drops the higher bits, so the shifts need no masks: le16(0x1234) appends 34 12.
  Bytes& le16(uint32_t v) { return u8(v).u8(v >> 8); }
  Bytes& le32(uint32_t v) { return le16(v).le16(v >> 16); }
  Bytes& be16(uint32_t v) { return u8(v >> 8).u8(v); }
  Bytes& be32(uint32_t v) { return be16(v >> 16).be16(v); }
  Bytes& fill(size_t count, uint8_t v = 0) {
    data.insert(data.end(), count, v);
    return *this;
  }
  Bytes& raw(std::initializer_list<uint8_t> bytes) {
    data.insert(data.end(), bytes);
    return *this;
  }
  std::vector<uint8_t> data;
};

// An ARGB picture of the given pixels, row by row.
inline ImageBuffer Argb(int width, int height, std::initializer_list<uint32_t> pixels) {
  // Pixels the list does not reach keep what Create put there, and values beyond width * height
  // are ignored.
  ImageBuffer buffer;
  buffer.Create(width, height, kImageArgb8888);
  auto it = pixels.begin();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(buffer.image().pixels + y * buffer.image().pitch);
    // The iterator runs on from row to row while the row address follows the pitch, so padding
    // between rows takes no values.
    for (int x = 0; x < width && it != pixels.end(); ++x) row[x] = *it++;
  }
  return buffer;
}

// Joins the pixel's bytes low byte first without interpreting them: a palettised pixel gives its
// index, and a three-byte pixel leaves the top eight bits zero.
inline uint32_t PixelAt(const Image& image, int x, int y) {
  const uint8_t* p = image.pixels + y * image.pitch + x * image.bytesPerPixel;
  uint32_t v = 0;
  for (int i = 0; i < image.bytesPerPixel; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

// A BMP with a 40-byte header; pixel rows as given (bottom-up unless height < 0).
inline std::vector<uint8_t> BmpBytes(int width, int height, int bits, uint32_t compression,
                                     const std::vector<uint32_t>& palette,
                                     const std::vector<uint8_t>& pixels, uint32_t colorsUsed = 0) {
  // Pixels start after both headers and four bytes per palette entry: two entries give 14 + 40 + 8
  // = 62.
  const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
  Bytes b;
  b.u8('B').u8('M').le32(offset + static_cast<uint32_t>(pixels.size())).le32(0).le32(offset);
  // The cast keeps the bits of a negative height, so -2 is stored as 0xFFFFFFFE and reads back as
  // a signed -2.
  b.le32(40).le32(static_cast<uint32_t>(width)).le32(static_cast<uint32_t>(height)).le16(1);
  b.le16(static_cast<uint32_t>(bits)).le32(compression).le32(0).le32(0).le32(0);
  b.le32(colorsUsed).le32(0);
  for (uint32_t c : palette) b.le32(c);
  b.data.insert(b.data.end(), pixels.begin(), pixels.end());
  return b.data;
}

// A TGA header for true colour (type 2 or 10).
inline Bytes TgaHeader(int type, int width, int height, int bits, uint8_t descriptor) {
  Bytes b;
  // The five zeros are the colour map description in bytes 3 to 7. With the two origin fields
  // after them, the width lands at byte 12, where DecodeTga reads it.
  b.u8(0).u8(0).u8(static_cast<uint32_t>(type)).fill(5).le16(0).le16(0);
  b.le16(static_cast<uint32_t>(width)).le16(static_cast<uint32_t>(height));
  b.u8(static_cast<uint32_t>(bits)).u8(descriptor);
  return b;
}

// An SGI header (512 bytes).
inline Bytes SgiHeader(int storage, int dimension, int width, int height, int channels) {
  Bytes b;
  b.be16(474).u8(static_cast<uint32_t>(storage)).u8(1).be16(static_cast<uint32_t>(dimension));
  b.be16(static_cast<uint32_t>(width)).be16(static_cast<uint32_t>(height));
  // The fields up to the channel count take 12 bytes, and 12 + 4 + 4 + 4 + 80 + 4 + 404 makes 512.
  b.be16(static_cast<uint32_t>(channels)).be32(0).be32(255).be32(0).fill(80).be32(0).fill(404);
  return b;
}

}  // namespace zw::image::test
