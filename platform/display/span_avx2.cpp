#include "platform/display/span_avx2.h"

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

template <int ZB, bool Textured>
__attribute__((target("avx2"))) bool Run(const FirstPassRun& r, int32_t n, uint8_t* pass,
                                         uint32_t* depth, uint32_t* texels) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i z = _mm256_add_epi32(_mm256_set1_epi32(int(r.z)),
                               _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(r.dz))));
  __m256i u = _mm256_add_epi32(_mm256_set1_epi32(int(r.u)),
                               _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(r.du))));
  __m256i v = _mm256_add_epi32(_mm256_set1_epi32(int(r.v)),
                               _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(r.dv))));
  const __m256i dz8 = _mm256_set1_epi32(int(r.dz * 8u)), du8 = _mm256_set1_epi32(int(r.du * 8u));
  const __m256i dv8 = _mm256_set1_epi32(int(r.dv * 8u));
  const __m256i wm = _mm256_set1_epi32(r.wm), hm = _mm256_set1_epi32(r.hm);
  const __m128i shift = _mm_cvtsi32_si128(r.shift);
  const __m256i lt = _mm256_set1_epi32((r.zMask & 1u) ? -1 : 0),
                eq = _mm256_set1_epi32((r.zMask & 2u) ? -1 : 0);
  const __m256i gt = _mm256_set1_epi32((r.zMask & 4u) ? -1 : 0);
  const __m256i ones = _mm256_set1_epi32(-1);
  // The run's depths go through a padded copy, so that every block of eight is whole; lanes
  // past the run's end never pass.
  using ZT = std::conditional_t<ZB == 32, uint32_t, uint16_t>;
  alignas(32) ZT zl[kMaxRun + 8] = {};
  if constexpr (ZB != 0) std::memcpy(zl, r.zp, sizeof(ZT) * size_t(n));
  unsigned any = 0;
  for (int32_t k = 0; k < n; k += 8) {
    __m256i ok = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - k), lane);
    if constexpr (ZB != 0) {
      const __m256i zv = ZB == 16 ? _mm256_srli_epi32(z, 16) : z;
      __m256i zb;
      if constexpr (ZB == 16)
        zb = _mm256_cvtepu16_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(zl + k)));
      else zb = _mm256_load_si256(reinterpret_cast<const __m256i*>(zl + k));
      const __m256i isEq = _mm256_cmpeq_epi32(zv, zb);
      const __m256i isGe = _mm256_cmpeq_epi32(_mm256_max_epu32(zv, zb), zv);
      const __m256i isGt = _mm256_andnot_si256(isEq, isGe);
      const __m256i isLt = _mm256_andnot_si256(isGe, ones);
      ok = _mm256_and_si256(ok, _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(isLt, lt),
                                                                _mm256_and_si256(isEq, eq)),
                                                _mm256_and_si256(isGt, gt)));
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

}  // namespace zw::display::raster
