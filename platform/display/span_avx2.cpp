#include "platform/display/span_avx2.h"

#include "platform/display/span_setup.h"

#include <immintrin.h>

#include <atomic>
#include <cstring>
#include <type_traits>

namespace zw::display::raster {

namespace {

std::atomic<bool> gAvx2{__builtin_cpu_supports("avx2") != 0};
constexpr int32_t kMaxRun = 32;

// Eight lane flags (bits of a byte) as eight bytes of 0 or 1.
constexpr uint64_t Spread(unsigned bits) {
  uint64_t out = 0;
  for (int i = 0; i < 8; ++i) out |= uint64_t((bits >> i) & 1u) << (8 * i);
  return out;
}
struct SpreadTable {
  uint64_t v[256];
  constexpr SpreadTable() : v() {
    for (unsigned i = 0; i < 256; ++i) v[i] = Spread(i);
  }
};
constexpr SpreadTable kSpread;

// Lanes below m of a block: all ones.
inline __attribute__((target("avx2"), always_inline)) __m256i Below(int32_t m) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(m), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Depth and texel coordinates of the eight lanes of a run's first block, and their steps to the
// next block (wrapping as uint32).
struct Lanes {
  __m256i z, u, v, dz8, du8, dv8;
};
__attribute__((target("avx2"), always_inline)) inline Lanes StartLanes(const FirstPassRun& r) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  Lanes l;
  l.z = _mm256_add_epi32(_mm256_set1_epi32(int(r.z)),
                         _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(r.dz))));
  l.u = _mm256_add_epi32(_mm256_set1_epi32(int(r.u)),
                         _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(r.du))));
  l.v = _mm256_add_epi32(_mm256_set1_epi32(int(r.v)),
                         _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(r.dv))));
  l.dz8 = _mm256_set1_epi32(int(r.dz * 8u));
  l.du8 = _mm256_set1_epi32(int(r.du * 8u));
  l.dv8 = _mm256_set1_epi32(int(r.dv * 8u));
  return l;
}

// Lanes whose depth passes: lt, eq and gt are all ones where the test passes on less, equal
// and greater.
__attribute__((target("avx2"), always_inline)) inline __m256i DepthTest(__m256i zv, __m256i zb,
                                                                        __m256i lt, __m256i eq,
                                                                        __m256i gt) {
  const __m256i isEq = _mm256_cmpeq_epi32(zv, zb);
  const __m256i isGe = _mm256_cmpeq_epi32(_mm256_max_epu32(zv, zb), zv);
  const __m256i isGt = _mm256_andnot_si256(isEq, isGe);
  const __m256i isLt = _mm256_andnot_si256(isGe, _mm256_set1_epi32(-1));
  return _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(isLt, lt), _mm256_and_si256(isEq, eq)),
                         _mm256_and_si256(isGt, gt));
}

template <int ZB, bool Textured>
__attribute__((target("avx2"))) bool Run(const FirstPassRun& r, int32_t n, uint8_t* pass,
                                         uint32_t* depth, uint32_t* texels) {
  const Lanes l = StartLanes(r);
  __m256i z = l.z, u = l.u, v = l.v;
  const __m256i dz8 = l.dz8, du8 = l.du8, dv8 = l.dv8;
  const __m256i wm = _mm256_set1_epi32(r.wm), hm = _mm256_set1_epi32(r.hm);
  const __m128i shift = _mm_cvtsi32_si128(r.shift);
  const __m256i lt = _mm256_set1_epi32((r.zMask & 1u) ? -1 : 0),
                eq = _mm256_set1_epi32((r.zMask & 2u) ? -1 : 0);
  const __m256i gt = _mm256_set1_epi32((r.zMask & 4u) ? -1 : 0);
  // The run's depths go through a padded copy, so that every block of eight is whole; lanes
  // past the run's end never pass.
  using ZT = std::conditional_t<ZB == 32, uint32_t, uint16_t>;
  alignas(32) ZT zl[kMaxRun + 8] = {};
  if constexpr (ZB != 0) std::memcpy(zl, r.zp, sizeof(ZT) * size_t(n));
  unsigned any = 0;
  for (int32_t k = 0; k < n; k += 8) {
    __m256i ok = Below(n - k);
    if constexpr (ZB != 0) {
      const __m256i zv = ZB == 16 ? _mm256_srli_epi32(z, 16) : z;
      __m256i zb;
      if constexpr (ZB == 16)
        zb = _mm256_cvtepu16_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(zl + k)));
      else zb = _mm256_load_si256(reinterpret_cast<const __m256i*>(zl + k));
      ok = _mm256_and_si256(ok, DepthTest(zv, zb, lt, eq, gt));
      if (r.zWrite) {
        const __m256i out = _mm256_blendv_epi8(zb, zv, ok);
        if constexpr (ZB == 16) {
          const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(out, out), 0x08);
          _mm_store_si128(reinterpret_cast<__m128i*>(zl + k), _mm256_castsi256_si128(packed));
        } else {
          _mm256_store_si256(reinterpret_cast<__m256i*>(zl + k), out);
        }
      }
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(depth + k), zv);
    }
    const unsigned bits = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(ok)));
    any |= bits;
    std::memcpy(pass + k, &kSpread.v[bits], 8);
    if constexpr (Textured) {
      const __m256i row = _mm256_sll_epi32(_mm256_and_si256(_mm256_srli_epi32(v, 16), hm), shift);
      const __m256i index = _mm256_add_epi32(row, _mm256_and_si256(_mm256_srli_epi32(u, 16), wm));
      const __m256i t = _mm256_mask_i32gather_epi32(
          _mm256_setzero_si256(), reinterpret_cast<const int*>(r.texels), index, ok, 4);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(texels + k), t);
    }
    z = _mm256_add_epi32(z, dz8);
    u = _mm256_add_epi32(u, du8);
    v = _mm256_add_epi32(v, dv8);
  }
  if constexpr (ZB != 0) {
    if (r.zWrite) std::memcpy(r.zp, zl, sizeof(ZT) * size_t(n));
  }
  return any != 0;
}

template <int ZB>
bool RunZ(const FirstPassRun& r, int32_t n, uint8_t* pass, uint32_t* depth, uint32_t* texels) {
  return r.texels ? Run<ZB, true>(r, n, pass, depth, texels)
                  : Run<ZB, false>(r, n, pass, depth, texels);
}

inline __attribute__((target("avx2"), always_inline)) __m256i Div255x8(__m256i x) {
  x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  x = _mm256_add_epi16(x, _mm256_srli_epi16(x, 8));
  return _mm256_srli_epi16(x, 8);
}

// Reads and writes the depths of the first m (1..8) pixels of a block and nothing beyond.
template <int ZB>
__attribute__((target("avx2"), always_inline)) inline __m256i LoadDepth(const void* at, int32_t m) {
  if constexpr (ZB == 32) {
    const auto* p = static_cast<const int*>(at);
    if (m == 8) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return _mm256_maskload_epi32(p, Below(m));
  } else {
    const auto* p = static_cast<const uint16_t*>(at);
    if (m == 8) return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    // Whole pairs with a masked load, an odd last one by itself.
    __m128i raw =
        _mm_maskload_epi32(reinterpret_cast<const int*>(p), _mm256_castsi256_si128(Below(m >> 1)));
    if (m & 1) {
      alignas(16) uint16_t lanes[8];
      _mm_store_si128(reinterpret_cast<__m128i*>(lanes), raw);
      lanes[m - 1] = p[m - 1];
      raw = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
    }
    return _mm256_cvtepu16_epi32(raw);
  }
}

