// The 2D drawing and polygon exports: each calls the render target's operation of the same
// name, so one call draws with the CPU blitters into a memory texture or through the 3D
// device into the back buffer.
#include "renderer/core/render_state.h"
#include "renderer/core/texture.h"
#include "renderer/core/texture_cache.h"
#include "renderer/include/prismara.h"

namespace {
// Looks the target up on each call, so a change of TextureCache().target takes effect at the next
// export. With no target set, the object from Texture_Null() takes the call, and the exports need
// no null test of their own.
prs::CMemoryTexture* Target() {
  prs::CMemoryTexture* t = prs::TextureCache().target;
  return t ? t : prs::Texture_Null();
}
}  // namespace

extern "C" {

// Passes the size twice, as source and as destination, so no scaling is asked for: 64 by 32 in, 64
// by 32 out. prs_StretchBitmapRect uses the same target method with two separate sizes.
int prs_DrawBitmapRect(int srcX, int srcY, int dstX, int dstY, int width, int height) {
  return Target()->DrawBitmapRect(srcX, srcY, dstX, dstY, width, height, width, height);
}

int prs_StretchBitmapRect(int srcX, int srcY, int dstX, int dstY, int srcWidth, int srcHeight,
                          int dstWidth, int dstHeight) {
  return Target()->DrawBitmapRect(srcX, srcY, dstX, dstY, srcWidth, srcHeight, dstWidth, dstHeight);
}

int prs_DrawIsoTile(int srcX, int srcY, int dstX, int dstY, int width, int height, int start) {
  return Target()->DrawIsoTile(srcX, srcY, dstX, dstY, width, height, start);
}

// Returns 1 whatever the target did, while the other exports here hand back the target's own
// result.
int prs_DrawBitmapRectWithAlphaMask(TextureHandle mask, int srcX, int srcY, int dstX, int dstY,
                                    int width, int height) {
  Target()->DrawBitmapRectWithAlphaMask(mask, srcX, srcY, dstX, dstY, width, height, width, height);
  return 1;
}

// The batch is flushed first so that geometry queued by earlier calls is replayed before the blit;
// otherwise it could land on top of pixels copied after it. prs_Blt_RC keeps the same order.
int prs_Blt(int srcX, int srcY, int dstX, int dstY, int width, int height, int flags) {
  prs::Batch_Flush();
  return Target()->Blt(srcX, srcY, dstX, dstY, width, height, flags);
}

int prs_Blt_RC(int flags) {
  prs::Batch_Flush();
  return Target()->Blt_RC(flags);
}

int prs_DrawBackdrop(int value) { return Target()->DrawBackdrop(value); }
int prs_DrawLine(float x1, float y1, float x2, float y2) {
  return Target()->DrawLine(x1, y1, x2, y2);
}
int prs_FillSolidRect(int x, int y, int width, int height) {
  return Target()->FillSolidRect(x, y, width, height);
}
// value arrives unsigned and goes on as an int with its bits unchanged: 0xFFFFFFFF becomes -1.
int prs_ClearBuffer(int flags, uint32_t color, uint32_t value) {
  return Target()->ClearBuffer(flags, color, static_cast<int>(value));
}

int prs_3dLine(const PolyVertex* from, const PolyVertex* to) { return Target()->Line3D(from, to); }
int prs_3dLine_COL(const PolyVertexCOL* from, const PolyVertexCOL* to) {
  return Target()->Line3D_COL(from, to);
}
// The pointer and n are forwarded untested, so the target's own rules for null and for small
// counts apply.
int prs_3dPoly(const PolyVertex* v, int n) { return Target()->Poly3D(v, n); }
int prs_3dPoly_COL(const PolyVertexCOL* v, int n) { return Target()->Poly3D_COL(v, n); }
int prs_3dPoly_COLUV(const PolyVertexCOLUV* v, int n) { return Target()->Poly3D_COLUV(v, n); }
int prs_3dPoly_UV(const PolyVertexUV* v, int n) { return Target()->Poly3D_UV(v, n); }
// Only n is passed, not the length of the vertex array, so the caller must keep each index within
// v.
int prs_3dPoly_indexed_dw(const PolyVertex* v, const int32_t* i, int n) {
  return Target()->Poly3D_Indexed(v, i, n);
}
int prs_3dPoly_COL_indexed_dw(const PolyVertexCOL* v, const int32_t* i, int n) {
  return Target()->Poly3D_COL_Indexed(v, i, n);
}
int prs_3dPoly_COLUV_indexed_dw(const PolyVertexCOLUV* v, const int32_t* i, int n) {
  return Target()->Poly3D_COLUV_Indexed(v, i, n);
}
int prs_3dPoly_UV_indexed_dw(const PolyVertexUV* v, const int32_t* i, int n) {
  return Target()->Poly3D_UV_Indexed(v, i, n);
}
// The 2D group takes the same vertex structs and argument order as the 3D one and differs only in
// the target method it calls.
int prs_2dPoly(const PolyVertex* v, int n) { return Target()->Poly2D(v, n); }
int prs_2dPoly_COL(const PolyVertexCOL* v, int n) { return Target()->Poly2D_COL(v, n); }
int prs_2dPoly_COLUV(const PolyVertexCOLUV* v, int n) { return Target()->Poly2D_COLUV(v, n); }
int prs_2dPoly_UV(const PolyVertexUV* v, int n) { return Target()->Poly2D_UV(v, n); }
int prs_2dPoly_indexed_dw(const PolyVertex* v, const int32_t* i, int n) {
  return Target()->Poly2D_Indexed(v, i, n);
}
int prs_2dPoly_COL_indexed_dw(const PolyVertexCOL* v, const int32_t* i, int n) {
  return Target()->Poly2D_COL_Indexed(v, i, n);
}
int prs_2dPoly_COLUV_indexed_dw(const PolyVertexCOLUV* v, const int32_t* i, int n) {
  return Target()->Poly2D_COLUV_Indexed(v, i, n);
}
int prs_2dPoly_UV_indexed_dw(const PolyVertexUV* v, const int32_t* i, int n) {
  return Target()->Poly2D_UV_Indexed(v, i, n);
}

}  // extern "C"
