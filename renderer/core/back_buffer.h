// The 3D back buffer of a screen: the surface the game draws into, with the Direct3D device
// made on it, a cache of the device's render and texture-stage states (every setter sends only
// changes), its projection, and the family's drawing operations done through the batch.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/display.h"
#include "renderer/core/texture.h"
#include "renderer/scene/projection.h"

namespace prs {

class CVideoPrimarySurface;

// The DirectDraw and Direct3D objects and the device (one set at a time).
struct D3DGlobals {
  zw::display::DirectDraw* dd = nullptr;  // the IDirectDraw4 of the adapter
  zw::display::Direct3D* d3d = nullptr;
  zw::display::Device* device = nullptr;
  zw::display::Viewport* viewport = nullptr;
  zw::display::Material* material = nullptr;
  zw::display::Texture* deviceTexture = nullptr;  // set on stage 0 (not a reference)
  int secondaryAdapter = 0;
  int driverQuirk = 0;
  std::vector<zw::display::PixelFormat> textureFormats;
  bool textureFormatsRead = false;
  float fillOffset = 0.5f;
  float textureOffset = 0.5f;
  bool calibrated = false;
  int guardBand[4] = {0, 0, 0, 0};
  // Render and stage state calls that reached the device (tests).
  int stateCalls = 0;
};
D3DGlobals& D3D();

struct DeviceStateCache {
  uint32_t srcBlend = 5, dstBlend = 6, blendEnable = 0, cullMode = 1, dither = 1, perspective = 1,
           zEnable = 1, zWrite = 1, zFunc = 8, textureMapBlend = 4, shadeMode = 2, fogEnable = 0,
           fogTableMode = 0, fogColor = 0xFFB4B4B4, lastPixel = 1;
  struct Stage {
    uint32_t colorOp, colorArg1 = 2, colorArg2 = 0, alphaOp, alphaArg1 = 2, alphaArg2 = 0,
                      addressU = 1, addressV = 1, magFilter = 1, minFilter = 1, mipFilter = 1,
                      maxMip = 0;
  } stage[8];
  int alphaTestMode = 0;
  DeviceStateCache() {
    for (int i = 0; i < 8; ++i) stage[i].colorOp = stage[i].alphaOp = i == 0 ? 4 : 1;
  }
};

class CVideoOffscreenTexture : public CMemoryTexture {
 public:
  CVideoOffscreenTexture();
  ~CVideoOffscreenTexture() override;

  int Lock(TextureLockInfo* out, int lockFlags) override;
  int Unlock() override { return 1; }
  int LockSurface(zw::image::Image* out) override;
  void UnlockSurface() override;
  int Create(int, int, uint32_t) override { return 0; }
  void Update() override {}
  int FlushCachedData() override { return 0; }
  int ChangePalette(const uint32_t*) override { return 0; }
  int SaveToDisk(int type, const char* name) override;
  int DrawBitmapRect(int srcX, int srcY, int dstX, int dstY, int srcW, int srcH, int dstW,
                     int dstH) override;
  int DrawIsoTile(int, int, int, int, int, int, int) override { return 0; }
  int DrawBitmapRectWithAlphaMask(TextureHandle, int, int, int, int, int, int, int, int) override {
    return 0;
  }
  int Blt(int srcX, int srcY, int dstX, int dstY, int width, int height, int flags) override;
  int Blt_RC(int flags) override;
  int DrawBackdrop(int) override { return 0; }
  void DrawLineUnclipped(int, int, int, int) override {}
  int DrawLine(float x1, float y1, float x2, float y2) override;
  void FillRectUnclipped(int, int, int, int) override {}
  int FillSolidRect(int x, int y, int w, int h) override;
  int ClearBuffer(int flags, uint32_t color, int value) override;
  int Line3D(const PolyVertex* from, const PolyVertex* to) override;
  int Line3D_COL(const PolyVertexCOL* from, const PolyVertexCOL* to) override;
  int Poly3D(const PolyVertex* v, int n) override;
  int Poly3D_UV(const PolyVertexUV* v, int n) override;
  int Poly3D_COL(const PolyVertexCOL* v, int n) override;
  int Poly3D_COLUV(const PolyVertexCOLUV* v, int n) override;
  int Poly3D_Indexed(const PolyVertex* v, const int32_t* i, int n) override;
  int Poly3D_UV_Indexed(const PolyVertexUV* v, const int32_t* i, int n) override;
  int Poly3D_COL_Indexed(const PolyVertexCOL* v, const int32_t* i, int n) override;
  int Poly3D_COLUV_Indexed(const PolyVertexCOLUV* v, const int32_t* i, int n) override;
  int Poly2D(const PolyVertex* v, int n) override;
  int Poly2D_UV(const PolyVertexUV* v, int n) override;
  int Poly2D_COL(const PolyVertexCOL* v, int n) override;
  int Poly2D_COLUV(const PolyVertexCOLUV* v, int n) override;
  int Poly2D_Indexed(const PolyVertex* v, const int32_t* i, int n) override;
  int Poly2D_UV_Indexed(const PolyVertexUV* v, const int32_t* i, int n) override;
  int Poly2D_COL_Indexed(const PolyVertexCOL* v, const int32_t* i, int n) override;
  int Poly2D_COLUV_Indexed(const PolyVertexCOLUV* v, const int32_t* i, int n) override;
  void FreeData() override;

