// CPU drawing into memory textures: blits from the render source with blend modes, key, alpha
// and tint (1:1, scaled, filtered), the isometric tile, the alpha-mask blit, format-converting
// copies, lines, fills and clears. The target is always 32-bit ARGB.
#include "renderer/core/blitters.h"

#include <algorithm>
#include <cmath>

#include "renderer/core/clip_state.h"
#include "renderer/core/render_state.h"
#include "renderer/core/texture.h"
#include "renderer/core/texture_cache.h"
#include "renderer/include/prismara.h"

namespace prs {
namespace {

// Filled afresh by DrawBitmapRect once its source checks have passed. Lookup takes the palette
// from here, so the block must be set before a palettised pixel is fetched. The pointers are
// borrowed from textures and stay set after the source is unlocked, so nothing should read through
// them later.
BlitParams g_params;

inline uint32_t Ch(uint32_t p, int shift) { return (p >> shift) & 0xFF; }
inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Per-channel rules; channels are B (0), G (8), R (16).
template <typename F>
uint32_t PerChannel(uint32_t s, uint32_t d, uint32_t c, F f) {
  // f must return 0..255, because Pack does not mask and a larger value would spill into the next
  // channel. Alpha is never passed to f; callers that need it capture it, and the result is always
  // opaque.
  const uint32_t r = f(Ch(s, 16), Ch(d, 16), Ch(c, 16));
  const uint32_t g = f(Ch(s, 8), Ch(d, 8), Ch(c, 8));
  const uint32_t b = f(Ch(s, 0), Ch(d, 0), Ch(c, 0));
  return Pack(255, r, g, b);
}

uint32_t Lookup(uint32_t index) { return g_params.palette ? g_params.palette[index & 0xFF] : 0; }

// Bilinear sample: positions in 17.15 fixed point, rows first, then columns.
uint32_t Filtered(const uint8_t* src, int pitch, int x0, int y0, int fx, int fy, int maxX,
                  int maxY) {
  // Holding the neighbour at maxX and maxY repeats the edge pixel, so enlarging part of a picture
  // does not mix in pixels from beside that part.
  const int x1 = std::min(x0 + 1, maxX);
  const int y1 = std::min(y0 + 1, maxY);
  auto at = [&](int x, int y) {
    return reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * pitch)[x];
  };
  const uint32_t p00 = at(x0, y0), p10 = at(x1, y0), p01 = at(x0, y1), p11 = at(x1, y1);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int64_t a0 = Ch(p00, shift), b0 = Ch(p01, shift);
    const int64_t a1 = Ch(p10, shift), b1 = Ch(p11, shift);
    // Values carry 8 fraction bits until the final shift. With a0 = 0, b0 = 100 and fy = 16384
    // (one half), (100 * 16384) >> 7 is 12800, which is 50 << 8.
    const int64_t v0 = (a0 << 8) + (((b0 - a0) * fy) >> 7);
    const int64_t v1 = (a1 << 8) + (((b1 - a1) * fy) >> 7);
    const int64_t v = v0 + (((v1 - v0) * fx) >> 15);
    out |= static_cast<uint32_t>(std::clamp<int64_t>(v >> 8, 0, 255)) << shift;
  }
  return out;
}

// Mixes the constant colour c into target pixel d for lines and fills. Mode 3 adds c scaled by its
// alpha and saturates, mode 2 multiplies and ignores alpha, and every other mode is an alpha mix:
// 200 at alpha 128 over 100 gives 100 + 49 = 149.
uint32_t Blend(uint32_t d, uint32_t c, int mode) {
  const uint32_t ca = Ch(c, 24);
  if (mode == 3) {
    return PerChannel(c, d, c, [ca](uint32_t cs, uint32_t ds, uint32_t) {
      return std::min<uint32_t>(255, ((cs * ca) >> 8) + ds);
    });
  }
  if (mode == 2) {
    return PerChannel(c, d, c, [](uint32_t cs, uint32_t ds, uint32_t) { return (ds * cs) >> 8; });
  }
  // The shifts divide by 256 rather than 255, so without this shortcut an opaque 255 would arrive
  // as 254.
  if (ca == 255) return c | 0xFF000000u;
  return PerChannel(c, d, c, [ca](uint32_t cs, uint32_t ds, uint32_t) {
    return ((cs * ca) >> 8) + (((255 - ca) * ds) >> 8);
  });
}

