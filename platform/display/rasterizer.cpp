/*
 * Draws triangles, lines and points in software into a colour buffer and an optional depth buffer.
 * Prepare comes first: it copies buffers and states into the Context, derives masks and flags from
 * them, and picks the span functions. SetUpTriangle turns three corners into attribute planes and
 * a row walk, and DrawPreparedTriangle clips the rows and hands each span to the picked function.
 * Lines and points use the same span functions, one pixel at a time. TriangleRows, LineRows and
 * PointRows report which clipped rows a primitive may touch, without drawing.
 */
#include "platform/display/rasterizer.h"

#include <emmintrin.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "platform/display/span_avx2.h"
#include "platform/display/span_setup.h"

namespace zw::display::raster {

namespace {

// How a span samples its texture. None also covers a bound texture that no active operation reads.
enum class Tex { None, Point, Linear };
// Where the colour before fog and blending comes from: the interpolated colour as it is, texel
// times that colour in all four channels, or whatever CombineGeneric works out from the states.
enum class Comb { Diffuse, Modulate, Generic };
// Add: one times source plus one times destination, each channel at most 255.
enum class Blend { Off, Alpha, Add, Generic };

// At 16 steps per pixel a snapped coordinate stays within 2^24 in size, so the difference of two
// fits an int32_t and the area products fit an int64_t.
constexpr float kVertexLimit = 1048576.0f;  // 2^20 pixels: far beyond any guard band
constexpr int32_t kAvx2MinRun = 16;

// Divides by 255 with rounding to nearest, without a division. Half intensity of full scale, 255 *
// 128 = 32640, becomes 32768 after the bias, then (32768 + 128) >> 8 = 128.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}
inline uint32_t Mul255(uint32_t a, uint32_t b) { return Div255(a * b); }

// Brings a texel coordinate into 0..size-1; any mode other than clamp and mirror wraps. With size
// 4, mirror sends 4 to 3, 5 to 2 and -1 to 0, while wrap sends -1 to 3. A mask handles negative
// values of power-of-two sizes by itself; other sizes need the second modulo, because % keeps the
// sign of its left side.
inline int32_t Address(int32_t t, int32_t size, bool pow2, uint32_t mode) {
  if (mode == D3DTADDRESS_CLAMP) return t < 0 ? 0 : (t >= size ? size - 1 : t);
  if (mode == D3DTADDRESS_MIRROR) {
    const int32_t period = size * 2;
    const int32_t m = pow2 ? (t & (period - 1)) : ((t % period) + period) % period;
    return m >= size ? period - 1 - m : m;
  }
  return pow2 ? (t & (size - 1)) : ((t % size) + size) % size;
}

// Rows are packed with no gap between them, so the row stride is the level's width, as a shift
// when the size is a power of two.
inline uint32_t Fetch(const Context& c, const TexLevel& t, int32_t x, int32_t y) {
  x = Address(x, t.width, t.pow2, c.st.addressU);
  y = Address(y, t.height, t.pow2, c.st.addressV);
  return t.pow2 ? t.texels[(y << t.shift) + x] : t.texels[y * t.width + x];
}

// Mixes two channels per multiply. Each sits in a 16-bit slot, and its weighted sum is at most 255
// * 256 = 65280, so nothing carries into the neighbour. Alpha and green are taken down by 8 first,
// so their products are already in place and need only the mask. A weight of 0 returns a
// unchanged.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {  // f in 0..256
  const uint32_t rb = ((((a & 0xFF00FFu) * (256 - f)) + ((b & 0xFF00FFu) * f)) >> 8) & 0xFF00FFu;
  const uint32_t ag =
      ((((a >> 8) & 0xFF00FFu) * (256 - f)) + (((b >> 8) & 0xFF00FFu) * f)) & 0xFF00FF00u;
  return rb | ag;
}

// The complement is applied before the alpha is replicated, so with both modifiers a texel of
// alpha 0x40 gives 0xBF in every byte.
inline uint32_t ArgValue(uint32_t arg, uint32_t tex, uint32_t diffuse, uint32_t factor) {
  uint32_t v;
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_TEXTURE: v = tex; break;
    case D3DTA_TFACTOR: v = factor; break;
    case D3DTA_SPECULAR: v = 0xFF000000u; break;  // no specular colour is interpolated
    default: v = diffuse; break;                  // diffuse, and current at the first stage
  }
  if (arg & D3DTA_COMPLEMENT) v = ~v;
  if (arg & D3DTA_ALPHAREPLICATE) v = (v >> 24) * 0x01010101u;
  return v;
}

// Works on one channel in 0..255. An operation without a case of its own is treated as a plain
// modulate. The 2x and 4x forms scale the product after it was rounded: 100 and 100 give 39, then
// 78 for 2x.
inline uint32_t OpChannel(uint32_t op, uint32_t x, uint32_t y) {
  switch (op) {
    case D3DTOP_SELECTARG1: return x;
    case D3DTOP_SELECTARG2: return y;
    case D3DTOP_MODULATE2X: return std::min<uint32_t>(255, Mul255(x, y) * 2);
    case D3DTOP_MODULATE4X: return std::min<uint32_t>(255, Mul255(x, y) * 4);
    case D3DTOP_ADD: return std::min<uint32_t>(255, x + y);
    default: return Mul255(x, y);
  }
}

// The first texture stage: colour and alpha operations on their two arguments.
inline void CombineGeneric(const Context& c, uint32_t tex, uint32_t& ca, uint32_t& cr, uint32_t& cg,
                           uint32_t& cb) {
  // Packed before anything is written, because ca, cr, cg and cb are input and output at once. The
  // alpha operation below therefore still sees the interpolated colour and not the new one.
  const uint32_t diffuse = (ca << 24) | (cr << 16) | (cg << 8) | cb;
  const DrawStates& s = c.st;
  if (s.colorOp != D3DTOP_DISABLE) {
    const uint32_t x = ArgValue(s.colorArg1, tex, diffuse, s.textureFactor);
    const uint32_t y = ArgValue(s.colorArg2, tex, diffuse, s.textureFactor);
    cr = OpChannel(s.colorOp, (x >> 16) & 255, (y >> 16) & 255);
    cg = OpChannel(s.colorOp, (x >> 8) & 255, (y >> 8) & 255);
    cb = OpChannel(s.colorOp, x & 255, y & 255);
  }
  // A disabled colour operation switches off the whole stage, so the alpha operation counts only
  // while the colour operation is active. Prepare follows the same rule when it decides whether
  // the texture is used.
  if (s.alphaOp != D3DTOP_DISABLE && s.colorOp != D3DTOP_DISABLE) {
    const uint32_t x = ArgValue(s.alphaArg1, tex, diffuse, s.textureFactor);
    const uint32_t y = ArgValue(s.alphaArg2, tex, diffuse, s.textureFactor);
    ca = OpChannel(s.alphaOp, x >> 24, y >> 24);
  }
}

// Gives a blend factor on a scale where 255 stands for one. sC and dC belong to the channel being
// blended, sA and dA are the alphas, and a factor without a case counts as one.
inline uint32_t Factor(uint32_t f, bool alphaChannel, uint32_t sC, uint32_t sA, uint32_t dC,
                       uint32_t dA) {
  switch (f) {
    case D3DBLEND_ZERO: return 0;
    case D3DBLEND_ONE: return 255;
    case D3DBLEND_SRCCOLOR: return sC;
    case D3DBLEND_INVSRCCOLOR: return 255 - sC;
    case D3DBLEND_SRCALPHA: return sA;
    case D3DBLEND_INVSRCALPHA: return 255 - sA;
    case D3DBLEND_DESTALPHA: return dA;
    case D3DBLEND_INVDESTALPHA: return 255 - dA;
    case D3DBLEND_DESTCOLOR: return dC;
    case D3DBLEND_INVDESTCOLOR: return 255 - dC;
    case D3DBLEND_SRCALPHASAT: return alphaChannel ? 255 : std::min(sA, 255 - dA);
    default: return 255;
  }
}

// Blends one channel. The two BOTH source modes fix both factors and ignore dstBlend: with
// D3DBLEND_BOTHSRCALPHA, source 200 at alpha 64 over 100 gives (200 * 64 + 100 * 191) / 255,
// rounded to 125.
inline uint32_t BlendChannel(const Context& c, uint32_t sC, uint32_t sA, uint32_t dC, uint32_t dA,
                             bool alphaChannel) {
  uint32_t sf, df;
  const uint32_t src = c.st.srcBlend;
  if (src == D3DBLEND_BOTHSRCALPHA) {
    sf = sA;
    df = 255 - sA;
  } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
    sf = 255 - sA;
    df = sA;
  } else {
    sf = Factor(src, alphaChannel, sC, sA, dC, dA);
    df = c.st.dstBlend > D3DBLEND_BOTHINVSRCALPHA
             ? 0
             : Factor(c.st.dstBlend, alphaChannel, sC, sA, dC, dA);
  }
  // Two full factors can add up to 510 after the division, hence the cap.
  return std::min<uint32_t>(255, Div255(sC * sf + dC * df));
}

