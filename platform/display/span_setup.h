// What the rasteriser's span functions share, whichever instruction set they are built for: a
// span's start values and steps, and the perspective segments. Everything here has internal
// linkage, so that each file's copy is built with that file's instruction set.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <emmintrin.h>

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

inline int64_t FloorToFixed(double d) {
  if (!(d >= -1.0e15)) d = -1.0e15;
  if (!(d <= 1.0e15)) d = 1.0e15;
  return static_cast<int64_t>(std::floor(d));
}

inline int64_t CeilDiv(int64_t n, int64_t d) {  // d > 0
  return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

// The first pixel column at or right of an edge, row by row: ceil(x(y) / 16) for the edge's x
// at the pixel centre y, stepped without a division per row.
struct Edge {
  int64_t x = 0, e = 0, den = 1, incQ = 0, incR = 0;
  Edge() = default;
  Edge(int32_t xa, int32_t ya, int32_t xb, int32_t yb, int32_t row) {
    const int64_t dy = int64_t(yb) - ya;
    if (dy <= 0) return;  // never used for rows it does not span
    den = 16 * dy;
    const int64_t num = int64_t(xa) * dy + (int64_t(row) * 16 - ya) * (int64_t(xb) - xa);
    x = CeilDiv(num, den);
    e = x * den - num;
    const int64_t inc = 16 * (int64_t(xb) - xa);
    incQ = inc >= 0 ? inc / den : -CeilDiv(-inc, den);
    incR = inc - incQ * den;
  }
  void Step() {  // without a branch: the carry comes and goes unpredictably
    x += incQ;
    e -= incR;
    const int64_t borrow = e >> 63;  // -1 when e < 0
    x -= borrow;
    e += den & borrow;
  }
};

inline int64_t DepthFixed(double z) {
  if (!(z >= 0.0)) return 0;
  if (z >= 1.0) return 0xFFFFFFFFll;
  return std::min<int64_t>(0xFFFFFFFFll, static_cast<int64_t>(z * 4294967296.0));
}

// Start and step of one colour channel over a run, both ends clamped to 0..255: the two plane
// values side by side, clamped and converted together.
inline void ChannelRun(const Plane& p, double x0, double x1, double y, double inv, int32_t& start,
                       int32_t& step) {
  const __m128d xs = _mm_set_pd(x1, x0);
  __m128d v = _mm_add_pd(_mm_set1_pd(p.c + p.dy * y), _mm_mul_pd(_mm_set1_pd(p.dx), xs));
  v = _mm_min_pd(_mm_max_pd(v, _mm_setzero_pd()), _mm_set1_pd(255.0));  // max first: NaN becomes 0
  const __m128i fixed = _mm_cvttpd_epi32(_mm_mul_pd(v, _mm_set1_pd(65536.0)));
  const int32_t v0 = _mm_cvtsi128_si32(fixed), v1 = _mm_cvtsi128_si32(_mm_srli_si128(fixed, 4));
  start = v0;
  step = static_cast<int32_t>(double(v1 - v0) * inv);
}

// Start and step of the four colour channels over a run, lane by lane the arithmetic of
// ChannelRun: row value c + dy * y, plus dx * x at both ends, clamped, converted, and the step
// from the two ends.
inline void ChannelRun4(const TriangleSetup& t, double x0, double x1, double y, double inv,
                        int32_t* start, int32_t* step) {
  const __m128d vy = _mm_set1_pd(y), vx0 = _mm_set1_pd(x0), vx1 = _mm_set1_pd(x1);
  const __m128d zero = _mm_setzero_pd(), top = _mm_set1_pd(255.0), scale = _mm_set1_pd(65536.0);
  __m128i ends[2][2];
  for (int h = 0; h < 2; ++h) {
    const __m128d row =
        _mm_add_pd(_mm_load_pd(t.cc + 2 * h), _mm_mul_pd(_mm_load_pd(t.cdy + 2 * h), vy));
    const __m128d dx = _mm_load_pd(t.cdx + 2 * h);
    __m128d v0 = _mm_add_pd(row, _mm_mul_pd(dx, vx0)), v1 = _mm_add_pd(row, _mm_mul_pd(dx, vx1));
    v0 = _mm_min_pd(_mm_max_pd(v0, zero), top);  // max first: NaN becomes 0
    v1 = _mm_min_pd(_mm_max_pd(v1, zero), top);
    ends[0][h] = _mm_cvttpd_epi32(_mm_mul_pd(v0, scale));
    ends[1][h] = _mm_cvttpd_epi32(_mm_mul_pd(v1, scale));
  }
  const __m128i first = _mm_unpacklo_epi64(ends[0][0], ends[0][1]);
  const __m128i last = _mm_unpacklo_epi64(ends[1][0], ends[1][1]);
  const __m128i d = _mm_sub_epi32(last, first);
  const __m128d vinv = _mm_set1_pd(inv);
  const __m128i lo = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtepi32_pd(d), vinv));
  const __m128i hi = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtepi32_pd(_mm_srli_si128(d, 8)), vinv));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(start), first);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(step), _mm_unpacklo_epi64(lo, hi));
}

