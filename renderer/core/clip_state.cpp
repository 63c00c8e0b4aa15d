/*
 * Holds one process-wide clip state and turns it into a series of rectangles for drawing.
 * Clip_FirstRect finds the first visible rectangle for the current mode and stores it in
 * g_current; Clip_NextRect steps on through the region's selection, and Clip_LineToRect cuts
 * against g_current. The exported functions change the mode, the clip rectangle and the active
 * clipper, and look a handle up among the live clippers before using it as a region. The iteration
 * state is shared as well, so one pass has to finish before another starts.
 */
#include "renderer/core/clip_state.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_set>

#include "renderer/include/prismara.h"

namespace prs {
namespace {

ClipState g_clip;
CClipRegion* g_default = nullptr;
// Addresses of the existing clippers, the default one included. A handle is looked up by its
// value, without being dereferenced.
std::unordered_set<const void*>& LiveClippers() {
  static std::unordered_set<const void*> set;
  return set;
}

// Iteration state.
ClipRect g_current{};
// The drawing rectangle of the running pass, which AdvanceRegion needs for its overlap test.
ClipRect g_iterRect{};
RegionNode* g_iterNode = nullptr;
// True only during a region pass; in the other modes it stays false and Clip_NextRect ends at
// once.
bool g_iterRegion = false;

CClipRegion* FromHandle(ClipperHandle handle) { return reinterpret_cast<CClipRegion*>(handle); }

// The next region rectangle of the iteration that is visible; false at the end.
bool AdvanceRegion() {
  CClipRegion* region = g_clip.active ? g_clip.active : g_default;
  while (region && g_iterNode) {
    // NextRect moves g_iterNode on, so skipping a rectangle with continue does not repeat it. The
    // region must not be edited during a pass: that clears the selection links and may free the
    // node g_iterNode points to.
    const ClipRect* r = region->NextRect(&g_iterNode);
    if (!r) break;
    ClipRect cut = *r;
    // With the clip rectangle {40,0,100,100}, a region rectangle {0,0,50,50} becomes {40,0,50,50},
    // while {0,0,40,50} becomes empty and is skipped.
    if (g_clip.mode == 3) cut = Rect_Intersect(cut, g_clip.rect);
    if (Rect_IsEmpty(cut) || !Rect_Overlaps(cut, g_iterRect)) continue;
    g_current = cut;
    return true;
  }
  g_iterNode = nullptr;
  return false;
}

}  // namespace

ClipState& Clip_State() { return g_clip; }
CClipRegion* Clip_DefaultClipper() { return g_default; }
// A repeated call keeps the existing object but makes it the active clipper again.
void Clip_CreateDefaultClipper() {
  if (!g_default) {
    g_default = new CNoClipRegion();
    LiveClippers().insert(g_default);
  }
  g_clip.active = g_default;
}

void Clip_FreeDefaultClipper() {
  // Dropped first, so that the active pointer does not outlive the object.
  if (g_clip.active == g_default) g_clip.active = nullptr;
  LiveClippers().erase(g_default);
  delete g_default;
  g_default = nullptr;
}

bool Clip_IsLiveClipper(const void* handle) { return handle && LiveClippers().count(handle) != 0; }

int Clip_FirstRect(const ClipRect& rect) {
  g_iterNode = nullptr;
  g_iterRegion = false;
  if (Rect_IsEmpty(rect)) return 0;
  switch (g_clip.mode) {
    // Mode 0 yields the drawing rectangle itself; mode 1 yields the whole clip rectangle, not its
    // overlap with the drawing rectangle.
    case 0: g_current = rect; return 1;
    case 1:
      if (!Rect_Overlaps(rect, g_clip.rect)) return 0;
      g_current = g_clip.rect;
      return 1;
    case 2:
    case 3: {
      CClipRegion* region = g_clip.active ? g_clip.active : g_default;
      if (!region) return 0;
      if (g_clip.mode == 3 && !Rect_Overlaps(rect, g_clip.rect)) return 0;
      g_iterRect = rect;
      // The bounds only steer GetRectList. Clearing them afterwards leaves the selection standing
      // for the pass and lets a later GetRectList return the full region.
      region->SetBoundsRect(&rect);
      g_iterNode = region->GetRectList();
      region->SetBoundsRect(nullptr);
      g_iterRegion = true;
      // The default clipper returns an empty list, so the region modes show nothing until another
      // clipper is active.
      return AdvanceRegion() ? 1 : 0;
    }
    default: g_current = rect; return 1;
  }
}

int Clip_NextRect() {
  if (!g_iterRegion) return 0;
  return AdvanceRegion() ? 1 : 0;
}

const ClipRect& Clip_CurrentRect() { return g_current; }

void Clip_SetBlitRect(const ClipRect& rect) {
  g_current = g_clip.mode == 3 ? Rect_Intersect(rect, g_clip.rect) : rect;
}

bool Clip_LineToRect(float& x1, float& y1, float& x2, float& y2) {
  return Clip_SegmentToRect(g_current, x1, y1, x2, y2);
}

bool Clip_SegmentToRect(const ClipRect& r, float& x1, float& y1, float& x2, float& y2) {
  // Liang-Barsky against the inclusive bounds.
  const float xmin = static_cast<float>(r.left);
  const float ymin = static_cast<float>(r.top);
  const float xmax = static_cast<float>(r.right - 1);
  const float ymax = static_cast<float>(r.bottom - 1);
  // A rectangle without a pixel column or row has crossed inclusive bounds, so nothing can be
  // left.
  if (xmax < xmin || ymax < ymin) return false;
  const float dx = x2 - x1, dy = y2 - y1;
  float t0 = 0.0f, t1 = 1.0f;
  // One p and q pair for each side, in the order left, right, top, bottom; the point at parameter
  // t is inside a side when p * t <= q.
  const float p[4] = {-dx, dx, -dy, dy};
  const float q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side: it is either wholly outside or not limited by it.
    if (p[i] == 0.0f) {
      if (q[i] < 0.0f) return false;
      continue;
    }
    const float t = q[i] / p[i];
    // Negative p means the segment enters across this side and may raise t0; positive p means it
    // leaves and may lower t1. For {0,0,10,10} and a segment from (-5,5) to (15,5), t0 becomes
    // 0.25 and t1 0.7, so x runs from 0 to 9.
    if (p[i] < 0.0f) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  // Both ends are worked out from the original start before it is overwritten. The early returns
  // leave the caller's values unchanged.
  const float nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
  const float nx2 = x1 + t1 * dx, ny2 = y1 + t1 * dy;
  x1 = nx1;
  y1 = ny1;
  x2 = nx2;
  y2 = ny2;
  return true;
}

bool Clip_CheckBlit(const char* where, int dstW, int dstH, int dstX, int dstY, int w, int h,
                    int srcW, int srcH, int srcX, int srcY) {
  // A blit may end exactly at the picture's edge, and zero width or height passes.
  const bool ok = w >= 0 && h >= 0 && dstX >= 0 && dstY >= 0 && srcX >= 0 && srcY >= 0 &&
                  dstX + w <= dstW && dstY + h <= dstH && srcX + w <= srcW && srcY + h <= srcH;
  if (ok) return true;
  char buffer[512];
  std::snprintf(buffer, sizeof buffer,
                "Clipping Error at %s\nFormat: imagewidth,imageheight,posx,posy,width,height\n"
                "Dest:\n%d,%d,%d,%d,%d,%d\nSource:\n%d,%d,%d,%d,%d,%d\n",
                where, dstW, dstH, dstX, dstY, w, h, srcW, srcH, srcX, srcY, w, h);
  prs_MessageBox(buffer);
  return false;
}

int Clip_IsRectVisible(const ClipRect& r) {
  switch (g_clip.mode) {
    case 1: return Rect_Overlaps(r, g_clip.rect) ? 1 : 0;
    case 2:
    case 3: {
      CClipRegion* region = g_clip.active ? g_clip.active : g_default;
      return region ? region->IsRectVisible(r) : 0;
    }
    default: return 1;
  }
}

}  // namespace prs