template <int ZB>
__attribute__((target("avx2"), always_inline)) inline void StoreDepth(void* at, int32_t m,
                                                                      __m256i values) {
  if constexpr (ZB == 32) {
    auto* p = static_cast<int*>(at);
    if (m == 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), values);
    else _mm256_maskstore_epi32(p, Below(m), values);
  } else {
    auto* p = static_cast<uint16_t*>(at);
    const __m128i packed =
        _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi32(values, values), 0x08));
    if (m == 8) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), packed);
      return;
    }
    _mm_maskstore_epi32(reinterpret_cast<int*>(p), _mm256_castsi256_si128(Below(m >> 1)), packed);
    if (m & 1) {
      alignas(16) uint16_t lanes[8];
      _mm_store_si128(reinterpret_cast<__m128i*>(lanes), packed);
      p[m - 1] = lanes[m - 1];
    }
  }
}

// 565 pixels (one a lane, in the low 16 bits) as the bytes blue, green, red and alpha 255 of a
// 32-bit pixel: each field's bits repeated below it down to eight.
inline __attribute__((target("avx2"), always_inline)) __m256i Widen565(__m256i v) {
  const __m256i r =
      _mm256_or_si256(_mm256_slli_epi32(_mm256_srli_epi32(v, 11), 3), _mm256_srli_epi32(v, 13));
  const __m256i g = _mm256_or_si256(
      _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(v, 5), _mm256_set1_epi32(63)), 2),
      _mm256_and_si256(_mm256_srli_epi32(v, 9), _mm256_set1_epi32(3)));
  const __m256i b =
      _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(v, _mm256_set1_epi32(31)), 3),
                      _mm256_and_si256(_mm256_srli_epi32(v, 2), _mm256_set1_epi32(7)));
  return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(r, 16), _mm256_slli_epi32(g, 8)),
                         _mm256_or_si256(b, _mm256_set1_epi32(int32_t(0xFF000000u))));
}

// 32-bit pixels to 565, one a lane: the top five, six and five bits of red, green and blue.
inline __attribute__((target("avx2"), always_inline)) __m256i To565(__m256i p) {
  return _mm256_or_si256(
      _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(p, 8), _mm256_set1_epi32(0xF800)),
                      _mm256_and_si256(_mm256_srli_epi32(p, 5), _mm256_set1_epi32(0x07E0))),
      _mm256_and_si256(_mm256_srli_epi32(p, 3), _mm256_set1_epi32(0x001F)));
}

// A run of a span: its values at the first pixel drawn.
struct PixelRun {
  FirstPassRun first;     // texels null: the colour alone
  __m128i col, dcol;      // 16.16 blue, green, red, alpha and their steps (wrapping as uint32)
  int32_t f = 0, df = 0;  // 16.16 fog factor and its step
  void* dst = nullptr;    // uint16_t (565) or uint32_t pixels
  int32_t room = 0;       // columns from the run's first pixel to column right (RunConsts)
};

// What every run of a triangle (or of a span drawn alone) shares, set up once.
struct RunConsts {
  __m256i wm, hm, lt, eq, gt;
  __m256i fogColor;  // blue, green, red and 0 in the 16-bit lanes of each pixel
  __m256i fogSpreadX, fogSpreadY, alpha255;
  __m256i weightSpreadX, weightSpreadY;  // as the fog's, into all four lanes of a pixel
  __m256i alphaRef, alt, aeq, agt;       // the alpha test as the depth test's lanes
  __m128i shift;
  const uint32_t* texels = nullptr;
  bool lessEqual = false, zWrite = false;
  bool zWriteLate = false;  // the depth written after the alpha test
  bool fog = false, alphaTest = false;
  uint8_t* pixels = nullptr;
  uint8_t* zpixels = nullptr;
  std::ptrdiff_t pitch = 0, zpitch = 0;
  float fw = 0, fh = 0;
  // Columns left of this one inside the clip rectangle and the drawing window belong to this
  // drawing alone: a block of depths may read them whole and write back their old values.
  int32_t right = 0;
};

template <bool Textured>
__attribute__((target("avx2"), always_inline)) inline RunConsts MakeConsts(const Context& c,
                                                                           const TexLevel* tl) {
  RunConsts k;
  const uint32_t mask = c.zMask;
  k.lt = _mm256_set1_epi32((mask & 1u) ? -1 : 0);
  k.eq = _mm256_set1_epi32((mask & 2u) ? -1 : 0);
  k.gt = _mm256_set1_epi32((mask & 4u) ? -1 : 0);
  k.lessEqual = mask == 3;  // the usual test: min(z, buffer) == z
  k.zWrite = c.zWriteFirst;
  k.pixels = c.buf.pixels;
  k.pitch = c.buf.pitch;
  k.zpixels = c.buf.zpixels;
  k.zpitch = c.buf.zpitch;
  k.right = std::min(c.buf.clip.right, c.winRight);
  k.zWriteLate = c.zWriteLater;
  k.fog = c.st.fog;
  k.alphaTest = c.st.alphaTest;
  k.fogColor =
      _mm256_set1_epi64x(int64_t(uint64_t(c.fogR) << 32 | uint64_t(c.fogG) << 16 | c.fogB));
  // The low 16 bits of pixels 0 and 1 (X) or 2 and 3 (Y) of each half, in the lanes of the
  // colour vectors' blue, green and red.
  k.fogSpreadX = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, -128, -128, 4, 5, 4, 5, 4, 5, -128, -128, 0, 1,
                                  0, 1, 0, 1, -128, -128, 4, 5, 4, 5, 4, 5, -128, -128);
  k.fogSpreadY = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, -128, -128, 12, 13, 12, 13, 12, 13, -128, -128,
                                  8, 9, 8, 9, 8, 9, -128, -128, 12, 13, 12, 13, 12, 13, -128, -128);
  k.alpha255 = _mm256_set1_epi64x(int64_t(255) << 48);
  k.weightSpreadX = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0,
                                     1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
  k.weightSpreadY = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9,
                                     8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
  // A reference above 255 is above every alpha, as 256 is.
  k.alphaRef = _mm256_set1_epi32(static_cast<int32_t>(std::min<uint32_t>(c.st.alphaRef, 256)));
  k.alt = _mm256_set1_epi32((c.alphaMask & 1u) ? -1 : 0);
  k.aeq = _mm256_set1_epi32((c.alphaMask & 2u) ? -1 : 0);
  k.agt = _mm256_set1_epi32((c.alphaMask & 4u) ? -1 : 0);
  if constexpr (Textured) {
    k.wm = _mm256_set1_epi32(tl->width - 1);
    k.hm = _mm256_set1_epi32(tl->height - 1);
    k.shift = _mm_cvtsi32_si128(tl->shift);
    k.texels = tl->texels;
    k.fw = tl->fwidth;
    k.fh = tl->fheight;
  } else {
    k.wm = k.hm = _mm256_setzero_si256();
    k.shift = _mm_setzero_si128();
  }
  return k;
}

// Lanes whose 8-bit value passes a test of mask (as DepthTest's) against ref (at most 256).
__attribute__((target("avx2"), always_inline)) inline __m256i ValueTest(__m256i a, __m256i ref,
                                                                        __m256i lt, __m256i eq,
                                                                        __m256i gt) {
  return _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_cmpgt_epi32(ref, a), lt),
                                         _mm256_and_si256(_mm256_cmpeq_epi32(a, ref), eq)),
                         _mm256_and_si256(_mm256_cmpgt_epi32(a, ref), gt));
}

