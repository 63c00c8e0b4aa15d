// The texture class family. Every picture the renderer handles is a CMemoryTexture or one of
// its subclasses: pixels in system memory (8-bit indices with a shared palette, or 32-bit
// ARGB), a lock count, a flags word whose top byte is the blend mode, an optional data source
// to reload the pixels from, and the TextureId it occupies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "renderer/include/prs_types.h"

namespace prs {

class TextureDataSource;
class CTextureCacheSlot;
struct SharedPalette;

enum TextureKind : int {
  kKindMemory = 0,
  kKindHardware = 1,
  kKindTiled = 2,
  kKindNullTarget = 3,
  kKindSurface = 4,
};

enum LoadState : uint8_t { kLoadCreated = 0, kLoadSubRect = 4, kLoadFromSource = 5 };

inline constexpr uint32_t kChangeableFlags = 0x7018197u;
inline constexpr int kLockWrite = 0x02;
inline constexpr int kLockPrepare = 0x08;

// The texture cache's least-recently-used list link.
struct CacheLink {
  void* owner = nullptr;
  CacheLink* prev = nullptr;
  CacheLink* next = nullptr;
};

class CMemoryTexture {
 public:
  CMemoryTexture();
  virtual ~CMemoryTexture();
  CMemoryTexture(const CMemoryTexture&) = delete;
  CMemoryTexture& operator=(const CMemoryTexture&) = delete;

  // ---- the family's operations, in their order ----
  virtual int Lock(TextureLockInfo* out, int lockFlags);
  virtual int Unlock();
  virtual int LockSurface(zw::image::Image* out);
  virtual void UnlockSurface();
  virtual int Create(int width, int height, uint32_t flags);
  virtual void Update();
  virtual void Prefetch() {}
  virtual int FlushCachedData();
  virtual int GetWidth() { return width_; }
  virtual int GetHeight() { return height_; }
  virtual int ChangePalette(const uint32_t* colors);
  virtual void SetBlendMode(int mode);
  virtual int SaveToDisk(int type, const char* name);
  virtual uint32_t ChangeFlags(uint32_t flags);
  virtual int DrawBitmapRect(int srcX, int srcY, int dstX, int dstY, int srcW, int srcH, int dstW,
                             int dstH);
  virtual int DrawIsoTile(int srcX, int srcY, int dstX, int dstY, int width, int height, int start);
  virtual int DrawBitmapRectWithAlphaMask(TextureHandle mask, int srcX, int srcY, int dstX,
                                          int dstY, int width, int height, int areaW, int areaH);
  virtual int Blt(int srcX, int srcY, int dstX, int dstY, int width, int height, int flags);
  virtual int Blt_RC(int flags);
  virtual int DrawBackdrop(int value);
  virtual void DrawLineUnclipped(int x1, int y1, int x2, int y2);
  virtual int DrawLine(float x1, float y1, float x2, float y2);
  virtual void FillRectUnclipped(int x, int y, int w, int h);
  virtual int FillSolidRect(int x, int y, int w, int h);
  virtual int ClearBuffer(int flags, uint32_t color, int value);
  // The polygon and line operations draw nothing on memory textures.
  virtual int Line3D(const PolyVertex*, const PolyVertex*) { return 0; }
  virtual int Line3D_COL(const PolyVertexCOL*, const PolyVertexCOL*) { return 0; }
  virtual int Poly3D(const PolyVertex*, int) { return 0; }
  virtual int Poly3D_UV(const PolyVertexUV*, int) { return 0; }
  virtual int Poly3D_COL(const PolyVertexCOL*, int) { return 0; }
  virtual int Poly3D_COLUV(const PolyVertexCOLUV*, int) { return 0; }
  virtual int Poly3D_Indexed(const PolyVertex*, const int32_t*, int) { return 0; }
  virtual int Poly3D_UV_Indexed(const PolyVertexUV*, const int32_t*, int) { return 0; }
  virtual int Poly3D_COL_Indexed(const PolyVertexCOL*, const int32_t*, int) { return 0; }
  virtual int Poly3D_COLUV_Indexed(const PolyVertexCOLUV*, const int32_t*, int) { return 0; }
  virtual int Poly2D(const PolyVertex*, int) { return 0; }
  virtual int Poly2D_UV(const PolyVertexUV*, int) { return 0; }
  virtual int Poly2D_COL(const PolyVertexCOL*, int) { return 0; }
  virtual int Poly2D_COLUV(const PolyVertexCOLUV*, int) { return 0; }
  virtual int Poly2D_Indexed(const PolyVertex*, const int32_t*, int) { return 0; }
  virtual int Poly2D_UV_Indexed(const PolyVertexUV*, const int32_t*, int) { return 0; }
  virtual int Poly2D_COL_Indexed(const PolyVertexCOL*, const int32_t*, int) { return 0; }
  virtual int Poly2D_COLUV_Indexed(const PolyVertexCOLUV*, const int32_t*, int) { return 0; }
  virtual int LoadImage(const zw::image::Image* image, uint32_t flags);
  virtual void FreeData();

