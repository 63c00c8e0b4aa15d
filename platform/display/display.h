// The display layer: display adapters and modes, surfaces in system memory (lock, blit, flip),
// clippers, palettes, Z buffers, texture surfaces, and a software 3D device that draws
// pre-transformed vertices. It has the shape of DirectDraw 6 and Direct3D 6 as the renderer
// calls them: reference-counted objects, result codes (display_constants.h), the same flags.
//
// The visible surface (the primary) is shown in an SDL window through a streaming texture when
// the window handle given to SetCooperativeLevel is a live SDL window and SDL video is not
// headless (SDL_VIDEODRIVER offscreen or dummy); otherwise it stays in memory, where tests read
// it. Every result is deterministic: the same calls give the same pixels.
//
// The primary surface stands for the whole display (at least as large as its window), and a
// window's client area is taken to start at its top-left corner, so client and display
// coordinates are the same. A full-screen mode changes the mode this layer reports and the size
// of its surfaces; the picture is scaled into the window, the real display mode is left alone.
//
// What the 3D device does (the rest is the rasteriser's header):
// - pixel centres lie at integer coordinates, so a texture drawn 1:1 has its quad's corners half
//   a pixel up and left of the pixel grid;
// - Z is the vertex z clamped to 0..1, tested and written as 16 or 32 bits of the attached Z
//   buffer; fog is vertex fog: the specular alpha (255 none, 0 all fog colour) blends toward
//   D3DRENDERSTATE_FOGCOLOR when fog is enabled; table fog modes are treated as vertex fog;
// - only the first texture stage is applied (colour and alpha operations select, modulate,
//   modulate 2x and 4x, add); later stages keep their states but draw nothing;
// - dithering and specular highlights are accepted and not drawn;
// - one thread: every object is used from the thread that made it. The device itself draws on
//   worker threads (DeviceThreads): its primitives are queued and drawn in bands of rows, each
//   band's primitives in submission order, so every thread count gives the same pixels. Every
//   call that reads or writes a surface's pixels (lock, blit, flip, present, restore, version)
//   first finishes the queued drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/display/display_constants.h"

namespace zw::display {

class Surface;
class Clipper;
class Palette;
class GammaControl;
class Texture;
class Direct3D;
class Device;
class Viewport;
class VertexBuffer;
class Material;

// A rectangle; right and bottom are exclusive.
struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct PixelFormat {
  uint32_t flags = 0;     // DDPF_*
  uint32_t bitCount = 0;  // bits per pixel; the depth for DDPF_ZBUFFER
  uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
  uint32_t zBitMask = 0;
};

struct ColorKey {
  uint32_t low = 0, high = 0;
};

struct SurfaceDesc {
  uint32_t flags = 0;  // DDSD_* naming the fields that are set
  uint32_t width = 0, height = 0;
  int32_t pitch = 0;
  uint32_t backBufferCount = 0;
  uint32_t mipMapCount = 0;
  void* surface = nullptr;  // pixels while locked
  ColorKey srcBltKey;
  PixelFormat pixelFormat;
  uint32_t caps = 0;   // DDSCAPS_*
  uint32_t caps2 = 0;  // DDSCAPS2_*
};

struct BltFx {
  uint32_t fillColor = 0;  // DDBLT_COLORFILL, in the surface's pixel format
  uint32_t fillDepth = 0;  // DDBLT_DEPTHFILL, in Z-buffer units
  ColorKey srcKey;         // DDBLT_KEYSRCOVERRIDE
};

struct DisplayModeDesc {
  uint32_t width = 0, height = 0, bitCount = 0, refreshRate = 0;
  PixelFormat pixelFormat;
};

struct DdCaps {
  uint32_t caps = 0;
  uint32_t caps2 = 0;  // DDCAPS2_CANRENDERWINDOWED
  uint32_t videoMemoryTotal = 0;
  uint32_t videoMemoryFree = 0;
};

struct DeviceIdentifier {
  std::string driver;
  std::string description;
};

// Stands for the identifier of an adapter with its own driver; the primary display driver has
// none (a null pointer).
struct AdapterId {
  uint32_t value = 0;
};

struct PaletteEntry {
  uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

struct GammaRamp {
  uint16_t red[256] = {}, green[256] = {}, blue[256] = {};
};

// The transformed-and-lit vertex (format D3DFVF_TLVERTEX, 32 bytes).
struct TLVertex {
  float x = 0, y = 0, z = 0, rhw = 1;
  uint32_t diffuse = 0xFFFFFFFF;
  uint32_t specular = 0xFF000000;  // alpha = fog factor, 255 no fog
  float u = 0, v = 0;
};
static_assert(sizeof(TLVertex) == 32, "TLVertex is the 32-byte vertex layout");

enum class DeviceType { Hal, Rgb, Ramp };

struct DeviceDesc {
  uint32_t triangleTextureCaps = 0;  // D3DPTEXTURECAPS_SQUAREONLY
  uint32_t textureOpCaps = 0;        // D3DTEXOPCAPS_MODULATE2X
  float guardBandLeft = 0, guardBandTop = 0, guardBandRight = 0, guardBandBottom = 0;
  uint32_t minTextureWidth = 0, minTextureHeight = 0;
  uint32_t maxTextureWidth = 0, maxTextureHeight = 0;
  uint32_t zBufferBitDepths = 0;  // DDBD_16 0x400, DDBD_32 0x100
};

struct ViewportDesc {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  float clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
  float minZ = 0, maxZ = 1;
};

struct VertexBufferDesc {
  uint32_t caps = D3DVBCAPS_SYSTEMMEMORY;
  uint32_t fvf = D3DFVF_TLVERTEX;
  uint32_t numVertices = 0;
};

// Reference counting as the renderer expects it: a new object has one reference; Release
// destroys it at zero and returns the count left.
class Unknown {
 public:
  uint32_t AddRef() { return ++refs_; }
  uint32_t Release();