// Draws the first n pixels (n >= 1) of a run; a pixel outside them is never read or written.
// Flat: the colour steps are 0, so every pixel has the run's first colour.
template <int ZB, bool Textured, bool Linear, WideBlend Blend, bool Flat, bool Px16>
__attribute__((target("avx2"), always_inline)) inline void Pixels(const RunConsts& kc,
                                                                  const PixelRun& pr, int32_t n) {
  const FirstPassRun& r = pr.first;
  const Lanes l = StartLanes(r);
  __m256i z = l.z, u = l.u, v = l.v;
  const __m256i dz8 = l.dz8, du8 = l.du8, dv8 = l.dv8;
  // The masks and depth test lanes are read from kc where they are used: no copy per run.
  const __m256i zero = _mm256_setzero_si256();
  const __m256i c255 = _mm256_set1_epi16(255);
  const bool lessEqual = kc.lessEqual, zWrite = kc.zWrite, zWriteLate = kc.zWriteLate;
  const bool fog = kc.fog, alphaTest = kc.alphaTest;
  // Colour accumulators of pixels (0, 4), (1, 5), (2, 6) and (3, 7) of a block: packed to 16
  // bits and then to bytes they come out as the block's eight pixels in order.
  const __m128i acc = pr.col, st = pr.dcol;
  const __m256i step = _mm256_broadcastsi128_si256(st);
  const __m256i step8 = _mm256_broadcastsi128_si256(_mm_slli_epi32(st, 3));
  __m256i c0 = _mm256_add_epi32(_mm256_broadcastsi128_si256(acc),
                                _mm256_inserti128_si256(zero, _mm_slli_epi32(st, 2), 1));
  __m256i c1 = _mm256_add_epi32(c0, step), c2 = _mm256_add_epi32(c1, step);
  __m256i c3 = _mm256_add_epi32(c2, step);
  const __m256i flat = _mm256_packs_epi32(_mm256_srli_epi32(c0, 16), _mm256_srli_epi32(c0, 16));
  // Fog factors of the block's pixels in order (16.16); each one's integer part is spread over
  // the blue, green and red lanes of its pixel, with 255 for alpha, which fog leaves as it is.
  __m256i fz = zero, df8 = zero;
  if (fog) {
    fz = _mm256_add_epi32(
        _mm256_set1_epi32(pr.f),
        _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(pr.df)));
    df8 = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(pr.df) * 8u));
  }
  using ZT = std::conditional_t<ZB == 32, uint32_t, uint16_t>;
  ZT* const zp = static_cast<ZT*>(r.zp);
  using Pix = std::conditional_t<Px16, uint16_t, uint32_t>;
  Pix* const dst = static_cast<Pix*>(pr.dst);
  for (int32_t k = 0; k < n; k += 8) {
    const int32_t m = n - k < 8 ? n - k : 8;
    // A block short of the run's end but with room before the window's edge goes whole.
    const int32_t whole = k + 8 <= pr.room ? 8 : m;
    __m256i ok = Below(n - k);
    __m256i zv = zero, zb = zero;
    if constexpr (ZB != 0) {
      zv = ZB == 16 ? _mm256_srli_epi32(z, 16) : z;
      zb = LoadDepth<ZB>(zp + k, whole);
      if (lessEqual) {
        ok = _mm256_and_si256(ok, _mm256_cmpeq_epi32(_mm256_min_epu32(zv, zb), zv));
      } else {
        ok = _mm256_and_si256(ok, DepthTest(zv, zb, kc.lt, kc.eq, kc.gt));
      }
      if (zWrite) StoreDepth<ZB>(zp + k, whole, _mm256_blendv_epi8(zb, zv, ok));
    }
    unsigned bits = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(ok)));
    if (bits != 0) {
      __m256i x = flat, y = flat;
      if constexpr (!Flat) {
        x = _mm256_packs_epi32(_mm256_srli_epi32(c0, 16), _mm256_srli_epi32(c1, 16));
        y = _mm256_packs_epi32(_mm256_srli_epi32(c2, 16), _mm256_srli_epi32(c3, 16));
      }
      if constexpr (Textured && Linear) {
        // The four texels around each pixel's point half a texel up and left, weighed by the
        // fractions' top eight bits: across first, then down.
        const __m256i half = _mm256_set1_epi32(32768);
        const __m256i lu = _mm256_sub_epi32(u, half), lv = _mm256_sub_epi32(v, half);
        const __m256i one = _mm256_set1_epi32(1);
        const __m256i tx = _mm256_srli_epi32(lu, 16), ty = _mm256_srli_epi32(lv, 16);
        const __m256i x0 = _mm256_and_si256(tx, kc.wm);
        const __m256i x1 = _mm256_and_si256(_mm256_add_epi32(tx, one), kc.wm);
        const __m256i r0 = _mm256_sll_epi32(_mm256_and_si256(ty, kc.hm), kc.shift);
        const __m256i r1 =
            _mm256_sll_epi32(_mm256_and_si256(_mm256_add_epi32(ty, one), kc.hm), kc.shift);
        const int* const base = reinterpret_cast<const int*>(kc.texels);
        const __m256i t00 =
            _mm256_mask_i32gather_epi32(zero, base, _mm256_add_epi32(r0, x0), ok, 4);
        const __m256i t10 =
            _mm256_mask_i32gather_epi32(zero, base, _mm256_add_epi32(r0, x1), ok, 4);
        const __m256i t01 =
            _mm256_mask_i32gather_epi32(zero, base, _mm256_add_epi32(r1, x0), ok, 4);
        const __m256i t11 =
            _mm256_mask_i32gather_epi32(zero, base, _mm256_add_epi32(r1, x1), ok, 4);
        const __m256i low8 = _mm256_set1_epi32(255);
        const __m256i fu = _mm256_and_si256(_mm256_srli_epi32(lu, 8), low8);
        const __m256i fv = _mm256_and_si256(_mm256_srli_epi32(lv, 8), low8);
        const __m256i c256 = _mm256_set1_epi16(256);
        // (a * (256 - f) + b * f) / 256 rounded down, channel by channel.
        auto lerp = [&](__m256i a, __m256i b, __m256i f) __attribute__((target("avx2"))) {
          return _mm256_srli_epi16(
              _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(c256, f)),
                               _mm256_mullo_epi16(b, f)),
              8);
        };
        auto texels = [&](__m256i spread, bool high) __attribute__((target("avx2"))) {
          const __m256i wu = _mm256_shuffle_epi8(fu, spread), wv = _mm256_shuffle_epi8(fv, spread);
          auto wide = [&](__m256i t) __attribute__((target("avx2"))) {
            return high ? _mm256_unpackhi_epi8(t, zero) : _mm256_unpacklo_epi8(t, zero);
          };
          return lerp(lerp(wide(t00), wide(t10), wu), lerp(wide(t01), wide(t11), wu), wv);
        };
        x = Div255x8(_mm256_mullo_epi16(texels(kc.weightSpreadX, false), x));
        y = Div255x8(_mm256_mullo_epi16(texels(kc.weightSpreadY, true), y));
      } else if constexpr (Textured) {
        const __m256i row =
            _mm256_sll_epi32(_mm256_and_si256(_mm256_srli_epi32(v, 16), kc.hm), kc.shift);
        const __m256i index =
            _mm256_add_epi32(row, _mm256_and_si256(_mm256_srli_epi32(u, 16), kc.wm));
        const __m256i t = _mm256_mask_i32gather_epi32(zero, reinterpret_cast<const int*>(kc.texels),
                                                      index, ok, 4);
        x = Div255x8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), x));
        y = Div255x8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), y));
      }
      if (alphaTest) {
        // The alpha of each pixel in order; the depth of the pixels that pass both tests is
        // written only now.
        const __m256i a = _mm256_srli_epi32(_mm256_packus_epi16(x, y), 24);
        ok = _mm256_and_si256(ok, ValueTest(a, kc.alphaRef, kc.alt, kc.aeq, kc.agt));
        bits = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(ok)));
        if constexpr (ZB != 0) {
          if (zWriteLate && bits != 0)
            StoreDepth<ZB>(zp + k, whole, _mm256_blendv_epi8(zb, zv, ok));
        }
      }
      if (bits != 0) {
        // The block's 565 pixels, one a lane: written back where a pixel fails.
        __m256i old565 = zero;
        if constexpr (Px16) {
          if (Blend != WideBlend::Off || bits != 0xFFu) old565 = LoadDepth<16>(dst + k, whole);
        }
        if (fog) {
          const __m256i fi = _mm256_srli_epi32(fz, 16);
          const __m256i fx = _mm256_or_si256(_mm256_shuffle_epi8(fi, kc.fogSpreadX), kc.alpha255);
          const __m256i fy = _mm256_or_si256(_mm256_shuffle_epi8(fi, kc.fogSpreadY), kc.alpha255);
          x = Div255x8(
              _mm256_add_epi16(_mm256_mullo_epi16(x, fx),
                               _mm256_mullo_epi16(kc.fogColor, _mm256_sub_epi16(c255, fx))));
          y = Div255x8(
              _mm256_add_epi16(_mm256_mullo_epi16(y, fy),
                               _mm256_mullo_epi16(kc.fogColor, _mm256_sub_epi16(c255, fy))));
        }
        // Masked loads and stores whatever the mask: no branch on how many pixels passed.
        if constexpr (Blend != WideBlend::Off) {
          __m256i d;
          if constexpr (Px16) d = Widen565(old565);
          else d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + k), ok);
          const __m256i dx = _mm256_unpacklo_epi8(d, zero), dy = _mm256_unpackhi_epi8(d, zero);
          if constexpr (Blend == WideBlend::Add) {
            // (s * 255 + d * 255) / 255 rounded is s + d exactly.
            x = _mm256_min_epi16(_mm256_add_epi16(x, dx), c255);
            y = _mm256_min_epi16(_mm256_add_epi16(y, dy), c255);
          } else {
            const __m256i ax = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xFF), 0xFF);
            const __m256i ay = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(y, 0xFF), 0xFF);
            x = Div255x8(_mm256_add_epi16(_mm256_mullo_epi16(x, ax),
                                          _mm256_mullo_epi16(dx, _mm256_sub_epi16(c255, ax))));
            y = Div255x8(_mm256_add_epi16(_mm256_mullo_epi16(y, ay),
                                          _mm256_mullo_epi16(dy, _mm256_sub_epi16(c255, ay))));
          }
        }
        const __m256i out = _mm256_packus_epi16(x, y);
        if constexpr (Px16) {
          StoreDepth<16>(dst + k, whole, _mm256_blendv_epi8(old565, To565(out), ok));
        } else {
          _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + k), ok, out);
        }
      }
    }
    z = _mm256_add_epi32(z, dz8);
    u = _mm256_add_epi32(u, du8);
    v = _mm256_add_epi32(v, dv8);
    fz = _mm256_add_epi32(fz, df8);
    if constexpr (!Flat) {
      c0 = _mm256_add_epi32(c0, step8);
      c1 = _mm256_add_epi32(c1, step8);
      c2 = _mm256_add_epi32(c2, step8);
      c3 = _mm256_add_epi32(c3, step8);
    }
  }
}