// The scalar pipeline, able to handle every combination of states. Each pixel goes through depth
// test, texel, combiner, alpha test, fog, blend and store, in that order, and a failed test ends
// it before anything is written. It draws pixels first to last - 1 counted from s.x and does no
// clipping, so the caller must have kept that range inside the buffers.
template <TargetFmt F, int ZB, Tex T, Comb C, Blend B>
void Span(Context& c, const SpanSetup& s) {
  using Pix = std::conditional_t<F == TargetFmt::RGB565, uint16_t, uint32_t>;
  using ZT = std::conditional_t<ZB == 32, uint32_t, uint16_t>;
  Pix* dst =
      reinterpret_cast<Pix*>(c.buf.pixels + static_cast<std::ptrdiff_t>(s.y) * c.buf.pitch) + s.x;
  ZT* zp = nullptr;
  if constexpr (ZB != 0)
    zp = reinterpret_cast<ZT*>(c.buf.zpixels + static_cast<std::ptrdiff_t>(s.y) * c.buf.zpitch) +
         s.x;
  const uint32_t zMask = c.zMask;
  const bool zWrite = c.st.zWrite;
  const bool alphaTest = c.st.alphaTest, fog = c.st.fog;
  const uint32_t alphaMask = c.alphaMask, alphaRef = c.st.alphaRef;
  const TexLevel* tl = s.tex;
  const bool persp = s.persp;
  const float fw = tl ? tl->fwidth : 0.f, fh = tl ? tl->fheight : 0.f;
  // Wrapped power-of-two textures index with masks; anything else goes through Address.
  const bool fast =
      tl && tl->pow2 && c.st.addressU == D3DTADDRESS_WRAP && c.st.addressV == D3DTADDRESS_WRAP;
  // These masks and the shift are used only when fast is set; other textures take their sizes from
  // the level inside Fetch.
  const int32_t wm = tl ? tl->width - 1 : 0, hm = tl ? tl->height - 1 : 0,
                shift = tl ? tl->shift : 0;
  const uint32_t* texels = tl ? tl->texels : nullptr;
  auto fetch = [&](int32_t x, int32_t y) -> uint32_t {
    if (fast) return texels[((y & hm) << shift) + (x & wm)];
    return Fetch(c, *tl, x, y);
  };

  // 64 bits keep the sign and full size of texture coordinates that run far outside the texture,
  // which clamping and mirroring depend on.
  int64_t z = s.z, tu = s.tu, tv = s.tv, dtu = s.dtu, dtv = s.dtv;
  int32_t a = s.col[3], r = s.col[2], g = s.col[1], b = s.col[0], f = s.f;
  const int32_t da = s.dcol[3], dr = s.dcol[2], dg = s.dcol[1], db = s.dcol[0];
  float uw = s.uw, vw = s.vw, w = s.w;
  if constexpr (T != Tex::None) {
    if (persp) PerspectiveAt(uw, vw, w, fw, fh, tu, tv);
  }
  int32_t i = 0;
  while (i < s.last) {
    // Segments are cut from the full length n and not from last, so their borders, and with them
    // the interpolated texture coordinates, do not move when fewer pixels are drawn.
    int32_t seg = std::min(kSegment, s.n - i);
    if constexpr (T != Tex::None) {
      if (persp) {
        // The next exact point: the start of the next segment, or the span's last pixel.
        NextSegment(s, i, seg, uw, vw, w, fw, fh, tu, tv, dtu, dtv);
      }
    }
    const int32_t end = std::min(i + seg, s.last);
    for (; i < end;
         ++i, z += s.dz, a += da, r += dr, g += dg, b += db, f += s.df, tu += dtu, tv += dtv) {
      // Pixels before first are passed over, but the loop header still steps every value, so the
      // first drawn pixel gets the values that belong to it.
      if (i < s.first) continue;
      uint32_t zv = 0;
      if constexpr (ZB != 0) {
        // Depth is interpolated as a 32-bit fraction; a 16-bit buffer keeps its upper half.
        zv = ZB == 16 ? static_cast<uint32_t>(static_cast<uint64_t>(z) >> 16)
                      : static_cast<uint32_t>(z);
        const uint32_t zb = zp[i];
        // The comparison becomes a bit number: 0 for nearer, 1 for equal, 2 for farther. The mask
        // holds a set bit for each outcome that passes, so mask 3 is less-or-equal.
        const uint32_t idx = static_cast<uint32_t>(zv >= zb) + static_cast<uint32_t>(zv > zb);
        if (!((zMask >> idx) & 1u)) continue;
      }
      // The colour accumulators are 16.16 fixed point, so the shift leaves the whole part.
      uint32_t ca = static_cast<uint32_t>(a) >> 16, cr = static_cast<uint32_t>(r) >> 16;
      uint32_t cg = static_cast<uint32_t>(g) >> 16, cb = static_cast<uint32_t>(b) >> 16;
      if constexpr (T != Tex::None) {
        uint32_t t;
        if constexpr (T == Tex::Point) {
          t = fetch(static_cast<int32_t>(tu >> 16), static_cast<int32_t>(tv >> 16));
        } else {
          // Texel centres lie at half coordinates, so half a texel is taken off first. A
          // coordinate of 2.5 becomes 2.0 and reads texel 2 alone; 3.0 becomes 2.5 and mixes
          // texels 2 and 3 evenly.
          const int64_t lu = tu - 32768, lv = tv - 32768;
          const int32_t x0 = static_cast<int32_t>(lu >> 16), y0 = static_cast<int32_t>(lv >> 16);
          const uint32_t fx = static_cast<uint32_t>((lu >> 8) & 255),
                         fy = static_cast<uint32_t>((lv >> 8) & 255);
          t = Lerp(Lerp(fetch(x0, y0), fetch(x0 + 1, y0), fx),
                   Lerp(fetch(x0, y0 + 1), fetch(x0 + 1, y0 + 1), fx), fy);
        }
        if constexpr (C == Comb::Modulate) {
          ca = Mul255(t >> 24, ca);
          cr = Mul255((t >> 16) & 255, cr);
          cg = Mul255((t >> 8) & 255, cg);
          cb = Mul255(t & 255, cb);
        } else {
          CombineGeneric(c, t, ca, cr, cg, cb);
        }
      } else if constexpr (C == Comb::Generic) {
        // Without a texture the combiner sees opaque white as its texture argument.
        CombineGeneric(c, 0xFFFFFFFFu, ca, cr, cg, cb);
      }
      // Sits before the depth write at the end, so a pixel rejected here leaves the depth buffer
      // as it was.
      if (alphaTest) {
        const uint32_t idx =
            static_cast<uint32_t>(ca >= alphaRef) + static_cast<uint32_t>(ca > alphaRef);
        if (!((alphaMask >> idx) & 1u)) continue;
      }
      // A fog factor of 255 keeps the pixel's colour and 0 replaces it by the fog colour. Alpha is
      // left alone, because blending below still needs it.
      if (fog) {
        const uint32_t ff = static_cast<uint32_t>(f) >> 16, inv = 255 - ff;
        cr = Div255(cr * ff + c.fogR * inv);
        cg = Div255(cg * ff + c.fogG * inv);
        cb = Div255(cb * ff + c.fogB * inv);
      }
      if constexpr (B != Blend::Off) {
        uint32_t dA, dR, dG, dB;
        if constexpr (F == TargetFmt::RGB565) {
          const uint32_t d = dst[i];
          // A 565 target stores no alpha, so destination alpha counts as full. The channels are
          // widened by repeating their top bits, which brings 31 back to 255.
          dA = 255;
          dR = (d >> 11) << 3 | (d >> 13);
          dG = ((d >> 5) & 63) << 2 | ((d >> 9) & 3);
          dB = (d & 31) << 3 | ((d >> 2) & 7);
        } else {
          const uint32_t d = dst[i];
          dA = d >> 24;
          dR = (d >> 16) & 255;
          dG = (d >> 8) & 255;
          dB = d & 255;
        }
        if constexpr (B == Blend::Alpha) {
          const uint32_t inv = 255 - ca;
          cr = Div255(cr * ca + dR * inv);
          cg = Div255(cg * ca + dG * inv);
          cb = Div255(cb * ca + dB * inv);
          // Alpha is blended last, because the three colour lines above weight with the source
          // alpha that this line replaces.
          ca = Div255(ca * ca + dA * inv);
        } else {
          const uint32_t sa = ca;
          cr = BlendChannel(c, cr, sa, dR, dA, false);
          cg = BlendChannel(c, cg, sa, dG, dA, false);
          cb = BlendChannel(c, cb, sa, dB, dA, false);
          ca = BlendChannel(c, ca, sa, dA, dA, true);
        }
      }
      if constexpr (F == TargetFmt::RGB565) {
        dst[i] = static_cast<uint16_t>(((cr >> 3) << 11) | ((cg >> 2) << 5) | (cb >> 3));
      } else {
        dst[i] = (ca << 24) | (cr << 16) | (cg << 8) | cb;
      }
      if constexpr (ZB != 0) {
        if (zWrite) zp[i] = static_cast<ZT>(zv);
      }
    }
  }
  // Counts the pixels the span covers, including those a depth or alpha test rejected.
  c.pixels += static_cast<uint64_t>(s.last - s.first);
}

// The same pixel pipeline for the common states (modulate or plain diffuse colour, no blend or
// source-alpha blending), with the four colour channels side by side in SSE2 lanes. Every step
// is the scalar path's arithmetic lane by lane, so both give the same pixels.
inline __m128i Div255x(__m128i x) {
  // Matches Div255 in unsigned 16-bit lanes. The largest input is 255 * 255 = 65025, and both
  // additions bring it to 65407 at most, so no lane overflows.
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  x = _mm_add_epi16(x, _mm_srli_epi16(x, 8));
  return _mm_srli_epi16(x, 8);
}

