/*
 * Translates between pixel format descriptions (flags, bit count, channel masks) and Fmt, and
 * moves single pixels between those layouts and 32-bit ARGB. FormatOf and PixelFormatOf are
 * inverses for every Fmt but Unknown: a description built by the second is classified by the first
 * as the same Fmt, so a new layout has to go into both. BytesPerPixel, ReadArgb and WriteArgb
 * switch on the same enum and share no state.
 */
#include "platform/display/pixel_format.h"

#include <cstring>

namespace zw::display {

Fmt FormatOf(const PixelFormat& pf) {
  if (pf.flags & DDPF_ZBUFFER) {
    if (pf.bitCount == 16) return Fmt::Z16;
    if (pf.bitCount == 32) return Fmt::Z32;
    return Fmt::Unknown;
  }
  // Has to come before the DDPF_RGB branch: PixelFormatOf sets both flags for P8, and the RGB
  // switch below has no 8-bit case.
  if (pf.flags & DDPF_PALETTEINDEXED8) return pf.bitCount == 8 ? Fmt::P8 : Fmt::Unknown;
  if (!(pf.flags & DDPF_RGB)) return Fmt::Unknown;
  const bool alpha = (pf.flags & DDPF_ALPHAPIXELS) != 0;
  switch (pf.bitCount) {
    case 16:
      if (alpha && pf.alphaMask == 0xF000) return Fmt::ARGB4444;
      if (alpha && pf.alphaMask == 0x8000 && pf.greenMask == 0x03E0) return Fmt::ARGB1555;
      // Green tells the two 16-bit layouts without alpha apart: 0x07E0 is six bits wide, 0x03E0
      // five.
      if (!alpha && pf.greenMask == 0x07E0) return Fmt::RGB565;
      if (!alpha && pf.greenMask == 0x03E0) return Fmt::RGB555;
      return Fmt::Unknown;
    case 24:
      if (pf.redMask == 0x00FF0000) return Fmt::RGB888;
      if (pf.redMask == 0x000000FF) return Fmt::BGR888;
      return Fmt::Unknown;
    case 32:
      if (pf.redMask == 0x00FF0000) return alpha ? Fmt::ARGB8888 : Fmt::XRGB8888;
      if (pf.redMask == 0x000000FF) return Fmt::ABGR8888;
      return Fmt::Unknown;
    default: return Fmt::Unknown;
  }
}

PixelFormat PixelFormatOf(Fmt f) {
  PixelFormat pf;
  // The alpha flag follows from the mask, so a zero mask means no alpha. FormatOf relies on that
  // flag to tell RGB555 from ARGB1555 and XRGB8888 from ARGB8888.
  auto rgb = [&](uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    pf.flags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0);
    pf.bitCount = bits;
    pf.redMask = r;
    pf.greenMask = g;
    pf.blueMask = b;
    pf.alphaMask = a;
  };
  switch (f) {
    case Fmt::P8:
      pf.flags = DDPF_PALETTEINDEXED8 | DDPF_RGB;
      pf.bitCount = 8;
      break;
    case Fmt::RGB565: rgb(16, 0xF800, 0x07E0, 0x001F, 0); break;
    case Fmt::RGB555: rgb(16, 0x7C00, 0x03E0, 0x001F, 0); break;
    case Fmt::ARGB1555: rgb(16, 0x7C00, 0x03E0, 0x001F, 0x8000); break;
    case Fmt::ARGB4444: rgb(16, 0x0F00, 0x00F0, 0x000F, 0xF000); break;
    case Fmt::RGB888: rgb(24, 0xFF0000, 0xFF00, 0xFF, 0); break;
    case Fmt::BGR888: rgb(24, 0xFF, 0xFF00, 0xFF0000, 0); break;
    case Fmt::XRGB8888: rgb(32, 0xFF0000, 0xFF00, 0xFF, 0); break;
    case Fmt::ARGB8888: rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000); break;
    case Fmt::ABGR8888: rgb(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000); break;
    case Fmt::Z16:
      pf.flags = DDPF_ZBUFFER;
      pf.bitCount = 16;
      pf.zBitMask = 0xFFFF;
      break;
    case Fmt::Z32:
      pf.flags = DDPF_ZBUFFER;
      pf.bitCount = 32;
      pf.zBitMask = 0xFFFFFFFF;
      break;
    case Fmt::Unknown: break;
  }
  return pf;
}