// DepthFixed of two values, lane by lane (low half: lane 0): NaN and below 0 give 0, 1 and above
// 0xFFFFFFFF, anything between its product with 2^32 rounded towards zero.
__attribute__((target("avx2"), always_inline)) inline uint64_t DepthFixed2(__m128d z) {
  z = _mm_min_pd(_mm_max_pd(z, _mm_setzero_pd()), _mm_set1_pd(1.0));  // max first: NaN is 0
  __m128d t = _mm_round_pd(_mm_mul_pd(z, _mm_set1_pd(4294967296.0)),
                           _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  t = _mm_min_pd(t, _mm_set1_pd(4294967295.0));
  // Whole numbers below 2^32, moved into the signed range and back exactly.
  const __m128i v = _mm_add_epi32(_mm_cvttpd_epi32(_mm_sub_pd(t, _mm_set1_pd(2147483648.0))),
                                  _mm_set1_epi32(INT32_MIN));
  return static_cast<uint64_t>(_mm_cvtsi128_si64(v));
}

// The accumulators n pixels on: n steps added at once (the same wrap-around sums).
__attribute__((target("avx2"), always_inline)) inline __m128i Advance(__m128i from, __m128i step,
                                                                      int32_t n) {
  return _mm_add_epi32(from, _mm_mullo_epi32(step, _mm_set1_epi32(n)));
}

// PerspectiveAt for two points at once, lane by lane the same arithmetic: u and v of the first
// point in lanes 0 and 1, of the second in lanes 2 and 3.
__attribute__((target("avx2"), always_inline)) inline void PerspectivePair(float uw0, float vw0,
                                                                           float w0, float uw1,
                                                                           float vw1, float w1,
                                                                           float fw, float fh,
                                                                           int64_t out[4]) {
  // max(x, limit) gives the limit for NaN, as the scalar tests do.
  const __m128 w = _mm_max_ps(_mm_setr_ps(w0, w0, w1, w1), _mm_set1_ps(1.0e-20f));
  const __m128 iw = _mm_div_ps(_mm_set1_ps(1.0f), w);
  __m128 f = _mm_mul_ps(
      _mm_mul_ps(_mm_mul_ps(_mm_setr_ps(uw0, vw0, uw1, vw1), iw), _mm_setr_ps(fw, fh, fw, fh)),
      _mm_set1_ps(65536.0f));
  f = _mm_min_ps(_mm_max_ps(f, _mm_set1_ps(-1.0e15f)), _mm_set1_ps(1.0e15f));
  f = _mm_floor_ps(f);  // whole numbers: any conversion gives them exactly
  out[0] = _mm_cvtss_si64(f);
  out[1] = _mm_cvtss_si64(_mm_shuffle_ps(f, f, 0x55));
  out[2] = _mm_cvtss_si64(_mm_shuffle_ps(f, f, 0xAA));
  out[3] = _mm_cvtss_si64(_mm_shuffle_ps(f, f, 0xFF));
}

// The span loop of the two-pass spans, each run drawn by Pixels.
template <int ZB, bool Textured, bool Linear, WideBlend Blend, bool Flat, bool Px16>
__attribute__((target("avx2"), always_inline)) inline void WideSpanBody(const RunConsts& kc,
                                                                        const SpanSetup& s) {
  using ZT = std::conditional_t<ZB == 32, uint32_t, uint16_t>;
  using Pix = std::conditional_t<Px16, uint16_t, uint32_t>;
  Pix* const dst =
      reinterpret_cast<Pix*>(kc.pixels + static_cast<std::ptrdiff_t>(s.y) * kc.pitch) + s.x;
  ZT* zp = nullptr;
  if constexpr (ZB != 0)
    zp = reinterpret_cast<ZT*>(kc.zpixels + static_cast<std::ptrdiff_t>(s.y) * kc.zpitch) + s.x;
  const float fw = kc.fw, fh = kc.fh;
  PixelRun run;
  run.first.dz = static_cast<uint32_t>(s.dz);
  __m128i acc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.col));
  const __m128i step = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.dcol));
  run.dcol = step;
  int64_t z = s.z, tu = s.tu, tv = s.tv, dtu = s.dtu, dtv = s.dtv;
  float uw = s.uw, vw = s.vw, w = s.w;
  const bool persp = Textured && s.persp;
  // The start point and the end of the first segment tried go together.
  int64_t exact[4] = {};
  if (persp) {
    const int32_t seg = std::min(kSegment, s.n);
    const float fl = static_cast<float>(seg < s.n ? seg : seg - 1);
    PerspectivePair(uw, vw, w, uw + s.duw * fl, vw + s.dvw * fl, w + s.dw * fl, fw, fh, exact);
    tu = exact[0];
    tv = exact[1];
  }
  int32_t i = 0;
  while (i < s.last) {
    int32_t seg = std::min(kSegment, s.n - i);
    if (persp)
      NextSegment(s, i, seg, uw, vw, w, fw, fh, tu, tv, dtu, dtv, i == 0 ? exact + 2 : nullptr);
    // Pixels [lo, hi) of this run are drawn; the run's values start at i whatever is drawn.
    const int32_t lo = std::max(i, s.first), hi = std::min(i + seg, s.last);
    if (lo < hi) {
      const int32_t skip = lo - i;
      run.first.z = static_cast<uint32_t>(z + s.dz * skip);
      run.first.u = static_cast<uint32_t>(tu + dtu * skip);
      run.first.v = static_cast<uint32_t>(tv + dtv * skip);
      run.first.du = static_cast<uint32_t>(dtu);
      run.first.dv = static_cast<uint32_t>(dtv);
      if constexpr (ZB != 0) {
        run.first.zp = zp + lo;
        run.room = kc.right - (s.x + lo);
      }
      run.col = skip ? Advance(acc, step, skip) : acc;
      // The fog factor steps on from the span's first pixel, across runs.
      run.f = static_cast<int32_t>(uint32_t(s.f) + uint32_t(s.df) * uint32_t(lo));
      run.df = s.df;
      run.dst = dst + lo;
      Pixels<ZB, Textured, Linear, Blend, Flat, Px16>(kc, run, hi - lo);
    }
    i += seg;
    if (i >= s.last) break;  // most spans are one run
    // Start the next run exactly: every value at pixel i.
    acc = Advance(acc, step, seg);
    z += s.dz * seg;
    tu += dtu * seg;
    tv += dtv * seg;
  }
}