  // ---- helpers ----
  // Reloads the pixels from the data source; 1 on success.
  int Restore();
  // Walks up to the top parent and restores or re-prepares it.
  void MakePixelsPresent();
  int LoadFromSource(TextureDataSource* source, uint32_t flags);
  int LoadSubRect(CMemoryTexture* parent, int x1, int y1, int x2, int y2);
  // Prepares the pixels (colour key to alpha).
  void PreparePixels();
  // The info line of messages and the unfreed-texture report.
  std::string InfoLine() const;
  void ReleaseSource();
  void SetSource(TextureDataSource* source);
  // Size of the pixel store (height x pitch).
  uint32_t StoreSize() const { return static_cast<uint32_t>(height_) * pitch_; }

  TextureHandle Handle() { return reinterpret_cast<TextureHandle>(this); }

  // ---- fields ----
  int kind = kKindMemory;
  uint32_t colorKey = 0;
  CacheLink sysLink;
  uint8_t* pixels = nullptr;
  uint32_t* palette = nullptr;  // the colours of paletteEntry
  SharedPalette* paletteEntry = nullptr;
  uint16_t width_ = 0;
  uint16_t height_ = 0;
  uint8_t bytesPerPixel = 0;
  uint8_t format = 0;
  uint32_t pitch_ = 0;
  TextureDataSource* source = nullptr;
  uint8_t mipCount = 1;
  uint8_t maxMipCount = 255;
  uint32_t flags = 0;
  int16_t lockCount = 0;
  uint8_t lockFlags = 0;
  uint8_t userTexture = 1;
  uint8_t imageFilter = 0;
  uint8_t loadState = kLoadCreated;
  int16_t textureId = -1;
  CMemoryTexture* parent = nullptr;
  uint32_t* paletteCopy = nullptr;
  // A sub-texture's rectangle in its parent, to find its pixels again after a reload.
  int subX = 0;
  int subY = 0;

 protected:
  // Points a sub-texture at its rectangle of the parent's current pixels.
  void RefreshFromParent();
  // Frees the pixel store (adjusting the counters) unless this shows a parent's pixels.
  void FreeStore();
  bool AllocStore(int width, int height, int bytesPerPixel);
  void EnterPalette(const uint32_t* colors);
  void ReleasePalette();
  void CountStore(bool add);
};

// Adds the device image: the picture brought to a size and pixel format the 3D device takes,
// with mip levels, held in system memory until the cache copies it into a video slot.
class CCachedTexture : public CMemoryTexture {
 public:
  int ChangePalette(const uint32_t* colors) override;
  int SaveToDisk(int type, const char* name) override;
  virtual void AddDeviceMemory() {}
  virtual void RemoveDeviceMemory() {}

  float reciprocalWidth = 1.0f;
  float reciprocalHeight = 1.0f;
  bool formatChosen = false;
  // The system surface chain: one converted picture per mip level.
  std::vector<zw::image::ImageBuffer> systemChain;
};

class CHardwareTexture : public CCachedTexture {
 public:
  CHardwareTexture();
  ~CHardwareTexture() override;
  void Update() override;
  void Prefetch() override;
  int FlushCachedData() override;
  uint32_t ChangeFlags(uint32_t flags) override;
  int LoadImage(const zw::image::Image* image, uint32_t flags) override;
  void FreeData() override;
  void AddDeviceMemory() override;
  void RemoveDeviceMemory() override;