uint32_t* TargetPixel(CMemoryTexture* t, int x, int y) {
  // The row offset counts bytes and x counts 32-bit pixels, so x is added after the cast. With x =
  // 0 the result is a row pointer that callers index by absolute target x.
  return reinterpret_cast<uint32_t*>(t->pixels + static_cast<size_t>(y) * t->pitch_) + x;
}

// The target's bounds cut to the current clip rectangle.
bool VisibleArea(CMemoryTexture* target, ClipRect& out) {
  // The result depends on which rectangle the Clip_FirstRect/Clip_NextRect walk has reached. The
  // pixel loops rely on this cut to stay inside the target picture.
  out = Rect_Intersect(Clip_CurrentRect(), ClipRect{0, 0, target->width_, target->height_});
  return !Rect_IsEmpty(out);
}

}  // namespace

int Blit_SelectRoutine(int blend, uint32_t f, uint32_t c, bool palettised) {
  const bool whiteRgb = (c & 0xFFFFFF) == 0xFFFFFF;
  const bool opaqueWhite = c == 0xFFFFFFFFu;
  const uint32_t ca = c >> 24;
  int g = 0;
  switch (blend) {
    case 1:
      // The order of the tests matters, since a value with all three low bits set also passes the
      // tests for two bits and for one. In the branch for bit 0 alone, 0xFFFFFFFF picks 0,
      // 0xFF808080 picks 3, 0x80FFFFFF picks 4 and 0x80808080 picks 2.
      if ((f & 7) == 7) {
        g = opaqueWhite ? 1 : 2;
      } else if ((f & 3) == 3 || (f & PRS_TF_ONE_BIT_ALPHA)) {
        g = opaqueWhite ? 4 : 2;
      } else if (f & 1) {
        g = opaqueWhite ? 0 : ca == 255 ? 3 : whiteRgb ? 4 : 2;
      } else {
        g = opaqueWhite ? 0 : 3;
      }
      break;
    case 3: g = whiteRgb ? 6 : 5; break;
    case 2: g = whiteRgb ? 8 : 7; break;
    case 5: g = 9; break;
    default: g = 0; break;
  }
  // Routine 9 falls back to 11, the palettised plain copy; the others move up by 11, so 4 becomes
  // 15.
  if (palettised) g = (g == 9 || g == 10) ? 11 : g + 11;
  return g;
}

// Computes what to store for s over d; write turns false only for a keyed-out pixel. Routines 0
// and 1 hand back s with its own alpha byte, while the blending routines go through PerChannel and
// store alpha 255.
uint32_t Blit_Pixel(int g, uint32_t s, uint32_t d, uint32_t key, uint32_t c, bool& write) {
  write = true;
  const uint32_t ca = Ch(c, 24);
  switch (g) {
    case 0: return s;
    // The key loses its alpha byte but s does not, so a pixel is keyed out only when its own alpha
    // byte is 0: key 0xFFFF00FF matches 0x00FF00FF, not 0xFFFF00FF.
    case 1: write = s != (key & 0xFFFFFF); return s;
    case 2: {
      // Constant alpha 128 and source alpha 255 give a = 127. A source channel of 200 tinted by
      // 128 then adds 49, a target channel of 100 keeps 50, and 99 is stored.
      const uint32_t a = (ca * Ch(s, 24)) >> 8;
      return PerChannel(s, d, c, [a](uint32_t ss, uint32_t ds, uint32_t cs) {
        return ((((a * ss) >> 8) * cs) >> 8) + (((255 - a) * ds) >> 8);
      });
    }
    case 3:
      return PerChannel(s, d, c, [](uint32_t ss, uint32_t, uint32_t cs) { return (ss * cs) >> 8; });
    // Routine 2 without the tint. Multiplying by white is not neutral in this arithmetic, as (200
    // * 255) >> 8 is 199, so leaving it out keeps the colour closer.
    case 4: {
      const uint32_t a = (ca * Ch(s, 24)) >> 8;
      return PerChannel(s, d, c, [a](uint32_t ss, uint32_t ds, uint32_t) {
        return ((a * ss) >> 8) + (((255 - a) * ds) >> 8);
      });
    }
    case 5:
      return PerChannel(s, d, c, [](uint32_t ss, uint32_t ds, uint32_t cs) {
        return std::min<uint32_t>(255, ((ss * cs) >> 8) + ds);
      });
    case 6:
      return PerChannel(s, d, c, [](uint32_t ss, uint32_t ds, uint32_t) {
        return std::min<uint32_t>(255, ss + ds);
      });
    case 7:
      return PerChannel(s, d, c, [](uint32_t ss, uint32_t ds, uint32_t cs) {
        return (((ss * cs) >> 8) * ds) >> 8;
      });
    case 8:
      return PerChannel(s, d, c, [](uint32_t ss, uint32_t ds, uint32_t) { return (ss * ds) >> 8; });
    case 9:
    case 10:
      // Doubling makes 128 the neutral source value: over 100 it gives ((128 * 100) >> 8) * 2 =
      // 100. Larger values lighten the target, smaller ones darken it.
      return PerChannel(s, d, c, [](uint32_t ss, uint32_t ds, uint32_t) {
        return std::min<uint32_t>(255, ((ss * ds) >> 8) * 2);
      });
    default: return s;
  }
}