template <int ZB, bool Textured, bool Linear, WideBlend Blend, bool Px16>
__attribute__((target("avx2"))) void WideSpan(Context& c, const SpanSetup& s) {
  WideSpanBody<ZB, Textured, Linear, Blend, false, Px16>(MakeConsts<Textured>(c, s.tex), s);
  c.pixels += static_cast<uint64_t>(s.last - s.first);
}

// A span drawn alone through the span loop: the rows the batches leave to it (perspective rows
// of more than two runs, or whose runs are shortened more than once).
template <int ZB, bool Textured, bool Linear, WideBlend Blend, bool Flat, bool Px16>
__attribute__((target("avx2"), noinline)) void SpanAlone(const RunConsts& kc, const SpanSetup& s) {
  WideSpanBody<ZB, Textured, Linear, Blend, Flat, Px16>(kc, s);
}

// Pixels [from, to) of a row drawn as one run: depth and colour from the row's start values,
// texel values from those at pixel start.
template <int ZB, bool Textured, bool Linear, WideBlend Blend, bool Flat, bool Px16>
__attribute__((target("avx2"), noinline)) void DrawRun(const RunConsts& kc, int32_t y, int32_t x,
                                                       int32_t from, int32_t to, int32_t start,
                                                       uint32_t z, uint32_t dz, uint32_t u,
                                                       uint32_t du, uint32_t v, uint32_t dv,
                                                       __m128i col, __m128i dcol, int32_t f,
                                                       int32_t df) {
  using ZT = std::conditional_t<ZB == 32, uint32_t, uint16_t>;
  const uint32_t skip = static_cast<uint32_t>(from - start);
  PixelRun run;
  run.first.z = z + dz * static_cast<uint32_t>(from);
  run.first.dz = dz;
  run.first.u = u + du * skip;
  run.first.du = du;
  run.first.v = v + dv * skip;
  run.first.dv = dv;
  const int32_t lo = x + from;
  if constexpr (ZB != 0) {
    run.first.zp =
        reinterpret_cast<ZT*>(kc.zpixels + static_cast<std::ptrdiff_t>(y) * kc.zpitch) + lo;
    run.room = kc.right - lo;
  }
  run.col = Flat || from == 0 ? col : Advance(col, dcol, from);
  run.dcol = dcol;
  run.f = static_cast<int32_t>(uint32_t(f) + uint32_t(df) * uint32_t(from));
  run.df = df;
  using Pix = std::conditional_t<Px16, uint16_t, uint32_t>;
  run.dst = reinterpret_cast<Pix*>(kc.pixels + static_cast<std::ptrdiff_t>(y) * kc.pitch) + lo;
  Pixels<ZB, Textured, Linear, Blend, Flat, Px16>(kc, run, to - from);
}

// Up to four rows of a triangle, set up together in the lanes of one vector; lanes past count
// repeat row 0.
struct RowBatch {
  alignas(16) int32_t y[4], xl[4], xr[4], first[4], last[4];
  int count = 0;
};

// What the rows of one triangle share.
struct TriangleRows {
  RunConsts kc;
  const TriangleSetup* t = nullptr;
  SpanSetup* s = nullptr;
  __m256d texW, texH;       // texels of the level in 16.16 (affine mapping)
  uint32_t du = 0, dv = 0;  // affine texel steps
  uint64_t pixels = 0;
};

// The low 32 bits of whole numbers below 2^53 in magnitude, lane by lane: exact.
__attribute__((target("avx2"), always_inline)) inline __m128i Low32(__m256d whole) {
  const __m256d q = _mm256_floor_pd(_mm256_mul_pd(whole, _mm256_set1_pd(1.0 / 4294967296.0)));
  const __m256d m = _mm256_sub_pd(whole, _mm256_mul_pd(q, _mm256_set1_pd(4294967296.0)));
  return _mm_add_epi32(_mm256_cvttpd_epi32(_mm256_sub_pd(m, _mm256_set1_pd(2147483648.0))),
                       _mm_set1_epi32(INT32_MIN));
}