  // Chooses device size, format and mip count from the picture (run before the texture
  // enters its id).
  void ChooseDeviceImage();
  // Builds the system surface chain from the picture.
  bool BuildDeviceImage();
  void ReleaseSystemChain();
  // Bytes of all device mip levels.
  uint32_t DeviceBytes() const;
  int DeviceLevelCount() const;

  uint16_t deviceWidth = 0;
  uint16_t deviceHeight = 0;
  uint8_t deviceBytesPerPixel = 0;
  uint8_t deviceFormatId = 0;
  uint16_t devicePitch = 0;
  CTextureCacheSlot* cacheSlot = nullptr;
  bool deviceMemoryCounted = false;
};

class CNullTexture : public CHardwareTexture {
 public:
  CNullTexture();
  int Lock(TextureLockInfo*, int) override { return 0; }
  int Unlock() override { return 0; }
  int Create(int, int, uint32_t) override { return 1; }
  void SetBlendMode(int mode) override;
  int DrawBitmapRect(int, int, int, int, int, int, int, int) override { return 1; }
  int DrawBackdrop(int) override { return 0; }
  void DrawLineUnclipped(int, int, int, int) override {}
  int DrawLine(float, float, float, float) override { return 0; }
  void FillRectUnclipped(int, int, int, int) override {}
  int FillSolidRect(int, int, int, int) override { return 0; }
  int ClearBuffer(int, uint32_t, int) override { return 0; }
  int DrawIsoTile(int, int, int, int, int, int, int) override { return 0; }
  int DrawBitmapRectWithAlphaMask(TextureHandle, int, int, int, int, int, int, int, int) override {
    return 0;
  }
  int Blt(int, int, int, int, int, int, int) override { return 0; }
  int Blt_RC(int) override { return 0; }

  CTextureCacheSlot* ownSlot = nullptr;
};

class CTiledTexture : public CMemoryTexture {
 public:
  CTiledTexture();
  ~CTiledTexture() override;
  int Create(int width, int height, uint32_t flags) override;
  void Update() override;
  void Prefetch() override;
  int FlushCachedData() override;
  int ChangePalette(const uint32_t* colors) override;
  uint32_t ChangeFlags(uint32_t flags) override;
  int LoadImage(const zw::image::Image* image, uint32_t flags) override;
  void FreeData() override;

  // Tile edge for one side of a picture.
  static int TileEdge(int size);
  void BuildTiles();
  CHardwareTexture* Tile(int column, int row) const;

  int tileColumns = 0;
  int tileRows = 0;
  int tileWidth = 0;
  int tileHeight = 0;
  int builtWidth = 0;  // the picture size the tiles were made for
  int builtHeight = 0;
  std::vector<CHardwareTexture*> tiles;
};

class CNullTarget : public CMemoryTexture {
 public:
  CNullTarget();
  int Lock(TextureLockInfo* out, int lockFlags) override;
  int Unlock() override;
  int Create(int, int, uint32_t) override { return 0; }
  void Update() override {}
  int FlushCachedData() override { return 0; }
};

// The texture a handle names, pseudo-handles resolved (never null).
CMemoryTexture* Texture_FromHandle(TextureHandle handle);
// The handle that names a texture (pseudo-handles for the null texture, screen, back buffer
// and null target).
TextureHandle Texture_ToHandle(CMemoryTexture* texture);
// The texture a handle names when it is a live texture (pseudo-handles resolved); null for a
// handle that names nothing the renderer knows.
CMemoryTexture* Texture_FromHandleChecked(TextureHandle handle);

CNullTexture* Texture_Null();
CNullTarget* Texture_NullTarget();

// The global colour key, image filter, mono ramp and texture detail.
uint32_t& Texture_GlobalColorKey();
int& Texture_GlobalImageFilter();
uint32_t* Texture_MonoRamp();
int& Texture_Detail();

}  // namespace prs