 protected:
  Unknown() = default;
  virtual ~Unknown() = default;
  Unknown(const Unknown&) = delete;
  Unknown& operator=(const Unknown&) = delete;

 private:
  uint32_t refs_ = 1;
};

// Calls fn for each adapter, the primary display driver first (id null); fn returns false to stop.
using AdapterCallback =
    std::function<bool(const AdapterId* id, const char* description, const char* driverName)>;
DdResult DirectDrawEnumerate(const AdapterCallback& fn);
// Creates the DirectDraw object of the adapter with the given id (null: primary display driver).
DdResult DirectDrawCreate(const AdapterId* id, class DirectDraw** out);

// Threads the 3D device draws with. 0 (the default) takes ZW_DEVICE_THREADS from the environment
// when it holds a count, else one per core; 1 draws every primitive as it is submitted.
void SetDeviceThreads(int count);
int DeviceThreads();

class DirectDraw : public Unknown {
 public:
  // The newer interfaces of the same object (each adds a reference to what it returns).
  DdResult QueryDirectDraw4(DirectDraw** out);
  DdResult QueryDirect3D(Direct3D** out);

  // Calls fn for every display mode; with refresh rates each rate is a mode of its own,
  // without them each width, height and depth comes once with rate 0.
  DdResult EnumDisplayModes(bool withRefreshRates,
                            const std::function<bool(const DisplayModeDesc&)>& fn);
  DdResult GetDisplayMode(DisplayModeDesc* out);
  DdResult SetCooperativeLevel(void* window, uint32_t flags);
  DdResult SetDisplayMode(uint32_t width, uint32_t height, uint32_t bits, uint32_t refresh,
                          uint32_t flags);
  DdResult SetDisplayMode(uint32_t width, uint32_t height, uint32_t bits);
  DdResult RestoreDisplayMode();
  DdResult GetCaps(DdCaps* driver, DdCaps* emulation);
  DdResult GetDeviceIdentifier(DeviceIdentifier* out, uint32_t flags);
  DdResult GetMonitorFrequency(uint32_t* hz);
  DdResult WaitForVerticalBlank(uint32_t flags);