// DepthFixed of four values; whole gets them as doubles (whole numbers below 2^32).
__attribute__((target("avx2"), always_inline)) inline __m128i DepthFixed4(__m256d z,
                                                                          __m256d& whole) {
  z = _mm256_min_pd(_mm256_max_pd(z, _mm256_setzero_pd()), _mm256_set1_pd(1.0));  // NaN is 0
  __m256d t = _mm256_round_pd(_mm256_mul_pd(z, _mm256_set1_pd(4294967296.0)),
                              _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  t = _mm256_min_pd(t, _mm256_set1_pd(4294967295.0));
  whole = t;
  return _mm_add_epi32(_mm256_cvttpd_epi32(_mm256_sub_pd(t, _mm256_set1_pd(2147483648.0))),
                       _mm_set1_epi32(INT32_MIN));
}

// static_cast<int64_t>(v) of four values below 2^53 in magnitude, its low 32 bits.
__attribute__((target("avx2"), always_inline)) inline __m128i TruncLow32(__m256d v) {
  return Low32(_mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
}

// Draws a batch of rows: their depth ends, texel start points and (perspective) first segment
// ends computed four rows at once, with the arithmetic of the span set-up and the span loop lane
// by lane; each row that is one run with its first segment whole is then drawn in place, any
// other row through the span loop.
template <int ZB, bool Textured, bool Linear, WideBlend Blend, bool Flat, bool Px16>
__attribute__((target("avx2"), noinline)) void DrawBatch(TriangleRows& tr, RowBatch& b) {
  const TriangleSetup& t = *tr.t;
  SpanSetup& s = *tr.s;
  const RunConsts& kc = tr.kc;
  for (int i = b.count; i < 4; ++i) {
    b.y[i] = b.y[0];
    b.xl[i] = b.xl[0];
    b.xr[i] = b.xr[0];
  }
  const __m128i xl = _mm_load_si128(reinterpret_cast<const __m128i*>(b.xl));
  const __m128i xr = _mm_load_si128(reinterpret_cast<const __m128i*>(b.xr));
  const __m128i nv = _mm_sub_epi32(xr, xl);
  alignas(16) int32_t n[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(n), nv);
  alignas(32) double invs[4];
  // Reciprocal(n - 1), 0 for one pixel (the table's first entry), looked up four at once.
  const __m128i nm1 = _mm_sub_epi32(nv, _mm_set1_epi32(1));
  __m256d inv;
  if (_mm_movemask_epi8(_mm_cmpgt_epi32(nm1, _mm_set1_epi32(Reciprocals::kCount - 1)))) {
    for (int i = 0; i < 4; ++i) invs[i] = n[i] > 1 ? Reciprocal(n[i] - 1) : 0.0;
    inv = _mm256_load_pd(invs);
  } else {
    inv = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), kReciprocals.v,
                                   _mm_max_epi32(nm1, _mm_setzero_si128()),
                                   _mm256_castsi256_pd(_mm256_set1_epi64x(-1)), 8);
    _mm256_store_pd(invs, inv);
  }
  const __m256d fy = _mm256_cvtepi32_pd(_mm_load_si128(reinterpret_cast<const __m128i*>(b.y)));
  const __m256d x0 = _mm256_cvtepi32_pd(xl);
  const __m256d x1 = _mm256_cvtepi32_pd(_mm_sub_epi32(xr, _mm_set1_epi32(1)));
  // c + dx * x + dy * y, as Plane::At computes it.
  auto at = [&](const Plane& p, __m256d x) __attribute__((target("avx2"))) {
    return _mm256_add_pd(_mm256_add_pd(_mm256_set1_pd(p.c), _mm256_mul_pd(_mm256_set1_pd(p.dx), x)),
                         _mm256_mul_pd(_mm256_set1_pd(p.dy), fy));
  };
  __m256d zw0, zw1;
  alignas(16) uint32_t z0[4], dz[4], u0[4] = {}, v0[4] = {}, du[4] = {}, dv[4] = {};
  alignas(16) float uws[4] = {}, vws[4] = {}, ws[4] = {};
  alignas(16) int32_t ok[4] = {-1, -1, -1, -1};
  _mm_store_si128(reinterpret_cast<__m128i*>(z0), DepthFixed4(at(t.z, x0), zw0));
  DepthFixed4(at(t.z, x1), zw1);
  _mm_store_si128(reinterpret_cast<__m128i*>(dz),
                  TruncLow32(_mm256_mul_pd(_mm256_sub_pd(zw1, zw0), inv)));
  // Rows drawn in two runs: where the first run ends, and the second run's texel start point
  // and steps (the first run's steps are du, dv).
  alignas(16) int32_t split[4] = {};
  alignas(16) uint32_t u1[4] = {}, v1[4] = {}, du1[4] = {}, dv1[4] = {};
  if constexpr (Textured) {
    if (t.persp) {
      const __m128 uw = _mm256_cvtpd_ps(at(t.uw, x0)), vw = _mm256_cvtpd_ps(at(t.vw, x0));
      const __m128 w = _mm256_cvtpd_ps(at(t.w, x0));
      _mm_store_ps(uws, uw);
      _mm_store_ps(vws, vw);
      _mm_store_ps(ws, w);
      const __m128 duw = _mm_set1_ps(s.duw), dvw = _mm_set1_ps(s.dvw), dw = _mm_set1_ps(s.dw);
      const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
      const __m128 zero = _mm_setzero_ps();
      // PerspectiveAt of eight points (max(x, limit) gives the limit for NaN), as doubles:
      // whole numbers, so that their differences are exact.
      auto fixed8 = [&](__m256 uw8, __m256 vw8, __m256 w8, __m256d out[4])
          __attribute__((target("avx2"))) {
        const __m256 iw =
            _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_max_ps(w8, _mm256_set1_ps(1.0e-20f)));
        auto fixed = [&](__m256 uv, float size) __attribute__((target("avx2"))) {
          __m256 f = _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(uv, iw), _mm256_set1_ps(size)),
                                   _mm256_set1_ps(65536.0f));
          f = _mm256_min_ps(_mm256_max_ps(f, _mm256_set1_ps(-1.0e15f)), _mm256_set1_ps(1.0e15f));
          return _mm256_floor_ps(f);
        };
        const __m256 fu = fixed(uw8, kc.fw), fv = fixed(vw8, kc.fh);
        out[0] = _mm256_cvtps_pd(_mm256_castps256_ps128(fu));  // u of the low four points
        out[1] = _mm256_cvtps_pd(_mm256_extractf128_ps(fu, 1));
        out[2] = _mm256_cvtps_pd(_mm256_castps256_ps128(fv));
        out[3] = _mm256_cvtps_pd(_mm256_extractf128_ps(fv, 1));
      };
      // NextSegment's test of a length: the run stays whole when the linear steps from (tu, tv)
      // to (eu, ev) stay within a quarter texel (always for runs of one or two pixels).
      auto whole = [&](__m128i len, __m128 fl, __m128 wa, __m128 wb, __m256d deu, __m256d dev)
          __attribute__((target("avx2"))) {
        const __m128 crossed = _mm256_cvtpd_ps(
            _mm256_max_pd(_mm256_and_pd(deu, absMask), _mm256_and_pd(dev, absMask)));
        const __m128 lhs = _mm_mul_ps(
            _mm_and_ps(_mm_mul_ps(dw, fl), _mm_castsi128_ps(_mm_set1_epi32(INT32_MAX))), crossed);
        const __m128 rhs = _mm_mul_ps(_mm_min_ps(wa, wb), _mm_set1_ps(65536.0f));
        const __m128 keep = _mm_and_ps(_mm_and_ps(_mm_cmpgt_ps(wa, zero), _mm_cmpgt_ps(wb, zero)),
                                       _mm_cmple_ps(lhs, rhs));
        return _mm_or_si128(_mm_cmplt_epi32(len, _mm_set1_epi32(2)), _mm_castps_si128(keep));
      };
      // The first length tried: to the last pixel, or kSegment pixels on.
      const __m128i seg = _mm_set1_epi32(kSegment);
      const __m128i len = _mm_min_epi32(_mm_sub_epi32(nv, _mm_set1_epi32(1)), seg);
      const __m128 fl = _mm_cvtepi32_ps(len);
      const __m128 wEnd = _mm_add_ps(w, _mm_mul_ps(dw, fl));
      __m256d p[4];
      fixed8(_mm256_set_m128(_mm_add_ps(uw, _mm_mul_ps(duw, fl)), uw),
             _mm256_set_m128(_mm_add_ps(vw, _mm_mul_ps(dvw, fl)), vw), _mm256_set_m128(wEnd, w), p);
      const __m256d tu = p[0], tv = p[2];
      const __m256d deu = _mm256_sub_pd(p[1], tu), dev = _mm256_sub_pd(p[3], tv);
      const __m128i firstWhole = whole(len, fl, w, wEnd, deu, dev);
      const __m128i oneRun = _mm_cmplt_epi32(nv, _mm_add_epi32(seg, _mm_set1_epi32(1)));
      _mm_store_si128(reinterpret_cast<__m128i*>(ok), _mm_and_si128(oneRun, firstWhole));
      _mm_store_si128(reinterpret_cast<__m128i*>(u0), Low32(tu));
      _mm_store_si128(reinterpret_cast<__m128i*>(v0), Low32(tv));
      _mm_store_si128(reinterpret_cast<__m128i*>(du), TruncLow32(_mm256_mul_pd(deu, inv)));
      _mm_store_si128(reinterpret_cast<__m128i*>(dv), TruncLow32(_mm256_mul_pd(dev, inv)));
      // Two runs: a longer row whose first run is whole (split after kSegment pixels), or a
      // row whose first try failed (split at half its length, as NextSegment halves it).
      const __m128i longer = _mm_andnot_si128(oneRun, firstWhole);
      const __m128i halved = _mm_andnot_si128(firstWhole, oneRun);
      const __m128i two = _mm_or_si128(longer, halved);
      if (_mm_movemask_epi8(two)) {
        const __m128i l0 = _mm_blendv_epi8(_mm_srai_epi32(nv, 1), seg, longer);
        const __m128 fl0 = _mm_cvtepi32_ps(l0);
        // The second run starts where NextSegment leaves the values: stepped in floats.
        const __m128 uwB = _mm_add_ps(uw, _mm_mul_ps(duw, fl0));
        const __m128 vwB = _mm_add_ps(vw, _mm_mul_ps(dvw, fl0));
        const __m128 wB = _mm_add_ps(w, _mm_mul_ps(dw, fl0));
        const __m128i len1 = _mm_sub_epi32(_mm_sub_epi32(nv, l0), _mm_set1_epi32(1));
        const __m128 fl1 = _mm_cvtepi32_ps(_mm_max_epi32(len1, _mm_setzero_si128()));
        const __m128 wEnd1 = _mm_add_ps(wB, _mm_mul_ps(dw, fl1));
        fixed8(_mm256_set_m128(_mm_add_ps(uwB, _mm_mul_ps(duw, fl1)), uwB),
               _mm256_set_m128(_mm_add_ps(vwB, _mm_mul_ps(dvw, fl1)), vwB),
               _mm256_set_m128(wEnd1, wB), p);
        // The first run to (p[0], p[2]), which is where the second starts (uwB, vwB, wB).
        const __m256d de0u = _mm256_sub_pd(p[0], tu), de0v = _mm256_sub_pd(p[2], tv);
        const __m128i whole0 = whole(l0, fl0, w, wB, de0u, de0v);
        auto reciprocals = [&](__m128i k) __attribute__((target("avx2"))) {
          k = _mm_min_epi32(_mm_max_epi32(k, _mm_setzero_si128()),
                            _mm_set1_epi32(Reciprocals::kCount - 1));
          return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), kReciprocals.v, k,
                                          _mm256_castsi256_pd(_mm256_set1_epi64x(-1)), 8);
        };
        const __m256d inv0 = reciprocals(l0), inv1 = reciprocals(len1);
        const __m256d dtu0 =
            _mm256_round_pd(_mm256_mul_pd(de0u, inv0), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m256d dtv0 =
            _mm256_round_pd(_mm256_mul_pd(de0v, inv0), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        // The second run starts from the first one's steps: exact whole numbers.
        const __m256d l0d = _mm256_cvtepi32_pd(l0);
        const __m256d tu1 = _mm256_add_pd(tu, _mm256_mul_pd(dtu0, l0d));
        const __m256d tv1 = _mm256_add_pd(tv, _mm256_mul_pd(dtv0, l0d));
        const __m256d de1u = _mm256_sub_pd(p[1], tu1), de1v = _mm256_sub_pd(p[3], tv1);
        const __m128i whole1 = whole(len1, fl1, wB, wEnd1, de1u, de1v);
        // The rest must be one run, whole at its first length.
        const __m128i rest =
            _mm_cmplt_epi32(_mm_sub_epi32(nv, l0), _mm_add_epi32(seg, _mm_set1_epi32(1)));
        const __m128i ok2 = _mm_and_si128(_mm_and_si128(two, rest), _mm_and_si128(whole0, whole1));
        _mm_store_si128(reinterpret_cast<__m128i*>(split), _mm_and_si128(ok2, l0));
        const __m128i keepFirst = _mm_load_si128(reinterpret_cast<const __m128i*>(ok));
        _mm_store_si128(reinterpret_cast<__m128i*>(ok), _mm_or_si128(keepFirst, ok2));
        const __m128i d0u = Low32(dtu0), d0v = Low32(dtv0);
        _mm_store_si128(
            reinterpret_cast<__m128i*>(du),
            _mm_blendv_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(du)), d0u, ok2));
        _mm_store_si128(
            reinterpret_cast<__m128i*>(dv),
            _mm_blendv_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(dv)), d0v, ok2));
        _mm_store_si128(reinterpret_cast<__m128i*>(u1), Low32(tu1));
        _mm_store_si128(reinterpret_cast<__m128i*>(v1), Low32(tv1));
        _mm_store_si128(reinterpret_cast<__m128i*>(du1), TruncLow32(_mm256_mul_pd(de1u, inv1)));
        _mm_store_si128(reinterpret_cast<__m128i*>(dv1), TruncLow32(_mm256_mul_pd(de1v, inv1)));
      }
    } else {
      // FloorToFixed: the limits first (NaN gives the lower one), then the floor.
      auto floorFixed = [&](__m256d d) __attribute__((target("avx2"))) {
        d = _mm256_min_pd(_mm256_max_pd(d, _mm256_set1_pd(-1.0e15)), _mm256_set1_pd(1.0e15));
        return Low32(_mm256_floor_pd(d));
      };
      _mm_store_si128(reinterpret_cast<__m128i*>(u0),
                      floorFixed(_mm256_mul_pd(at(t.uw, x0), tr.texW)));
      _mm_store_si128(reinterpret_cast<__m128i*>(v0),
                      floorFixed(_mm256_mul_pd(at(t.vw, x0), tr.texH)));
      for (int i = 0; i < 4; ++i) {
        du[i] = tr.du;
        dv[i] = tr.dv;
      }
    }
  }
  using ZT = std::conditional_t<ZB == 32, uint32_t, uint16_t>;
  for (int i = 0; i < b.count; ++i) {
    const int32_t y = b.y[i], x = b.xl[i], first = b.first[i], last = b.last[i];
    if constexpr (!Flat) {
      ChannelRun4(t, double(x), double(b.xr[i] - 1), double(y), invs[i], s.col, s.dcol);
    }
    int32_t f = 0, df = 0;
    if (kc.fog) ChannelRun(t.f, double(x), double(b.xr[i] - 1), double(y), invs[i], f, df);
    tr.pixels += static_cast<uint64_t>(last - first);
    if (!ok[i]) {
      s.x = x;
      s.y = y;
      s.n = n[i];
      s.first = first;
      s.last = last;
      s.z = z0[i];
      s.dz = static_cast<int32_t>(dz[i]);  // only the low 32 bits count
      s.uw = uws[i];
      s.vw = vws[i];
      s.w = ws[i];
      s.f = f;
      s.df = df;
      SpanAlone<ZB, Textured, Linear, Blend, Flat, Px16>(kc, s);
      continue;
    }
    const __m128i acc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.col));
    const __m128i step = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.dcol));
    const int32_t cut = split[i];
    if (cut != 0) {
      // Pixels [first, cut) from the row's start values, [cut, last) from the second run's.
      if (first < cut)
        DrawRun<ZB, Textured, Linear, Blend, Flat, Px16>(kc, y, x, first, std::min(cut, last), 0,
                                                         z0[i], dz[i], u0[i], du[i], v0[i], dv[i],
                                                         acc, step, f, df);
      if (last > cut)
        DrawRun<ZB, Textured, Linear, Blend, Flat, Px16>(kc, y, x, std::max(cut, first), last, cut,
                                                         z0[i], dz[i], u1[i], du1[i], v1[i], dv1[i],
                                                         acc, step, f, df);
      continue;
    }
    const uint32_t skip = static_cast<uint32_t>(first);
    PixelRun run;
    run.first.z = z0[i] + dz[i] * skip;
    run.first.dz = dz[i];
    run.first.u = u0[i] + du[i] * skip;
    run.first.du = du[i];
    run.first.v = v0[i] + dv[i] * skip;
    run.first.dv = dv[i];
    const int32_t lo = x + first;
    if constexpr (ZB != 0) {
      run.first.zp =
          reinterpret_cast<ZT*>(kc.zpixels + static_cast<std::ptrdiff_t>(y) * kc.zpitch) + lo;
      run.room = kc.right - lo;
    }
    run.col = Flat || skip == 0 ? acc : Advance(acc, step, first);
    run.dcol = step;
    run.f = static_cast<int32_t>(uint32_t(f) + uint32_t(df) * skip);
    run.df = df;
    using Pix = std::conditional_t<Px16, uint16_t, uint32_t>;
    run.dst = reinterpret_cast<Pix*>(kc.pixels + static_cast<std::ptrdiff_t>(y) * kc.pitch) + lo;
    Pixels<ZB, Textured, Linear, Blend, Flat, Px16>(kc, run, last - first);
  }
  b.count = 0;
}