// Two 565 pixels, each repeated in four lanes, widened to lanes b, g, r, a (255) as 8 bits each:
// (v << 3) | (v >> 2) for five bits, (v << 2) | (v >> 4) for six; a multiply moves each field's
// top bit to the top of its lane, then two shifts down.
inline __m128i Unpack565Lanes(__m128i v) {
  const __m128i top =
      _mm_and_si128(_mm_mullo_epi16(v, _mm_set_epi16(0, 1, 32, 2048, 0, 1, 32, 2048)),
                    _mm_set_epi16(0, int16_t(0xF800), int16_t(0xFC00), int16_t(0xF800), 0,
                                  int16_t(0xF800), int16_t(0xFC00), int16_t(0xF800)));
  // The high half of a multiply by 8 is a shift right by 13, and by 4 a shift by 14. Green 32 sits
  // at the top as 0x8000, which gives 0x80 | 2 = 130, the same as Expand6(32).
  const __m128i low = _mm_mulhi_epu16(top, _mm_set_epi16(0, 8, 4, 8, 0, 8, 4, 8));
  return _mm_or_si128(_mm_or_si128(_mm_srli_epi16(top, 8), low),
                      _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
}
inline __m128i Unpack565x2(uint32_t p0, uint32_t p1) {
  return Unpack565Lanes(_mm_unpacklo_epi64(_mm_set1_epi16(static_cast<int16_t>(p0)),
                                           _mm_set1_epi16(static_cast<int16_t>(p1))));
}
// Lanes b, g, r of two pixels to two 565 pixels (first in the low half): one multiply-add of the
// masked lanes puts (r >> 3) << 14 | (g >> 2) << 8 | (b >> 3) << 3 in place.
inline uint32_t Pack565x2(__m128i col) {  // first pixel in the low half, second in the high
  // The masks drop the bits 565 cannot hold, and the zero in the fourth lane removes alpha.
  const __m128i m = _mm_and_si128(col, _mm_set_epi16(0, 0xF8, 0xFC, 0xF8, 0, 0xF8, 0xFC, 0xF8));
  const __m128i sums = _mm_madd_epi16(m, _mm_set_epi16(0, 2048, 64, 1, 0, 2048, 64, 1));
  // The multiply-add leaves blue and green in one dword and red in the next; the 64-bit shift
  // brings red down beside them. Full red is 0xF8 * 2048 = 0x7C000, and after the shift by 3 it is
  // 0xF800.
  const __m128i both =
      _mm_srli_epi32(_mm_add_epi32(sums, _mm_srli_epi64(sums, 32)), 3);  // dwords 0 and 2
  const __m128i packed = _mm_shuffle_epi32(both, 0x08);                  // dword 0, dword 2
  const uint64_t two = static_cast<uint64_t>(_mm_cvtsi128_si64(packed));
  return static_cast<uint32_t>(two & 0xFFFF) | (static_cast<uint32_t>(two >> 32) << 16);
}

// Draws a span in runs of at most kSegment pixels. depthPass first notes in passBuf which pixels
// are visible and fetches their texels, then the shading loop combines, fogs, blends and stores
// them. It knows no generic combiner or generic blend: a textured span is multiplied by its texel,
// and others keep their interpolated colour. PickBlend must send it nothing else. As in Span, the
// range first to last has to lie inside the buffers.
template <TargetFmt F, int ZB, Tex T, Comb C, Blend B>
void SpanFast(Context& c, const SpanSetup& s) {
  using Pix = std::conditional_t<F == TargetFmt::RGB565, uint16_t, uint32_t>;
  using ZT = std::conditional_t<ZB == 32, uint32_t, uint16_t>;
  Pix* dst =
      reinterpret_cast<Pix*>(c.buf.pixels + static_cast<std::ptrdiff_t>(s.y) * c.buf.pitch) + s.x;
  ZT* zp = nullptr;
  if constexpr (ZB != 0)
    zp = reinterpret_cast<ZT*>(c.buf.zpixels + static_cast<std::ptrdiff_t>(s.y) * c.buf.zpitch) +
         s.x;
  const uint32_t zMask = c.zMask;
  const bool alphaTest = c.st.alphaTest, fog = c.st.fog;
  // With the alpha test the depth is written only after it, in the second pass.
  const bool zWriteFirst = c.zWriteFirst, zWriteLater = c.zWriteLater;
  const uint32_t alphaMask = c.alphaMask, alphaRef = c.st.alphaRef;
  // A textured span always has its level.
  const TexLevel* tl = s.tex;
  const bool persp = s.persp;
  float fw = 0.f, fh = 0.f;
  bool fast = false;
  int32_t wm = 0, hm = 0, shift = 0;
  const uint32_t* texels = nullptr;
  if constexpr (T != Tex::None) {
    fw = tl->fwidth;
    fh = tl->fheight;
    // With both conditions met, a mask wraps the coordinates; otherwise each texel goes through
    // Fetch and its address modes.
    fast = tl->pow2 && c.wrapped;
    wm = tl->width - 1;
    hm = tl->height - 1;
    shift = tl->shift;
    texels = tl->texels;
  }
  auto fetch = [&](int32_t x, int32_t y) -> uint32_t {
    if (fast) return texels[((y & hm) << shift) + (x & wm)];
    return Fetch(c, *tl, x, y);
  };
  const bool avx2 = c.avx2;
  const __m128i zero = _mm_setzero_si128();
  const __m128i c255 = _mm_set1_epi16(255);
  // The alpha lane is 0 here and has a fixed weight of 255 wherever fog is mixed in, so alpha
  // comes out as (a * 255 + 0) / 255 = a.
  const __m128i fogColor = _mm_set_epi16(0, int16_t(c.fogR), int16_t(c.fogG), int16_t(c.fogB), 0,
                                         int16_t(c.fogR), int16_t(c.fogG), int16_t(c.fogB));
  // Colour accumulators in lanes b, g, r, a (the byte order of a pixel), 16.16 each.
  __m128i acc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.col));
  const __m128i step = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.dcol));
  const __m128i step2 = _mm_add_epi32(step, step);
  // The accumulators n pixels on: n steps added at once (the same wrap-around sums). The low
  // 32 bits of a product do not depend on signedness, so unsigned 32 x 32 multiplies do.
  auto Advance = [&](__m128i from, int32_t n) {
    const __m128i m = _mm_set1_epi32(n);
    // _mm_mul_epu32 multiplies only lanes 0 and 2, so lanes 1 and 3 are moved down for a second
    // multiply, and the shuffles then gather the four low halves in their old order.
    const __m128i even = _mm_mul_epu32(step, m);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(step, 32), m);
    return _mm_add_epi32(
        from, _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08)));
  };

  // Per run: the first pass tests depth and fetches texels, the second shades and stores the
  // pixels that passed, two at a time. Slot kSegment stays a failed pixel for odd runs.
  alignas(16) uint32_t texBuf[kSegment + 2];
  uint32_t zBuf[kSegment + 2];
  // The two spare slots let the pair loop look one pixel past the end of a full run of odd length
  // without leaving the arrays.
  uint8_t passBuf[kSegment + 2];

  int64_t z = s.z, tu = s.tu, tv = s.tv, dtu = s.dtu, dtv = s.dtv;
  int32_t f = s.f;
  float uw = s.uw, vw = s.vw, w = s.w;
  if constexpr (T != Tex::None) {
    if (persp) PerspectiveAt(uw, vw, w, fw, fh, tu, tv);
  }
  // Shades and stores four neighbouring pixels that all passed the depth test.
  auto ShadeFour = [&](Pix* px, const uint32_t* tex, __m128i a, __m128i st, int32_t fog0,
                       int32_t dfog) {
    // Pixel n of the four gets a plus n steps. Taking the whole parts and packing them puts two
    // pixels of four 16-bit lanes into each register, ready for 16-bit products.
    const __m128i a1 = _mm_add_epi32(a, st), a2 = _mm_add_epi32(a1, st), a3 = _mm_add_epi32(a2, st);
    __m128i c01 = _mm_packs_epi32(_mm_srli_epi32(a, 16), _mm_srli_epi32(a1, 16));
    __m128i c23 = _mm_packs_epi32(_mm_srli_epi32(a2, 16), _mm_srli_epi32(a3, 16));
    if constexpr (T != Tex::None) {
      const __m128i t4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tex));
      // Widening the texel bytes gives the lane order b, g, r, a, the same as the colour
      // accumulators, so one multiply modulates all four channels.
      c01 = Div255x(_mm_mullo_epi16(_mm_unpacklo_epi8(t4, zero), c01));
      c23 = Div255x(_mm_mullo_epi16(_mm_unpackhi_epi8(t4, zero), c23));
    }
    if (fog) {
      auto fogPair = [&](__m128i col, int32_t f0, int32_t f1) {
        const int16_t g0 = static_cast<int16_t>(static_cast<uint32_t>(f0) >> 16);
        const int16_t g1 = static_cast<int16_t>(static_cast<uint32_t>(f1) >> 16);
        const __m128i fv = _mm_set_epi16(255, g1, g1, g1, 255, g0, g0, g0);
        return Div255x(_mm_add_epi16(_mm_mullo_epi16(col, fv),
                                     _mm_mullo_epi16(fogColor, _mm_sub_epi16(c255, fv))));
      };
      // The fog factor is stepped apart from the colours, so each of the four pixels gets its own
      // multiple of dfog.
      c01 = fogPair(c01, fog0, fog0 + dfog);
      c23 = fogPair(c23, fog0 + 2 * dfog, fog0 + 3 * dfog);
    }
    if constexpr (B == Blend::Alpha || B == Blend::Add) {
      __m128i d01, d23;
      if constexpr (F == TargetFmt::RGB565) {
        const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(px));
        // Doubling each 16-bit pixel here and once more below fills four lanes with the same
        // pixel, the input Unpack565Lanes expects.
        const __m128i pp = _mm_unpacklo_epi16(p, p);
        d01 = Unpack565Lanes(_mm_unpacklo_epi32(pp, pp));
        d23 = Unpack565Lanes(_mm_unpackhi_epi32(pp, pp));
      } else {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
        d01 = _mm_unpacklo_epi8(p, zero);
        d23 = _mm_unpackhi_epi8(p, zero);
      }
      if constexpr (B == Blend::Add) {
        // (s * 255 + d * 255) / 255 rounded is s + d exactly.
        c01 = _mm_min_epi16(_mm_add_epi16(c01, d01), c255);
        c23 = _mm_min_epi16(_mm_add_epi16(c23, d23), c255);
      } else {
        // Selector 0xFF copies lane 3 of each pixel, its alpha, across that pixel's four lanes.
        // Alpha is thereby weighted by itself, as in Span.
        const __m128i av01 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c01, 0xFF), 0xFF);
        const __m128i av23 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c23, 0xFF), 0xFF);
        c01 = Div255x(_mm_add_epi16(_mm_mullo_epi16(c01, av01),
                                    _mm_mullo_epi16(d01, _mm_sub_epi16(c255, av01))));
        c23 = Div255x(_mm_add_epi16(_mm_mullo_epi16(c23, av23),
                                    _mm_mullo_epi16(d23, _mm_sub_epi16(c255, av23))));
      }
    }
    if constexpr (F == TargetFmt::RGB565) {
      const uint64_t out =
          static_cast<uint64_t>(Pack565x2(c01)) | (static_cast<uint64_t>(Pack565x2(c23)) << 32);
      // Writes four 16-bit pixels at once through memcpy, as px need not be aligned to eight
      // bytes.
      std::memcpy(px, &out, 8);
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm_packus_epi16(c01, c23));
    }
  };
  // The first pass over a run: depth test (and write, without the alpha test) and texel fetch,
  // from the values at its first pixel (z, tu, tv, which it leaves as they are).
  // Wrapped power-of-two textures and the usual less-or-equal test get loops of their own, with
  // 32-bit coordinates (only their low bits matter) and a fixed compare.
  auto firstPass = [&]<bool Wrapped, uint32_t FixedMask>(int32_t base, int32_t seg) -> bool {
    // The AVX2 pass serves untextured runs and point sampling of wrapped power-of-two textures.
    // Linear filtering and other address modes stay in the loop below.
    if constexpr (T == Tex::None || (T == Tex::Point && Wrapped)) {
      // Short runs cost more in set-up than the wide lanes save.
      if (avx2 && seg >= kAvx2MinRun) {
        FirstPassRun run;
        run.z = static_cast<uint32_t>(z);
        run.dz = static_cast<uint32_t>(s.dz);
        run.u = static_cast<uint32_t>(tu);
        run.du = static_cast<uint32_t>(dtu);
        run.v = static_cast<uint32_t>(tv);
        run.dv = static_cast<uint32_t>(dtv);
        // Depth is addressed from the run's first drawn pixel, so the callee counts from 0, just
        // like the buffers it fills.
        if constexpr (ZB != 0) run.zp = zp + base;
        run.zbits = ZB;
        run.zMask = zMask;
        // With the alpha test on, this is false: the shading loop then writes depth itself, once
        // it knows which pixels survive.
        run.zWrite = zWriteFirst;
        if constexpr (T == Tex::Point) run.texels = texels;
        run.wm = wm;
        run.hm = hm;
        run.shift = shift;
        return FirstPassAvx2(run, seg, passBuf, zBuf, texBuf);
      }
    }
    bool any = false;
    uint32_t z32 = static_cast<uint32_t>(z), u32 = static_cast<uint32_t>(tu),
             v32 = static_cast<uint32_t>(tv);
    const uint32_t dz32 = static_cast<uint32_t>(s.dz), du32 = static_cast<uint32_t>(dtu),
                   dv32 = static_cast<uint32_t>(dtv);
    // The unwrapped path keeps 64-bit coordinates, since Fetch may clamp or mirror and then the
    // sign and the upper bits matter.
    int64_t u64 = tu, v64 = tv;
    for (int32_t k = 0; k < seg;
         ++k, z32 += dz32, u32 += du32, v32 += dv32, u64 += dtu, v64 += dtv) {
      bool pass = true;
      if constexpr (ZB != 0) {
        const uint32_t zv = ZB == 16 ? z32 >> 16 : z32;
        const uint32_t zb = zp[base + k];
        // FixedMask 3 is less-or-equal, reduced to one compare. The other value used, 0, means
        // that the mask has to be looked up at run time, not that the test fails.
        if constexpr (FixedMask == 3) {
          pass = zv <= zb;
        } else {
          pass = (zMask >> (static_cast<uint32_t>(zv >= zb) + static_cast<uint32_t>(zv > zb))) & 1u;
        }
        // Without an alpha test the depth result is final, so it is stored in this pass and the
        // shading loop need not touch the depth buffer.
        if (pass && zWriteFirst) zp[base + k] = static_cast<ZT>(zv);
        if (zWriteLater) zBuf[k] = zv;
      }
      passBuf[k] = pass;
      any |= pass;
      if constexpr (T == Tex::Point) {
        // A rejected pixel gets a zero texel instead of a fetch. The slot is still filled, because
        // the pair loop loads two texels at once even if one pixel failed.
        uint32_t t = 0;
        if (pass) {
          if constexpr (Wrapped)
            t = texels[((static_cast<int32_t>(v32 >> 16) & hm) << shift) +
                       (static_cast<int32_t>(u32 >> 16) & wm)];
          else t = Fetch(c, *tl, static_cast<int32_t>(u64 >> 16), static_cast<int32_t>(v64 >> 16));
        }
        texBuf[k] = t;
      } else if constexpr (T == Tex::Linear) {
        uint32_t t = 0;
        if (pass) {
          const int64_t lu = u64 - 32768, lv = v64 - 32768;
          const int32_t x0 = static_cast<int32_t>(lu >> 16), y0 = static_cast<int32_t>(lv >> 16);
          const uint32_t fx = static_cast<uint32_t>((lu >> 8) & 255),
                         fy = static_cast<uint32_t>((lv >> 8) & 255);
          t = Lerp(Lerp(fetch(x0, y0), fetch(x0 + 1, y0), fx),
                   Lerp(fetch(x0, y0 + 1), fetch(x0 + 1, y0 + 1), fx), fy);
        }
        texBuf[k] = t;
      }
    }
    return any;
  };
  auto depthPass = [&](int32_t base, int32_t seg) -> bool {
    const bool le = ZB != 0 && zMask == 3;
    // Turns two run-time facts into template arguments once per run, so that the loop over the
    // pixels does not test them again.
    if (fast)
      return le ? firstPass.template operator()<true, 3>(base, seg)
                : firstPass.template operator()<true, 0>(base, seg);
    return le ? firstPass.template operator()<false, 3>(base, seg)
              : firstPass.template operator()<false, 0>(base, seg);
  };
  int32_t i = 0;
  while (i < s.last) {
    // Cut from n, as in Span, so that both paths recompute the texture coordinates at the same
    // pixels.
    int32_t seg = std::min(kSegment, s.n - i);
    if constexpr (T != Tex::None) {
      if (persp) NextSegment(s, i, seg, uw, vw, w, fw, fh, tu, tv, dtu, dtv);
    }
    // Pixels [lo, hi) of this run are drawn; the run's values start at i whatever is drawn.
    const int32_t lo = std::max(i, s.first), hi = std::min(i + seg, s.last);
    const __m128i accRun = acc;
    const int32_t fRun = f;
    const int64_t zRun = z, tuRun = tu, tvRun = tv;
    // Works from the values saved at the run's start and not from acc and f, which the shading
    // loop leaves at a place that depends on which pixels passed and on the skip at the front.
    auto nextRun = [&] {
      acc = Advance(accRun, seg);
      f = fRun + seg * s.df;
      z = zRun + s.dz * seg;
      tu = tuRun + dtu * seg;
      tv = tvRun + dtv * seg;
      i += seg;
    };
    // The run ends before the first drawn pixel. Nothing is stored, but the values still have to
    // move on to the next run.
    if (lo >= hi) {
      nextRun();
      continue;
    }
    // Moves every value to the first drawn pixel in one step, since the passes below count from
    // lo.
    if (lo > i) {
      const int32_t skip = lo - i;
      acc = Advance(acc, skip);
      f += skip * s.df;
      z += s.dz * skip;
      tu += dtu * skip;
      tv += dtv * skip;
    }
    const int32_t cnt = hi - lo;
    const bool any = depthPass(lo, cnt);
    // The buffers may hold results of an earlier, longer run. Clearing the slots past the end
    // makes the missing partner of an odd last pixel fail and gives its texel load a defined
    // value.
    passBuf[cnt] = 0;
    passBuf[cnt + 1] = 0;
    texBuf[cnt] = 0;
    // The run is wholly hidden, so shading is skipped.
    if (!any) {
      nextRun();
      continue;
    }
    Pix* const dstRun = dst + lo;
    // Goes by pairs, with groups of four tried first at each turn. Ten passing pixels are drawn as
    // four, four and two; if one of a group fails, its first pair is handled below and the group
    // test is tried again two pixels on.
    for (int32_t k = 0; k < cnt; k += 2, acc = _mm_add_epi32(acc, step2), f += 2 * s.df) {
      // Four pixels that all passed (the usual case) go without a test per pixel.
      while (!alphaTest && k + 4 <= cnt) {
        uint32_t four;
        // Reads four pass flags as one word. A pass has to be stored as exactly 1 to match;
        // another non-zero value would still be drawn, but by the slower pair path.
        std::memcpy(&four, passBuf + k, 4);
        if (four != 0x01010101u) break;
        ShadeFour(dstRun + k, texBuf + k, acc, step, f, s.df);
        acc = _mm_add_epi32(acc, _mm_add_epi32(step2, step2));
        f += 4 * s.df;
        k += 4;
      }
      // The groups of four may have used up the run exactly.
      if (k >= cnt) break;
      bool pass0 = passBuf[k], pass1 = passBuf[k + 1] && k + 1 < cnt;
      if (!(pass0 || pass1)) continue;
      __m128i col =
          _mm_packs_epi32(_mm_srli_epi32(acc, 16), _mm_srli_epi32(_mm_add_epi32(acc, step), 16));
      if constexpr (T != Tex::None) {
        const __m128i tx =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texBuf + k)), zero);
        col = Div255x(_mm_mullo_epi16(tx, col));
      }
      if (alphaTest) {
        // Lanes 3 and 7 hold the alphas of the first and second pixel. The test uses the alpha
        // after modulation, which is why it could not run in the first pass.
        const uint32_t a0 = static_cast<uint32_t>(_mm_extract_epi16(col, 3));
        const uint32_t a1 = static_cast<uint32_t>(_mm_extract_epi16(col, 7));
        pass0 = pass0 && ((alphaMask >> (static_cast<uint32_t>(a0 >= alphaRef) +
                                         static_cast<uint32_t>(a0 > alphaRef))) &
                          1u);
        pass1 = pass1 && ((alphaMask >> (static_cast<uint32_t>(a1 >= alphaRef) +
                                         static_cast<uint32_t>(a1 > alphaRef))) &
                          1u);
        if (!(pass0 || pass1)) continue;
      }
      if (fog) {
        const int16_t f0 = static_cast<int16_t>(static_cast<uint32_t>(f) >> 16);
        const int16_t f1 = static_cast<int16_t>(static_cast<uint32_t>(f + s.df) >> 16);
        const __m128i fv = _mm_set_epi16(255, f1, f1, f1, 255, f0, f0, f0);
        col = Div255x(_mm_add_epi16(_mm_mullo_epi16(col, fv),
                                    _mm_mullo_epi16(fogColor, _mm_sub_epi16(c255, fv))));
      }
      Pix* px = dstRun + k;
      if constexpr (B == Blend::Alpha || B == Blend::Add) {
        __m128i d;
        if constexpr (F == TargetFmt::RGB565) {
          // A failed pixel's destination is not read: with an odd count the second pixel lies past
          // the drawn range and perhaps past the row.
          d = Unpack565x2(pass0 ? px[0] : 0, pass1 ? px[1] : 0);
        } else {
          d = _mm_unpacklo_epi8(
              _mm_unpacklo_epi32(_mm_cvtsi32_si128(pass0 ? static_cast<int32_t>(px[0]) : 0),
                                 _mm_cvtsi32_si128(pass1 ? static_cast<int32_t>(px[1]) : 0)),
              zero);
        }
        if constexpr (B == Blend::Add) {
          col = _mm_min_epi16(_mm_add_epi16(col, d), c255);
        } else {
          const __m128i av = _mm_shufflehi_epi16(_mm_shufflelo_epi16(col, 0xFF), 0xFF);
          col = Div255x(
              _mm_add_epi16(_mm_mullo_epi16(col, av), _mm_mullo_epi16(d, _mm_sub_epi16(c255, av))));
        }
      }
      if constexpr (F == TargetFmt::RGB565) {
        const uint32_t two565 = Pack565x2(col);
        // Stored one by one, so that a rejected neighbour keeps its old colour.
        if (pass0) px[0] = static_cast<uint16_t>(two565);
        if (pass1) px[1] = static_cast<uint16_t>(two565 >> 16);
      } else {
        const __m128i packed = _mm_packus_epi16(col, col);
        if (pass0) px[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
        if (pass1) px[1] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 4)));
      }
      if constexpr (ZB != 0) {
        // Depth held back for the alpha test is written now, from the values the first pass kept,
        // and only for pixels that passed both tests.
        if (zWriteLater) {
          if (pass0) zp[lo + k] = static_cast<ZT>(zBuf[k]);
          if (pass1) zp[lo + k + 1] = static_cast<ZT>(zBuf[k + 1]);
        }
      }
    }
    // Start the next run exactly: every value at pixel i + seg.
    nextRun();
  }
  c.pixels += static_cast<uint64_t>(s.last - s.first);
}