using prs::g_clip;

extern "C" {

void prs_SetClipRect_r(const ClipRect* rect) {
  if (rect) g_clip.rect = *rect;
}
void prs_SetClipRect_4i(int left, int top, int right, int bottom) {
  g_clip.rect = ClipRect{left, top, right, bottom};
}
void prs_SetClipRect(int left, int top, int right, int bottom) {
  g_clip.rect = ClipRect{left, top, right, bottom};
}
void prs_GetClipRect_r(ClipRect* out) {
  if (out) *out = g_clip.rect;
}
void prs_GetClipRect_4i(int* left, int* top, int* right, int* bottom) {
  if (left) *left = g_clip.rect.left;
  if (top) *top = g_clip.rect.top;
  if (right) *right = g_clip.rect.right;
  if (bottom) *bottom = g_clip.rect.bottom;
}
// The value is stored unchecked; one outside 0 to 3 reaches the default branches and acts like
// mode 0.
int prs_Set2dClippingMode(int mode) {
  const int previous = g_clip.mode;
  g_clip.mode = mode;
  return previous;
}
int prs_Get2dClippingMode(void) { return g_clip.mode; }
int prs_IsRectInClippingRegion_r(const ClipRect* rect) {
  return rect ? prs::Clip_IsRectVisible(*rect) : 0;
}
int prs_IsRectInClippingRegion(const ClipRect* rect) { return prs_IsRectInClippingRegion_r(rect); }
int prs_IsRectInClippingRegion_4i(int left, int top, int right, int bottom) {
  return prs::Clip_IsRectVisible(ClipRect{left, top, right, bottom});
}

ClipperHandle prs_SetActiveClipper(ClipperHandle clipper) {
  ClipperHandle previous = reinterpret_cast<ClipperHandle>(g_clip.active);
  prs::CClipRegion* region = prs::FromHandle(clipper);
  // Null, or a handle that is not in the live set, selects the default clipper instead of failing.
  if (!region || !prs::Clip_IsLiveClipper(region)) region = prs::g_default;
  g_clip.active = region;
  return previous;
}

// The new clipper does not become active by itself; a failed allocation of the region gives a null
// handle.
ClipperHandle prs_CreateClipper(void) {
  auto* region = new (std::nothrow) prs::CClipRegion();
  if (!region) return nullptr;
  prs::LiveClippers().insert(region);
  return reinterpret_cast<ClipperHandle>(region);
}
ClipperHandle prs_GetRectClipper(void) { return prs_CreateClipper(); }

void prs_FreeClipper(ClipperHandle clipper) {
  prs::CClipRegion* region = prs::FromHandle(clipper);
  // The default clipper is refused, since g_default would go on pointing to the deleted object.
  if (!region || region == prs::g_default || !prs::Clip_IsLiveClipper(region)) return;
  // Switched before the delete, so that the clip state does not keep a pointer to a deleted
  // region.
  if (g_clip.active == region) g_clip.active = prs::g_default;
  prs::LiveClippers().erase(region);
  delete region;
}
void prs_FreeRectClipper(ClipperHandle clipper) { prs_FreeClipper(clipper); }

// Edits the active clipper; while that is the default one, the rectangle is ignored and the result
// is 0.
int prs_AddClipRect_4i(int left, int top, int right, int bottom) {
  return g_clip.active ? g_clip.active->AddRect(ClipRect{left, top, right, bottom}) : 0;
}
int prs_AddClipRect_r(const ClipRect* rect) {
  return rect && g_clip.active ? g_clip.active->AddRect(*rect) : 0;
}
int prs_SubClipRect_4i(int left, int top, int right, int bottom) {
  if (g_clip.active) g_clip.active->SubtractRect(ClipRect{left, top, right, bottom});
  return 0;
}
int prs_SubClipRect_r(const ClipRect* rect) {
  if (rect && g_clip.active) g_clip.active->SubtractRect(*rect);
  return 0;
}
// The active clipper is the target. When it is also the source, CopyFrom returns without touching
// it.
void prs_CopyClipper(ClipperHandle source) {
  prs::CClipRegion* region = prs::FromHandle(source);
  if (!g_clip.active || !region || !prs::Clip_IsLiveClipper(region)) return;
  g_clip.active->CopyFrom(*region);
}
void prs_ResetClipper(void) {
  if (g_clip.active) g_clip.active->Reset();
}
void prs_GetActiveClipperInfo(ClipperInfo* out) {
  if (!out) return;
  if (!g_clip.active) {
    std::memset(out, 0, sizeof *out);
    return;
  }
  g_clip.active->GetInfo(out);
}

}  // extern "C"