uint32_t BytesPerPixel(Fmt f) {
  switch (f) {
    case Fmt::P8: return 1;
    case Fmt::RGB565:
    case Fmt::RGB555:
    case Fmt::ARGB1555:
    case Fmt::ARGB4444:
    case Fmt::Z16: return 2;
    case Fmt::RGB888:
    case Fmt::BGR888: return 3;
    case Fmt::XRGB8888:
    case Fmt::ARGB8888:
    case Fmt::ABGR8888:
    case Fmt::Z32: return 4;
    case Fmt::Unknown: return 0;
  }
  // Reached only by a value outside the enum, since every enumerator returns above.
  return 0;
}

// A P8 pixel can hold any byte, so the palette needs 256 entries. The 16-bit and 32-bit layouts
// are copied out with memcpy, so p needs no alignment.
uint32_t ReadArgb(Fmt f, const uint8_t* p, const PaletteEntry* palette) {
  uint16_t w;
  uint32_t d;
  switch (f) {
    case Fmt::P8: {
      // Without a palette every index reads as opaque black.
      if (!palette) return 0xFF000000;
      const PaletteEntry& e = palette[p[0]];
      return 0xFF000000u | (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
    }
    case Fmt::RGB565:
      std::memcpy(&w, p, 2);
      // Expanding repeats the top bits below, so full scale stays full: 31 gives 248 | 7 = 255,
      // and 16 gives 128 | 4 = 132.
      return 0xFF000000u | (Expand5(w >> 11) << 16) | (Expand6((w >> 5) & 63) << 8) |
             Expand5(w & 31);
    case Fmt::RGB555:
    case Fmt::ARGB1555: {
      std::memcpy(&w, p, 2);
      uint32_t a = (f == Fmt::RGB555 || (w & 0x8000)) ? 0xFF000000u : 0;
      return a | (Expand5((w >> 10) & 31) << 16) | (Expand5((w >> 5) & 31) << 8) | Expand5(w & 31);
    }
    case Fmt::ARGB4444:
      std::memcpy(&w, p, 2);
      // Times 17 repeats the four bits: 0xA becomes 0xAA and 15 becomes 255.
      return (uint32_t((w >> 12) & 15) * 17u << 24) | (uint32_t((w >> 8) & 15) * 17u << 16) |
             (uint32_t((w >> 4) & 15) * 17u << 8) | (uint32_t(w & 15) * 17u);
    case Fmt::RGB888: return 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    case Fmt::BGR888: return 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    case Fmt::XRGB8888: std::memcpy(&d, p, 4); return d | 0xFF000000u;
    case Fmt::ARGB8888: std::memcpy(&d, p, 4); return d;
    case Fmt::ABGR8888:
      std::memcpy(&d, p, 4);
      // Alpha and green stay put while the lowest and third bytes trade places; WriteArgb makes
      // the same swap.
      return (d & 0xFF00FF00u) | ((d & 0xFF) << 16) | ((d >> 16) & 0xFF);
    default: return 0;
  }
}

void WriteArgb(Fmt f, uint8_t* p, uint32_t c) {
  const uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  uint16_t w;
  uint32_t d;
  switch (f) {
    case Fmt::RGB565:
      // Low bits are dropped, not rounded: red 100 is stored as 12 and reads back as 99.
      w = uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
      std::memcpy(p, &w, 2);
      break;
    case Fmt::RGB555:
      w = uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
      std::memcpy(p, &w, 2);
      break;
    case Fmt::ARGB1555:
      // One alpha bit, split at half: 127 clears it, 128 sets it.
      w = uint16_t((a >= 128 ? 0x8000 : 0) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
      std::memcpy(p, &w, 2);
      break;
    case Fmt::ARGB4444:
      w = uint16_t(((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
      std::memcpy(p, &w, 2);
      break;
    case Fmt::RGB888:
      p[0] = uint8_t(b);
      p[1] = uint8_t(g);
      p[2] = uint8_t(r);
      break;
    case Fmt::BGR888:
      p[0] = uint8_t(r);
      p[1] = uint8_t(g);
      p[2] = uint8_t(b);
      break;
    case Fmt::XRGB8888:
    // For XRGB8888 the caller's alpha lands in the unused byte, which ReadArgb overrides with 255.
    case Fmt::ARGB8888: std::memcpy(p, &c, 4); break;
    case Fmt::ABGR8888:
      d = (c & 0xFF00FF00u) | (r) | (b << 16);
      std::memcpy(p, &d, 4);
      break;
    default: break;
  }
}

}  // namespace zw::display