// The table of span functions, one per combination of the template parameters.
template <TargetFmt F, int ZB, Tex T, Comb C>
SpanFn PickBlend(Blend b) {
  // SpanFast is used where both the combiner and the blend have a fixed form; everything else goes
  // to Span. Under the generic combiner, additive blending takes the generic blend, which reaches
  // the same sum through factors of 255.
  if constexpr (C == Comb::Generic) {
    switch (b) {
      case Blend::Off: return &Span<F, ZB, T, C, Blend::Off>;
      case Blend::Alpha: return &Span<F, ZB, T, C, Blend::Alpha>;
      default: return &Span<F, ZB, T, C, Blend::Generic>;
    }
  } else {
    switch (b) {
      case Blend::Off: return &SpanFast<F, ZB, T, C, Blend::Off>;
      case Blend::Alpha: return &SpanFast<F, ZB, T, C, Blend::Alpha>;
      case Blend::Add: return &SpanFast<F, ZB, T, C, Blend::Add>;
      default: return &Span<F, ZB, T, C, Blend::Generic>;
    }
  }
}
template <TargetFmt F, int ZB>
SpanFn PickTex(Tex t, Comb c, Blend b) {
  // Narrows the combinations that get compiled: an untextured span is either generic or plain
  // diffuse, and a textured one either generic or modulate.
  if (t == Tex::None) {
    return c == Comb::Generic ? PickBlend<F, ZB, Tex::None, Comb::Generic>(b)
                              : PickBlend<F, ZB, Tex::None, Comb::Diffuse>(b);
  }
  if (t == Tex::Point) {
    return c == Comb::Modulate ? PickBlend<F, ZB, Tex::Point, Comb::Modulate>(b)
                               : PickBlend<F, ZB, Tex::Point, Comb::Generic>(b);
  }
  return c == Comb::Modulate ? PickBlend<F, ZB, Tex::Linear, Comb::Modulate>(b)
                             : PickBlend<F, ZB, Tex::Linear, Comb::Generic>(b);
}
template <TargetFmt F>
SpanFn PickZ(int zb, Tex t, Comb c, Blend b) {
  // Turns the depth size into a template constant. Any value but 16 and 32 selects spans that
  // neither test nor write depth.
  switch (zb) {
    case 16: return PickTex<F, 16>(t, c, b);
    case 32: return PickTex<F, 32>(t, c, b);
    default: return PickTex<F, 0>(t, c, b);
  }
}
SpanFn Pick(TargetFmt f, int zb, Tex t, Comb c, Blend b) {
  return f == TargetFmt::RGB565 ? PickZ<TargetFmt::RGB565>(zb, t, c, b)
                                : PickZ<TargetFmt::ARGB8888>(zb, t, c, b);
}

