/*
 * Runs a DirectDraw screen for a window and copies pictures onto its surfaces. The screens share
 * one set of surfaces in g_surfaces; Activate rebuilds that set when the requested mode differs
 * from the last one applied, and otherwise reuses it. Blits go from surface to surface when the
 * render source has a display surface, and through a locked, format-converting copy when it lives
 * in memory. When a full-screen application is activated again, the window procedure merely marks
 * the surfaces as lost, and the next flip or blit restores them. AttachWindow must come before
 * Activate, since it creates the back buffer that Activate uses.
 */
#include "renderer/core/video_screen.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "renderer/core/back_buffer.h"
#include "renderer/core/clip_state.h"
#include "renderer/core/d3d_batch.h"
#include "renderer/core/display_objects.h"
#include "renderer/core/messages.h"
#include "renderer/core/render_state.h"
#include "renderer/core/renderer_settings.h"
#include "renderer/core/texture_cache.h"
#include "renderer/include/prismara.h"

namespace prs {

using namespace zw::display;

namespace {
ScreenSurfaces g_surfaces;
// The constructor adds each screen and the destructor removes it, so an entry is a live object. An
// empty list tells the destructor that the shared surfaces can go.
std::vector<CVideoPrimarySurface*> g_screens;

// Clears the pointer after the release, so calling it again on the same field does nothing.
template <class T>
void ReleaseRef(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

constexpr uint32_t kScSize = 0xF000, kScMove = 0xF010, kScMaximize = 0xF030,
                   kScMonitorPower = 0xF170;

// Finds the screen by its window handle. Messages go to the default procedure when no screen
// claims the window, which happens if the hook outlives its screen.
intptr_t ScreenWindowProc(WinHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  for (CVideoPrimarySurface* s : g_screens) {
    if (s->window == window) return s->WindowProc(message, wParam, lParam);
  }
  return win_DefWindowProc(window, message, wParam, lParam);
}

// The result depends on the path: with a current real screen it is that of the reactivation after
// the box, otherwise it is the box's own.
int ScreenBox(const char* text, const char* caption, int type) {
  if (CVideoPrimarySurface* s = Screen_CurrentVideo()) return s->ShowMessage(text, caption, type);
  return Msg_RunBox(text, caption, type);
}

// The picture of a locked texture of the memory family as an image.
bool ImageOfLocked(CMemoryTexture* t, zw::image::Image& out) {
  if (!t->pixels) return false;
  out.pixels = t->pixels;
  out.palette = t->palette;
  out.width = t->width_;
  out.height = t->height_;
  out.bytesPerPixel = t->bytesPerPixel;
  out.format = t->bytesPerPixel == 1 ? zw::image::kImageP8 : zw::image::kImageArgb8888;
  out.pitch = static_cast<int>(t->pitch_);
  return true;
}

// One width and height serve both sides, so these copies never stretch. Whatever shortens one side
// shortens the other.
struct BltRect {
  int srcX, srcY, dstX, dstY, w, h;
};

// Scales by 16.16 factors, rounding to nearest; the 64-bit product prevents overflow. Edges are
// scaled rather than sizes, so neighbouring rectangles still meet. The two sides can round to
// different sizes and the smaller wins: at factor 1.5 (0x18000), source 1..2 becomes 2..3 and
// target 2..3 becomes 3..5, giving a width of 1.
void ScaleRect(BltRect& r) {
  const ProjectionState& s = Projection_State();
  if (!s.scaled) return;
  auto sx = [&](int v) { return static_cast<int>((int64_t(v) * s.sx16 + 0x8000) >> 16); };
  auto sy = [&](int v) { return static_cast<int>((int64_t(v) * s.sy16 + 0x8000) >> 16); };
  const int sx2 = sx(r.srcX + r.w), sy2 = sy(r.srcY + r.h);
  const int dx2 = sx(r.dstX + r.w), dy2 = sy(r.dstY + r.h);
  r.srcX = sx(r.srcX);
  r.srcY = sy(r.srcY);
  r.dstX = sx(r.dstX);
  r.dstY = sy(r.dstY);
  r.w = std::min(sx2 - r.srcX, dx2 - r.dstX);
  r.h = std::min(sy2 - r.srcY, dy2 - r.dstY);
}

// Clips to the target (negative target positions, target size), then to the source.
bool ClipRect2(BltRect& r, int dstW, int dstH, int srcW, int srcH) {
  // Cutting the left of the target moves the source start by the same amount: dstX -10, srcX 0, w
  // 50 becomes dstX 0, srcX 10, w 40.
  if (r.dstX < 0) {
    r.srcX -= r.dstX;
    r.w += r.dstX;
    r.dstX = 0;
  }
  if (r.dstY < 0) {
    r.srcY -= r.dstY;
    r.h += r.dstY;
    r.dstY = 0;
  }
  r.w = std::min(r.w, dstW - r.dstX);
  r.h = std::min(r.h, dstH - r.dstY);
  // A negative source start moves dstX right and shrinks w equally, so the right edge stays put
  // and the earlier target clip still holds. For example srcX -5, dstX 20, w 30 becomes srcX 0,
  // dstX 25, w 25.
  if (r.srcX < 0) {
    r.dstX -= r.srcX;
    r.w += r.srcX;
    r.srcX = 0;
  }
  if (r.srcY < 0) {
    r.dstY -= r.srcY;
    r.h += r.srcY;
    r.srcY = 0;
  }
  r.w = std::min(r.w, srcW - r.srcX);
  r.h = std::min(r.h, srcH - r.srcY);
  return r.w > 0 && r.h > 0;
}

// A missing surface counts as 0 by 0, which makes ClipRect2 reject every rectangle tested against
// it.
uint32_t SurfaceWidth(Surface* s) { return s ? s->Width() : 0; }
uint32_t SurfaceHeight(Surface* s) { return s ? s->Height() : 0; }

// A display blit with the retries of a lost surface and a refused rectangle.
int DisplayBlt(Surface* target, Surface* source, BltRect r, int flags) {
  Rect dst{r.dstX, r.dstY, r.dstX + r.w, r.dstY + r.h};
  Rect src{r.srcX, r.srcY, r.srcX + r.w, r.srcY + r.h};
  const uint32_t bltFlags = (flags & 4) ? (DDBLT_WAIT | DDBLT_ASYNC) : DDBLT_WAIT;
  DdResult result = target->Blt(&dst, source, &src, bltFlags, nullptr);
  // A refused asynchronous blit is repeated as a plain waiting one before the result is examined.
  if (result != DD_OK && (bltFlags & DDBLT_ASYNC)) {
    result = target->Blt(&dst, source, &src, DDBLT_WAIT, nullptr);
  }
  if (result == DDERR_SURFACELOST) {
    if (CVideoPrimarySurface* screen = Screen_CurrentVideo()) screen->RestoreSurfaces();
    result = target->Blt(&dst, source, &src, DDBLT_WAIT, nullptr);
    if (result != DD_OK) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } else if (result == E_NOTIMPL_RESULT && r.w > 1 && r.h > 1) {
    // Takes one pixel off the right and bottom of both rectangles, so the copy stays unscaled: 64
    // x 32 becomes 63 x 31. The test for more than 1 keeps the rectangle from becoming empty.
    dst.right -= 1;
    dst.bottom -= 1;
    src.right -= 1;
    src.bottom -= 1;
    result = target->Blt(&dst, source, &src, DDBLT_WAIT, nullptr);
  }
  return result == DD_OK ? 0 : -3;
}

// Converts the source picture's rectangle into the locked surface's pixel format.
int ConvertingCopy(CMemoryTexture* self, const zw::image::Image& from, BltRect r) {
  // Scaling precedes clipping because the limits below are in real surface pixels. The surface
  // must already be locked into self, whose pixels, pitch, size and format describe the target.
  ScaleRect(r);
  if (!ClipRect2(r, self->width_, self->height_, from.width, from.height)) return -3;
  if (!from.pixels || !self->pixels) return -3;
  // Both images become windows into the full pictures: the pixel pointer moves to the clipped
  // corner while the pitch stays that of the whole picture. With 4 bytes per pixel and a pitch of
  // 1024, corner (8, 2) lies at 8 * 4 + 2 * 1024 = 2080 bytes.
  zw::image::Image s = from;
  s.pixels +=
      static_cast<size_t>(r.srcX) * from.bytesPerPixel + static_cast<size_t>(r.srcY) * from.pitch;
  s.width = r.w;
  s.height = r.h;
  zw::image::Image d;
  d.pixels = self->pixels + static_cast<size_t>(r.dstX) * self->bytesPerPixel +
             static_cast<size_t>(r.dstY) * self->pitch_;
  d.width = r.w;
  d.height = r.h;
  d.bytesPerPixel = self->bytesPerPixel;
  d.format = self->format;
  d.pitch = static_cast<int>(self->pitch_);
  zw::image::ConvertRaw(s, d);
  return 0;
}

// One rectangle from the render source onto a surface.
int BltOne(CMemoryTexture* self, Surface* surface, CMemoryTexture* src, BltRect r, int flags) {
  // Picks the path by what stands behind the source. A memory source must have been locked by the
  // caller, since ImageOfLocked fails without pixels.
  if (Surface* source = VideoSurface_Of(src)) {
    ScaleRect(r);
    // Returns -2 instead of -3, so a copy within one surface that the settings forbid can be told
    // apart from a failed one.
    if (src == self && Settings().NoHardwareScroll) return -2;
    if (!ClipRect2(r, int(SurfaceWidth(surface)), int(SurfaceHeight(surface)),
                   int(SurfaceWidth(source)), int(SurfaceHeight(source)))) {
      return -3;
    }
    if (!surface) return -3;
    return DisplayBlt(surface, source, r, flags);
  }
  if (src->kind == kKindSurface) return -3;  // a screen without a surface
  zw::image::Image from;
  if (!ImageOfLocked(src, from)) return -3;
  zw::image::Image to;
  if (!VideoSurface_LockSurface(self, surface, &to)) return -3;
  const int result = ConvertingCopy(self, from, r);
  VideoSurface_UnlockSurface(self, surface);
  return result;
}

}  // namespace

ScreenSurfaces& Screen_Surfaces() { return g_surfaces; }

// Null both when no screen is current and when the current one is of another type, so callers use
// it as the test for a real screen.
CVideoPrimarySurface* Screen_CurrentVideo() {
  return dynamic_cast<CVideoPrimarySurface*>(Screen_GetCurrent());
}

// Compares addresses without dereferencing the handle, so the handle of a screen already destroyed
// can be asked about too.
bool Screen_IsVideoScreen(const void* handle) {
  return std::find(g_screens.begin(), g_screens.end(), handle) != g_screens.end();
}

// The loop ends because each destructor takes its screen out of g_screens. Deleting the last one
// also releases the shared surfaces and restores the desktop mode.
void Screen_DestroyAll() {
  Batch_Flush();
  if (Screen_CurrentVideo()) {
    if (CNullPrimarySurface* null = Screen_Null()) null->Activate();
  }
  while (!g_screens.empty()) delete g_screens.back();
}

// Null is also the answer for a texture of the surface kind whose surface is not there at the
// moment. Callers that need to tell this from a memory texture check kind as well.
Surface* VideoSurface_Of(CMemoryTexture* t) {
  if (!t || t->kind != kKindSurface) return nullptr;
  if (auto* back = dynamic_cast<CVideoOffscreenTexture*>(t)) return back->surface;
  if (auto* screen = dynamic_cast<CVideoPrimarySurface*>(t)) return screen->surface;
  return nullptr;
}

// Locks the whole surface for writing and stores its layout in self, and in out when given.
// Returns 1, or 0 without a surface or when the lock is refused. The pixel pointer holds until
// VideoSurface_UnlockSurface, and the contents should not be read through it because the lock is
// write-only.
int VideoSurface_LockSurface(CMemoryTexture* self, Surface* surface, zw::image::Image* out) {
  if (!surface) return 0;
  SurfaceDesc lk;
  if (surface->Lock(nullptr, &lk, DDLOCK_WAIT | DDLOCK_WRITEONLY) != DD_OK) return 0;
  PixelFormat pf = lk.pixelFormat;
  // A 32-bit surface is described as having alpha in its top byte whatever it reports, so the
  // format lookup below sees a format with alpha.
  if (pf.bitCount == 32) {
    pf.flags |= DDPF_ALPHAPIXELS;
    pf.alphaMask = 0xFF000000u;
  }
  int bytes = 0;
  const int id = Device_DescribePixelFormat(pf, &bytes);
  self->pixels = static_cast<uint8_t*>(lk.surface);
  self->pitch_ = static_cast<uint32_t>(lk.pitch);
  self->width_ = static_cast<uint16_t>(lk.width);
  self->height_ = static_cast<uint16_t>(lk.height);
  self->bytesPerPixel = static_cast<uint8_t>(bytes);
  self->format = static_cast<uint8_t>(id);
  if (out) {
    out->pixels = self->pixels;
    out->palette = nullptr;
    out->width = static_cast<int>(lk.width);
    out->height = static_cast<int>(lk.height);
    out->bytesPerPixel = bytes;
    out->format = id;
    out->pitch = lk.pitch;
  }
  return 1;
}

// The pixel pointer doubles as the mark of a held lock: a second call finds it null and does not
// unlock again. Size and format stay as the last lock left them.
void VideoSurface_UnlockSurface(CMemoryTexture* self, Surface* surface) {
  if (surface && self->pixels) surface->Unlock(nullptr);
  self->pixels = nullptr;
  self->pitch_ = 0;
}

int VideoSurface_Blt(CMemoryTexture* self, Surface* surface, int srcX, int srcY, int dstX, int dstY,
                     int width, int height, int flags) {
  CMemoryTexture* src = TextureCache().source;
  if (!src) return -3;
  if (src == self && srcX == dstX && srcY == dstY) return 0;
  // Only a memory texture is locked here. A surface-kind source without a surface skips this
  // branch and is refused in BltOne.
  if (!VideoSurface_Of(src) && src->kind != kKindSurface) {
    if (!src->Lock(nullptr, 1)) return 0;
    const int result =
        BltOne(self, surface, src, BltRect{srcX, srcY, dstX, dstY, width, height}, flags);
    src->Unlock();
    return result == -3 ? -3 : 0;
  }
  return BltOne(self, surface, src, BltRect{srcX, srcY, dstX, dstY, width, height}, flags);
}

int VideoSurface_BltRC(CMemoryTexture* self, Surface* surface, int flags) {
  CMemoryTexture* src = TextureCache().source;
  // Each rectangle is copied to the same coordinates it is read from, so a source equal to the
  // target would have nothing to change.
  if (!src || src == self) return 0;
  CClipRegion* region = Clip_State().active;
  if (!region) return 0;
  const bool memory = !VideoSurface_Of(src);
  if (memory && (src->kind == kKindSurface || !src->Lock(nullptr, 1))) return 0;
  region->SetBoundsRect(nullptr);
  RegionNode* it = region->GetRectList();
  // The rectangles are collected first and copied afterwards, so nothing a blit sets off, such as
  // restoring surfaces, happens in the middle of the region walk.
  std::vector<ClipRect> rects;
  while (const ClipRect* r = region->NextRect(&it)) {
    ClipRect cut = *r;
    // Mode 3 cuts each region rectangle to the clip rectangle: 0..100 against 60..200 leaves
    // 60..100. A rectangle left empty is dropped.
    if (Clip_State().mode == 3) cut = Rect_Intersect(cut, Clip_State().rect);
    if (cut.right > cut.left && cut.bottom > cut.top) rects.push_back(cut);
  }
  for (const ClipRect& r : rects) {
    BltOne(self, surface, src,
           BltRect{r.left, r.top, r.left, r.top, r.right - r.left, r.bottom - r.top}, flags);
  }
  if (memory) src->Unlock();
  return 0;
}

void Screen_RestoreDesktopMode() {
  if (D3D().dd) D3D().dd->RestoreDisplayMode();
}

// ---- the screen ----

CVideoPrimarySurface::CVideoPrimarySurface() { g_screens.push_back(this); }

CVideoPrimarySurface::~CVideoPrimarySurface() {
  if (Screen_GetCurrent() == this) {
    RenderContext_Save(context);
    Screen_SetCurrent(nullptr);
  }
  // Leaving the list comes first, so that the empty check below recognises the last screen.
  g_screens.erase(std::remove(g_screens.begin(), g_screens.end(), this), g_screens.end());
  // The old procedure is put back only while ours is still the installed one. If something hooked
  // the window later, writing previousProc would cut that hook out.
  if (window && previousProc && win_GetWindowProc(window) == ScreenWindowProc) {
    win_SetWindowProc(window, previousProc);
  }
  if (g_screens.empty()) {
    ReleaseSurfaces();
    // Without surfaces no mode is applied: a new screen in the same mode makes them again.
    g_surfaces.lastMode = ScreenModeRequest{};
    Screen_RestoreDesktopMode();
    Msg_SetScreenMessageFunction(nullptr);
  }
  // The texture cache must let go of the back buffer before it is deleted, or later drawing would
  // use a dangling pointer.
  if (TextureCache().target == backBuffer) TextureCache().target = Texture_Null();
  if (TextureCache().source == backBuffer || TextureCache().source == this) {
    TextureCache().source = Texture_Null();
  }
  delete backBuffer;
  backBuffer = nullptr;
}

CMemoryTexture* CVideoPrimarySurface::BackBuffer() { return backBuffer; }

// A screen takes one window for its lifetime: a null window or a second call returns 0. hasAdapter
// keeps a null adapter name distinct from an empty one, because Activate passes null on for the
// former.
int CVideoPrimarySurface::AttachWindow(WinHandle w, const char* adapterText) {
  if (!w || window) return 0;
  window = w;
  hasAdapter = adapterText != nullptr;
  adapter = adapterText ? adapterText : "";
  backBuffer = new CVideoOffscreenTexture();
  backBuffer->owner = this;
  // The window field is set before the hook goes in, since ScreenWindowProc finds its screen by
  // that field.
  previousProc = win_SetWindowProc(w, ScreenWindowProc);
  if (!context) context = RenderContext_Create();
  Msg_SetScreenMessageFunction(ScreenBox);
  return 1;
}

// Only stores the request while another screen is current; it takes effect at the next Activate.
// On the current screen the activation's result is returned.
int CVideoPrimarySurface::SetMode(const ScreenModeRequest& mode) {
  requestedWidth = mode.width;
  requestedHeight = mode.height;
  requestedBits = mode.bitsPerPixel;
  fullScreen = mode.fullScreen;
  if (Screen_GetCurrent() == this) return Activate();
  return 1;
}

// Reports the requested mode, which SetMode stores before activating and which therefore stands
// even if the activation failed.
int CVideoPrimarySurface::GetMode(ScreenModeRequest* out) {
  if (out) *out = ScreenModeRequest{requestedWidth, requestedHeight, requestedBits, fullScreen};
  return 1;
}

// The shared surfaces and lastMode are left alone, so a screen activated next in the same mode can
// take them over without a rebuild.
void CVideoPrimarySurface::Deactivate() {
  RenderContext_Save(context);
  if (Screen_GetCurrent() == this) Screen_SetCurrent(nullptr);
}

// Makes this the current screen: creates the DirectDraw object, loads the render context, rebuilds
// the surfaces if the mode differs, then refreshes sizes, clipper window, device states and gamma.
// Returns 1 or 0.
int CVideoPrimarySurface::Activate() {
  ScreenSurfaces& ss = g_surfaces;
  // A message box shown during an activation comes back here through ShowMessage. The nested call
  // returns 1 at once rather than starting a second rebuild.
  if (ss.activationDepth > 0) return 1;
  ++ss.activationDepth;
  // Each exit after the depth was raised has to lower it again. Otherwise all later activations
  // would return at the check above without doing anything.
  auto fail = [&]() {
    ss.modeSwitch = false;
    --ss.activationDepth;
    return 0;
  };
  CScreen* current = Screen_GetCurrent();
  // The outgoing screen saves its render context before this one loads its own.
  if (current && current != this) current->Deactivate();
  if (!Device_CreateDirectDraw(hasAdapter ? adapter.c_str() : nullptr)) return fail();
  Screen_SetCurrent(this);
  RenderContext_Load(context);
  const ScreenModeRequest wanted{requestedWidth, requestedHeight, requestedBits, fullScreen};
  const ScreenModeRequest& last = ss.lastMode;
  if (!(last.width == wanted.width && last.height == wanted.height &&
        last.bitsPerPixel == wanted.bitsPerPixel && last.fullScreen == wanted.fullScreen)) {
    // Makes WindowProc swallow the messages that the mode change itself sends to the window.
    ss.modeSwitch = true;
    ReleaseSurfaces();
    bool ok;
    if (fullScreen) {
      // DirectDraw wants exclusive full-screen access before it changes the display mode. The
      // level is set once more after the change, and SetCooperativeLevel accepts the "already set"
      // results this can give.
      ok = SetCooperativeLevel();
      if (ok && !SetDisplayMode()) {
        Msg_Show(12);
        ok = false;
      }
      ok = ok && SetCooperativeLevel();
      if (ok) {
        // With driverQuirk a full-screen mode still uses windowed surfaces. No flip chain exists
        // then, and Flip returns -1.
        if (D3D().driverQuirk) {
          ok = CreateWindowedSurfaces();
        } else if (!CreateFlipChain()) {
          Msg_Show(13);
          ok = false;
        }
      }
      // The mode is shown in a window of its size: centred, as the game's window is.
      if (ok) win_CentreWindow(window, requestedWidth, requestedHeight);
    } else {
      ok = SetCooperativeLevel() && CreateWindowedSurfaces();
    }
    if (!ok) return fail();
    // Recorded only after every step succeeded, so a failed mode is not mistaken for the current
    // one.
    ss.lastMode = wanted;
  }
  if (fullScreen) {
    clientWidth = requestedWidth;
    clientHeight = requestedHeight;
  } else {
    win_GetClientSize(window, &clientWidth, &clientHeight);
  }
  backBuffer->projection.SetSize(clientWidth, clientHeight);
  // The clipper is shared, so it has to be pointed at the window of whichever screen is now
  // active, even when nothing was rebuilt.
  if (ss.clipper) ss.clipper->SetHWnd(0, window);
  if (ss.primary) {
    width_ = static_cast<uint16_t>(ss.primary->Width());
    height_ = static_cast<uint16_t>(ss.primary->Height());
  }
  surface = ss.primary;
  if (!backBuffer->ResetStates()) return fail();
  ss.modeSwitch = false;
  SetLinearGamma();
  --ss.activationDepth;
  return 1;
}

// Exclusive access is requested only for full screen without driverQuirk. The other cases use the
// normal level and need a clipper, which is created once and kept until ReleaseSurfaces.
bool CVideoPrimarySurface::SetCooperativeLevel() {
  ScreenSurfaces& ss = g_surfaces;
  DirectDraw* dd = D3D().dd;
  if (!dd) return false;
  auto accepted = [](DdResult r) {
    return r == DD_OK || r == DDERR_HWNDALREADYSET || r == DDERR_EXCLUSIVEMODEALREADYSET;
  };
  if (fullScreen && !D3D().driverQuirk) {
    if (!accepted(dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))) {
      Msg_Show(11);
      return false;
    }
    return true;
  }
  if (!accepted(dd->SetCooperativeLevel(window, DDSCL_NORMAL))) {
    Msg_Show(11);
    return false;
  }
  if (!ss.clipper && dd->CreateClipper(0, &ss.clipper) != DD_OK) {
    ss.clipper = nullptr;
    return false;
  }
  return true;
}

bool CVideoPrimarySurface::SetDisplayMode() {
  DirectDraw* dd = D3D().dd;
  if (!dd) return false;
  if (fullScreen) Screen_RestoreDesktopMode();
  const uint32_t w = uint32_t(requestedWidth), h = uint32_t(requestedHeight),
                 b = uint32_t(requestedBits);
  // Tries the wanted refresh rate, then the driver's default (0), then the form of the call
  // without a rate; the first success ends the chain.
  return dd->SetDisplayMode(w, h, b, uint32_t(refreshRate), 0) == DD_OK ||
         dd->SetDisplayMode(w, h, b, 0, 0) == DD_OK || dd->SetDisplayMode(w, h, b) == DD_OK;
}

bool CVideoPrimarySurface::CreateFlipChain() {
  ScreenSurfaces& ss = g_surfaces;
  DirectDraw* dd = D3D().dd;
  SurfaceDesc d;
  d.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  d.caps = DDSCAPS_COMPLEX | DDSCAPS_FLIP | DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE |
           DDSCAPS_VIDEOMEMORY;
  // TrippleBuffer 1 asks for two back buffers. If that fails, the chain is tried again with one
  // before an error is reported.
  d.backBufferCount = Settings().TrippleBuffer == 1 ? 2 : 1;
  DdResult r = dd->CreateSurface(d, &ss.primary);
  if (r != DD_OK && d.backBufferCount == 2) {
    d.backBufferCount = 1;
    r = dd->CreateSurface(d, &ss.primary);
  }
  if (r != DD_OK) {
    ss.primary = nullptr;
    Msg_ReportDDError(r, "lpDD2->CreateSurface");
    return false;
  }
  // The back buffer belongs to the flip chain, but this call returns it with a reference of its
  // own, which ReleaseSurfaces gives back.
  r = ss.primary->GetAttachedSurface(DDSCAPS_BACKBUFFER, &ss.render);
  if (r != DD_OK) {
    ss.render = nullptr;
    Msg_ReportDDError(r, "lpDDSPrimary->GetAttachedSurface");
    return false;
  }
  ss.restore = ss.render;
  if (D3D().d3d) return CreateZBuffer();
  return true;
}

bool CVideoPrimarySurface::CreateWindowedSurfaces() {
  ScreenSurfaces& ss = g_surfaces;
  SurfaceDesc d;
  d.flags = DDSD_CAPS;
  d.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE;
  const DdResult r = D3D().dd->CreateSurface(d, &ss.primary);
  if (r != DD_OK) {
    ss.primary = nullptr;
    Msg_ReportDDError(r, "lpDD2->CreateSurface(&ddsd, &lpDDSPrimary, NULL);");
    return false;
  }
  if (ss.clipper) ss.primary->SetClipper(ss.clipper);
  // The back buffer takes the size of the primary, which is the whole desktop and not the window.
  // Resizing the window therefore needs no new surfaces, only a new projection size.
  return CreateOffscreenBackBuffer(int(ss.primary->Width()), int(ss.primary->Height()));
}

bool CVideoPrimarySurface::CreateOffscreenBackBuffer(int width, int height) {
  ScreenSurfaces& ss = g_surfaces;
  ReleaseRef(ss.zbuffer);
  ReleaseRef(ss.render);
  SurfaceDesc d;
  d.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
  d.width = uint32_t(width);
  d.height = uint32_t(height);
  DdResult r = D3D().dd->CreateSurface(d, &ss.render);
  if (r != DD_OK) {
    // Falls back to system memory when no video memory surface can be had.
    d.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    r = D3D().dd->CreateSurface(d, &ss.render);
  }
  if (r != DD_OK) {
    ss.render = nullptr;
    Msg_ReportDDError(r, "lpDD2->CreateSurface( &ddsd, &lpDDSBack, NULL );");
    ss.restore = ss.primary;
  } else {
    ss.restore = ss.render;
  }
  if (D3D().d3d) return CreateZBuffer();
  return true;
}

bool CVideoPrimarySurface::CreateZBuffer() {
  ScreenSurfaces& ss = g_surfaces;
  ReleaseRef(ss.zbuffer);
  if (!ss.restore) return false;
  SurfaceDesc rd;
  if (ss.restore->GetSurfaceDesc(&rd) != DD_OK) return false;
  const uint32_t wanted = Settings().Use32BitZBuffer ? 32 : 16;
  // The preferred depth comes first, then the other one, then 0, which matches any format. Wanting
  // 16 gives 16, 32, 0.
  const uint32_t tries[3] = {wanted, wanted == 32 ? 16u : 32u, 0};
  DdResult last = DDERR_GENERIC;
  for (uint32_t depth : tries) {
    PixelFormat chosen;
    bool found = false;
    D3D().d3d->EnumZBufferFormats(DeviceType::Hal, [&](const PixelFormat& pf) {
      if (depth == 0 || pf.bitCount == depth) {
        chosen = pf;
        found = true;
        return false;
      }
      return true;
    });
    if (!found) continue;
    SurfaceDesc z;
    z.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    z.width = rd.width;
    z.height = rd.height;
    // The Z buffer is placed in the same kind of memory as the surface it will be attached to,
    // copied from that surface's caps.
    z.caps = (rd.caps & (DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY)) | DDSCAPS_ZBUFFER;
    z.pixelFormat = chosen;
    last = D3D().dd->CreateSurface(z, &ss.zbuffer);
    if (last == DD_OK) break;
    ss.zbuffer = nullptr;
  }
  if (!ss.zbuffer) {
    Msg_ReportDDError(last, "CreateZBuffer");
    return false;
  }
  if (ss.restore->AddAttachedSurface(ss.zbuffer) != DD_OK) {
    ReleaseRef(ss.zbuffer);
    return false;
  }
  return true;
}

// Devices go first because they draw into the surfaces, then the clipper and Z buffer are
// detached, and then the references are dropped.
void CVideoPrimarySurface::ReleaseSurfaces() {
  ScreenSurfaces& ss = g_surfaces;
  // Handled apart from the loop because the destructor has already taken this screen off g_screens
  // when it calls here.
  if (backBuffer) backBuffer->ReleaseDevice();
  surface = nullptr;
  // Every screen's surface points at the same shared primary, so all of them must be cleared, not
  // just this one's.
  for (CVideoPrimarySurface* s : g_screens) {
    if (s->backBuffer) s->backBuffer->ReleaseDevice();
    s->surface = nullptr;
  }
  if (ss.primary && ss.clipper) ss.primary->SetClipper(nullptr);
  ReleaseRef(ss.clipper);
  if (ss.restore && ss.zbuffer) ss.restore->DeleteAttachedSurface(0, ss.zbuffer);
  ReleaseRef(ss.render);
  ReleaseRef(ss.primary);
  ReleaseRef(ss.zbuffer);
  ss.restore = nullptr;
}

// Cached device textures are dropped first. A normal restore continues to the remaining surfaces
// and the device states, while a wrong mode leads to a full reactivation, and to the null screen
// if each attempt fails.
void CVideoPrimarySurface::RestoreSurfaces() {
  ScreenSurfaces& ss = g_surfaces;
  TextureCache().FreeAllSlots();
  if (ss.primary && ss.restore) {
    DdResult r = ss.primary->Restore();
    if (r == DD_OK) {
      ss.restore->Restore();
    } else if (r == DDERR_WRONGMODE) {
      // The mode changed under us: set ours again, a bounded number of times.
      bool restored = false;
      for (int attempt = 0; attempt < ss.wrongModeAttempts && !restored; ++attempt) {
        // An empty lastMode differs from the requested mode, which forces Activate to rebuild
        // instead of reusing the surfaces.
        ss.lastMode = ScreenModeRequest{};
        ss.surfacesLost = false;
        if (Activate()) {
          restored = true;
        } else {
          Msg_Show(14);
        }
      }
      if (!restored) {
        ss.surfacesLost = false;
        if (CNullPrimarySurface* null = Screen_Null()) null->Activate();
        return;
      }
      ss.surfacesLost = false;
      return;
    }
  }
  if (D3D().dd) D3D().dd->RestoreAllSurfaces();
  if (backBuffer) backBuffer->RestoreDeviceStates();
  ss.surfacesLost = false;
}

int CVideoPrimarySurface::Flip(int flags) {
  ScreenSurfaces& ss = g_surfaces;
  if (ss.surfacesLost) RestoreSurfaces();
  // -1 means that nothing was shown because there is no flip chain, so the picture has to reach
  // the screen another way.
  if (!fullScreen || D3D().driverQuirk || !ss.primary) return -1;
  // Bit 2 of flags selects the odd-field flip: 5 & 7 is 5 and adds it, while 9 & 7 is 1 and does
  // not.
  const uint32_t flipFlags = (flags & 7) < 4 ? DDFLIP_WAIT : (DDFLIP_WAIT | DDFLIP_ODD);
  if (ss.primary->Flip(nullptr, flipFlags) != DD_OK) {
    RestoreSurfaces();
    // The primary is tested again because a failed restore can end with the shared surfaces
    // released.
    if (ss.primary) ss.primary->Flip(nullptr, flipFlags);
  }
  return 0;
}

// Only reports the stored fields and does not lock the surface. The pixel pointer is whatever
// LockSurface or UnlockSurface last left.
int CVideoPrimarySurface::Lock(TextureLockInfo* out, int) {
  if (out) {
    *out = TextureLockInfo{pixels,        palette, width_, height_, static_cast<int>(pitch_),
                           bytesPerPixel, format};
  }
  return 1;
}

int CVideoPrimarySurface::LockSurface(zw::image::Image* out) {
  return VideoSurface_LockSurface(this, surface, out);
}

void CVideoPrimarySurface::UnlockSurface() { VideoSurface_UnlockSurface(this, surface); }

int CVideoPrimarySurface::Blt(int srcX, int srcY, int dstX, int dstY, int w, int h, int flags) {
  // Restoring comes before the surface field is read for the call below, because it may replace
  // the primary.
  if (g_surfaces.surfacesLost) RestoreSurfaces();
  return VideoSurface_Blt(this, surface, srcX, srcY, dstX, dstY, w, h, flags);
}

int CVideoPrimarySurface::Blt_RC(int flags) {
  if (g_surfaces.surfacesLost) RestoreSurfaces();
  return VideoSurface_BltRC(this, surface, flags);
}

// Messages that are not consumed here go on to the procedure the window had before. A consumed one
// returns 0 and never reaches it.
intptr_t CVideoPrimarySurface::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (g_surfaces.modeSwitch) return 0;
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      cursorX = win_LoWord(lParam);
      cursorY = win_HiWord(lParam);
      break;
    default: break;
  }
  if (fullScreen) {
    switch (message) {
      case WM_ACTIVATEAPP:
        // The restore waits for the next flip or blit instead of running inside the message.
        // Losing activation gives the desktop its mode back.
        if (wParam == 1) g_surfaces.surfacesLost = true;
        else Screen_RestoreDesktopMode();
        return 0;
      case WM_SYSCOMMAND: {
        // Windows uses the low four bits of a system command internally, so they are masked off:
        // 0xF012, sent when a caption is dragged, becomes 0xF010 and is recognised as a move.
        const uint32_t command = static_cast<uint32_t>(wParam) & 0xFFF0;
        if (command == kScSize || command == kScMove || command == kScMaximize ||
            command == kScMonitorPower) {
          return 0;
        }
        break;
      }
      case WM_MOVE:
      case WM_SIZE:
      case WM_WINDOWPOSCHANGING:
      case WM_WINDOWPOSCHANGED: return 0;
      default: break;
    }
  } else if (message == WM_SIZE && Screen_GetCurrent() == this) {
    clientWidth = win_LoWord(lParam);
    clientHeight = win_HiWord(lParam);
    if (backBuffer) backBuffer->projection.SetSize(clientWidth, clientHeight);
  }
  if (!previousProc) return 0;
  return win_CallWindowProc(previousProc, window, message, wParam, lParam);
}