  int ResetStates();
  void SetDeviceTexture(zw::display::Texture* texture);
  zw::display::Texture* GetDeviceTexture() const { return D3D().deviceTexture; }
  void SetAlphaTestMode(int mode);
  void SetTextureAddress(int stage, uint32_t flags);
  void SetDeviceBlendMode(int mode);
  void SetTextureFiltering(int stage, uint32_t flags);
  void SetMaxMipLevel(int stage, int level);
  void SetFogColor(uint32_t color);
  void SetZEnable(int on);
  void SetZWriteEnable(int on);
  void SetZFunc(int func);
  void SetFogEnable(int on);
  void SetLastPixel(int on);
  void SetZMode(uint8_t mode);
  void RestoreDeviceStates();

  int BeginScene();
  void EndScene();
  void SuspendScene();
  void ResumeScene();
  int CreateDevice();
  void ReleaseDevice();
  void CalibratePixelCentre();
  // Puts the texture cache's binding (texture, blend, filtering, addressing, alpha test, fog
  // colour) on the device.
  void ApplyBinding();

  CD3DProjection projection;
  CVideoPrimarySurface* owner = nullptr;
  DeviceStateCache cache;
  int sceneCount = 0;
  bool sceneSuspended = false;
  bool firstReset = true;
  zw::display::Surface* surface = nullptr;  // the render surface while the device exists

 private:
  void SendRS(uint32_t state, uint32_t value, uint32_t& cached);
  void SendTSS(int stage, uint32_t state, uint32_t value, uint32_t& cached);
  void SendAlphaTest(int mode);
  void TexturedQuad(int dstX, int dstY, int dstW, int dstH, float uL, float vT, float uR, float vB,
                    int textureId);
  void EmitFill(int x1, int y1, int x2, int y2);
  template <class V>
  int Poly3DIndexed(const V* v, const int32_t* idx, int n, bool textured, bool colored);
  template <class V>
  int Poly2DIndexed(const V* v, const int32_t* idx, int n, bool textured, bool colored);
  bool locked_ = false;
};

// The current screen's back buffer when it is a real one (null for the null screen).
CVideoOffscreenTexture* BackBuffer_Current();
// Sets the device viewport (the current projection's screen size) when a device exists.
void BackBuffer_SetViewport(int width, int height);

// Device pixel formats: the DeviceFormatId of a DirectDraw format, 0 when none fits.
int Device_DescribePixelFormat(const zw::display::PixelFormat& format, int* bytesPerPixel);
const zw::display::PixelFormat* Device_FindTextureFormat(int id);
bool Device_FormatPasses(int id, const zw::display::PixelFormat& pf);
zw::display::PixelFormat Device_PixelFormatOfId(int id);

}  // namespace prs