  // Primary (with a flip chain of desc.backBufferCount for DDSCAPS_FLIP | DDSCAPS_COMPLEX),
  // offscreen plain, texture (with mip levels for DDSCAPS_MIPMAP | DDSCAPS_COMPLEX) and Z-buffer
  // surfaces. All live in system memory whatever memory caps are asked for.
  DdResult CreateSurface(const SurfaceDesc& desc, Surface** out);
  DdResult CreateClipper(uint32_t flags, Clipper** out);
  DdResult CreatePalette(uint32_t flags, const PaletteEntry* entries256, Palette** out);
  DdResult RestoreAllSurfaces();

  // Shows the primary surface in the window now (also done by every blit onto the primary and
  // every flip). Headless it only counts the frame.
  DdResult Present();

 private:
  friend DdResult DirectDrawCreate(const AdapterId*, DirectDraw**);
  friend class Surface;
  DirectDraw() = default;
  ~DirectDraw() override;
  struct State;
  State* state_ = nullptr;

 public:
  State* InternalState() { return state_; }
};

class Clipper : public Unknown {
 public:
  DdResult SetHWnd(uint32_t flags, void* window);
  DdResult GetHWnd(void** window);

 private:
  friend class DirectDraw;
  Clipper() = default;
  void* window_ = nullptr;
};

class Palette : public Unknown {
 public:
  DdResult GetEntries(uint32_t first, uint32_t count, PaletteEntry* out) const;
  DdResult SetEntries(uint32_t first, uint32_t count, const PaletteEntry* in);
  const PaletteEntry* Entries() const { return entries_; }
  uint32_t Version() const { return version_; }

 private:
  friend class DirectDraw;
  Palette() = default;
  PaletteEntry entries_[256];
  uint32_t version_ = 1;
};

class GammaControl : public Unknown {
 public:
  DdResult GetGammaRamp(uint32_t flags, GammaRamp* out);
  DdResult SetGammaRamp(uint32_t flags, const GammaRamp* in);

 private:
  friend class Surface;
  GammaControl() = default;
  GammaRamp ramp_;
};

class Surface : public Unknown {
 public:
  DdResult Lock(const Rect* rect, SurfaceDesc* out, uint32_t flags);
  DdResult Unlock(const Rect* rect);
  // Copies src's srcRect (whole surface when null) to dstRect of this surface (whole when null),
  // scaling when the sizes differ; DDBLT_COLORFILL / DDBLT_DEPTHFILL fill from fx instead.
  DdResult Blt(const Rect* dstRect, Surface* src, const Rect* srcRect, uint32_t flags,
               const BltFx* fx);
  // Exchanges the front buffer with the next buffer of its flip chain and shows it.
  DdResult Flip(Surface* target, uint32_t flags);
  // The attached surface with the given caps (back buffer, next mip level, Z buffer).
  DdResult GetAttachedSurface(uint32_t caps, Surface** out);
  DdResult AddAttachedSurface(Surface* zbuffer);
  DdResult DeleteAttachedSurface(uint32_t flags, Surface* attached);
  DdResult GetSurfaceDesc(SurfaceDesc* out);
  DdResult GetPixelFormat(PixelFormat* out);
  DdResult IsLost();
  DdResult Restore();
  DdResult SetClipper(Clipper* clipper);
  DdResult GetClipper(Clipper** out);
  DdResult SetPalette(Palette* palette);
  DdResult GetPalette(Palette** out);
  DdResult SetColorKey(uint32_t flags, const ColorKey* key);
  DdResult GetGammaControl(GammaControl** out);
  DdResult QueryTexture(Texture** out);

  // Layer helpers (not DirectDraw calls).
  uint32_t Width() const;
  uint32_t Height() const;
  // Counts every change of the pixels (unlock after writing, blit, clear, drawing).
  uint32_t Version() const;
  void Touch();

  struct State;
  State* InternalState() { return state_; }

 private:
  friend class DirectDraw;
  Surface() = default;
  ~Surface() override;
  State* state_ = nullptr;
};

class Texture : public Unknown {
 public:
  Surface* GetSurface() const { return surface_; }

