// The pixel layouts the display layer keeps in memory, and conversion of single pixels to and
// from 32-bit ARGB (alpha in the top byte).
#pragma once

#include <cstdint>

#include "platform/display/display.h"

namespace zw::display {

enum class Fmt : uint8_t {
  Unknown,
  P8,  // palette indices
  RGB565,
  RGB555,  // 16 bits, top bit unused
  ARGB1555,
  ARGB4444,
  RGB888,    // 24 bits, red in the high byte
  BGR888,    // 24 bits, red in the low byte
  XRGB8888,  // 32 bits without alpha pixels (display modes)
  ARGB8888,
  ABGR8888,  // 32 bits, red in the low byte
  Z16,
  Z32,
};

Fmt FormatOf(const PixelFormat& pf);
PixelFormat PixelFormatOf(Fmt f);
uint32_t BytesPerPixel(Fmt f);

inline uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
inline uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }

// Reads one pixel as ARGB; formats without alpha give alpha 255.
uint32_t ReadArgb(Fmt f, const uint8_t* p, const PaletteEntry* palette);
// Writes one ARGB pixel (truncating to the format's bits); P8 and Z formats are left alone.
void WriteArgb(Fmt f, uint8_t* p, uint32_t argb);

}  // namespace zw::display
