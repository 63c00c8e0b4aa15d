// The software rasteriser behind the 3D device: triangles, lines and points of pre-transformed
// vertices into a 16-bit (565) or 32-bit target with an optional 16- or 32-bit Z buffer.
//
// Rules: pixel centres lie at integer coordinates; vertices snap to 1/16 pixel; a pixel is drawn
// when its centre is inside the triangle or on a top or left edge. Depth, colour and fog are
// interpolated linearly on the screen, texture coordinates perspective-correctly by rhw.
// Colour arithmetic is 8 bits per channel with exact rounding, so results are the same on
// every build.
#pragma once

#include <cstdint>

#include "platform/display/display.h"

namespace zw::display::raster {

enum class TargetFmt : uint8_t { RGB565, ARGB8888 };

// One mip level, converted to ARGB 8888.
struct TexLevel {
  const uint32_t* texels = nullptr;
  int32_t width = 0, height = 0;
  int32_t shift = 0;  // log2(width) when both sides are powers of two
  bool pow2 = false;
  float fwidth = 0, fheight = 0;
};

struct TexImage {
  static constexpr int kMaxLevels = 16;
  TexLevel levels[kMaxLevels];
  int count = 0;
};

// Everything a draw needs, resolved from the device's states.
struct DrawStates {
  bool zEnable = true, zWrite = true;
  uint32_t zFunc = D3DCMP_LESSEQUAL;
  bool alphaTest = false;
  uint32_t alphaFunc = D3DCMP_ALWAYS, alphaRef = 0;
  bool blend = false;
  uint32_t srcBlend = D3DBLEND_ONE, dstBlend = D3DBLEND_ZERO;
  bool fog = false;
  uint32_t fogColor = 0;
  uint32_t cull = D3DCULL_NONE;
  uint32_t shade = D3DSHADE_GOURAUD;
  bool lastPixel = true;
  bool perspective = true;
  uint32_t colorOp = D3DTOP_MODULATE, colorArg1 = D3DTA_TEXTURE, colorArg2 = D3DTA_DIFFUSE;
  uint32_t alphaOp = D3DTOP_SELECTARG1, alphaArg1 = D3DTA_TEXTURE, alphaArg2 = D3DTA_DIFFUSE;
  uint32_t textureFactor = 0xFFFFFFFF;
  uint32_t addressU = D3DTADDRESS_WRAP, addressV = D3DTADDRESS_WRAP;
  uint32_t magFilter = D3DTFG_POINT, minFilter = D3DTFN_POINT, mipFilter = D3DTFP_NONE;
  uint32_t maxMipLevel = 0;
  const TexImage* texture = nullptr;
};

struct TargetBuffers {
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  int32_t width = 0, height = 0;
  TargetFmt fmt = TargetFmt::ARGB8888;
  uint8_t* zpixels = nullptr;  // null: no Z buffer
  int32_t zpitch = 0;
  int32_t zbits = 0;  // 16 or 32
  Rect clip;          // drawing is limited to this rectangle (inside the target)
};

struct Context;
struct SpanSetup;

struct Plane {
  double c = 0, dx = 0, dy = 0;
  double At(double x, double y) const { return c + dx * x + dy * y; }
};

struct TriangleSetup {
  Plane z, a, r, g, b, f, uw, vw, w;
  bool persp = false;
  // The colour planes side by side in the byte order of a pixel (blue, green, red, alpha).
  alignas(16) double cc[4], cdx[4], cdy[4];
  // When no colour plane changes over the triangle, the values of every span (steps 0).
  bool flatColor = false;
  int32_t flatCol[4];
};

// A triangle's rows: its snapped corners sorted by y (i0 at the top), the side of its long edge
// and the rows [yStart, yEnd) it covers inside the clip rectangle.
struct RowWalk {
  int32_t X[3], Y[3];
  int i0 = 0, i1 = 1, i2 = 2;
  bool longLeft = false;
  int32_t yStart = 0, yEnd = 0;
};

// A triangle set up once for all the bands it is drawn in: nothing in it depends on the rows
// drawn (its rows are the whole triangle's).
struct PreparedTriangle {
  TriangleSetup t;
  RowWalk r;
};

using SpanFn = void (*)(Context& c, const SpanSetup& s);
// Draws every row of a triangle (s holds the values its spans share).
using RowsFn = void (*)(Context& c, const TriangleSetup& t, const RowWalk& r, SpanSetup& s);

struct Context {
  TargetBuffers buf;
  DrawStates st;
  uint32_t zMask = 7, alphaMask = 7;  // bit 0 pass on less, bit 1 on equal, bit 2 on greater
  uint32_t fogR = 0, fogG = 0, fogB = 0;
  bool textured = false, mipping = false, filtersDiffer = false;
  bool zWriteFirst = false, zWriteLater = false;  // depth written in the first or second pass
  bool wrapped = false;                           // both texture addresses wrap
  bool avx2 = false;                              // the AVX2 pixel paths are on
  SpanFn spanPoint = nullptr, spanLinear = nullptr;
  RowsFn rowsPoint = nullptr;   // the rows of spanPoint's triangles at once, where it has them
  RowsFn rowsLinear = nullptr;  // and of spanLinear's
  uint64_t pixels = 0;          // covered pixels that reached the pixel stage
  // Columns [winLeft, winRight) drawing may write. Unlike the clip rectangle it does not move
  // where a triangle's rows start and end: each row is set up from its whole run inside the
  // clip rectangle, so drawing through any window gives exactly that window's pixels of the
  // whole drawing.
  int32_t winLeft = INT32_MIN, winRight = INT32_MAX;
};

// Prepares a context for a run of primitives with the same states.
void Prepare(Context& c, const TargetBuffers& buf, const DrawStates& st);
void DrawTriangle(Context& c, const TLVertex& a, const TLVertex& b, const TLVertex& d);
// DrawTriangle in two steps: the set-up (false when the triangle draws nothing), which depends on
// the context's states and rounding mode but not its clip rectangle or window, and the drawing
// of the rows inside the clip rectangle.
bool SetUpTriangle(const Context& c, const TLVertex& a, const TLVertex& b, const TLVertex& d,
                   PreparedTriangle& out);
void DrawPreparedTriangle(Context& c, const PreparedTriangle& p);
void DrawLine(Context& c, const TLVertex& a, const TLVertex& b);
void DrawPoint(Context& c, const TLVertex& a);

// Rows [top, bottom) of the clip rectangle a primitive can draw into; false only where it draws
// nothing at all. Drawing it with the clip rectangle cut to any band of rows gives exactly the
// pixels of those rows that drawing it whole gives.
bool TriangleRows(const Context& c, const TLVertex& a, const TLVertex& b, const TLVertex& d,
                  int32_t& top, int32_t& bottom);
bool LineRows(const Context& c, const TLVertex& a, const TLVertex& b, int32_t& top,
              int32_t& bottom);
bool PointRows(const Context& c, const TLVertex& a, int32_t& top, int32_t& bottom);

// Fixed-point depth: 0..1 maps to 0..2^32-1; a 16-bit buffer keeps the top 16 bits.
uint32_t DepthToFixed(float z);

}  // namespace zw::display::raster
