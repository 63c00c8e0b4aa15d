// The 2D clip state (mode, clip rectangle, active and default clipper) and the per-rectangle
// iteration the drawing code runs over it.
#pragma once

#include "renderer/core/clip_region.h"
#include "renderer/include/prs_types.h"

namespace prs {

struct ClipState {
  int mode = 0;  // 0 off, 1 clip rectangle, 2 region, 3 region cut to the rectangle
  ClipRect rect{};
  CClipRegion* active = nullptr;
};

ClipState& Clip_State();
CClipRegion* Clip_DefaultClipper();

void Clip_CreateDefaultClipper();
void Clip_FreeDefaultClipper();
// Whether a handle names a live region made by prs_CreateClipper (or the default clipper).
bool Clip_IsLiveClipper(const void* handle);

// Iteration over the current clipping for a drawing rectangle. First returns 0 when nothing
// of rect is visible, else sets the current clip rectangle; Next moves to the next region
// rectangle (0 when there is none, or in modes 0 and 1).
int Clip_FirstRect(const ClipRect& rect);
int Clip_NextRect();
const ClipRect& Clip_CurrentRect();
// Stores a rectangle as the current clip rectangle, cut to the clip rectangle in mode 3.
void Clip_SetBlitRect(const ClipRect& rect);
// Clips a segment to the current clip rectangle's inclusive bounds; false when nothing is left.
bool Clip_LineToRect(float& x1, float& y1, float& x2, float& y2);
// Cuts a segment to the rectangle's inclusive bounds (left..right-1, top..bottom-1); false
// when nothing is left.
bool Clip_SegmentToRect(const ClipRect& r, float& x1, float& y1, float& x2, float& y2);

// Reports an invalid source and target pair after clipping ("Clipping Error at %s ...");
// returns false (and shows the report) when the pair reaches outside either picture.
bool Clip_CheckBlit(const char* where, int dstW, int dstH, int dstX, int dstY, int w, int h,
                    int srcW, int srcH, int srcX, int srcY);

// Visibility of a rectangle under the current mode (prs_IsRectInClippingRegion).
int Clip_IsRectVisible(const ClipRect& rect);

}  // namespace prs