// ---- the memory-texture operations ----

int CMemoryTexture::DrawBitmapRect(int srcX, int srcY, int dstX, int dstY, int srcW, int srcH,
                                   int dstW, int dstH) {
  const ClipRect dst{dstX, dstY, dstX + dstW, dstY + dstH};
  // A rectangle that is clipped away entirely counts as success, and this is settled before the
  // source is looked at. The call also starts the walk that Clip_NextRect continues below.
  if (!Clip_FirstRect(dst)) return 1;
  CMemoryTexture* src = TextureCache().source;
  if (!src || src == Texture_Null() || !pixels || bytesPerPixel != 4) return 0;
  // Once this lock succeeds, every exit has to unlock the source.
  if (!src->Lock(nullptr, 1)) return 0;
  if (!src->pixels || srcW <= 0 || srcH <= 0) {
    src->Unlock();
    return 0;
  }
  BlitParams& p = g_params;
  p.source = src->pixels;
  p.sourcePitch = static_cast<int>(src->pitch_);
  p.palette = src->bytesPerPixel == 1 ? src->palette : nullptr;
  p.colorKey = src->colorKey;
  p.blend = static_cast<uint8_t>(src->flags >> 24);
  p.target = pixels;
  p.targetPitch = static_cast<int>(pitch_);
  p.srcX = srcX;
  p.srcY = srcY;
  p.dstX = dstX;
  p.dstY = dstY;
  p.srcW = srcW;
  p.srcH = srcH;
  p.dstW = dstW;
  p.dstH = dstH;
  const bool palettised = src->bytesPerPixel == 1;
  if (palettised && !p.palette) {
    src->Unlock();
    return 0;
  }
  const uint32_t c = Render_ConstantColor();
  const int g = Blit_SelectRoutine(p.blend, src->flags, c, palettised);
  // The pixel loop does the palette lookup itself, so Blit_Pixel is given the routine without the
  // palettised offset.
  const int rule = g >= 11 ? g - 11 : g;
  const int sw = src->width_, sh = src->height_;
  const bool scaled = srcW != dstW || srcH != dstH;
  // Filtered reads 32-bit pixels, so palette indices cannot go through it. It is used only when
  // neither side shrinks; other scaled draws take a single source pixel per target pixel.
  const bool filtered = scaled && !palettised && (src->flags & PRS_TF_FILTERED) &&
                        (rule == 0 || rule == 8 || rule == 9 || rule == 10) && dstW >= srcW &&
                        dstH >= srcH;
  // Source distance per target pixel, in 16.16 for single-pixel sampling and in 17.15 for
  // filtering; the lower limit of 1 avoids a division by zero. Enlarging 64 to 128 gives stepX =
  // 32768 and step15X = 16384.
  p.stepX = static_cast<int32_t>((static_cast<int64_t>(srcW) << 16) / std::max(dstW, 1));
  p.stepY = static_cast<int32_t>((static_cast<int64_t>(srcH) << 16) / std::max(dstH, 1));
  const int64_t step15X = (static_cast<int64_t>(srcW) << 15) / std::max(dstW, 1);
  const int64_t step15Y = (static_cast<int64_t>(srcH) << 15) / std::max(dstH, 1);
  // The sampled area of the source, kept inside the source picture.
  const int maxX = std::min(srcX + srcW, sw) - 1;
  const int maxY = std::min(srcY + srcH, sh) - 1;

  do {
    ClipRect area;
    // In a do-while loop, continue jumps to the Clip_NextRect test, so an empty cut moves on to
    // the next rectangle.
    if (!VisibleArea(this, area)) continue;
    area = Rect_Intersect(area, dst);
    if (Rect_IsEmpty(area)) continue;
    p.clipLeft = area.left;
    p.clipTop = area.top;
    p.clipRight = area.right;
    p.clipBottom = area.bottom;
    p.clipWidth = area.right - area.left;
    p.clipHeight = area.bottom - area.top;
    for (int y = area.top; y < area.bottom; ++y) {
      int sy;
      int fy = 0;
      if (!scaled) {
        sy = srcY + (y - dstY);
      } else if (filtered) {
        // Positions are measured from dstY, not from the clip edge, so a picture split over
        // several clip rectangles samples the same pixels as an unsplit one. With step15Y = 16384,
        // target row 3 lies at 49152: source row 1 with fraction 16384, halfway to row 2.
        const int64_t pos = (y - dstY) * step15Y;
        sy = srcY + static_cast<int>(pos >> 15);
        fy = static_cast<int>(pos & 0x7FFF);
      } else {
        sy = srcY + static_cast<int>((static_cast<int64_t>(y - dstY) * p.stepY) >> 16);
      }
      // Target pixels whose source position lies outside the picture or the sampled area are
      // skipped and keep their content.
      if (sy < 0 || sy >= sh || sy > maxY) continue;
      const uint8_t* srow = p.source + static_cast<size_t>(sy) * p.sourcePitch;
      uint32_t* drow = TargetPixel(this, 0, y);
      for (int x = area.left; x < area.right; ++x) {
        int sx;
        int fx = 0;
        if (!scaled) {
          sx = srcX + (x - dstX);
        } else if (filtered) {
          const int64_t pos = (x - dstX) * step15X;
          sx = srcX + static_cast<int>(pos >> 15);
          fx = static_cast<int>(pos & 0x7FFF);
        } else {
          sx = srcX + static_cast<int>((static_cast<int64_t>(x - dstX) * p.stepX) >> 16);
        }
        if (sx < 0 || sx >= sw || sx > maxX) continue;
        uint32_t s;
        if (palettised) {
          s = Lookup(srow[sx]);
        } else if (filtered) {
          s = Filtered(p.source, p.sourcePitch, sx, sy, fx, fy, maxX, maxY);
        } else {
          s = reinterpret_cast<const uint32_t*>(srow)[sx];
        }
        bool write = true;
        const uint32_t out = Blit_Pixel(rule, s, drow[x], p.colorKey, c, write);
        if (write) drow[x] = out;
      }
    }
  } while (Clip_NextRect());
  src->Unlock();
  return 1;
}

