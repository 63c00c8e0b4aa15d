// What the rasteriser's span functions share, whichever instruction set they are built for: a
// span's start values and steps, and the perspective segments. Everything here has internal
// linkage, so that each file's copy is built with that file's instruction set.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/display/rasterizer.h"

namespace zw::display::raster {

// Start values and per-pixel steps of one horizontal run of pixels.
struct SpanSetup {
  int32_t x = 0, y = 0, n = 0;
  int32_t first = 0, last = 0;  // the pixels [first, last) of the run are drawn
  int64_t z = 0, dz = 0;        // 0.32 fixed, both ends inside 0..2^32-1
  // Colour in the byte order of a pixel (blue, green, red, alpha) and fog; 16.16, both ends
  // inside 0..255.
  int32_t col[4] = {}, dcol[4] = {};
  int32_t f = 0, df = 0;
  bool persp = false;
  float uw = 0, vw = 0, w = 1, duw = 0, dvw = 0, dw = 0;  // perspective: u/w, v/w, 1/w
  int64_t tu = 0, tv = 0, dtu = 0, dtv = 0;               // affine: texels of the level, 16.16
  const TexLevel* tex = nullptr;
};

namespace {

// 1 / n for the run lengths of the spans, looked up instead of divided: the same value.
struct Reciprocals {
  static constexpr int32_t kCount = 2048;
  double v[kCount];
  constexpr Reciprocals() : v() {
    v[0] = 0.0;
    for (int32_t i = 1; i < kCount; ++i) v[i] = 1.0 / double(i);
  }
};
constexpr Reciprocals kReciprocals;

inline double Reciprocal(int32_t n) {  // n >= 1
  return n < Reciprocals::kCount ? kReciprocals.v[n] : 1.0 / double(n);
}

// Normalised coordinates (perspective path).
inline __attribute__((always_inline)) int64_t ToFixed(float uv, float size) {
  float f = uv * size * 65536.0f;
  if (!(f >= -1.0e15f)) f = -1.0e15f;
  if (!(f <= 1.0e15f)) f = 1.0e15f;
  int64_t i = static_cast<int64_t>(f);
  return i - static_cast<int64_t>(f < static_cast<float>(i));
}

// Texture coordinates of the perspective path are exact at every kSegment-th pixel and
// stepped linearly in between.
constexpr int32_t kSegment = 32;

// Inlined into the spans: called once or twice per span, where a call's spills cost more.
#define ZW_SPAN_INLINE inline __attribute__((always_inline))

ZW_SPAN_INLINE void PerspectiveAt(float uw, float vw, float w, float fw, float fh, int64_t& tu,
                                  int64_t& tv) {
  if (!(w > 1.0e-20f)) w = 1.0e-20f;
  const float iw = 1.0f / w;
  tu = ToFixed(uw * iw, fw);
  tv = ToFixed(vw * iw, fh);
}

// Steps for the next run of pixels, exact at both ends. firstEnd, when given, holds the end point
// of the first length tried, as PerspectiveAt gives it. Linear steps between exact points are
// off by about a quarter of (the change of rhw over the run, relative) x (the texels crossed);
// runs are halved until that stays under a quarter texel (strong perspective needs short runs).
ZW_SPAN_INLINE void NextSegment(const SpanSetup& s, int32_t i, int32_t& seg, float& uw, float& vw,
                                float& w, float fw, float fh, int64_t tu, int64_t tv, int64_t& dtu,
                                int64_t& dtv, const int64_t* firstEnd = nullptr) {
  int32_t len = 0;
  int64_t eu = tu, ev = tv;
  for (;;) {
    len = i + seg < s.n ? seg : seg - 1;
    if (len <= 0) break;
    const float fl = static_cast<float>(len);
    const float wEnd = w + s.dw * fl;
    if (firstEnd) {  // the caller's value of this first end point
      eu = firstEnd[0];
      ev = firstEnd[1];
      firstEnd = nullptr;
    } else {
      PerspectiveAt(uw + s.duw * fl, vw + s.dvw * fl, wEnd, fw, fh, eu, ev);
    }
    if (len < 2) break;
    const float wMin = std::min(w, wEnd);
    if (!(wMin > 0.0f)) {
      seg = std::max<int32_t>(1, seg / 2);
      continue;
    }
    const float crossed = static_cast<float>(std::max(std::llabs(eu - tu), std::llabs(ev - tv)));
    if (std::fabs(s.dw * fl) * crossed <= wMin * 65536.0f) break;  // error <= 16384 / 65536 texel
    seg = std::max<int32_t>(1, seg / 2);
  }
  if (len > 0) {
    // Multiplying by the reciprocal rounds towards zero like a division, without its cost.
    const double inv = Reciprocal(len);
    dtu = static_cast<int64_t>(double(eu - tu) * inv);
    dtv = static_cast<int64_t>(double(ev - tv) * inv);
  } else {
    dtu = dtv = 0;
  }
  uw += s.duw * static_cast<float>(seg);
  vw += s.dvw * static_cast<float>(seg);
  w += s.dw * static_cast<float>(seg);
}

}  // namespace

}  // namespace zw::display::raster