// modeSwitch is cleared while the box is up so that the window handles its messages again, and put
// back afterwards for an activation that may still be running. The result is that of Activate, not
// the button pressed.
int CVideoPrimarySurface::ShowMessage(const char* text, const char* caption, int type) {
  ScreenSurfaces& ss = g_surfaces;
  const bool modeSwitch = ss.modeSwitch;
  ss.modeSwitch = false;
  Screen_RestoreDesktopMode();
  if (window) win_ShowWindow(window, false);
  Msg_RunBox(text, caption, type);
  if (window) win_ShowWindow(window, true);
  const int result = Activate();
  ss.modeSwitch = modeSwitch;
  return result;
}

void CVideoPrimarySurface::SetLinearGamma() {
  if (!g_surfaces.primary) return;
  GammaControl* gamma = nullptr;
  if (g_surfaces.primary->GetGammaControl(&gamma) != DD_OK || !gamma) return;
  GammaRamp ramp;
  gamma->GetGammaRamp(0, &ramp);
  for (int i = 0; i < 256; ++i) {
    // A straight line over the 16-bit range: 1 gives 256 and 255 gives 65280, the same for all
    // three colours.
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(i * 256);
  }
  gamma->SetGammaRamp(0, &ramp);
  gamma->Release();
}

void CVideoPrimarySurface::WaitForVerticalBlank() {
  if (D3D().dd) D3D().dd->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN);
}

// Matters only when the back buffer is itself the render source. Locking with DDLOCK_WAIT returns
// once the surface is no longer busy, so the empty lock and unlock wait for pending drawing to
// finish.
void CVideoPrimarySurface::SyncRenderSource() {
  if (!backBuffer || TextureCache().source != backBuffer || !backBuffer->surface) return;
  SurfaceDesc lk;
  if (backBuffer->surface->Lock(nullptr, &lk, DDLOCK_WAIT) == DD_OK) {
    backBuffer->surface->Unlock(nullptr);
  }
}

}  // namespace prs