// Copies palette colours straight into a diamond-like shape, without blend mode, colour key or
// constant colour. The row span starts 4 pixels wide at start, widens until an edge reaches its
// side of the tile, and that edge then moves back inwards.
int CMemoryTexture::DrawIsoTile(int srcX, int srcY, int dstX, int dstY, int width, int height,
                                int start) {
  const ClipRect box{dstX, dstY, dstX + width, dstY + width};
  if (!Clip_FirstRect(box)) return 1;
  CMemoryTexture* src = TextureCache().source;
  if (!src || !pixels || bytesPerPixel != 4 || !src->Lock(nullptr, 1)) return 0;
  if (!src->pixels || src->bytesPerPixel != 1 || !src->palette) {
    src->Unlock();
    return 0;
  }
  const uint32_t* palette = src->palette;
  do {
    ClipRect area;
    if (!VisibleArea(this, area)) continue;
    // The edges start again for each clip rectangle, because the shape is always walked from its
    // first row. Rows outside the visible area draw nothing but must still move the edges.
    int left = start, right = start + 4;
    int o = -2, m = 2, magnitude = 2;
    for (int row = 0; row < height; ++row) {
      const int y = dstY + row;
      const int sy = srcY + row;
      if (y >= area.top && y < area.bottom && sy >= 0 && sy < src->height_) {
        // The last term of each limit keeps srcX + (x - dstX) between 0 and the source width, so
        // srow is not read beyond its row.
        const int from = std::max({dstX + std::max(left, 0), area.left, dstX - srcX});
        const int to = std::min({dstX + std::min(right, width), area.right,
                                 dstX - srcX + static_cast<int>(src->width_)});
        const uint8_t* srow = src->pixels + static_cast<size_t>(sy) * src->pitch_;
        uint32_t* drow = TargetPixel(this, 0, y);
        for (int x = from; x < to; ++x) drow[x] = palette[srow[srcX + (x - dstX)]];
      }
      left += o;
      right += m;
      // The sign test lets an edge turn round only while it is still moving outwards; otherwise it
      // would flip again on a later row at the same side.
      if (left <= 0 && o < 0) o = -o;
      if (right >= width && m > 0) m = -m;
      // Steps alternate between 2 and 1, but after each 11th row the size is kept, so a 2 follows
      // a 2. That makes six 2s and five 1s, 17 pixels in 11 rows. From start = 30 in a wide tile
      // the spans begin 30..34, 28..36, 27..37, 25..39, right end excluded.
      if ((row + 1) % 11 != 0) {
        magnitude = magnitude == 2 ? 1 : 2;
        o = o < 0 ? -magnitude : magnitude;
        m = m < 0 ? -magnitude : magnitude;
      }
    }
  } while (Clip_NextRect());
  src->Unlock();
  return 1;
}