// Tells whether an operation reads the texture at all. The select operations look at one argument,
// so a texture named in the other does not count. Modifier bits are masked off first: a
// complemented texture is still a texture.
bool UsesTexture(uint32_t op, uint32_t a1, uint32_t a2) {
  if (op == D3DTOP_DISABLE) return false;
  const bool t1 = (a1 & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
  const bool t2 = (a2 & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
  if (op == D3DTOP_SELECTARG1) return t1;
  if (op == D3DTOP_SELECTARG2) return t2;
  return t1 || t2;
}

// Compares whole arguments, modifier bits included, so a complemented or alpha-replicated argument
// falls to the generic combiner, which applies the modifier.
bool IsModulateOfTexture(uint32_t op, uint32_t a1, uint32_t a2) {
  return op == D3DTOP_MODULATE && ((a1 == D3DTA_TEXTURE && a2 == D3DTA_DIFFUSE) ||
                                   (a1 == D3DTA_DIFFUSE && a2 == D3DTA_TEXTURE));
}

// Tells whether an operation leaves the interpolated colour as it is. D3DTA_CURRENT counts as
// diffuse because this is the first stage and nothing has been combined before it.
bool GivesDiffuse(uint32_t op, uint32_t a1, uint32_t a2, bool textured) {
  if (op == D3DTOP_DISABLE) return true;
  if (op == D3DTOP_SELECTARG1) return a1 == D3DTA_DIFFUSE || a1 == D3DTA_CURRENT;
  if (op == D3DTOP_SELECTARG2) return a2 == D3DTA_DIFFUSE || a2 == D3DTA_CURRENT;
  // Without a texture the texture argument is white, and white times diffuse is diffuse.
  return !textured && IsModulateOfTexture(op, a1, a2);
}

// Written as two positive comparisons, so NaN fails as well as infinity. Snap depends on that,
// since converting such a value to an integer is undefined.
inline bool SnapOk(float v) { return v >= -kVertexLimit && v <= kVertexLimit; }
// floor(v * 16 + 0.5) for a v that passed SnapOk, without a library call: the sum is under 2^25
// in size, so it converts exactly once it has no fraction, and truncation rounds a negative
// fraction up by one.
inline int32_t Snap(float v) {
  const float t = v * 16.0f + 0.5f;
  const int32_t i = static_cast<int32_t>(t);
  // For v = -0.1 the sum is -1.1; truncation gives -1, which is greater, so the result is -2, the
  // floor.
  return static_cast<float>(i) > t ? i - 1 : i;
}

// Converts a channel to 16.16 and holds it within 0..255. The negated comparison sends NaN to 0
// along with negative values.
int32_t ChannelFixed(double v) {
  if (!(v >= 0.0)) return 0;
  if (v >= 255.0) return 255 * 65536;
  return static_cast<int32_t>(v * 65536.0);
}

// Fills the side-by-side colour planes; a triangle whose colour planes are all level gets its
// span values once: every span's ends evaluate to the planes' constants exactly.
void PrepareColorPlanes(TriangleSetup& t) {
  // The order b, g, r, a is the byte order of a pixel and the lane order of the SSE2 spans.
  const Plane* p[4] = {&t.b, &t.g, &t.r, &t.a};
  bool level = true;
  for (int i = 0; i < 4; ++i) {
    t.cc[i] = p[i]->c;
    t.cdx[i] = p[i]->dx;
    t.cdy[i] = p[i]->dy;
    level = level && p[i]->dx == 0.0 && p[i]->dy == 0.0;
  }
  t.flatColor = level;
  if (level) {
    int32_t step[4];
    ChannelRun4(t, 0.0, 0.0, 0.0, 0.0, t.flatCol, step);
  }
}

// Picks the level and filter of one span from the texture's footprint at the given pixel.
void ChooseLevel(const Context& c, const TriangleSetup& t, double x, double y, SpanSetup& s,
                 SpanFn& fn) {
  // Called for textured contexts, where Prepare has made sure that the texture exists and has at
  // least one level. It sets s.tex and replaces fn.
  const TexImage& img = *c.st.texture;
  int level = 0;
  // Stays true when there are no mip levels and both filters agree: level 0 and the magnification
  // filter are then right for every pixel.
  bool magnify = true;
  if (c.mipping || c.filtersDiffer) {
    double dudx, dudy, dvdx, dvdy;
    if (t.persp) {
      const double w = t.w.At(x, y);
      const double iw = w != 0.0 ? 1.0 / w : 0.0;
      // u is a quotient of two planes, so its slope follows the quotient rule: (d(uw) - u * d(w))
      // / w. A w of zero makes iw zero, and with it all four slopes.
      const double u = t.uw.At(x, y) * iw, v = t.vw.At(x, y) * iw;
      dudx = (t.uw.dx - u * t.w.dx) * iw;
      dudy = (t.uw.dy - u * t.w.dy) * iw;
      dvdx = (t.vw.dx - v * t.w.dx) * iw;
      dvdy = (t.vw.dy - v * t.w.dy) * iw;
    } else {
      dudx = t.uw.dx;
      dudy = t.uw.dy;
      dvdx = t.vw.dx;
      dvdy = t.vw.dy;
    }
    // Slopes are scaled to texels of level 0. The larger squared length of the two screen
    // directions measures how many texels one pixel step crosses.
    const double W = img.levels[0].width, H = img.levels[0].height;
    const double rx = dudx * dudx * W * W + dvdx * dvdx * H * H;
    const double ry = dudy * dudy * W * W + dvdy * dvdy * H * H;
    const double rho2 = std::max(rx, ry);
    // Written as a negation so that a NaN footprint counts as magnified and stays out of the
    // exponent step below.
    magnify = !(rho2 > 1.0);
    if (!magnify && c.mipping) {
      int e = 0;
      // Halving the exponent replaces a logarithm. Four texels per pixel give 16 = 0.5 * 2^5, so
      // level 2; 1.5 texels give 2.25, exponent 2, so level 1; 1.4 texels give 1.96, exponent 1,
      // so level 0.
      std::frexp(rho2, &e);  // rho2 in [2^(e-1), 2^e): the nearest level is e / 2
      level = std::min(e >> 1, img.count - 1);
    }
    // maxMipLevel is a lower bound on the level index, so the finer levels before it are not used,
    // even when magnified. Limiting it to 15 before the cast keeps a huge unsigned value from
    // turning negative.
    if (c.mipping)
      level = std::clamp(
          std::max<int>(level, static_cast<int>(std::min<uint32_t>(c.st.maxMipLevel, 15))), 0,
          img.count - 1);
  }
  s.tex = &img.levels[level];
  const bool linear = magnify ? c.st.magFilter == D3DTFG_LINEAR : c.st.minFilter == D3DTFN_LINEAR;
  fn = linear ? c.spanLinear : c.spanPoint;
}

}  // namespace

// Gives other code the same depth conversion that DrawPixel uses, so both round alike.
uint32_t DepthToFixed(float z) { return static_cast<uint32_t>(DepthFixed(z)); }

// Has to run before any drawing and again after a change of buffers or states, because both are
// copied and the derived fields are worked out only here. The texture is held by pointer, so it
// and its texels must outlive the drawing.
void Prepare(Context& c, const TargetBuffers& buf, const DrawStates& st) {
  c.buf = buf;
  c.st = st;
  // The comparison codes are consecutive, and code minus one is already the mask of passing
  // outcomes (bit 0 less, bit 1 equal, bit 2 greater): D3DCMP_LESSEQUAL is 4 and gives 3,
  // D3DCMP_GREATEREQUAL is 7 and gives 6. A code out of range passes everything.
  c.zMask = (st.zFunc >= D3DCMP_NEVER && st.zFunc <= D3DCMP_ALWAYS) ? st.zFunc - 1 : 7;
  c.alphaMask =
      (st.alphaFunc >= D3DCMP_NEVER && st.alphaFunc <= D3DCMP_ALWAYS) ? st.alphaFunc - 1 : 7;
  c.fogR = (st.fogColor >> 16) & 255;
  c.fogG = (st.fogColor >> 8) & 255;
  c.fogB = st.fogColor & 255;
  // At most one of these two is set: depth goes out with the depth test, or waits for the alpha
  // test.
  c.zWriteFirst = st.zWrite && !st.alphaTest;
  c.zWriteLater = st.zWrite && st.alphaTest;
  c.wrapped = st.addressU == D3DTADDRESS_WRAP && st.addressV == D3DTADDRESS_WRAP;
  c.avx2 = Avx2Enabled();
  const bool haveTex = st.texture != nullptr && st.texture->count > 0;
  const bool colorTex = UsesTexture(st.colorOp, st.colorArg1, st.colorArg2);
  const bool alphaTex =
      st.colorOp != D3DTOP_DISABLE && UsesTexture(st.alphaOp, st.alphaArg1, st.alphaArg2);
  // A bound texture that no active operation reads counts as none, so spans skip the fetch.
  c.textured = haveTex && (colorTex || alphaTex);
  Comb comb = Comb::Generic;
  if (c.textured) {
    if (IsModulateOfTexture(st.colorOp, st.colorArg1, st.colorArg2) &&
        IsModulateOfTexture(st.alphaOp, st.alphaArg1, st.alphaArg2))
      comb = Comb::Modulate;
  } else if (GivesDiffuse(st.colorOp, st.colorArg1, st.colorArg2, false) &&
             (st.colorOp == D3DTOP_DISABLE ||
              GivesDiffuse(st.alphaOp, st.alphaArg1, st.alphaArg2, false))) {
    comb = Comb::Diffuse;
  }
  Blend blend = Blend::Generic;
  // A source factor of one with a destination factor of zero simply replaces the pixel, so the
  // destination need not be read.
  if (!st.blend || (st.srcBlend == D3DBLEND_ONE && st.dstBlend == D3DBLEND_ZERO))
    blend = Blend::Off;
  else if (st.srcBlend == D3DBLEND_SRCALPHA && st.dstBlend == D3DBLEND_INVSRCALPHA)
    blend = Blend::Alpha;
  else if (st.srcBlend == D3DBLEND_ONE && st.dstBlend == D3DBLEND_ONE) blend = Blend::Add;
  int zb = 0;
  // A test that passes everything and writes nothing has no effect, so the depth buffer is then
  // left out altogether.
  if (st.zEnable && buf.zpixels && (buf.zbits == 16 || buf.zbits == 32) &&
      !(c.zMask == 7 && !st.zWrite))
    zb = buf.zbits;
  // Sampled from a wrapped power-of-two texture, or untextured, spans take one AVX2 pass.
  bool wide = c.avx2 && comb != Comb::Generic && blend != Blend::Generic;
  if (wide && c.textured) {
    wide = c.wrapped;
    // Every level must qualify, not just the first, because ChooseLevel may hand any of them to
    // the same span function.
    for (int i = 0; i < st.texture->count; ++i) wide = wide && st.texture->levels[i].pow2;
  }
  WideFns fns, linear;
  if (wide) {
    WideKind kind;
    kind.rgb565 = buf.fmt == TargetFmt::RGB565;
    kind.zbits = zb;
    kind.textured = c.textured;
    kind.blend = blend == Blend::Alpha ? WideBlend::Alpha
                 : blend == Blend::Add ? WideBlend::Add
                                       : WideBlend::Off;
    fns = WideSpansAvx2(kind);
    kind.linear = true;
    if (c.textured) linear = WideSpansAvx2(kind);
  }
  c.rowsPoint = fns.rows;
  c.rowsLinear = linear.rows;
  if (c.textured) {
    c.spanPoint = wide ? fns.span : Pick(buf.fmt, zb, Tex::Point, comb, blend);
    c.spanLinear = wide ? linear.span : Pick(buf.fmt, zb, Tex::Linear, comb, blend);
    // With a single level there is nothing to choose, so the footprint need not be worked out for
    // mipping.
    c.mipping = st.mipFilter != D3DTFP_NONE && st.texture->count > 1;
    // If this is set, even a texture without mip levels needs its footprint for each span, to
    // learn which of the two filters applies.
    c.filtersDiffer = (st.magFilter == D3DTFG_LINEAR) != (st.minFilter == D3DTFN_LINEAR);
  } else {
    c.spanPoint = c.spanLinear = wide ? fns.span : Pick(buf.fmt, zb, Tex::None, comb, blend);
    c.mipping = c.filtersDiffer = false;
  }
}

// Sets up and draws in one go; a triangle the set-up rejects is dropped.
void DrawTriangle(Context& c, const TLVertex& a, const TLVertex& b, const TLVertex& d) {
  PreparedTriangle p;
  if (SetUpTriangle(c, a, b, d, p)) DrawPreparedTriangle(c, p);
}

// Works out everything about a triangle that does not depend on the clip rectangle;
// DrawPreparedTriangle applies that later. It returns false when nothing can be drawn: a corner
// out of range, no area, culled, or no pixel row between top and bottom. The contents of out are
// then incomplete and must not be drawn. The context has to be prepared, as culling, shading, fog
// and texturing are read from it.
bool SetUpTriangle(const Context& c, const TLVertex& v0, const TLVertex& v1, const TLVertex& v2,
                   PreparedTriangle& out) {
  const TLVertex* v[3] = {&v0, &v1, &v2};
  int32_t X[3], Y[3];
  for (int i = 0; i < 3; ++i) {
    if (!SnapOk(v[i]->x) || !SnapOk(v[i]->y)) return false;
    X[i] = Snap(v[i]->x);
    Y[i] = Snap(v[i]->y);
  }
  // Twice the signed area in sixteenths of a pixel squared, exact in integers. With y pointing
  // down, (0,0), (1,0), (0,1) runs clockwise and comes out positive, which is the sign D3DCULL_CW
  // rejects.
  const int64_t area = int64_t(X[1] - X[0]) * (Y[2] - Y[0]) - int64_t(X[2] - X[0]) * (Y[1] - Y[0]);
  if (area == 0) return false;
  if (c.st.cull == D3DCULL_CW && area > 0) return false;
  if (c.st.cull == D3DCULL_CCW && area < 0) return false;

  // Attribute planes over the snapped positions.
  const double px[3] = {X[0] / 16.0, X[1] / 16.0, X[2] / 16.0};
  const double py[3] = {Y[0] / 16.0, Y[1] / 16.0, Y[2] / 16.0};
  const double det = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
  // det is the integer area divided by 256, without rounding, so the zero-area test above also
  // rules out a division by zero.
  const double invDet = 1.0 / det;
  // Solves value = dx * x + dy * y + c through the three corners. Corners (0,0), (4,0), (0,4) with
  // values 0, 8, 4 have det 16 and give dx = 2, dy = 1, c = 0.
  auto plane = [&](double a0, double a1, double a2) {
    Plane p;
    p.dx = ((a1 - a0) * (py[2] - py[0]) - (a2 - a0) * (py[1] - py[0])) * invDet;
    p.dy = ((a2 - a0) * (px[1] - px[0]) - (a1 - a0) * (px[2] - px[0])) * invDet;
    p.c = a0 - p.dx * px[0] - p.dy * py[0];
    return p;
  };
  TriangleSetup& t = out.t;
  // What a triangle may leave unset, as a fresh set-up has it (out may hold an earlier one).
  t.persp = false;
  t.uw = t.vw = t.w = Plane{};
  t.z = plane(v0.z, v1.z, v2.z);
  // Flat shading takes its colour from v0, so the order in which the corners are passed matters.
  const bool flat = c.st.shade == D3DSHADE_FLAT;
  auto colorPlane = [&](int shift, bool specular) {
    auto ch = [&](const TLVertex* p) {
      const uint32_t col = specular ? p->specular : p->diffuse;
      return static_cast<double>((col >> shift) & 255);
    };
    // A channel of one value has that value and steps of zero (the plane of three equal
    // values, up to the sign of its zero steps, which no sum with them can show).
    const double c0 = ch(v[0]);
    if (flat) return Plane{c0, 0.0, 0.0};
    const double c1 = ch(v[1]), c2 = ch(v[2]);
    if (c0 == c1 && c1 == c2) return Plane{c0, 0.0, 0.0};
    return plane(c0, c1, c2);
  };
  if (flat || (v0.diffuse == v1.diffuse && v1.diffuse == v2.diffuse)) {
    // One colour: every channel is level (what colorPlane gives each of them).
    const uint32_t col = v0.diffuse;
    t.a = Plane{double(col >> 24), 0.0, 0.0};
    t.r = Plane{double((col >> 16) & 255), 0.0, 0.0};
    t.g = Plane{double((col >> 8) & 255), 0.0, 0.0};
    t.b = Plane{double(col & 255), 0.0, 0.0};
  } else {
    t.a = colorPlane(24, false);
    t.r = colorPlane(16, false);
    t.g = colorPlane(8, false);
    t.b = colorPlane(0, false);
  }
  // The fog factor travels in the alpha byte of the specular colour. Without fog it is a level
  // 255, which means no fog.
  t.f = c.st.fog ? colorPlane(24, true) : Plane{255.0, 0.0, 0.0};
  // Needs the four colour planes above to be final, as it copies them.
  PrepareColorPlanes(t);
  if (c.textured) {
    // Perspective needs a positive, finite rhw at every corner, or the division per pixel could
    // meet zero or change sign. Equal values make the division pointless, so those triangles are
    // mapped linearly.
    const bool rhwOk = v0.rhw > 0 && v1.rhw > 0 && v2.rhw > 0 && std::isfinite(v0.rhw) &&
                       std::isfinite(v1.rhw) && std::isfinite(v2.rhw);
    t.persp = c.st.perspective && rhwOk && !(v0.rhw == v1.rhw && v1.rhw == v2.rhw);
    if (t.persp) {
      // Linear mapping is off by about (relative change of rhw) x (texels crossed) / 4; when
      // that stays under a quarter texel the triangle is mapped linearly (small triangles).
      const TexLevel& l0 = c.st.texture->levels[0];
      const double wMin = std::min({v0.rhw, v1.rhw, v2.rhw}),
                   wMax = std::max({v0.rhw, v1.rhw, v2.rhw});
      const double du = std::max({v0.u, v1.u, v2.u}) - double(std::min({v0.u, v1.u, v2.u}));
      const double dv = std::max({v0.v, v1.v, v2.v}) - double(std::min({v0.v, v1.v, v2.v}));
      const double crossed = std::max(du * l0.width, dv * l0.height);
      // With rhw from 1.0 to 1.1, a triangle crossing 8 texels gives 0.8, below 1.0, and is mapped
      // linearly; across 16 texels it gives 1.6 and keeps its perspective.
      if ((wMax - wMin) * crossed <= wMin) t.persp = false;
    }
    if (t.persp) {
      // u and v are not linear on the screen, but rhw, u * rhw and v * rhw are. So these three get
      // planes, and the spans divide.
      t.w = plane(v0.rhw, v1.rhw, v2.rhw);
      t.uw = plane(double(v0.u) * v0.rhw, double(v1.u) * v1.rhw, double(v2.u) * v2.rhw);
      t.vw = plane(double(v0.v) * v0.rhw, double(v1.v) * v1.rhw, double(v2.v) * v2.rhw);
    } else {
      t.uw = plane(v0.u, v1.u, v2.u);
      t.vw = plane(v0.v, v1.v, v2.v);
    }
  }

  // Sort by y; the rows are walked by DrawPreparedTriangle.
  RowWalk& r = out.r;
  std::memcpy(r.X, X, sizeof r.X);
  std::memcpy(r.Y, Y, sizeof r.Y);
  // Three compare-and-swap steps order the corner indices so that Y[i0] <= Y[i1] <= Y[i2]; the
  // coordinates themselves stay in their places.
  int i0 = 0, i1 = 1, i2 = 2;
  if (Y[i1] < Y[i0]) std::swap(i0, i1);
  if (Y[i2] < Y[i1]) std::swap(i1, i2);
  if (Y[i1] < Y[i0]) std::swap(i0, i1);
  // The sign tells on which side of the long edge, from i0 to i2, the middle corner lies. With top
  // (0,0), bottom (0,8) and middle (4,4) it is -32: the middle is to the right, so the long edge
  // bounds the spans on the left.
  const int64_t side =
      int64_t(X[i2] - X[i0]) * (Y[i1] - Y[i0]) - int64_t(Y[i2] - Y[i0]) * (X[i1] - X[i0]);
  r.i0 = i0;
  r.i1 = i1;
  r.i2 = i2;
  r.longLeft = side < 0;
  // Row y is sampled at exactly y. A top at 1.5 starts with row 2, and a bottom at 3.0 ends before
  // row 3, so triangles stacked on a shared horizontal edge do not both draw its row.
  r.yStart = static_cast<int32_t>(CeilDiv(Y[i0], 16));
  r.yEnd = static_cast<int32_t>(CeilDiv(Y[i2], 16));
  return r.yStart < r.yEnd;
}

// Clips the rows and draws the spans. The row walk is copied before clipping, so p is left
// unchanged and can be drawn again under another clip rectangle.
void DrawPreparedTriangle(Context& c, const PreparedTriangle& p) {
  const TriangleSetup& t = p.t;
  RowWalk r = p.r;
  r.yStart = std::max(r.yStart, c.buf.clip.top);
  r.yEnd = std::min(r.yEnd, c.buf.clip.bottom);
  if (r.yStart >= r.yEnd) return;
  SpanSetup s;
  SpanFn fn = c.spanPoint;
  FillTriangleSpans(c, t, s);
  // Without mip levels or a second filter every span gets level 0 and the same filter.
  const bool levelPerSpan = c.textured && (c.mipping || c.filtersDiffer);
  // The position passed does not matter here: with no mip levels and equal filters ChooseLevel
  // does not look at the footprint.
  if (c.textured && !levelPerSpan) ChooseLevel(c, t, 0.0, 0.0, s, fn);
  // The one-pass spans have their own row walk, with the span drawn in place.
  if (!levelPerSpan) {
    // fn tells which filter was chosen. Untextured contexts have the same function for both and so
    // take rowsPoint.
    const RowsFn rows = fn == c.spanPoint ? c.rowsPoint : c.rowsLinear;
    if (rows) {
      rows(c, t, r, s);
      return;
    }
  }
  WalkRows(
      c, r, s,
      [&](int32_t xl, int32_t xr, int32_t y) {
        // The footprint is measured at the middle pixel of the span and serves all of it. xr is
        // exclusive, so a span from 10 to 15 is measured at 12.
        if (levelPerSpan) ChooseLevel(c, t, (double(xl) + double(xr - 1)) * 0.5, y, s, fn);
        FillSpan(c, t, y, xl, xr, s);
      },
      [&](const SpanSetup& span) { fn(c, span); });
}

namespace {

// One pixel of a line or point, with its attributes given directly.
void DrawPixel(Context& c, int32_t x, int32_t y, double z, const double col[5], double uw,
               double vw, double w, bool persp) {
  // The span functions do not clip, so the pixel is checked here, against the clip rectangle and
  // against the context's own column limits.
  if (x < c.buf.clip.left || x >= c.buf.clip.right || y < c.buf.clip.top ||
      y >= c.buf.clip.bottom || x < c.winLeft || x >= c.winRight)
    return;
  // A span of length 1 sends the pixel through the same depth test, combiner, fog and blend as a
  // triangle's pixels.
  SpanSetup s;
  s.x = x;
  s.y = y;
  s.n = 1;
  s.last = 1;
  s.z = DepthFixed(z);
  // col arrives as alpha, red, green, blue, fog, while the span's lanes run b, g, r, a.
  s.col[3] = ChannelFixed(col[0]);
  s.col[2] = ChannelFixed(col[1]);
  s.col[1] = ChannelFixed(col[2]);
  s.col[0] = ChannelFixed(col[3]);
  s.f = ChannelFixed(col[4]);
  SpanFn fn = c.spanPoint;
  if (c.textured) {
    // Lines and points use level 0 and the magnification filter, with no footprint measured.
    s.tex = &c.st.texture->levels[0];
    if (c.st.magFilter == D3DTFG_LINEAR) fn = c.spanLinear;
    s.persp = false;
    // The division by w is done here and the span marked linear, since a single pixel has no
    // second point to step to. A w of zero leaves the coordinates undivided.
    const double iw = persp && w != 0.0 ? 1.0 / w : 1.0;
    s.tu = FloorToFixed(uw * iw * s.tex->width * 65536.0);
    s.tv = FloorToFixed(vw * iw * s.tex->height * 65536.0);
  }
  fn(c, s);
}

void VertexColors(const Context& c, const TLVertex& v, double out[5]) {
  // The order alpha, red, green, blue, fog is the one DrawPixel reads back.
  out[0] = (v.diffuse >> 24) & 255;
  out[1] = (v.diffuse >> 16) & 255;
  out[2] = (v.diffuse >> 8) & 255;
  out[3] = v.diffuse & 255;
  out[4] = c.st.fog ? double((v.specular >> 24) & 255) : 255.0;
}

}  // namespace

// Draws one pixel per step along the longer axis, with the attributes interpolated between the two
// ends. If either end is out of range the whole line is dropped, not shortened.
void DrawLine(Context& c, const TLVertex& p, const TLVertex& q) {
  if (!SnapOk(p.x) || !SnapOk(p.y) || !SnapOk(q.x) || !SnapOk(q.y)) return;
  const double x0 = p.x, y0 = p.y, x1 = q.x, y1 = q.y;
  const double dx = x1 - x0, dy = y1 - y0;
  const bool xMajor = std::fabs(dx) >= std::fabs(dy);
  const double m0 = xMajor ? x0 : y0, m1 = xMajor ? x1 : y1;
  // Rounds to the nearest pixel with halves going up, so 2.5 starts at 3.
  const int64_t start = static_cast<int64_t>(std::floor(m0 + 0.5));
  const int64_t end = static_cast<int64_t>(std::floor(m1 + 0.5));
  const int64_t dir = end >= start ? 1 : -1;
  int64_t count = (end - start) * dir;
  // From 2 to 5 the line covers 2, 3 and 4, and pixel 5 only with lastPixel set, so joined lines
  // need not draw their common pixel twice. A line whose ends round to the same step draws nothing
  // without it.
  if (c.st.lastPixel) ++count;
  if (count <= 0) return;
  double cp[5], cq[5];
  VertexColors(c, p, cp);
  // Using p for both ends makes the interpolation below constant, which is flat shading.
  VertexColors(c, c.st.shade == D3DSHADE_FLAT ? p : q, cq);
  const bool persp = c.textured && c.st.perspective && p.rhw > 0 && q.rhw > 0 && p.rhw != q.rhw;
  const double span = m1 - m0;
  // Only the steps whose major coordinate lies inside the clip rectangle can draw.
  const int64_t lo = xMajor ? c.buf.clip.left : c.buf.clip.top;
  const int64_t hi = (xMajor ? c.buf.clip.right : c.buf.clip.bottom) - 1;
  int64_t kFirst = 0, kLast = count - 1;
  // Cuts the step range instead of testing each step. Going down from 10 with a last column of 7,
  // kFirst becomes 3, which is pixel 7. The other axis is left to DrawPixel.
  if (dir > 0) {
    kFirst = std::max<int64_t>(kFirst, lo - start);
    kLast = std::min<int64_t>(kLast, hi - start);
  } else {
    kFirst = std::max<int64_t>(kFirst, start - hi);
    kLast = std::min<int64_t>(kLast, start - lo);
  }
  for (int64_t k = kFirst; k <= kLast; ++k) {
    const int64_t m = start + k * dir;
    double t = span != 0.0 ? (double(m) - m0) / span : 0.0;
    // A rounded step can lie up to half a pixel outside the true ends: a line from 2.4 upwards
    // starts at pixel 2, where t would be negative.
    t = std::clamp(t, 0.0, 1.0);
    const double other = xMajor ? y0 + t * dy : x0 + t * dx;
    const int64_t o = static_cast<int64_t>(std::floor(other + 0.5));
    double col[5];
    for (int i = 0; i < 5; ++i) col[i] = cp[i] + (cq[i] - cp[i]) * t;
    const double z = p.z + (q.z - p.z) * t;
    double uw, vw, w;
    if (persp) {
      w = p.rhw + (q.rhw - p.rhw) * t;
      // Products with rhw are interpolated, as for triangles, and DrawPixel divides them by w.
      uw = double(p.u) * p.rhw + (double(q.u) * q.rhw - double(p.u) * p.rhw) * t;
      vw = double(p.v) * p.rhw + (double(q.v) * q.rhw - double(p.v) * p.rhw) * t;
    } else {
      w = 1.0;
      uw = p.u + (double(q.u) - p.u) * t;
      vw = p.v + (double(q.v) - p.v) * t;
    }
    const int64_t px = xMajor ? m : o, py = xMajor ? o : m;
    if (px < INT32_MIN || px > INT32_MAX || py < INT32_MIN || py > INT32_MAX) continue;
    DrawPixel(c, static_cast<int32_t>(px), static_cast<int32_t>(py), z, col, uw, vw, w, persp);
  }
}

// Draws the nearest pixel. The texture coordinates go in undivided, as there is no second vertex
// to interpolate towards.
void DrawPoint(Context& c, const TLVertex& p) {
  if (!SnapOk(p.x) || !SnapOk(p.y)) return;
  double col[5];
  VertexColors(c, p, col);
  DrawPixel(c, static_cast<int32_t>(std::floor(p.x + 0.5)),
            static_cast<int32_t>(std::floor(p.y + 0.5)), p.z, col, p.u, p.v, 1.0, false);
}

namespace {

// Limits a row range, bottom exclusive, to the clip rectangle. When nothing is left it returns
// false and does not set the outputs. Taking 64-bit rows lets the callers add their margins
// without overflow.
bool ClipRows(const Context& c, int64_t top, int64_t bottom, int32_t& outTop, int32_t& outBottom) {
  top = std::max<int64_t>(top, c.buf.clip.top);
  bottom = std::min<int64_t>(bottom, c.buf.clip.bottom);
  if (top >= bottom || c.buf.clip.left >= c.buf.clip.right) return false;
  outTop = static_cast<int32_t>(top);
  outBottom = static_cast<int32_t>(bottom);
  return true;
}

}  // namespace

// Reports the rows, bottom exclusive, that drawing this triangle could touch, or false when it
// would draw nothing. Its tests must stay in step with SetUpTriangle: a triangle rejected here but
// accepted there would be missing rows. When false, top and bottom are not set.
bool TriangleRows(const Context& c, const TLVertex& a, const TLVertex& b, const TLVertex& d,
                  int32_t& top, int32_t& bottom) {
  if (!SnapOk(a.x) || !SnapOk(a.y) || !SnapOk(b.x) || !SnapOk(b.y) || !SnapOk(d.x) || !SnapOk(d.y))
    return false;
  const int32_t X[3] = {Snap(a.x), Snap(b.x), Snap(d.x)}, Y[3] = {Snap(a.y), Snap(b.y), Snap(d.y)};
  // Flat and culled triangles draw nothing (the set-up's own tests, on the same snapped corners).
  const int64_t area = int64_t(X[1] - X[0]) * (Y[2] - Y[0]) - int64_t(X[2] - X[0]) * (Y[1] - Y[0]);
  if (area == 0) return false;
  if (c.st.cull == D3DCULL_CW && area > 0) return false;
  if (c.st.cull == D3DCULL_CCW && area < 0) return false;
  // Every pixel drawn has its centre between the leftmost and rightmost corner.
  const int32_t xMin = std::min({X[0], X[1], X[2]}), xMax = std::max({X[0], X[1], X[2]});
  // Compares in sixteenths of a pixel against the centres of the first and last column. With a
  // right edge of 640, a triangle starting beyond 639 * 16 = 10224 cannot reach a pixel.
  if (xMax < int64_t(c.buf.clip.left) * 16 || xMin > (int64_t(c.buf.clip.right) - 1) * 16)
    return false;
  const int32_t yMin = std::min({Y[0], Y[1], Y[2]}), yMax = std::max({Y[0], Y[1], Y[2]});
  // Rounds like the set-up's yStart and yEnd, so the rows match those that are walked.
  return ClipRows(c, CeilDiv(yMin, 16), CeilDiv(yMax, 16), top, bottom);
}

bool LineRows(const Context& c, const TLVertex& a, const TLVertex& b, int32_t& top,
              int32_t& bottom) {
  if (!SnapOk(a.x) || !SnapOk(a.y) || !SnapOk(b.x) || !SnapOk(b.y)) return false;
  // Every pixel's row lies between the rounded rows of the two ends; one row of margin.
  const double y0 = std::floor(double(std::min(a.y, b.y)) + 0.5);
  const double y1 = std::floor(double(std::max(a.y, b.y)) + 0.5);
  // Ends at 3.2 and 7.9 round to 3 and 8; with the margin, rows 2 to 9 are reported, so the
  // exclusive bottom is 10.
  return ClipRows(c, static_cast<int64_t>(y0) - 1, static_cast<int64_t>(y1) + 2, top, bottom);
}

bool PointRows(const Context& c, const TLVertex& a, int32_t& top, int32_t& bottom) {
  if (!SnapOk(a.x) || !SnapOk(a.y)) return false;
  // Same rounding as DrawPoint: 4.5 gives row 5, reported as 5 to 6 with 6 excluded.
  const int64_t y = static_cast<int64_t>(std::floor(double(a.y) + 0.5));
  return ClipRows(c, y, y + 1, top, bottom);
}

}  // namespace zw::display::raster