// The row walk with the rows drawn in batches; returns the pixels drawn. Flat: the triangle's
// colour is the same everywhere.
template <int ZB, bool Textured, bool Linear, WideBlend Blend, bool Flat, bool Px16>
__attribute__((target("avx2"), always_inline)) inline uint64_t WalkWide(Context& c,
                                                                        const TriangleSetup& t,
                                                                        const RowWalk& r,
                                                                        SpanSetup& s) {
  TriangleRows tr;
  // The level and filter are the triangle's, so every run shares these.
  tr.kc = MakeConsts<Textured>(c, s.tex);
  tr.t = &t;
  tr.s = &s;
  tr.texW = tr.texH = _mm256_setzero_pd();
  if constexpr (Textured) {
    if (!t.persp) {
      const double W = s.tex->width * 65536.0, H = s.tex->height * 65536.0;
      tr.texW = _mm256_set1_pd(W);
      tr.texH = _mm256_set1_pd(H);
      tr.du = static_cast<uint32_t>(FloorToFixed(t.uw.dx * W + 0.5));
      tr.dv = static_cast<uint32_t>(FloorToFixed(t.vw.dx * H + 0.5));
    }
  }
  RowBatch b;
  WalkRows(
      c, r, s,
      [&](int32_t xl, int32_t xr, int32_t y) {
        b.xl[b.count] = xl;
        b.xr[b.count] = xr;
        b.y[b.count] = y;
      },
      [&](const SpanSetup& span) {
        b.first[b.count] = span.first;
        b.last[b.count] = span.last;
        if (++b.count == 4) DrawBatch<ZB, Textured, Linear, Blend, Flat, Px16>(tr, b);
      });
  if (b.count) DrawBatch<ZB, Textured, Linear, Blend, Flat, Px16>(tr, b);
  return tr.pixels;
}