int CMemoryTexture::DrawBitmapRectWithAlphaMask(TextureHandle maskHandle, int srcX, int srcY,
                                                int dstX, int dstY, int width, int height,
                                                int areaW, int areaH) {
  // areaW and areaH only drive the clip walk; the pixels drawn are limited by width and height.
  const ClipRect box{dstX, dstY, dstX + areaW, dstY + areaH};
  if (!Clip_FirstRect(box)) return 1;
  CMemoryTexture* src = TextureCache().source;
  CMemoryTexture* mask = Texture_FromHandleChecked(maskHandle);
  if (!src || !mask || !pixels || bytesPerPixel != 4) return 0;
  if (!src->Lock(nullptr, 1)) return 0;
  if (!mask->Lock(nullptr, 1)) {
    src->Unlock();
    return 0;
  }
  // One pair of coordinates indexes both pictures, so they must agree in size, pitch and pixel
  // size. A mismatch draws nothing, yet the method still returns 1.
  const bool match = src->pixels && mask->pixels && src->width_ == mask->width_ &&
                     src->height_ == mask->height_ && src->pitch_ == mask->pitch_ &&
                     src->bytesPerPixel == 1 && mask->bytesPerPixel == 1 && src->palette;
  if (match) {
    const uint32_t c = Render_ConstantColor();
    const uint32_t ca = c >> 24;
    const ClipRect dst{dstX, dstY, dstX + width, dstY + height};
    do {
      ClipRect area;
      if (!VisibleArea(this, area)) continue;
      area = Rect_Intersect(area, dst);
      for (int y = area.top; y < area.bottom; ++y) {
        const int sy = srcY + (y - dstY);
        if (sy < 0 || sy >= src->height_) continue;
        const uint8_t* srow = src->pixels + static_cast<size_t>(sy) * src->pitch_;
        const uint8_t* mrow = mask->pixels + static_cast<size_t>(sy) * mask->pitch_;
        uint32_t* drow = TargetPixel(this, 0, y);
        for (int x = area.left; x < area.right; ++x) {
          const int sx = srcX + (x - dstX);
          if (sx < 0 || sx >= src->width_) continue;
          // The mask byte is used directly as coverage, not looked up in a palette. Zero leaves
          // the target pixel untouched, including its alpha byte.
          const uint32_t a = mrow[sx];
          if (a == 0) continue;
          const uint32_t pe = src->palette[srow[sx]];
          if (c == 0xFFFFFFFFu) {
            drow[x] = PerChannel(pe, drow[x], c, [a](uint32_t ss, uint32_t ds, uint32_t) {
              return ((a * ss) >> 8) + (((255 - a) * ds) >> 8);
            });
          } else {
            // The constant alpha scales the coverage: 128 with a mask byte of 128 gives 64, about
            // a quarter.
            const uint32_t a2 = (ca * a) >> 8;
            drow[x] = PerChannel(pe, drow[x], c, [a2](uint32_t ss, uint32_t ds, uint32_t cs) {
              return ((((a2 * ss) >> 8) * cs) >> 8) + (((255 - a2) * ds) >> 8);
            });
          }
        }
      }
    } while (Clip_NextRect());
  }
  mask->Unlock();
  src->Unlock();
  return 1;
}

