// Inside the image library: the per-format readers and writers and the helpers they share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/image/image.h"

namespace zw::image::detail {

// Little-endian reads from a checked span; callers check the size first.
inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t Be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

inline void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  PutLe16(out, v);
  PutLe16(out, v >> 16);
}

// Checks a picture size against the library's limits.
ImageResult CheckSize(int64_t width, int64_t height);

// A described picture is usable: pixels, a positive size, a known format whose bytes per
// pixel match, a pitch that holds a row, and (when paletteRequired) a palette for kImageP8.
bool IsValidImage(const Image& image, bool paletteRequired = true);

// 32-bit ARGB of pixel x of a row in the given format (palette for kImageP8).
uint32_t ReadArgb(const uint8_t* row, int x, int format, const uint32_t* palette);

// A copy of src as kImageArgb8888 (or src unchanged in form when it already is).
ImageResult ToArgb(const Image& src, ImageBuffer& out);

ImageResult DecodeBmp(const uint8_t* data, size_t size, ImageInfo* info, ImageBuffer* out);
ImageResult DecodeTga(const uint8_t* data, size_t size, ImageInfo* info, ImageBuffer* out);
ImageResult DecodeSgi(const uint8_t* data, size_t size, ImageInfo* info, ImageBuffer* out);
ImageResult DecodeJpeg(const uint8_t* data, size_t size, ImageInfo* info, ImageBuffer* out);

// Encoders; src is valid. bits 24 or 32 (BMP: 8 keeps a palettised picture palettised).
ImageResult EncodeBmp(const Image& src, int bits, std::vector<uint8_t>& out);
ImageResult EncodeTga(const Image& src, int bits, bool runLength, std::vector<uint8_t>& out);
ImageResult EncodeJpeg(const Image& src, int quality, std::vector<uint8_t>& out);

}  // namespace zw::image::detail