 private:
  friend class Surface;
  explicit Texture(Surface* s) : surface_(s) { s->AddRef(); }
  ~Texture() override { surface_->Release(); }
  Surface* surface_;
};

class Direct3D : public Unknown {
 public:
  using DeviceCallback =
      std::function<bool(DeviceType type, const char* description, const char* name,
                         const DeviceDesc& hal, const DeviceDesc& hel)>;
  DdResult EnumDevices(const DeviceCallback& fn);
  DdResult EnumZBufferFormats(DeviceType type, const std::function<bool(const PixelFormat&)>& fn);
  // A device that draws into target (16-bit 565 or 32-bit surface with DDSCAPS_3DDEVICE).
  DdResult CreateDevice(DeviceType type, Surface* target, Device** out);
  DdResult CreateVertexBuffer(const VertexBufferDesc& desc, VertexBuffer** out, uint32_t flags);
  DdResult CreateViewport(Viewport** out);
  DdResult CreateMaterial(Material** out);
  DirectDraw* Owner() const { return dd_; }

 private:
  friend class DirectDraw;
  explicit Direct3D(DirectDraw* dd);
  ~Direct3D() override;
  DirectDraw* dd_;
};

class Viewport : public Unknown {
 public:
  DdResult SetViewport2(const ViewportDesc& desc);
  DdResult GetViewport2(ViewportDesc* out);
  // Clears the rectangles (cut to the viewport) of the device's target and Z buffer.
  DdResult Clear2(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z,
                  uint32_t stencil);
  bool HasDesc() const { return hasDesc_; }
  const ViewportDesc& Desc() const { return desc_; }

 private:
  friend class Direct3D;
  friend class Device;
  Viewport() = default;
  ~Viewport() override;
  ViewportDesc desc_;
  bool hasDesc_ = false;
  Device* device_ = nullptr;  // the device it was added to (not a reference)
};

class Material : public Unknown {
 private:
  friend class Direct3D;
  Material() = default;
};

class VertexBuffer : public Unknown {
 public:
  DdResult Lock(uint32_t flags, void** data, uint32_t* size);
  DdResult Unlock();
  DdResult GetDesc(VertexBufferDesc* out);
  const TLVertex* Vertices() const { return vertices_; }
  uint32_t Count() const { return desc_.numVertices; }

 private:
  friend class Direct3D;
  VertexBuffer() = default;
  ~VertexBuffer() override;
  VertexBufferDesc desc_;
  TLVertex* vertices_ = nullptr;
  bool locked_ = false;
};

class Device : public Unknown {
 public:
  DdResult GetCaps(DeviceDesc* hal, DeviceDesc* hel);
  DdResult BeginScene();
  DdResult EndScene();
  DdResult SetRenderState(uint32_t state, uint32_t value);
  DdResult GetRenderState(uint32_t state, uint32_t* value);
  DdResult SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
  DdResult GetTextureStageState(uint32_t stage, uint32_t state, uint32_t* value);
  DdResult SetTexture(uint32_t stage, Texture* texture);
  DdResult GetTexture(uint32_t stage, Texture** out);
  DdResult AddViewport(Viewport* viewport);
  DdResult DeleteViewport(Viewport* viewport);
  DdResult SetCurrentViewport(Viewport* viewport);
  DdResult GetCurrentViewport(Viewport** out);
  DdResult EnumTextureFormats(const std::function<bool(const PixelFormat&)>& fn);
  DdResult GetRenderTarget(Surface** out);
  // Triangle and line lists (and strips and fans) of TLVertex; inside BeginScene/EndScene.
  DdResult DrawIndexedPrimitiveVB(uint32_t type, VertexBuffer* vb, const uint16_t* indices,
                                  uint32_t indexCount, uint32_t flags);
  DdResult DrawIndexedPrimitive(uint32_t type, uint32_t fvf, const void* vertices,
                                uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                uint32_t flags);
  DdResult DrawPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                         uint32_t flags);

  // Layer helpers: pixels that reached the pixel stage since creation (benchmarks, tests).
  uint64_t ShadedPixels() const;

  struct State;

 private:
  friend class Direct3D;
  friend class Viewport;
  Device() = default;
  ~Device() override;
  State* state_ = nullptr;
};

// Holds one reference and releases it; for callers that want scope-bound lifetimes.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* p) : p_(p) {}
  ~Ref() { reset(); }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = o.p_;
      o.p_ = nullptr;
    }
    return *this;
  }
  void reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T** put() {
    reset();
    return &p_;
  }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

}  // namespace zw::display