// Copies pixels with format conversion; the clip rectangle, blend flags and constant colour play
// no part. It returns 0 on every path, so the result does not tell whether anything was copied.
int CMemoryTexture::Blt(int srcX, int srcY, int dstX, int dstY, int width, int height, int) {
  CMemoryTexture* src = TextureCache().source;
  if (!src || src == this || !pixels) return 0;
  // A negative position moves both rectangles; the size is cut to both pictures.
  if (dstX < 0) {
    // With dstX = -10 and width = 50, srcX grows by 10, width drops to 40 and dstX becomes 0.
    srcX -= dstX;
    width += dstX;
    dstX = 0;
  }
  if (dstY < 0) {
    srcY -= dstY;
    height += dstY;
    dstY = 0;
  }
  if (srcX < 0) {
    dstX -= srcX;
    width += srcX;
    srcX = 0;
  }
  if (srcY < 0) {
    dstY -= srcY;
    height += srcY;
    srcY = 0;
  }
  width = std::min({width, static_cast<int>(width_) - dstX, src->GetWidth() - srcX});
  height = std::min({height, static_cast<int>(height_) - dstY, src->GetHeight() - srcY});
  if (width <= 0 || height <= 0) return 0;
  zw::image::Image from;
  if (!src->LockSurface(&from)) return 0;
  // The size was cut using GetWidth and GetHeight, so the image that LockSurface filled in is
  // checked separately before its pixel pointer is moved.
  if (from.pixels && from.width >= srcX + width && from.height >= srcY + height) {
    from.pixels +=
        static_cast<size_t>(srcX) * from.bytesPerPixel + static_cast<size_t>(srcY) * from.pitch;
    from.width = width;
    from.height = height;
    zw::image::Image to;
    to.pixels =
        pixels + static_cast<size_t>(dstX) * bytesPerPixel + static_cast<size_t>(dstY) * pitch_;
    to.width = width;
    to.height = height;
    to.bytesPerPixel = bytesPerPixel;
    to.format = bytesPerPixel == 1 ? zw::image::kImageP8 : zw::image::kImageArgb8888;
    to.pitch = static_cast<int>(pitch_);
    zw::image::ConvertRaw(from, to);
  }
  src->UnlockSurface();
  return 0;
}