// The values that are the same for every span of a triangle.
inline void FillTriangleSpans(const Context& c, const TriangleSetup& t, SpanSetup& s) {
  if (t.flatColor) {
    std::memcpy(s.col, t.flatCol, sizeof s.col);
    std::memset(s.dcol, 0, sizeof s.dcol);
  }
  if (!c.st.fog) {
    s.f = 255 * 65536;
    s.df = 0;
  }
  if (!c.textured) return;
  s.persp = t.persp;
  if (t.persp) {
    s.duw = static_cast<float>(t.uw.dx);
    s.dvw = static_cast<float>(t.vw.dx);
    s.dw = static_cast<float>(t.w.dx);
  }
}

// A span's place; returns 1 / (n - 1) for the steps from its two ends (0 for one pixel).
inline double PlaceSpan(int32_t y, int32_t xl, int32_t xr, SpanSetup& s) {
  const int32_t n = xr - xl;
  s.x = xl;
  s.y = y;
  s.n = n;
  return n > 1 ? Reciprocal(n - 1) : 0.0;
}

// The rest, span by span (after FillTriangleSpans).
inline void FillSpan(const Context& c, const TriangleSetup& t, int32_t y, int32_t xl, int32_t xr,
                     SpanSetup& s) {
  const double fy = y, x0 = xl, x1 = xr - 1;
  const double inv = PlaceSpan(y, xl, xr, s);
  const int64_t z0 = DepthFixed(t.z.At(x0, fy)), z1 = DepthFixed(t.z.At(x1, fy));
  s.z = z0;
  s.dz = static_cast<int64_t>(double(z1 - z0) * inv);
  if (!t.flatColor) ChannelRun4(t, x0, x1, fy, inv, s.col, s.dcol);
  if (c.st.fog) ChannelRun(t.f, x0, x1, fy, inv, s.f, s.df);
  if (!c.textured) return;
  if (t.persp) {
    s.uw = static_cast<float>(t.uw.At(x0, fy));
    s.vw = static_cast<float>(t.vw.At(x0, fy));
    s.w = static_cast<float>(t.w.At(x0, fy));
  } else {
    const double W = s.tex->width * 65536.0, H = s.tex->height * 65536.0;
    s.tu = FloorToFixed(t.uw.At(x0, fy) * W);
    s.tv = FloorToFixed(t.vw.At(x0, fy) * H);
    s.dtu = FloorToFixed(t.uw.dx * W + 0.5);
    s.dtv = FloorToFixed(t.vw.dx * H + 0.5);
  }
}

// Walks the rows of a triangle: each row's run [xl, xr) inside the clip rectangle is set up into
// s by setUp(xl, xr, y) (after FillTriangleSpans) and drawn by draw(s) when it reaches the
// drawing window.
template <class SetUp, class Draw>
ZW_SPAN_INLINE void WalkRows(const Context& c, const RowWalk& r, SpanSetup& s, SetUp&& setUp,
                             Draw&& draw) {
  const int32_t *X = r.X, *Y = r.Y;
  const int i0 = r.i0, i1 = r.i1, i2 = r.i2;
  const int64_t clipLeft = c.buf.clip.left, clipRight = c.buf.clip.right;
  const int64_t winLeft = c.winLeft, winRight = c.winRight;
  const int64_t longLeft = -int64_t(r.longLeft);  // all ones when the long edge is on the left
  Edge longEdge(X[i0], Y[i0], X[i2], Y[i2], r.yStart);
  // The rows above the middle corner follow the short edge from the top corner, the rest the
  // one from the middle corner: two loops, no test per row.
  auto rows = [&](Edge shortEdge, int32_t from, int32_t to) {
    for (int32_t y = from; y < to; ++y, longEdge.Step(), shortEdge.Step()) {
      const int64_t xLong = longEdge.x, xShort = shortEdge.x;
      int64_t xl = (xLong & longLeft) | (xShort & ~longLeft);
      int64_t xr = (xShort & longLeft) | (xLong & ~longLeft);
      xl = std::max<int64_t>(xl, clipLeft);
      xr = std::min<int64_t>(xr, clipRight);
      const int64_t wl = std::max<int64_t>(xl, winLeft), wr = std::min<int64_t>(xr, winRight);
      if (wl >= wr) continue;
      setUp(static_cast<int32_t>(xl), static_cast<int32_t>(xr), y);
      s.first = static_cast<int32_t>(wl - xl);
      s.last = static_cast<int32_t>(wr - xl);
      draw(s);
    }
  };
  const int32_t yMid =
      static_cast<int32_t>(std::clamp<int64_t>(CeilDiv(Y[i1], 16), r.yStart, r.yEnd));
  if (r.yStart < yMid) rows(Edge(X[i0], Y[i0], X[i1], Y[i1], r.yStart), r.yStart, yMid);
  if (yMid < r.yEnd) rows(Edge(X[i1], Y[i1], X[i2], Y[i2], yMid), yMid, r.yEnd);
}

}  // namespace

}  // namespace zw::display::raster
