// Raw pixel conversion between the pixel formats, with nearest-pixel scaling, and the next
// mip level.
#include <algorithm>
#include <cstring>

#include "platform/image/image.h"
#include "platform/image/image_codecs.h"

namespace zw::image {
namespace {

// The loads and stores here go through memcpy, so a pixel address needs no alignment. Values are
// in the host's byte order.
inline uint32_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store16(uint8_t* p, uint32_t v) {
  const uint16_t s = static_cast<uint16_t>(v);
  std::memcpy(p, &s, 2);
}
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Widens an n-bit channel to 8 bits by repeating its top bits.
inline uint32_t Widen5(uint32_t v) { return (v << 3) | (v >> 2); }
// 0x3F becomes 0xFF and 0x20 becomes 0x80 | 0x02 = 0x82, so full intensity stays full, which a
// plain shift would not achieve.
inline uint32_t Widen6(uint32_t v) { return (v << 2) | (v >> 4); }

inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// The counterpart of ReadArgb. Narrow channels simply lose their low bits, and formats without
// alpha drop it. kImageP8 falls to the default and writes nothing, so ConvertRaw has to handle
// palettised targets before it gets here.
void WriteArgb(uint8_t* row, int x, int format, uint32_t argb) {
  const uint32_t a = argb >> 24;
  const uint32_t r = (argb >> 16) & 0xFF;
  const uint32_t g = (argb >> 8) & 0xFF;
  const uint32_t b = argb & 0xFF;
  switch (format) {
    case kImageAbgr8888: Store32(row + x * 4, (a << 24) | (b << 16) | (g << 8) | r); break;
    case kImageArgb8888: Store32(row + x * 4, argb); break;
    // Red goes to the lowest address here and blue does in kImageRgb888; ReadArgb must keep the
    // same order.
    case kImageBgr888: {
      uint8_t* p = row + x * 3;
      p[0] = static_cast<uint8_t>(r);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(b);
      break;
    }
    case kImageRgb888: {
      uint8_t* p = row + x * 3;
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
      break;
    }
    case kImageRgb565: Store16(row + x * 2, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); break;
    case kImageRgb555: Store16(row + x * 2, ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)); break;
    case kImageArgb4444:
      Store16(row + x * 2, ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
      break;
    case kImageArgb1555:
      // One bit of alpha is left, split at the middle: 127 is stored as 0 and 128 as 1, which read
      // back as 0 and 255.
      Store16(row + x * 2,
              ((a >= 128 ? 1u : 0u) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
      break;
    default: break;
  }
}

}  // namespace

namespace detail {

uint32_t ReadArgb(const uint8_t* row, int x, int format, const uint32_t* palette) {
  switch (format) {
    // The palette is used unchecked; callers pass pictures through IsValidImage first. A byte
    // index can reach 256 entries.
    case kImageP8: return palette[row[x]];
    case kImageAbgr8888: {
      const uint32_t v = Load32(row + x * 4);
      // Alpha and green keep their places while the outer colour bytes swap: 0x80332211 becomes
      // 0x80112233.
      return (v & 0xFF00FF00u) | ((v & 0xFF) << 16) | ((v >> 16) & 0xFF);
    }
    case kImageArgb8888: return Load32(row + x * 4);
    case kImageBgr888: {
      const uint8_t* p = row + x * 3;
      return Argb(255, p[0], p[1], p[2]);
    }
    case kImageRgb888: {
      const uint8_t* p = row + x * 3;
      return Argb(255, p[2], p[1], p[0]);
    }
    case kImageRgb565: {
      const uint32_t v = Load16(row + x * 2);
      return Argb(255, Widen5(v >> 11), Widen6((v >> 5) & 0x3F), Widen5(v & 0x1F));
    }
    case kImageRgb555: {
      const uint32_t v = Load16(row + x * 2);
      return Argb(255, Widen5((v >> 10) & 0x1F), Widen5((v >> 5) & 0x1F), Widen5(v & 0x1F));
    }
    case kImageArgb4444: {
      const uint32_t v = Load16(row + x * 2);
      // Multiplying by 17 repeats the four bits: 0xF gives 255 and 0x8 gives 0x88.
      return Argb(((v >> 12) & 0xF) * 17, ((v >> 8) & 0xF) * 17, ((v >> 4) & 0xF) * 17,
                  (v & 0xF) * 17);
    }
    case kImageArgb1555: {
      const uint32_t v = Load16(row + x * 2);
      return Argb((v & 0x8000) ? 255 : 0, Widen5((v >> 10) & 0x1F), Widen5((v >> 5) & 0x1F),
                  Widen5(v & 0x1F));
    }
    default: return 0;
  }
}

ImageResult ToArgb(const Image& src, ImageBuffer& out) {
  if (!IsValidImage(src)) return ImageResult::kBadArgument;
  // The target takes the source's size, so ConvertRaw changes only the format and never scales.
  ImageResult result = out.Create(src.width, src.height, kImageArgb8888);
  if (result != ImageResult::kOk) return result;
  return ConvertRaw(src, out.image());
}

}  // namespace detail

ImageResult ConvertRaw(const Image& src, const Image& dst) {
  // The target is checked without asking for a palette, because a palettised target may be given
  // for its indices alone.
  if (!detail::IsValidImage(src) || !detail::IsValidImage(dst, false)) {
    return ImageResult::kBadArgument;
  }
  // No colour matching is done, so a palettised target accepts only a palettised source.
  if (dst.format == kImageP8 && src.format != kImageP8) return ImageResult::kUnsupported;

  const bool sameSize = src.width == dst.width && src.height == dst.height;
  // 16.16 steps through the source; the last step stays inside it (see the test table).
  const int64_t stepX = (static_cast<int64_t>(src.width) << 16) / dst.width;
  // Going from 2 rows to 4 gives a step of 0x8000, so the target rows read source rows 0, 0, 1, 1.
  // Rounding the step down keeps the last row below src.height.
  const int64_t stepY = (static_cast<int64_t>(src.height) << 16) / dst.height;

  // Indices are carried over unchanged and mean nothing without their palette, so it is copied
  // along unless both pictures share one.
  if (dst.format == kImageP8 && dst.palette != nullptr && dst.palette != src.palette) {
    std::memmove(dst.palette, src.palette, 256 * sizeof(uint32_t));
  }
  // Counts pixels only, so a plain row copy leaves the padding up to the target's pitch untouched.
  const size_t rowBytes = static_cast<size_t>(dst.width) * dst.bytesPerPixel;
  for (int y = 0; y < dst.height; ++y) {
    const int sy = sameSize ? y : static_cast<int>((y * stepY) >> 16);
    const uint8_t* srow = src.pixels + static_cast<ptrdiff_t>(sy) * src.pitch;
    uint8_t* drow = dst.pixels + static_cast<ptrdiff_t>(y) * dst.pitch;
    if (sameSize && src.format == dst.format) {
      std::memmove(drow, srow, rowBytes);
      continue;
    }
    // Only scaled pictures reach this, as equal sizes were copied above. Indices are picked, never
    // mixed, since a value between two indices is no colour between them.
    if (src.format == kImageP8 && dst.format == kImageP8) {
      for (int x = 0; x < dst.width; ++x) drow[x] = srow[(x * stepX) >> 16];
      continue;
    }
    for (int x = 0; x < dst.width; ++x) {
      const int sx = sameSize ? x : static_cast<int>((x * stepX) >> 16);
      // Other pairs go through 32-bit ARGB, so a new format needs one case in ReadArgb and one in
      // WriteArgb.
      WriteArgb(drow, x, dst.format, detail::ReadArgb(srow, sx, src.format, src.palette));
    }
  }
  return ImageResult::kOk;
}

ImageResult GenMipmapLevel(const Image& src, ImageBuffer& out) {
  // Resetting before the check leaves out empty on a bad source, so src must not be the picture
  // that out holds.
  out.Reset();
  if (!detail::IsValidImage(src)) return ImageResult::kBadArgument;
  // Halves round down but stop at 1: a 5 x 1 picture gives a 2 x 1 level.
  const int width = std::max(1, src.width / 2);
  const int height = std::max(1, src.height / 2);
  ImageResult result = out.Create(width, height, kImageArgb8888);
  if (result != ImageResult::kOk) return result;
  const Image& dst = out.image();
  for (int y = 0; y < height; ++y) {
    // The clamps matter when a side is 1 pixel long: the second row or column would lie outside,
    // so the first is used twice.
    const uint8_t* row0 =
        src.pixels + static_cast<ptrdiff_t>(std::min(2 * y, src.height - 1)) * src.pitch;
    const uint8_t* row1 =
        src.pixels + static_cast<ptrdiff_t>(std::min(2 * y + 1, src.height - 1)) * src.pitch;
    uint8_t* drow = dst.pixels + static_cast<ptrdiff_t>(y) * dst.pitch;
    for (int x = 0; x < width; ++x) {
      const int x0 = std::min(2 * x, src.width - 1);
      const int x1 = std::min(2 * x + 1, src.width - 1);
      const uint32_t p[4] = {detail::ReadArgb(row0, x0, src.format, src.palette),
                             detail::ReadArgb(row0, x1, src.format, src.palette),
                             detail::ReadArgb(row1, x0, src.format, src.palette),
                             detail::ReadArgb(row1, x1, src.format, src.palette)};
      uint32_t v = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // Starting at 2 rounds to nearest: 0, 0, 1, 1 gives 4 >> 2 = 1. Four values of 255 give
        // 1022 >> 2 = 255, so no channel spills into the next. Alpha is averaged like a colour and
        // does not weight the others.
        uint32_t sum = 2;
        for (uint32_t c : p) sum += (c >> shift) & 0xFF;
        v |= (sum >> 2) << shift;
      }
      Store32(drow + x * 4, v);
    }
  }
  return ImageResult::kOk;
}

}  // namespace zw::image