// Copies the active region's rectangles from the same positions in the source, cutting them to the
// clip rectangle in mode 3. Without an active region nothing is copied.
int CMemoryTexture::Blt_RC(int flags) {
  CClipRegion* region = Clip_State().active;
  if (!region) return 0;
  region->SetBoundsRect(nullptr);
  RegionNode* it = region->GetRectList();
  // The rectangles are gathered first, so the walk over the region's list is finished before Blt
  // runs.
  std::vector<ClipRect> rects;
  while (const ClipRect* r = region->NextRect(&it)) {
    ClipRect cut = *r;
    if (Clip_State().mode == 3) cut = Rect_Intersect(cut, Clip_State().rect);
    if (!Rect_IsEmpty(cut)) rects.push_back(cut);
  }
  for (const ClipRect& r : rects) {
    Blt(r.left, r.top, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
  }
  return 0;
}

// Draws the current source at its own size into the top left of the back buffer, whichever texture
// the method is called on. The result is 1 even if the inner draw fails.
int CMemoryTexture::DrawBackdrop(int) {
  CMemoryTexture* src = TextureCache().source;
  if (!src) return 0;
  const int w = src->GetWidth(), h = src->GetHeight();
  TextureHandle previousTarget = prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
  // Opaque white keeps a leftover tint or constant alpha out of the routine choice; the old colour
  // and target are put back afterwards.
  const uint32_t previousColor = prs_SetConstantColor(0xFFFFFFFF);
  Texture_FromHandle(PRS_TEXTURE_BACK_BUFFER)->DrawBitmapRect(0, 0, 0, 0, w, h, w, h);
  prs_SetConstantColor(previousColor);
  prs_SetRenderDest(previousTarget);
  return 1;
}

// Bresenham's line with both end points drawn. Every pixel is tested against the visible area, so
// end points may lie outside it.
void CMemoryTexture::DrawLineUnclipped(int x1, int y1, int x2, int y2) {
  if (!pixels || bytesPerPixel != 4) return;
  ClipRect area;
  if (!VisibleArea(this, area)) return;
  const uint32_t c = Render_ConstantColor();
  const int mode = Render_GlobalBlendMode();
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  // Each pass moves at least one axis by one pixel, so the bound of dx + |dy| passes and a little
  // more cannot cut a line short.
  for (int guard = 0; guard <= dx - dy + 1; ++guard) {
    if (x1 >= area.left && x1 < area.right && y1 >= area.top && y1 < area.bottom) {
      uint32_t* d = TargetPixel(this, x1, y1);
      *d = Blend(*d, c, mode);
    }
    if (x1 == x2 && y1 == y2) break;
    // dy is held negative, so err serves both axes. From (0,0) to (3,1), err starts at 2 and the
    // pixels are (0,0), (1,0), (2,1) and (3,1).
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

int CMemoryTexture::DrawLine(float x1, float y1, float x2, float y2) {
  // Right and bottom are exclusive, so the + 1 gives a horizontal or vertical line a box one pixel
  // thick instead of an empty one.
  const ClipRect box{static_cast<int>(std::floor(std::min(x1, x2))),
                     static_cast<int>(std::floor(std::min(y1, y2))),
                     static_cast<int>(std::floor(std::max(x1, x2))) + 1,
                     static_cast<int>(std::floor(std::max(y1, y2))) + 1};
  if (!Clip_FirstRect(box)) return 0;
  do {
    // Clip_LineToRect works on these copies, because each clip rectangle has to start from the
    // full line.
    float a = x1, b = y1, c = x2, d = y2;
    if (!Clip_LineToRect(a, b, c, d)) continue;
    DrawLineUnclipped(static_cast<int>(std::lround(a)), static_cast<int>(std::lround(b)),
                      static_cast<int>(std::lround(c)), static_cast<int>(std::lround(d)));
  } while (Clip_NextRect());
  return 1;
}

// Fills only the part inside the current clip rectangle; FillSolidRect calls it once per rectangle
// of the walk.
void CMemoryTexture::FillRectUnclipped(int x, int y, int w, int h) {
  if (!pixels || bytesPerPixel != 4) return;
  ClipRect area;
  if (!VisibleArea(this, area)) return;
  area = Rect_Intersect(area, ClipRect{x, y, x + w, y + h});
  const uint32_t c = Render_ConstantColor();
  const int mode = Render_GlobalBlendMode();
  for (int yy = area.top; yy < area.bottom; ++yy) {
    uint32_t* row = TargetPixel(this, 0, yy);
    for (int xx = area.left; xx < area.right; ++xx) row[xx] = Blend(row[xx], c, mode);
  }
}

int CMemoryTexture::FillSolidRect(int x, int y, int w, int h) {
  const ClipRect box{x, y, x + w, y + h};
  if (!Clip_FirstRect(box)) return 0;
  do {
    FillRectUnclipped(x, y, w, h);
  } while (Clip_NextRect());
  return 1;
}

// Only bit 0 of clearFlags has an effect here. The fill reads blend mode, clip mode and constant
// colour from shared state, so all three are replaced for the fill and restored afterwards.
int CMemoryTexture::ClearBuffer(int clearFlags, uint32_t color, int) {
  const int blend = Render_GlobalBlendMode();
  ClipState& clip = Clip_State();
  const int mode = clip.mode;
  // Mode 0 still mixes by alpha in Blend, so only a colour with alpha 255 replaces the old pixels
  // outright.
  Render_SetGlobalBlendMode(0);
  clip.mode = 0;
  if (clearFlags & 1) {
    const uint32_t previous = Render_ConstantColor();
    Render_ConstantColor() = color;
    FillSolidRect(0, 0, width_, height_);
    Render_ConstantColor() = previous;
  }
  Render_SetGlobalBlendMode(blend);
  clip.mode = mode;
  return 1;
}

}  // namespace prs
