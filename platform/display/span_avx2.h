// The first pass of a span on AVX2 processors: eight pixels at a time through the depth test
// (and write) and the fetch of point-sampled, wrapped power-of-two texels. It gives exactly
// what the one-pixel-at-a-time pass gives: every lane does the same integer arithmetic.
#pragma once

#include <cstdint>

#include "platform/display/rasterizer.h"

namespace zw::display::raster {

struct FirstPassRun {
  uint32_t z = 0, dz = 0;  // 0.32 depth of the first pixel and its step (wrapping as uint32)
  uint32_t u = 0, du = 0, v = 0, dv = 0;  // 16.16 texel coordinates (only their low bits matter)
  void* zp = nullptr;  // depth of the first pixel: uint16_t or uint32_t; null without a Z test
  int zbits = 0;       // 16, 32, or 0 (every pixel passes)
  uint32_t zMask = 7;  // bit 0 pass on less, bit 1 on equal, bit 2 on greater
  bool zWrite = false;
  const uint32_t* texels = nullptr;  // null: no texture
  int32_t wm = 0, hm = 0, shift = 0;
};

// True when the processor runs AVX2 and it is switched on (it is by default).
bool Avx2Enabled();
void EnableAvx2(bool on);

// The first n pixels (1 <= n <= 32) of a run: pass flags (0 or 1), depth values and texels (0
// for a failed pixel); each output holds room for the next multiple of eight. Returns whether
// any pixel passed.
bool FirstPassAvx2(const FirstPassRun& run, int32_t n, uint8_t* pass, uint32_t* depth,
                   uint32_t* texels);

enum class WideBlend : uint8_t { Off, Alpha, Add };  // none, source alpha, one plus one

// What a one-pass AVX2 span draws.
struct WideKind {
  bool rgb565 = false;  // a 565 target, else a 32-bit one
  int zbits = 0;        // 16, 32, or 0 (no depth test)
  bool textured = false;
  bool linear = false;  // textured: bilinear filtering, else point sampling
  WideBlend blend = WideBlend::Off;
};

struct WideFns {
  SpanFn span = nullptr;
  RowsFn rows = nullptr;  // the row walk of triangles drawn with span, each span drawn in place
};

// The span functions that draw whole spans into a 32-bit or 565 target in one AVX2 pass, for
// the common states: depth test and write, point-sampled or bilinear wrapped power-of-two
// texels modulating the colour (or the colour alone), the alpha test, fog, source alpha or additive
// blending, eight pixels at a time. Lane by lane it is the arithmetic of the two-pass spans, so
// both give the same pixels.
WideFns WideSpansAvx2(const WideKind& kind);

}  // namespace zw::display::raster
