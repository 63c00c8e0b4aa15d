// Screens and the per-screen render context. One screen is current at a time (TextureHandle
// -2); its 3D back buffer is TextureHandle -3 (and -1). The null screen stands in whenever no
// real screen is current; its back buffer draws nothing.
#pragma once

#include <cstdint>

#include "renderer/core/clip_state.h"
#include "renderer/core/texture.h"

namespace prs {

class CGameFont;

struct ScreenModeRequest {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int fullScreen = 0;
};

// The copy of every global that describes how drawing is done, kept per screen.
struct RenderContext {
  ClipState clip;
  CGameFont* font = nullptr;
  float constantZ = 0.0f;
  uint32_t constantColor = 0;
  uint32_t colorKeyWord = 0xFF000000;
  uint8_t imageFilter = 0;
  // 2D scale: screen size, float and 16.16 factors, scaled flag.
  int screenWidth = 0;
  int screenHeight = 0;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  int32_t scaleX16 = 0x10000;
  int32_t scaleY16 = 0x10000;
  int scaled = 0;
  // The batch's state shadows (fog, Z mode, Z write; -1 unknown) and the fog parameters.
  int batchShadows[3] = {-1, -1, -1};
  int fogMode = 1;
  float fogStart = 0.0f, fogEnd = 100.0f, fogDensity = 0.1f;
  uint32_t fogColor = 0xFFB4B4B4;
  // Scene-drawing values of a new block.
  int frameBufferSize = 100;
  float sceneFloats[2] = {100.0f, 100.0f};
  int sceneInt = 1;
};

RenderContext* RenderContext_Create();
void RenderContext_Free(RenderContext* context);
// Copies the live globals into the block / the block into the live globals.
void RenderContext_Save(RenderContext* context);
void RenderContext_Load(const RenderContext* context);

class CScreen : public CMemoryTexture {
 public:
  CScreen();
  ~CScreen() override;
  virtual CMemoryTexture* BackBuffer() = 0;
  // 1 on success.
  virtual int Activate() = 0;
  // Saves the render state; no screen is current afterwards.
  virtual void Deactivate();
  virtual int GetMode(ScreenModeRequest* out) = 0;

  RenderContext* context = nullptr;
};

CScreen* Screen_GetCurrent();
void Screen_SetCurrent(CScreen* screen);
// The current screen's back buffer, null without a screen.
CMemoryTexture* Screen_GetBackBuffer();

// The back buffer of the null screen: every drawing operation does nothing.
class CNullOffscreenTexture : public CMemoryTexture {
 public:
  CNullOffscreenTexture();
  int Lock(TextureLockInfo* out, int lockFlags) override;
  int Unlock() override { return 1; }
  int LockSurface(zw::image::Image*) override { return 0; }
  void UnlockSurface() override {}
  int Create(int, int, uint32_t) override { return 0; }
  void Update() override {}
  int FlushCachedData() override { return 0; }
  int ChangePalette(const uint32_t*) override { return 0; }
  int SaveToDisk(int, const char*) override { return 0; }
  int DrawBitmapRect(int, int, int, int, int, int, int, int) override { return 1; }
  int DrawIsoTile(int, int, int, int, int, int, int) override { return 0; }
  int DrawBitmapRectWithAlphaMask(TextureHandle, int, int, int, int, int, int, int, int) override {
    return 0;
  }
  int Blt(int, int, int, int, int, int, int) override { return 0; }
  int Blt_RC(int) override { return 0; }
  int DrawBackdrop(int) override { return 0; }
  void DrawLineUnclipped(int, int, int, int) override {}
  int DrawLine(float, float, float, float) override { return 0; }
  void FillRectUnclipped(int, int, int, int) override {}
  int FillSolidRect(int, int, int, int) override { return 0; }
  int ClearBuffer(int, uint32_t, int) override { return 0; }

  CScreen* owner = nullptr;
};

class CNullPrimarySurface : public CScreen {
 public:
  CNullPrimarySurface();
  ~CNullPrimarySurface() override;
  CMemoryTexture* BackBuffer() override { return backBuffer_; }
  int Activate() override;
  int GetMode(ScreenModeRequest* out) override;
  // Creates the back buffer and the render context and becomes the current screen.
  int CreateBackBuffer();

  int Lock(TextureLockInfo* out, int lockFlags) override;
  int Unlock() override { return 1; }
  int Create(int, int, uint32_t) override { return 0; }
  int FlushCachedData() override { return 0; }
  int ChangePalette(const uint32_t*) override { return 0; }
  int DrawBitmapRect(int, int, int, int, int, int, int, int) override { return 0; }
  void Update() override {}

 private:
  CNullOffscreenTexture* backBuffer_ = nullptr;
};

CNullPrimarySurface* Screen_Null();

}  // namespace prs