// The row walk inlined; the batches drawn by their own functions.
template <int ZB, bool Textured, bool Linear, WideBlend Blend, bool Px16>
__attribute__((target("avx2"))) void WideRows(Context& c, const TriangleSetup& t, const RowWalk& r,
                                              SpanSetup& s) {
  c.pixels += t.flatColor ? WalkWide<ZB, Textured, Linear, Blend, true, Px16>(c, t, r, s)
                          : WalkWide<ZB, Textured, Linear, Blend, false, Px16>(c, t, r, s);
}

// The functions of a kind, chosen one template parameter at a time.
template <int ZB, bool Textured, bool Linear, WideBlend Blend>
WideFns PickTarget(const WideKind& k) {
  if (k.rgb565)
    return {&WideSpan<ZB, Textured, Linear, Blend, true>,
            &WideRows<ZB, Textured, Linear, Blend, true>};
  return {&WideSpan<ZB, Textured, Linear, Blend, false>,
          &WideRows<ZB, Textured, Linear, Blend, false>};
}

template <int ZB, bool Textured, bool Linear>
WideFns PickBlend(const WideKind& k) {
  switch (k.blend) {
    case WideBlend::Alpha: return PickTarget<ZB, Textured, Linear, WideBlend::Alpha>(k);
    case WideBlend::Add: return PickTarget<ZB, Textured, Linear, WideBlend::Add>(k);
    default: return PickTarget<ZB, Textured, Linear, WideBlend::Off>(k);
  }
}

template <int ZB>
WideFns PickTexture(const WideKind& k) {
  if (!k.textured) return PickBlend<ZB, false, false>(k);
  return k.linear ? PickBlend<ZB, true, true>(k) : PickBlend<ZB, true, false>(k);
}

}  // namespace

bool Avx2Enabled() { return gAvx2.load(std::memory_order_relaxed); }
void EnableAvx2(bool on) {
  gAvx2.store(on && __builtin_cpu_supports("avx2"), std::memory_order_relaxed);
}

bool FirstPassAvx2(const FirstPassRun& r, int32_t n, uint8_t* pass, uint32_t* depth,
                   uint32_t* texels) {
  switch (r.zbits) {
    case 16: return RunZ<16>(r, n, pass, depth, texels);
    case 32: return RunZ<32>(r, n, pass, depth, texels);
    default: return RunZ<0>(r, n, pass, depth, texels);
  }
}

WideFns WideSpansAvx2(const WideKind& k) {
  switch (k.zbits) {
    case 16: return PickTexture<16>(k);
    case 32: return PickTexture<32>(k);
    default: return PickTexture<0>(k);
  }
}

}  // namespace zw::display::raster
