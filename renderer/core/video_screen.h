// The real screen: the display's primary surface (or flip chain), the render surface its back
// buffer draws into, the Z buffer and clipper, the display mode, and the window procedure put
// in front of the game's so that activation, size and system-command messages reach it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/display.h"
#include "platform/window/window.h"
#include "renderer/core/screen.h"

namespace prs {

class CVideoOffscreenTexture;

// The surfaces of the screen layer (one set: one screen is shown at a time).
struct ScreenSurfaces {
  zw::display::Surface* primary = nullptr;
  zw::display::Surface* render = nullptr;   // the surface the back buffer draws into
  zw::display::Surface* restore = nullptr;  // render, or primary without one (not a reference)
  zw::display::Surface* zbuffer = nullptr;
  zw::display::Clipper* clipper = nullptr;
  ScreenModeRequest lastMode{};  // width 0: none applied
  bool surfacesLost = false;
  bool modeSwitch = false;
  int activationDepth = 0;
  // Attempts to activate again after a wrong-mode result before giving up.
  int wrongModeAttempts = 3;
};
ScreenSurfaces& Screen_Surfaces();

// Shared by the screen and its back buffer: lock and blit of a display surface.
int VideoSurface_LockSurface(CMemoryTexture* self, zw::display::Surface* surface,
                             zw::image::Image* out);
void VideoSurface_UnlockSurface(CMemoryTexture* self, zw::display::Surface* surface);
int VideoSurface_Blt(CMemoryTexture* self, zw::display::Surface* surface, int srcX, int srcY,
                     int dstX, int dstY, int width, int height, int flags);
int VideoSurface_BltRC(CMemoryTexture* self, zw::display::Surface* surface, int flags);
// The display surface behind a texture of kind 4 (null otherwise).
zw::display::Surface* VideoSurface_Of(CMemoryTexture* texture);

class CVideoPrimarySurface : public CScreen {
 public:
  CVideoPrimarySurface();
  ~CVideoPrimarySurface() override;

  CMemoryTexture* BackBuffer() override;
  int Activate() override;
  void Deactivate() override;
  int GetMode(ScreenModeRequest* out) override;

  int Lock(TextureLockInfo* out, int lockFlags) override;
  int Unlock() override { return 1; }
  int LockSurface(zw::image::Image* out) override;
  void UnlockSurface() override;
  int Create(int, int, uint32_t) override { return 0; }
  int FlushCachedData() override { return 0; }
  int ChangePalette(const uint32_t*) override { return 0; }
  int DrawBitmapRect(int, int, int, int, int, int, int, int) override { return 0; }
  void Update() override {}
  void Prefetch() override {}
  int Blt(int srcX, int srcY, int dstX, int dstY, int width, int height, int flags) override;
  int Blt_RC(int flags) override;

  int AttachWindow(WinHandle window, const char* adapter);
  int Flip(int flags);
  int SetMode(const ScreenModeRequest& mode);
  void ReleaseSurfaces();
  void RestoreSurfaces();
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
  int ShowMessage(const char* text, const char* caption, int type);
  void WaitForVerticalBlank();
  void SyncRenderSource();

  WinHandle window = nullptr;
  int fullScreen = 0;
  int refreshRate = 0;
  int requestedWidth = 0, requestedHeight = 0, requestedBits = 0;
  int clientWidth = 0, clientHeight = 0;
  CVideoOffscreenTexture* backBuffer = nullptr;
  std::string adapter;
  bool hasAdapter = false;
  WinProc previousProc = nullptr;
  // The pointer position last seen in the window's messages (client coordinates).
  int cursorX = 0, cursorY = 0;
  zw::display::Surface* surface = nullptr;  // the primary while this screen is shown

 private:
  bool SetCooperativeLevel();
  bool SetDisplayMode();
  bool CreateFlipChain();
  bool CreateWindowedSurfaces();
  bool CreateOffscreenBackBuffer(int width, int height);
  bool CreateZBuffer();
  void SetLinearGamma();
};

// Restores the desktop's display mode (before a full-screen mode, around boxes, at the end).
void Screen_RestoreDesktopMode();
CVideoPrimarySurface* Screen_CurrentVideo();
// Whether a handle names a live screen of this layer.
bool Screen_IsVideoScreen(const void* handle);
// Shutdown: every real screen is destroyed, the null screen becomes current.
void Screen_DestroyAll();

}  // namespace prs
