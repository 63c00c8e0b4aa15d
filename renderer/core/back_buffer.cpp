/*
 * Draws 2D quads, fills, lines and polygons by turning them into vertices handed to the batch or
 * the polygon pipeline, and looks after the Direct3D device behind them. The device objects live
 * in one shared global, while the last value sent for most device states is cached in the texture
 * object so that repeated settings cost nothing. ResetStates brings the target up: it describes
 * the surface, creates the device, replays the cache, sets defaults the first time and calibrates
 * the pixel offset. ReleaseDevice undoes this and has to free the cached textures while the device
 * still exists.
 */
#include "renderer/core/back_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "renderer/core/clip_state.h"
#include "renderer/core/d3d_batch.h"
#include "renderer/core/device_caps.h"
#include "renderer/core/messages.h"
#include "renderer/core/render_state.h"
#include "renderer/core/renderer_settings.h"
#include "renderer/core/texture_cache.h"
#include "renderer/core/texture_table.h"
#include "renderer/core/video_screen.h"
#include "renderer/include/prismara.h"
#include "renderer/scene/fog.h"
#include "renderer/scene/polygon_pipeline.h"
#include "renderer/scene/projection.h"

namespace prs {

using namespace zw::display;

namespace {
// Shared by the free functions and the class alike. CreateDevice fills in the device, viewport and
// material, and ReleaseDevice clears them again; the DirectDraw and Direct3D interface pointers
// are read here but not set.
D3DGlobals g_d3d;

template <class T>
void ReleaseRef(T*& p) {
  // The pointer is taken by reference and nulled after the release, so a second call on the same
  // variable does nothing.
  if (p) p->Release();
  p = nullptr;
}
}  // namespace

D3DGlobals& D3D() { return g_d3d; }

// ---- device pixel formats ----

bool Device_FormatPasses(int id, const PixelFormat& pf) {
  const bool rgb = pf.flags & DDPF_RGB;
  const bool alpha = pf.flags & DDPF_ALPHAPIXELS;
  // The mask tests separate layouts of equal size. Ids 3 and 4 differ in whether red is the lowest
  // byte (mask 0xFF) or the third (0xFF0000), and so do 5 and 6. Ids 7 and 8 are told apart by
  // green: six bits in 0x07E0, five in 0x03E0. An id without a case, such as 2, matches nothing.
  switch (id) {
    case 1: return (pf.flags & DDPF_PALETTEINDEXED8) && pf.bitCount == 8;
    case 3:
      return rgb && alpha && pf.bitCount == 32 && pf.alphaMask == 0xFF000000u &&
             pf.redMask == 0xFFu;
    case 4:
      return rgb && alpha && pf.bitCount == 32 && pf.alphaMask == 0xFF000000u &&
             pf.redMask == 0xFF0000u;
    case 5: return rgb && !alpha && pf.bitCount == 24 && pf.redMask == 0xFFu;
    case 6: return rgb && !alpha && pf.bitCount == 24 && pf.redMask == 0xFF0000u;
    case 7: return rgb && !alpha && pf.bitCount == 16 && pf.greenMask == 0x07E0u;
    case 8: return rgb && !alpha && pf.bitCount == 16 && pf.greenMask == 0x03E0u;
    case 9: return rgb && alpha && pf.bitCount == 16 && pf.alphaMask == 0xF000u;
    case 10:
      return rgb && alpha && pf.bitCount == 16 && pf.alphaMask == 0x8000u &&
             pf.greenMask == 0x03E0u;
    default: return false;
  }
}

// Picks candidate ids by bit count and returns the first that Device_FormatPasses accepts. A
// 16-bit format with green 0x03E0 and alpha 0x8000 fails 7 and 8 because it has alpha, then
// matches 10. Without a match the result is 0 and bytesPerPixel is left unwritten, so callers set
// it beforehand.
int Device_DescribePixelFormat(const PixelFormat& pf, int* bytesPerPixel) {
  auto first = [&](std::initializer_list<int> ids, int bytes) {
    for (int id : ids) {
      if (Device_FormatPasses(id, pf)) {
        if (bytesPerPixel) *bytesPerPixel = bytes;
        return id;
      }
    }
    return 0;
  };
  switch (pf.bitCount) {
    case 8: return first({1}, 1);
    case 16: return first({7, 8, 10, 9}, 2);
    case 24: return first({5, 6}, 3);
    case 32: return first({3, 4}, 4);
    default: return 0;
  }
}

// The reverse of Device_DescribePixelFormat: a format built here passes Device_FormatPasses for
// the same id, so the two tables must be changed together. An unknown id gives a
// default-constructed PixelFormat.
PixelFormat Device_PixelFormatOfId(int id) {
  PixelFormat pf;
  switch (id) {
    case 1:
      pf.flags = DDPF_PALETTEINDEXED8 | DDPF_RGB;
      pf.bitCount = 8;
      break;
    case 3: pf = {DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u, 0}; break;
    case 4: pf = {DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0}; break;
    case 5: pf = {DDPF_RGB, 24, 0xFF, 0xFF00, 0xFF0000, 0, 0}; break;
    case 6: pf = {DDPF_RGB, 24, 0xFF0000, 0xFF00, 0xFF, 0, 0}; break;
    case 7: pf = {DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0, 0}; break;
    case 8: pf = {DDPF_RGB, 16, 0x7C00, 0x03E0, 0x001F, 0, 0}; break;
    case 9: pf = {DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x0F00, 0x00F0, 0x000F, 0xF000, 0}; break;
    case 10: pf = {DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x7C00, 0x03E0, 0x001F, 0x8000, 0}; break;
    default: break;
  }
  return pf;
}

// The device is asked for its formats once, and later calls search the stored list. CreateDevice
// and ReleaseDevice clear the flag to force a new enumeration. The result points into that list,
// so it must not be kept past the next enumeration, which empties the vector.
const PixelFormat* Device_FindTextureFormat(int id) {
  if (!g_d3d.device) return nullptr;
  if (!g_d3d.textureFormatsRead) {
    g_d3d.textureFormats.clear();
    g_d3d.device->EnumTextureFormats([](const PixelFormat& pf) {
      g_d3d.textureFormats.push_back(pf);
      return true;
    });
    g_d3d.textureFormatsRead = true;
  }
  for (const PixelFormat& pf : g_d3d.textureFormats) {
    if (Device_FormatPasses(id, pf)) return &pf;
  }
  return nullptr;
}

namespace {

// Width, height and pixel format of a surface; 32-bit surfaces count as having alpha.
void DescribeSurface(Surface* s, CMemoryTexture* into) {
  SurfaceDesc desc;
  // A null surface or a failed query leaves the texture's old size and format untouched.
  if (!s || s->GetSurfaceDesc(&desc) != DD_OK) return;
  PixelFormat pf = desc.pixelFormat;
  // Both 32-bit ids demand the alpha flag and mask 0xFF000000. A display surface that declares its
  // top byte unused would otherwise be given format 0.
  if (pf.bitCount == 32) {
    pf.flags |= DDPF_ALPHAPIXELS;
    pf.alphaMask = 0xFF000000u;
  }
  int bytes = 0;
  const int id = Device_DescribePixelFormat(pf, &bytes);
  into->width_ = static_cast<uint16_t>(desc.width);
  into->height_ = static_cast<uint16_t>(desc.height);
  into->bytesPerPixel = static_cast<uint8_t>(bytes);
  into->format = static_cast<uint8_t>(id);
}

// Display textures made from the cache's video slots.
struct DeviceImage {
  Surface* surface = nullptr;
  Texture* texture = nullptr;
  // The slot's uploadCount when this image was built. A different count in the slot means that its
  // pixels have changed and the image must be rebuilt.
  uint32_t uploads = 0;
};

// Takes a void pointer because the cache calls it through the hook installed below. A texture that
// is still bound is first removed from stage 0 and from the shared record, so that neither refers
// to it after the release.
void ReleaseDeviceImage(void* p) {
  auto* image = static_cast<DeviceImage*>(p);
  if (!image) return;
  if (g_d3d.deviceTexture == image->texture) {
    if (g_d3d.device) g_d3d.device->SetTexture(0, nullptr);
    g_d3d.deviceTexture = nullptr;
  }
  ReleaseRef(image->texture);
  ReleaseRef(image->surface);
  delete image;
}

// The constructor of this static object registers the release hook during static initialisation,
// so no explicit setup call is needed.
struct InstallRelease {
  InstallRelease() { CacheSlot_SetDeviceImageRelease(ReleaseDeviceImage); }
} g_installRelease;

// Copies the part that both sizes have in common, one row at a time because the image and the
// locked surface may have different pitches. A 64-pixel row at two bytes per pixel copies 128
// bytes, however long the surface's rows are. The byte count relies on the surface having the
// source's format.
bool CopyLevel(Surface* s, const zw::image::Image& src) {
  SurfaceDesc lk;
  if (s->Lock(nullptr, &lk, DDLOCK_WAIT | DDLOCK_WRITEONLY) != DD_OK) return false;
  const int bpp = zw::image::BytesPerPixel(src.format);
  const int rows = std::min<int>(src.height, static_cast<int>(lk.height));
  const int bytes = std::min<int>(src.width, static_cast<int>(lk.width)) * bpp;
  for (int y = 0; y < rows; ++y) {
    std::memcpy(static_cast<uint8_t*>(lk.surface) + static_cast<size_t>(y) * lk.pitch,
                src.pixels + static_cast<size_t>(y) * src.pitch, static_cast<size_t>(bytes));
  }
  s->Unlock(nullptr);
  return true;
}

// The display texture of a slot, made or refreshed from its levels.
Texture* TextureOfSlot(CTextureCacheSlot* slot) {
  if (!slot || slot->levels.empty() || !D3D().dd) return nullptr;
  auto* image = static_cast<DeviceImage*>(slot->deviceImage);
  // An unchanged upload count allows reuse. Testing the texture as well means that an image whose
  // QueryTexture failed is built again on the next call.
  if (image && image->uploads == slot->uploadCount && image->texture) return image->texture;
  // The slot's pointer is cleared straight after the release, since the creation below can fail
  // and return early.
  if (image) {
    ReleaseDeviceImage(image);
    slot->deviceImage = nullptr;
  }
  const zw::image::Image& top = slot->levels[0].image();
  SurfaceDesc d;
  d.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.caps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
  d.width = static_cast<uint32_t>(top.width);
  d.height = static_cast<uint32_t>(top.height);
  d.pixelFormat = Device_PixelFormatOfId(top.format);
  const size_t levels = slot->levels.size();
  // A slot with several levels becomes one complex surface, whose smaller levels are created along
  // with it and reached through GetAttachedSurface.
  if (levels > 1) {
    d.flags |= DDSD_MIPMAPCOUNT;
    d.caps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
    d.mipMapCount = static_cast<uint32_t>(levels);
  }
  image = new DeviceImage();
  if (D3D().dd->CreateSurface(d, &image->surface) != DD_OK) {
    delete image;
    return nullptr;
  }
  Surface* level = image->surface;
  // The extra reference lets the loop release each level in the same way. GetAttachedSurface
  // returns a counted reference for the lower levels, while the top one must survive the loop
  // because the image owns it.
  level->AddRef();
  for (size_t i = 0; i < levels && level; ++i) {
    const zw::image::Image& src = slot->levels[i].image();
    // The palette is attached to the top level alone. Entries are unpacked from ARGB: 0xFF102030
    // becomes red 0x10, green 0x20 and blue 0x30, with 0xFF in the last field.
    if (src.format == zw::image::kImageP8 && src.palette && i == 0) {
      PaletteEntry entries[256];
      for (int c = 0; c < 256; ++c) {
        const uint32_t argb = src.palette[c];
        entries[c] = PaletteEntry{uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb),
                                  uint8_t(argb >> 24)};
      }
      Palette* palette = nullptr;
      if (D3D().dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette) == DD_OK) {
        image->surface->SetPalette(palette);
        // SetPalette takes a reference of its own, so the one from CreatePalette is given back
        // here.
        palette->Release();
      }
    }
    CopyLevel(level, src);
    Surface* next = nullptr;
    // The last level has no successor to ask for. If a lookup fails earlier, next becomes null and
    // the loop stops.
    if (i + 1 < levels &&
        level->GetAttachedSurface(DDSCAPS_TEXTURE | DDSCAPS_MIPMAP, &next) != DD_OK) {
      next = nullptr;
    }
    level->Release();
    level = next;
  }
  if (level) level->Release();
  image->surface->QueryTexture(&image->texture);
  image->uploads = slot->uploadCount;
  slot->deviceImage = image;
  return image->texture;
}

}  // namespace

// ---- the back buffer ----

CVideoOffscreenTexture::CVideoOffscreenTexture() {
  kind = kKindSurface;
  userTexture = 0;
}

CVideoOffscreenTexture::~CVideoOffscreenTexture() {
  // The surface is borrowed from the screen, so a lock still held is undone but the surface itself
  // is not released. The pixel pointer refers to surface memory and is likewise just dropped.
  if (locked_ && surface) surface->Unlock(nullptr);
  pixels = nullptr;
  palette = nullptr;
  surface = nullptr;
}

// Forgets the pixel pointer without freeing it, as the memory belongs to the surface.
void CVideoOffscreenTexture::FreeData() {
  pixels = nullptr;
  pitch_ = 0;
}

// Reports the fields as they stand and takes no lock on the surface. ResetStates leaves pixels
// null, so callers have to check the pointer and not just the result, which is 1 even for a null
// out.
int CVideoOffscreenTexture::Lock(TextureLockInfo* out, int) {
  if (out) {
    out->pixels = pixels;
    out->palette = palette;
    out->width = width_;
    out->height = height_;
    out->pitch = static_cast<int>(pitch_);
    out->bytesPerPixel = bytesPerPixel;
    out->format = format;
  }
  return 1;
}

int CVideoOffscreenTexture::LockSurface(zw::image::Image* out) {
  return VideoSurface_LockSurface(this, surface, out);
}

void CVideoOffscreenTexture::UnlockSurface() { VideoSurface_UnlockSurface(this, surface); }

int CVideoOffscreenTexture::Blt(int srcX, int srcY, int dstX, int dstY, int w, int h, int f) {
  return VideoSurface_Blt(this, surface, srcX, srcY, dstX, dstY, w, h, f);
}

int CVideoOffscreenTexture::Blt_RC(int flags) { return VideoSurface_BltRC(this, surface, flags); }

// ---- state setters ----

void CVideoOffscreenTexture::SendRS(uint32_t state, uint32_t value, uint32_t& cached) {
  if (cached == value) return;
  // The cache is updated even when there is no device, so that RestoreDeviceStates can send the
  // value once one exists. Since equal values are skipped, a state set on the device behind the
  // cache's back could stay wrong.
  cached = value;
  if (g_d3d.device) {
    g_d3d.device->SetRenderState(state, value);
    ++g_d3d.stateCalls;
  }
}

// Works as SendRS does, for one texture stage. The caller passes the cache field that belongs to
// this very stage and state; the two are not checked against each other.
void CVideoOffscreenTexture::SendTSS(int stage, uint32_t state, uint32_t value, uint32_t& cached) {
  if (cached == value) return;
  cached = value;
  if (g_d3d.device) {
    g_d3d.device->SetTextureStageState(static_cast<uint32_t>(stage), state, value);
    ++g_d3d.stateCalls;
  }
}

// Sends the texture without comparing, and records it for SetDeviceBlendMode, which picks its
// stage operations by whether a texture is bound.
void CVideoOffscreenTexture::SetDeviceTexture(Texture* texture) {
  if (g_d3d.device) g_d3d.device->SetTexture(0, texture);
  g_d3d.deviceTexture = texture;
}

// One mode number stands for three device states. Mode 0 turns the test off, mode 1 keeps pixels
// with alpha of at least 240, and mode 2 keeps those above 4, so that nearly transparent ones
// still draw. Another mode sends nothing and leaves the call counter alone.
void CVideoOffscreenTexture::SendAlphaTest(int mode) {
  if (!g_d3d.device) return;
  Device* d = g_d3d.device;
  switch (mode) {
    case 0:
      d->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 0);
      d->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL);
      d->SetRenderState(D3DRENDERSTATE_ALPHAREF, 240);
      break;
    case 1:
      d->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 1);
      d->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL);
      d->SetRenderState(D3DRENDERSTATE_ALPHAREF, 240);
      break;
    case 2:
      d->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 1);
      d->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER);
      d->SetRenderState(D3DRENDERSTATE_ALPHAREF, 4);
      break;
    default: return;
  }
  g_d3d.stateCalls += 3;
}

void CVideoOffscreenTexture::SetAlphaTestMode(int mode) {
  if (mode == cache.alphaTestMode) return;
  cache.alphaTestMode = mode;
  SendAlphaTest(mode);
}

void CVideoOffscreenTexture::SetTextureAddress(int stage, uint32_t flags) {
  if (stage < 0 || stage > 7) return;
  // Flag 0x80 clamps U and 0x100 clamps V, each independently of the other: 0x80 alone clamps
  // horizontally and wraps vertically.
  auto& s = cache.stage[stage];
  SendTSS(stage, D3DTSS_ADDRESSU, (flags & 0x80) ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP,
          s.addressU);
  SendTSS(stage, D3DTSS_ADDRESSV, (flags & 0x100) ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP,
          s.addressV);
}

// Chooses blend factors by their Direct3D numbers. Mode 1 is the usual source alpha and inverse
// source alpha (5, 6), mode 2 multiplies by the destination (9, 1), mode 3 adds (2, 2) and mode 5
// gives twice the product of source and destination (9, 3). Mode 4 blends like mode 1 but doubles
// the texture modulation, and falls back to 1 where the device lacks that.
void CVideoOffscreenTexture::SetDeviceBlendMode(int mode) {
  if (mode == 4 && !Device_Caps().modulateTwiceSupported) mode = 1;
  uint32_t src = 5, dst = 6, enable = 1, colorOp = 4;
  switch (mode) {
    case 0:
      src = 2;
      dst = 1;
      enable = 0;
      break;
    case 2:
      src = 9;
      dst = 1;
      break;
    case 3:
      src = 2;
      dst = 2;
      break;
    case 4: colorOp = 5; break;
    case 5:
      src = 9;
      dst = 3;
      break;
    default:
      if (mode > 5) src = dst = enable = colorOp = static_cast<uint32_t>(mode);
      break;
  }
  // The bound texture has to be up to date before this call. Without one, operation 3 selects the
  // second argument, where 4 would multiply by a texture that is not there.
  const bool textured = g_d3d.deviceTexture != nullptr;
  if (!textured) colorOp = 3;
  SendRS(D3DRENDERSTATE_SRCBLEND, src, cache.srcBlend);
  SendRS(D3DRENDERSTATE_DESTBLEND, dst, cache.dstBlend);
  SendRS(D3DRENDERSTATE_ALPHABLENDENABLE, enable, cache.blendEnable);
  SendTSS(0, D3DTSS_COLOROP, colorOp, cache.stage[0].colorOp);
  SendTSS(0, D3DTSS_ALPHAOP, textured ? 4u : 3u, cache.stage[0].alphaOp);
}

void CVideoOffscreenTexture::SetTextureFiltering(int stage, uint32_t flags) {
  if (stage < 0 || stage > 7) return;
  auto& s = cache.stage[stage];
  // The magnification constants also serve the minification state, because point and linear have
  // the same numbers in both Direct3D enumerations.
  const uint32_t filter = (flags & 0x10) ? D3DTFG_LINEAR : D3DTFG_POINT;
  SendTSS(stage, D3DTSS_MAGFILTER, filter, s.magFilter);
  SendTSS(stage, D3DTSS_MINFILTER, filter, s.minFilter);
  uint32_t mip = D3DTFP_NONE;
  // Flag 0x08 turns mipmapping on, and bit 2 of the setting decides whether neighbouring levels
  // are blended. Flags 0x18 with MipMapMode 2 therefore give linear filtering within and between
  // levels.
  if (flags & 0x08) mip = (Settings().MipMapMode & 2) ? D3DTFP_LINEAR : D3DTFP_POINT;
  SendTSS(stage, D3DTSS_MIPFILTER, mip, s.mipFilter);
}

void CVideoOffscreenTexture::SetMaxMipLevel(int stage, int level) {
  if (stage < 0 || stage > 7) return;
  SendTSS(stage, D3DTSS_MAXMIPLEVEL, static_cast<uint32_t>(level), cache.stage[stage].maxMip);
}

void CVideoOffscreenTexture::SetFogColor(uint32_t c) {
  SendRS(D3DRENDERSTATE_FOGCOLOR, c, cache.fogColor);
}
void CVideoOffscreenTexture::SetZEnable(int on) {
  SendRS(D3DRENDERSTATE_ZENABLE, static_cast<uint32_t>(on), cache.zEnable);
}
void CVideoOffscreenTexture::SetZWriteEnable(int on) {
  SendRS(D3DRENDERSTATE_ZWRITEENABLE, static_cast<uint32_t>(on), cache.zWrite);
}
void CVideoOffscreenTexture::SetZFunc(int f) {
  SendRS(D3DRENDERSTATE_ZFUNC, static_cast<uint32_t>(f), cache.zFunc);
}
void CVideoOffscreenTexture::SetFogEnable(int on) {
  SendRS(D3DRENDERSTATE_FOGENABLE, static_cast<uint32_t>(on), cache.fogEnable);
}
void CVideoOffscreenTexture::SetLastPixel(int on) {
  SendRS(D3DRENDERSTATE_LASTPIXEL, static_cast<uint32_t>(on), cache.lastPixel);
}

void CVideoOffscreenTexture::SetZMode(uint8_t mode) {
  // Maps a mode to a Direct3D comparison: less-equal, always, less, greater, greater-equal, equal
  // and not-equal for modes 0 to 6. A larger mode leaves the current function in force.
  static const int kFunc[7] = {4, 8, 2, 5, 7, 3, 6};
  if (mode < 7) SetZFunc(kFunc[mode]);
}

// Sends the whole cache to the device without comparing. A new device starts from its own defaults
// while the cache still holds the old values, so the setters would wrongly skip whatever has not
// changed since.
void CVideoOffscreenTexture::RestoreDeviceStates() {
  Device* d = g_d3d.device;
  if (!d) return;
  d->SetTexture(0, g_d3d.deviceTexture);
  const DeviceStateCache& c = cache;
  const std::pair<uint32_t, uint32_t> states[] = {
      {D3DRENDERSTATE_SRCBLEND, c.srcBlend},
      {D3DRENDERSTATE_DESTBLEND, c.dstBlend},
      {D3DRENDERSTATE_ALPHABLENDENABLE, c.blendEnable},
      {D3DRENDERSTATE_CULLMODE, c.cullMode},
      {D3DRENDERSTATE_DITHERENABLE, c.dither},
      {D3DRENDERSTATE_TEXTUREPERSPECTIVE, c.perspective},
      {D3DRENDERSTATE_ZENABLE, c.zEnable},
      {D3DRENDERSTATE_ZWRITEENABLE, c.zWrite},
      {D3DRENDERSTATE_ZFUNC, c.zFunc},
      {D3DRENDERSTATE_TEXTUREMAPBLEND, c.textureMapBlend},
      {D3DRENDERSTATE_SHADEMODE, c.shadeMode},
      {D3DRENDERSTATE_FOGENABLE, c.fogEnable},
      {D3DRENDERSTATE_FOGTABLEMODE, c.fogTableMode},
      {D3DRENDERSTATE_FOGCOLOR, c.fogColor},
      {D3DRENDERSTATE_LASTPIXEL, c.lastPixel},
  };
  for (const auto& [state, value] : states) d->SetRenderState(state, value);
  SendAlphaTest(c.alphaTestMode);
  // The eight stages match the range 0 to 7 that the stage setters accept.
  for (uint32_t i = 0; i < 8; ++i) {
    const auto& s = c.stage[i];
    const std::pair<uint32_t, uint32_t> stage[] = {
        {D3DTSS_COLOROP, s.colorOp},     {D3DTSS_COLORARG1, s.colorArg1},
        {D3DTSS_COLORARG2, s.colorArg2}, {D3DTSS_ALPHAOP, s.alphaOp},
        {D3DTSS_ALPHAARG1, s.alphaArg1}, {D3DTSS_ALPHAARG2, s.alphaArg2},
        {D3DTSS_ADDRESSU, s.addressU},   {D3DTSS_ADDRESSV, s.addressV},
        {D3DTSS_MAGFILTER, s.magFilter}, {D3DTSS_MINFILTER, s.minFilter},
        {D3DTSS_MIPFILTER, s.mipFilter}, {D3DTSS_MAXMIPLEVEL, s.maxMip},
    };
    for (const auto& [state, value] : stage) d->SetTextureStageState(i, state, value);
  }
}

// Turns the recorded binding into device state. The texture goes first, because the blend setup
// depends on whether one is bound.
void CVideoOffscreenTexture::ApplyBinding() {
  const DeviceBinding& b = Device_Binding();
  // The const is cast away because TextureOfSlot stores the image it builds in the slot.
  CTextureCacheSlot* slot = const_cast<CTextureCacheSlot*>(b.slot);
  Texture* texture = slot ? TextureOfSlot(slot) : nullptr;
  // Rebuilding a bound image clears deviceTexture on the way. A new texture that happens to get
  // the old one's address therefore still counts as different here and is bound.
  if (texture != g_d3d.deviceTexture) SetDeviceTexture(texture);
  const uint32_t flags = slot ? b.textureFlags : 0;
  int blend = b.blendMode;
  if (!slot) {
    // The null texture follows the global blend mode, which may have changed since it was bound.
    CNullTexture* null = Texture_Null();
    // The blend mode is kept in the top byte of the flags: 0x03000010 gives mode 3.
    blend = null ? static_cast<int>(null->flags >> 24) : 0;
  }
  // Mode 3 adds to what is already on the screen, so a coloured fog would brighten the picture
  // with each layer drawn. With black fog a distant additive polygon fades to nothing instead.
  SetFogColor(blend == 3 ? 0 : Fog_Parameters().color);
  SetDeviceBlendMode(blend);
  for (int stage = 0; stage < 2; ++stage) {
    SetTextureFiltering(stage, flags);
    SetTextureAddress(stage, flags & 0x180);
  }
  SetAlphaTestMode(slot ? b.alphaTestMode : 0);
}

// ---- device and scene ----

int CVideoOffscreenTexture::BeginScene() {
  // Scenes nest, and just the outermost call reaches the device. The counter goes up after success
  // alone, so a failed start leaves it at 0 and a stray EndScene is ignored.
  if (sceneCount == 0) {
    if (!g_d3d.device) return 0;
    if (Screen_Surfaces().surfacesLost && owner) owner->RestoreSurfaces();
    // Restoring may have given up the screen and its device.
    if (!g_d3d.device || Screen_GetBackBuffer() != this) return 0;
    if (g_d3d.device->BeginScene() != DD_OK) return 0;
  }
  ++sceneCount;
  return 1;
}

void CVideoOffscreenTexture::EndScene() {
  // An unmatched call is dropped so that the count cannot go negative and upset the next
  // BeginScene.
  if (sceneCount <= 0) return;
  if (--sceneCount == 0 && g_d3d.device) g_d3d.device->EndScene();
}

// Ends the device's scene but keeps the nesting count, from which ResumeScene knows whether there
// is one to reopen.
void CVideoOffscreenTexture::SuspendScene() {
  if (sceneCount > 0 && g_d3d.device) g_d3d.device->EndScene();
  sceneSuspended = true;
}

void CVideoOffscreenTexture::ResumeScene() {
  sceneSuspended = false;
  if (sceneCount > 0 && g_d3d.device) g_d3d.device->BeginScene();
}

int CVideoOffscreenTexture::CreateDevice() {
  ScreenSurfaces& ss = Screen_Surfaces();
  // Having nothing to create from, or having a device already, counts as success. A result of 1
  // therefore does not prove that a device exists.
  if (!g_d3d.d3d || !ss.render || g_d3d.device) return 1;
  // Tries hardware first and then the two software devices; the chain stops at the first that
  // succeeds, so the error branch runs when all three have failed.
  if (g_d3d.d3d->CreateDevice(DeviceType::Hal, ss.render, &g_d3d.device) != DD_OK &&
      g_d3d.d3d->CreateDevice(DeviceType::Rgb, ss.render, &g_d3d.device) != DD_OK &&
      g_d3d.d3d->CreateDevice(DeviceType::Ramp, ss.render, &g_d3d.device) != DD_OK) {
    g_d3d.device = nullptr;
    // The message depends on bytesPerPixel, which ResetStates has just read from the surface by
    // calling DescribeSurface before this method.
    Msg_Show(owner && owner->fullScreen && bytesPerPixel > 2 ? 31 : 32);
    return 0;
  }
  // Without the batch nothing could be drawn, so the device is given up again and a later call
  // starts afresh.
  if (!Batch_Create()) {
    ReleaseRef(g_d3d.device);
    return 0;
  }
  DeviceDesc hal, hel;
  g_d3d.device->GetCaps(&hal, &hel);
  DeviceCaps& caps = Device_Caps();
  caps.present = true;
  Settings().ForceSquareTextures = (hal.triangleTextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
  caps.modulateTwiceSupported = (hal.textureOpCaps & D3DTEXOPCAPS_MODULATE2X) != 0;
  DeviceIdentifier ident;
  if (g_d3d.dd && g_d3d.dd->GetDeviceIdentifier(&ident, 0) == DD_OK) {
    std::string lower = ident.description;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // For this adapter the capability bit is overridden, and blend mode 4 then becomes mode 1. The
    // description was lowered first so that letter case does not matter.
    if (lower.find("voodoo3") != std::string::npos) caps.modulateTwiceSupported = false;
  }
  // Converting a float outside the range of int is undefined in C++, so the limits are clamped
  // first. A NaN, which is unequal to itself, becomes 0, and 1e10 becomes 2147483647.
  auto sat = [](float f) {
    if (!(f == f)) return 0;
    if (f >= 2147483647.0f) return 2147483647;
    if (f <= -2147483648.0f) return static_cast<int>(-2147483647 - 1);
    return static_cast<int>(f);
  };
  g_d3d.guardBand[0] = sat(hal.guardBandLeft);
  g_d3d.guardBand[1] = sat(hal.guardBandTop);
  g_d3d.guardBand[2] = sat(hal.guardBandRight);
  g_d3d.guardBand[3] = sat(hal.guardBandBottom);
  caps.minTextureWidth = 2;
  caps.minTextureHeight = 2;
  caps.maxTextureWidth = 256;
  caps.maxTextureHeight = 256;
  // The reported limits replace the defaults as a group or not at all. A device that reports a
  // maximum width of 8192 fails the 4096 test and keeps 2 to 256 in both directions.
  if (hal.minTextureWidth != 0 && hal.maxTextureWidth <= 4096 &&
      hal.maxTextureWidth > hal.minTextureWidth && hal.minTextureHeight != 0 &&
      hal.maxTextureHeight <= 4096 && hal.maxTextureHeight > hal.minTextureHeight) {
    caps.minTextureWidth = static_cast<int>(hal.minTextureWidth);
    caps.minTextureHeight = static_cast<int>(hal.minTextureHeight);
    caps.maxTextureWidth = static_cast<int>(hal.maxTextureWidth);
    caps.maxTextureHeight = static_cast<int>(hal.maxTextureHeight);
  }
  // The texture formats the device offers, by DeviceFormatId.
  g_d3d.textureFormatsRead = false;
  caps.textureFormats.clear();
  // The first lookup enumerates the new device's formats, since the flag was just cleared, and the
  // others reuse the list. The ids end up in ascending order.
  for (int id = 1; id <= 10; ++id) {
    if (Device_FindTextureFormat(id)) caps.textureFormats.push_back(id);
  }
  DdResult r;
  // The order matters: Direct3D accepts a viewport as current only after it has been added to the
  // device.
  if ((r = g_d3d.d3d->CreateViewport(&g_d3d.viewport)) != DD_OK) {
    Msg_ReportDDError(r, "d3d2->CreateViewport");
    return 0;
  }
  if ((r = g_d3d.device->AddViewport(g_d3d.viewport)) != DD_OK) {
    Msg_ReportDDError(r, "d3dDevice->AddViewport");
    return 0;
  }
  if ((r = g_d3d.device->SetCurrentViewport(g_d3d.viewport)) != DD_OK) {
    Msg_ReportDDError(r, "d3dDevice->SetCurrentViewport");
    return 0;
  }
  if ((r = g_d3d.d3d->CreateMaterial(&g_d3d.material)) != DD_OK) {
    Msg_ReportDDError(r, "d3d2->CreateMaterial");
    return 0;
  }
  return 1;
}

// Tears down in dependency order. The batch and the cached textures go first, while the device is
// still there to have its texture unbound, then the viewport is detached, and the device is
// released last of the Direct3D objects.
void CVideoOffscreenTexture::ReleaseDevice() {
  Batch_Destroy();
  TextureCache().FreeAllSlots();
  if (g_d3d.device && g_d3d.viewport) g_d3d.device->DeleteViewport(g_d3d.viewport);
  ReleaseRef(g_d3d.material);
  ReleaseRef(g_d3d.viewport);
  ReleaseRef(g_d3d.device);
  g_d3d.deviceTexture = nullptr;
  g_d3d.textureFormatsRead = false;
  Device_Caps().present = false;
  sceneCount = 0;
  // A lock still held is undone before the pointer is dropped. The surface belongs to the screen
  // and is not released here.
  if (locked_ && surface) surface->Unlock(nullptr);
  locked_ = false;
  pixels = nullptr;
  surface = nullptr;
}

void BackBuffer_SetViewport(int width, int height) {
  // Does nothing until CreateDevice has made both objects, so a size set earlier has to be set
  // again afterwards.
  if (!g_d3d.viewport || !g_d3d.device) return;
  ViewportDesc vp;
  vp.x = vp.y = 0;
  vp.width = static_cast<uint32_t>(width > 0 ? width : 0);
  vp.height = static_cast<uint32_t>(height > 0 ? height : 0);
  vp.clipX = 0;
  vp.clipY = 0;
  vp.clipWidth = static_cast<float>(width);
  vp.clipHeight = static_cast<float>(height);
  vp.minZ = 0.0f;
  vp.maxZ = 1.0f;
  g_d3d.viewport->SetViewport2(vp);
}

CVideoOffscreenTexture* BackBuffer_Current() {
  // Gives null when the screen has no back buffer or has one of another class.
  return dynamic_cast<CVideoOffscreenTexture*>(Screen_GetBackBuffer());
}

int CVideoOffscreenTexture::ResetStates() {
  ScreenSurfaces& ss = Screen_Surfaces();
  if (!ss.render) return 0;
  // Comes before CreateDevice, which reads the pixel size to choose its error message, and before
  // calibration, which needs the width and height.
  DescribeSurface(ss.render, this);
  pixels = nullptr;
  palette = nullptr;
  pitch_ = 0;
  if (!CreateDevice()) return 0;
  // Cleared before the states are replayed, so that a new device is not handed a texture recorded
  // for an earlier one.
  g_d3d.deviceTexture = nullptr;
  projection.MakeCurrent();
  surface = ss.render;
  RestoreDeviceStates();
  // The drawing defaults are set on this object's first reset alone. Later resets keep the
  // settings then in force, and the replayed cache carries them to the device.
  if (firstReset) {
    firstReset = false;
    prs_SetRenderSource(PRS_TEXTURE_NULL);
    prs_SetRenderDest(reinterpret_cast<TextureHandle>(-1));
    prs_SetPolygonDrawMode(0);
    prs_SetBlendMode(1);
    prs_SetConstantColor(0xFFFFFFFF);
    prs_EnableBackfaceCulling(1);
    prs_SetConstantZVal(projection.farZ);
    prs_SetZBufferMode(1);
    prs_SetZWrite(0);
    prs_EnableFog(0);
    Clip_State().active = Clip_DefaultClipper();
    prs_3dTrans_LoadIdentityMatrix();
    prs_3dTrans_SetPivotPoint(0, 0, 0);
    prs_3dTrans_SetTranslation(0, 0, 0);
    static const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    prs_3dTrans_SetLightMatrix(kIdentity);
  }
  Batch_RefreshTemplates();
  CalibratePixelCentre();
  // Calibration draws its test pattern on this buffer, so the clear has to follow it. The last
  // argument, 0x3F800000, is the bit pattern of 1.0f, the viewport's maximum depth.
  TextureHandle previous = prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
  prs_ClearBuffer(3, 0xFF000000u, 0x3F800000u);
  prs_SetRenderDest(previous);
  return 1;
}

// ---- 2D drawing ----

namespace {

// Holds the same scale twice: 16.16 fixed point for pixel positions and float for the lengths that
// texture coordinates are divided by.
struct Scale {
  bool on;
  int32_t sx16, sy16;
  float sx, sy;
};
Scale CurrentScale() {
  const ProjectionState& s = Projection_State();
  return Scale{s.scaled != 0, s.sx16, s.sy16, s.sx, s.sy};
}

int ScaleX(const Scale& s, int x) {
  // The product is formed in 64 bits because a coordinate times a 16.16 factor can overflow an
  // int. With a factor of 0x18000, which is 1.5, 101 becomes 151, and the shift rounds down for
  // negative values too: -1 becomes -2.
  return s.on ? static_cast<int>((static_cast<int64_t>(x) * s.sx16) >> 16) : x;
}
int ScaleY(const Scale& s, int y) {
  return s.on ? static_cast<int>((static_cast<int64_t>(y) * s.sy16) >> 16) : y;
}

// The current clip rectangle cut to the target and scaled.
ClipRect ScaledClip(const Scale& s, int width, int height) {
  // A clip right edge of 400 at scale 2 on a target 640 wide comes out as 640. The result can be
  // empty or inverted when the rectangle lies off the target, and the drawing loops test for that.
  ClipRect r = Clip_CurrentRect();
  r.left = std::max(ScaleX(s, r.left), 0);
  r.top = std::max(ScaleY(s, r.top), 0);
  r.right = std::min(ScaleX(s, r.right), width);
  r.bottom = std::min(ScaleY(s, r.bottom), height);
  return r;
}

// Fills the corners clockwise from the top left. Depth and colour are not touched here, so the
// template must already hold the right ones.
void SetQuad(float x1, float y1, float x2, float y2, float uL, float vT, float uR, float vB) {
  BatchVertex* q = Batch_QuadTemplate();
  q[0].x = x1;
  q[0].y = y1;
  q[0].u = uL;
  q[0].v = vT;
  q[1].x = x2;
  q[1].y = y1;
  q[1].u = uR;
  q[1].v = vT;
  q[2].x = x2;
  q[2].y = y2;
  q[2].u = uR;
  q[2].v = vB;
  q[3].x = x1;
  q[3].y = y2;
  q[3].u = uL;
  q[3].v = vB;
}

}  // namespace

void CVideoOffscreenTexture::TexturedQuad(int dstX, int dstY, int dstW, int dstH, float uL,
                                          float vT, float uR, float vB, int textureId) {
  const ClipRect request{dstX, dstY, dstX + dstW, dstY + dstH};
  // The request is tested in unscaled coordinates and also starts the walk over the clip
  // rectangles that Clip_NextRect continues.
  if (!Clip_FirstRect(request)) return;
  Batch_SetTexture(textureId);
  const Scale s = CurrentScale();
  const int x1 = ScaleX(s, dstX), y1 = ScaleY(s, dstY);
  const int x2 = ScaleX(s, dstX + dstW), y2 = ScaleY(s, dstY + dstH);
  // The calibrated shift that lines texels up with pixels. It is subtracted after clipping, so the
  // cuts are made on whole pixels.
  const float t = g_d3d.textureOffset;
  if (Clip_State().mode == 0) {
    SetQuad(x1 - t, y1 - t, x2 - t, y2 - t, uL, vT, uR, vB);
    Batch_AddQuad();
    return;
  }
  // The unrounded size on screen, used to turn the pixels cut off into a share of the texture
  // range.
  const float fw = dstW * (s.on ? s.sx : 1.0f), fh = dstH * (s.on ? s.sy : 1.0f);
  do {
    const ClipRect c = ScaledClip(s, width_, height_);
    // In a do-while loop continue jumps to the condition, so a skipped rectangle still advances to
    // the next one. Rectangles that merely touch pass this test and are dropped by the area test
    // below.
    if (!(c.right >= x1 && x2 >= c.left && c.bottom >= y1 && y2 >= c.top)) continue;
    int cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
    float u1 = uL, u2 = uR, v1 = vT, v2 = vB;
    // Each cut moves the texture coordinate in proportion. A quad from x 10, 100 wide with u from
    // 0 to 1, cut at left edge 35, starts at u 0.25. The full range uR - uL is used throughout, so
    // one cut does not affect the next.
    if (cx1 < c.left) {
      u1 += (uR - uL) * (c.left - cx1) / fw;
      cx1 = c.left;
    }
    if (cx2 > c.right) {
      u2 -= (uR - uL) * (cx2 - c.right) / fw;
      cx2 = c.right;
    }
    if (cy1 < c.top) {
      v1 += (vB - vT) * (c.top - cy1) / fh;
      cy1 = c.top;
    }
    if (cy2 > c.bottom) {
      v2 -= (vB - vT) * (cy2 - c.bottom) / fh;
      cy2 = c.bottom;
    }
    if (cx2 <= cx1 || cy2 <= cy1) continue;
    SetQuad(cx1 - t, cy1 - t, cx2 - t, cy2 - t, u1, v1, u2, v2);
    Batch_AddQuad();
  } while (Clip_NextRect());
}

int CVideoOffscreenTexture::DrawBitmapRect(int srcX, int srcY, int dstX, int dstY, int srcW,
                                           int srcH, int dstW, int dstH) {
  CMemoryTexture* src = TextureCache().source;
  if (!src) return 0;
  // A single hardware texture needs one quad. The reciprocals turn texel positions into the 0 to 1
  // range: texel 64 of a 256-wide texture is 0.25.
  if (src->kind == kKindHardware) {
    auto* hw = static_cast<CHardwareTexture*>(src);
    TexturedQuad(dstX, dstY, dstW, dstH, srcX * hw->reciprocalWidth, srcY * hw->reciprocalHeight,
                 (srcX + srcW) * hw->reciprocalWidth, (srcY + srcH) * hw->reciprocalHeight,
                 src->textureId);
    return 1;
  }
  // Other kinds of source, and empty source areas, draw nothing but still report 1. The size check
  // also keeps the divisions below from dividing by zero.
  if (src->kind != kKindTiled || srcW <= 0 || srcH <= 0) return 1;
  auto* tiled = static_cast<CTiledTexture*>(src);
  if (tiled->tileWidth <= 0 || tiled->tileHeight <= 0) return 1;
  const float kx = static_cast<float>(dstW) / srcW, ky = static_cast<float>(dstH) / srcH;
  for (int row = 0; row < tiled->tileRows; ++row) {
    const int ty0 = row * tiled->tileHeight, ty1 = ty0 + tiled->tileHeight;
    // The overlap of the requested area with this row of tiles, in source pixels; an empty overlap
    // skips the row.
    const int y0 = std::max(srcY, ty0), y1 = std::min(srcY + srcH, ty1);
    if (y1 <= y0) continue;
    for (int col = 0; col < tiled->tileColumns; ++col) {
      const int tx0 = col * tiled->tileWidth, tx1 = tx0 + tiled->tileWidth;
      const int x0 = std::max(srcX, tx0), x1 = std::min(srcX + srcW, tx1);
      if (x1 <= x0) continue;
      CHardwareTexture* tile = tiled->Tile(col, row);
      if (!tile) continue;
      // Both edges are derived from the start of the whole area and not from the neighbouring
      // tile, so adjacent tiles share an edge and rounding opens no gap. With 512 source pixels
      // drawn 300 wide and 256-pixel tiles, the first covers 0 to 150 and the second 150 to 300.
      const int dx = dstX + static_cast<int>((x0 - srcX) * kx);
      const int dy = dstY + static_cast<int>((y0 - srcY) * ky);
      const int dx2 = dstX + static_cast<int>((x1 - srcX) * kx);
      const int dy2 = dstY + static_cast<int>((y1 - srcY) * ky);
      TextureCache().SetSource(tile);
      // Texture coordinates are relative to the tile's own origin, so the tile's start is
      // subtracted.
      TexturedQuad(dx, dy, dx2 - dx, dy2 - dy, (x0 - tx0) * tile->reciprocalWidth,
                   (y0 - ty0) * tile->reciprocalHeight, (x1 - tx0) * tile->reciprocalWidth,
                   (y1 - ty0) * tile->reciprocalHeight, tile->textureId);
    }
  }
  // The loop made single tiles the source, so the tiled texture is put back for the next call.
  TextureCache().SetSource(tiled);
  return 1;
}

// Takes exclusive right and bottom edges. Texture id -1 selects untextured drawing, and fills have
// their own offset, although calibration sets both offsets alike.
void CVideoOffscreenTexture::EmitFill(int x1, int y1, int x2, int y2) {
  Batch_SetTexture(-1);
  const float t = g_d3d.fillOffset;
  SetQuad(x1 - t, y1 - t, x2 - t, y2 - t, 0, 0, 1, 1);
  Batch_AddQuad();
}

int CVideoOffscreenTexture::FillSolidRect(int x, int y, int w, int h) {
  if (!Clip_FirstRect(ClipRect{x, y, x + w, y + h})) return 0;
  const Scale s = CurrentScale();
  const int x1 = ScaleX(s, x), y1 = ScaleY(s, y);
  // The right and bottom here are the last pixels inside, while clip edges are exclusive. For x 10
  // and width 5, r is 14; a clip edge at 12 cuts it to 11, and adding 1 again gives EmitFill the
  // edge 12.
  const int r = ScaleX(s, x + w) - 1, b = ScaleY(s, y + h) - 1;
  const bool clipping = Clip_State().mode != 0;
  do {
    int fx1 = x1, fy1 = y1, fr = r, fb = b;
    if (clipping) {
      const ClipRect c = ScaledClip(s, width_, height_);
      if (fr < c.left || fx1 >= c.right || fb < c.top || fy1 >= c.bottom) continue;
      fx1 = std::max(fx1, c.left);
      fy1 = std::max(fy1, c.top);
      fr = std::min(fr, c.right - 1);
      fb = std::min(fb, c.bottom - 1);
    }
    EmitFill(fx1, fy1, fr + 1, fb + 1);
  } while (Clip_NextRect());
  return 1;
}

int CVideoOffscreenTexture::DrawLine(float fx1, float fy1, float fx2, float fy2) {
  // The current rounding mode converts, as the game's own conversions do.
  auto round = [](float f) { return static_cast<int>(std::nearbyint(f)); };
  const int ix1 = round(fx1), iy1 = round(fy1), ix2 = round(fx2), iy2 = round(fy2);
  // The added 1 makes the far edges exclusive. Without it a horizontal or vertical line would have
  // a box without area.
  const ClipRect box{std::min(ix1, ix2), std::min(iy1, iy2), std::max(ix1, ix2) + 1,
                     std::max(iy1, iy2) + 1};
  if (!Clip_FirstRect(box)) return 0;
  Batch_SetTexture(-1);
  const Scale s = CurrentScale();
  const float sx1 = static_cast<float>(ScaleX(s, ix1)), sy1 = static_cast<float>(ScaleY(s, iy1));
  const float sx2 = static_cast<float>(ScaleX(s, ix2)), sy2 = static_cast<float>(ScaleY(s, iy2));
  const bool clipping = Clip_State().mode != 0;
  BatchVertex* line = Batch_Line2DTemplate();
  do {
    // Each rectangle starts from the full line, as the clipping below works on these copies.
    // Otherwise a cut for one rectangle would shorten the line for the next.
    float ax = sx1, ay = sy1, bx = sx2, by = sy2;
    if (clipping && !Clip_SegmentToRect(ScaledClip(s, width_, height_), ax, ay, bx, by)) continue;
    line[0].x = ax;
    line[0].y = ay;
    line[0].u = line[0].v = 0;
    line[1].x = bx;
    line[1].y = by;
    line[1].u = line[1].v = 0;
    Batch_AddLine2D();
  } while (Clip_NextRect());
  return 0;
}

int CVideoOffscreenTexture::ClearBuffer(int flags, uint32_t color, int value) {
  // The depth travels as an int holding the bits of a float and is passed on with those bits
  // unchanged.
  Batch_Clear(static_cast<uint8_t>(flags), color, static_cast<uint32_t>(value));
  return 0;
}

// ---- 3D lines ----

namespace {

struct LinePoint {
  float x, y, z;
  uint32_t color;
};

// Transforms both ends, cuts the line against the near and far planes, projects it and then cuts
// it to the screen edges. The points are taken by value, so the caller's vertices stay as they
// are. False means that no part was left to draw.
bool LineIn3D(LinePoint a, LinePoint b) {
  const ProjectionState& s = Projection_State();
  Transform_Point(&a.x, &a.y, &a.z);
  Transform_Point(&b.x, &b.y, &b.z);
  // The pointers order the ends by depth while a and b keep their places, so each end is later
  // written with its own colour.
  LinePoint* p = a.z >= b.z ? &a : &b;  // the farther point
  LinePoint* q = p == &a ? &b : &a;
  const float nearZ = s.nearZ, farZ = s.farZ;
  // Written as a negated comparison so that a NaN depth is rejected as well.
  if (!(p->z > nearZ)) return false;
  auto moveTo = [](LinePoint* m, const LinePoint* o, float z) {
    // With the near plane at 1, an end at depth 0.5 and the other at 2.5, t is 0.25. The divisor
    // is not zero, because the plane lies strictly between the two depths whenever this is called.
    const float t = (z - m->z) / (o->z - m->z);
    m->x += (o->x - m->x) * t;
    m->y += (o->y - m->y) * t;
    m->z = z;
  };
  if (q->z < nearZ) moveTo(q, p, nearZ);
  if (!(q->z < farZ)) return false;
  if (p->z > farZ) moveTo(p, q, farZ);
  float X[2], Y[2], Z[2];
  const LinePoint* pts[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    // The near cut has to come first: it keeps a point at or behind the eye out of this division,
    // given a positive near distance.
    X[i] = s.ox + s.zx * pts[i]->x / pts[i]->z;
    Y[i] = s.oy + s.zy * pts[i]->y / pts[i]->z;
    Z[i] = pts[i]->z;
  }
  // Clip in X, then in Y: a point outside moves onto the edge, depth interpolated in 1/z.
  auto clipAxis = [&](float* c, float* o, float limit) {
    const int hi = c[0] >= c[1] ? 0 : 1, lo = 1 - hi;
    // Rejects a line wholly beyond either edge. What passes has its ends on different sides of an
    // edge that needs cutting, so the division in move has a nonzero divisor.
    if (!(c[hi] > 0.0f) || !(c[lo] < limit)) return false;
    auto move = [&](int i, float edge) {
      const int j = 1 - i;
      const float t = (edge - c[i]) / (c[j] - c[i]);
      o[i] += (o[j] - o[i]) * t;
      // After projection 1/z varies evenly along the line, but z does not. A quarter of the way
      // from depth 1 to depth 3 the reciprocal is about 0.833 and the depth 1.2, where a plain
      // blend would give 1.5.
      const float w = 1.0f / Z[i] + (1.0f / Z[j] - 1.0f / Z[i]) * t;
      Z[i] = 1.0f / w;
      c[i] = edge;
    };
    if (c[lo] < 0.0f) move(lo, 0.0f);
    if (c[hi] > limit) move(hi, limit);
    return true;
  };
  if (!clipAxis(X, Y, s.screenWidthF)) return false;
  // The same lambda serves the vertical axis with the arrays swapped, and works on the ends
  // already cut in X.
  if (!clipAxis(Y, X, s.screenHeightF)) return false;
  BatchVertex* line = Batch_Line3DTemplate();
  for (int i = 0; i < 2; ++i) {
    line[i].x = X[i];
    line[i].y = Y[i];
    line[i].z = Z[i];
    line[i].rhw = 1.0f / Z[i];
    line[i].diffuse = pts[i]->color;
    // Direct3D reads the vertex fog factor from the top byte of the specular colour, and 0xFF
    // means no fog.
    line[i].specular = 0xFF000000u;
    line[i].u = line[i].v = 0.0f;
  }
  Batch_AddLine3D();
  return true;
}

}  // namespace

// Both ends take the constant colour. The result is 0 whether or not anything was drawn, so it
// tells the caller nothing about clipping.
int CVideoOffscreenTexture::Line3D(const PolyVertex* from, const PolyVertex* to) {
  if (!from || !to) return 0;
  Batch_SetTexture(-1);
  const uint32_t c = Render_ConstantColor();
  LineIn3D({from->x, from->y, from->z, c}, {to->x, to->y, to->z, c});
  return 0;
}

int CVideoOffscreenTexture::Line3D_COL(const PolyVertexCOL* from, const PolyVertexCOL* to) {
  if (!from || !to) return 0;
  Batch_SetTexture(-1);
  LineIn3D({from->x, from->y, from->z, from->color}, {to->x, to->y, to->z, to->color});
  return 0;
}

// ---- polygons ----

namespace {

// The identity index list that lets plain vertex arrays use the indexed routines. Its eight
// entries set the limit of 8 corners on the non-indexed calls.
constexpr int32_t kSequence[8] = {0, 1, 2, 3, 4, 5, 6, 7};

struct Corner {
  float x, y, z;
  uint32_t color;
  float u, v;
};

// Gathers a vertex of any type into one layout. The requires tests are settled at compile time, so
// a type without colour or texture fields still compiles and gets the constant colour and zero
// coordinates; the flags decide whether fields that do exist are used.
template <class V>
Corner CornerOf(const V& v, bool colored, bool textured) {
  Corner c{v.x, v.y, v.z, Render_ConstantColor(), 0.0f, 0.0f};
  if constexpr (requires { v.color; }) {
    if (colored) c.color = v.color;
  }
  if constexpr (requires { v.u; }) {
    if (textured) {
      c.u = v.u;
      c.v = v.v;
    }
  }
  return c;
}

// Strip order of a convex polygon's corners: 0, 1, n-1, 2, n-2, 3, ...
void StripOrder(int n, int* order) {
  // Five corners come out as 0, 1, 4, 2, 3, and the strip's triangles 0-1-4, 1-4-2 and 4-2-3 cover
  // the polygon without overlap.
  order[0] = 0;
  int lo = 1, hi = n - 1;
  for (int i = 1; i < n; ++i) order[i] = (i % 2 == 1) ? lo++ : hi--;
}

}  // namespace

// Corners go into the pipeline's buffer in strip order with the shadow bit of the object
// flags cleared while they are drawn.
template <class V>
int CVideoOffscreenTexture::Poly3DIndexed(const V* v, const int32_t* idx, int n, bool textured,
                                          bool colored) {
  // Corner counts beyond what the emitters' tables hold are refused.
  if (!v || !idx || n < 3 || n > kMaxPolygonCorners) return 0;
  Batch_SetTexture(textured ? TextureCache().GetSourceTextureId() : -1);
  int order[kMaxPolygonCorners];
  StripOrder(n, order);
  PolygonBuffer& pb = Pipeline_Buffer();
  for (int i = 0; i < n; ++i) {
    // Two lookups are chained: the strip order picks a corner of the polygon, and the index list
    // says which vertex that is. With four corners and indices 7, 5, 4, 6 the vertices are read as
    // 7, 5, 6, 4. The indices are not range checked, so each must lie within v.
    const Corner c = CornerOf(v[idx[order[i]]], colored, textured);
    PolygonVertex& p = pb.v[i];
    p.obj[0] = c.x;
    p.obj[1] = c.y;
    p.obj[2] = c.z;
    p.b.diffuse = c.color;
    p.b.specular = 0;
    p.b.u = c.u;
    p.b.v = c.v;
  }
  const uint32_t flags = Pipeline_ObjectFlags();
  // The accessor returns a reference, so this changes the shared flags themselves. They are put
  // back right after the draw for later polygons.
  Pipeline_ObjectFlags() = flags & ~0x10000u;
  pb.n = n;
  Pipeline_TransformPolygon();
  Pipeline_ObjectFlags() = flags;
  return 0;
}

template <class V>
int CVideoOffscreenTexture::Poly2DIndexed(const V* v, const int32_t* idx, int n, bool textured,
                                          bool colored) {
  if (!v || !idx || n < 3 || n > kMaxPolygonCorners) return 0;
  Batch_SetTexture(textured ? TextureCache().GetSourceTextureId() : -1);
  const ProjectionState& s = Projection_State();
  int order[kMaxPolygonCorners];
  StripOrder(n, order);
  PolygonBuffer& pb = Pipeline_Buffer();
  for (int i = 0; i < n; ++i) {
    const Corner c = CornerOf(v[idx[order[i]]], colored, textured);
    PolygonVertex& p = pb.v[i];
    // The corners are already in screen space, so they are scaled and written straight to the
    // output vertex, and the transform step that Poly3DIndexed uses is skipped.
    p.b.x = c.x * s.sx;
    p.b.y = c.y * s.sy;
    p.b.z = c.z;
    // A depth of 4 gives 0.25. Depth 0 has no reciprocal and gets 1 instead.
    p.b.rhw = c.z != 0.0f ? 1.0f / c.z : 1.0f;
    p.b.diffuse = c.color;
    p.b.specular = 0;
    p.b.u = c.u;
    p.b.v = c.v;
    // Keeps the position from before scaling next to the scaled one.
    p.camX = c.x;
    p.camY = c.y;
  }
  const uint32_t flags = Pipeline_ObjectFlags();
  Pipeline_ObjectFlags() = flags & ~0x10000u;
  Pipeline_SubmitPolygon(n);
  Pipeline_ObjectFlags() = flags;
  return 0;
}

// The non-indexed calls take their corners through the list 0..7.
#define PRS_POLY_CALLS(Name, Type, textured, colored) \
  int CVideoOffscreenTexture::Poly3D##Name(const Type* v, int n) { \
    return n > 8 ? 0 : Poly3DIndexed(v, kSequence, n, textured, colored); \
  } \
  int CVideoOffscreenTexture::Poly3D##Name##_Indexed(const Type* v, const int32_t* i, int n) { \
    return Poly3DIndexed(v, i, n, textured, colored); \
  } \
  int CVideoOffscreenTexture::Poly2D##Name(const Type* v, int n) { \
    return n > 8 ? 0 : Poly2DIndexed(v, kSequence, n, textured, colored); \
  } \
  int CVideoOffscreenTexture::Poly2D##Name##_Indexed(const Type* v, const int32_t* i, int n) { \
    return Poly2DIndexed(v, i, n, textured, colored); \
  }

// More than 8 corners would read past the end of kSequence, so such a call is refused here
// although the indexed form may take more.
int CVideoOffscreenTexture::Poly3D(const PolyVertex* v, int n) {
  return n > 8 ? 0 : Poly3DIndexed(v, kSequence, n, false, false);
}
int CVideoOffscreenTexture::Poly3D_Indexed(const PolyVertex* v, const int32_t* i, int n) {
  return Poly3DIndexed(v, i, n, false, false);
}
int CVideoOffscreenTexture::Poly2D(const PolyVertex* v, int n) {
  return n > 8 ? 0 : Poly2DIndexed(v, kSequence, n, false, false);
}
int CVideoOffscreenTexture::Poly2D_Indexed(const PolyVertex* v, const int32_t* i, int n) {
  return Poly2DIndexed(v, i, n, false, false);
}
// Each use defines four methods: 3D and 2D, each plain and indexed. The two booleans say whether
// the vertex's texture coordinates and its colour are used.
PRS_POLY_CALLS(_UV, PolyVertexUV, true, false)
PRS_POLY_CALLS(_COL, PolyVertexCOL, false, true)
PRS_POLY_CALLS(_COLUV, PolyVertexCOLUV, true, true)
#undef PRS_POLY_CALLS

// ---- pixel-centre calibration ----

namespace {

// Draws the current source unscaled, copies the screen into b and returns how far b differs from
// a. The caller must have made a the render source. A lower result means a better match.
int Measure(CMemoryTexture* a, CMemoryTexture* b) {
  // Clears the bit that SetTextureFiltering takes as linear, since blended texels would blur the
  // comparison.
  a->flags &= ~0x10u;
  prs_DrawBitmapRect(0, 0, 0, 0, 256, 256);
  TextureHandle previousDest = prs_SetRenderDest(b->Handle());
  TextureHandle previousSource = prs_SetRenderSource(PRS_TEXTURE_BACK_BUFFER_3D);
  prs_Blt(0, 0, 0, 0, 256, 256, 0);
  prs_SetRenderSource(previousSource);
  prs_SetRenderDest(previousDest);
  TextureLockInfo la{}, lb{};
  // The largest int marks a failed measurement, which can never beat another result under the
  // strict comparison in the calibration loop.
  if (!prs_LockTexture(a->Handle(), &la, 3)) return 0x7FFFFFFF;
  if (!prs_LockTexture(b->Handle(), &lb, 3)) {
    prs_UnlockTexture(a->Handle());
    return 0x7FFFFFFF;
  }
  int64_t total = 0;
  if (la.pixels && lb.pixels) {
    for (int y = 0; y < 256; ++y) {
      const uint8_t* ra = la.pixels + static_cast<size_t>(y) * la.pitch;
      const uint8_t* rb = lb.pixels + static_cast<size_t>(y) * lb.pitch;
      int64_t row = 0;
      // One byte of each four-byte pixel is enough, because the pattern is pure black and white.
      for (int x = 0; x < 256; ++x) row += std::abs(int(ra[x * 4]) - int(rb[x * 4]));
      // Dividing by 256 gives the row's mean difference, rounded down. A fully inverted row counts
      // 255, while a row with a single wrong pixel also sums to 255 and counts 0, so tiny errors
      // do not decide the choice.
      total += row >> 8;
    }
  } else {
    total = 0x7FFFFFFF;
  }
  prs_UnlockTexture(b->Handle());
  prs_UnlockTexture(a->Handle());
  return static_cast<int>(std::min<int64_t>(total, 0x7FFFFFFF));
}

}  // namespace

void CVideoOffscreenTexture::CalibratePixelCentre() {
  if (g_d3d.calibrated) return;
  // Set before the size check, so a buffer that is too small is not tried again later and the
  // offsets stay as they were.
  g_d3d.calibrated = true;
  if (width_ < 256 || height_ < 256) return;
  // A temporary projection of exactly the target's size makes a 256-pixel square cover 256 pixels.
  // The states changed from here on are saved and put back at the end.
  CD3DProjection temporary;
  temporary.SetSize(width_, height_);
  temporary.SetScreenDimensions(width_, height_, 0.1f, 1.0f);
  temporary.screenWidth = width_;
  temporary.screenHeight = height_;
  temporary.MakeCurrent();
  const int zMode = prs_SetZBufferMode(64);
  const float constantZ = prs_SetConstantZVal(0.5f);
  const int clipMode = Clip_State().mode;
  // With clipping off, TexturedQuad sends its quad whole and its corners depend on the offset
  // alone.
  Clip_State().mode = 0;
  TextureHandle previousDest = prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
  // Two free caller ids, from the top of their range.
  int ids[2] = {-1, -1};
  for (int id = kCallerTextureIds - 1, n = 0; id >= 0 && n < 2; --id) {
    if (!TextureTable_Get(id)) ids[n++] = id;
  }
  TextureHandle a = ids[0] >= 0 ? prs_CreateTexture(256, 256, 0x10, ids[0]) : nullptr;
  TextureHandle b = ids[1] >= 0 ? prs_CreateTexture(256, 256, 0, ids[1]) : nullptr;
  CMemoryTexture* ta = Texture_FromHandleChecked(a);
  CMemoryTexture* tb = Texture_FromHandleChecked(b);
  TextureHandle previousSource = prs_SetRenderSource(a);
  const uint32_t color = prs_SetConstantColor(0xFFFFFFFF);
  prs_ClearBuffer(3, 0xFF000000u, 0x3F800000u);
  if (ta && tb && ta != Texture_Null() && tb != Texture_Null()) {
    TextureLockInfo lock{};
    if (prs_LockTexture(a, &lock, 2) && lock.pixels) {
      for (int y = 0; y < 256; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lock.pixels) +
                                                static_cast<size_t>(y) * lock.pitch);
        for (int x = 0; x < 256; ++x) {
          // A checkerboard of 4 by 4 pixel squares: at y 0, x 4 is white, and at y 4, x 4 is
          // black. Its many edges in both directions make a small shift visible in the
          // measurement.
          row[x] = ((x >> 2) & 1) != ((y >> 2) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
        }
      }
    }
    prs_UnlockTexture(a);
    // Half a pixel is measured first and wins ties, since only a strictly smaller difference
    // replaces it below.
    g_d3d.fillOffset = g_d3d.textureOffset = 0.5f;
    int best = Measure(ta, tb);
    float bestOffset = 0.5f;
    for (int i = 0; i <= 16; ++i) {
      // Tries 17 offsets from 0 to 1 in steps of a sixteenth.
      const float d = static_cast<float>(i) / 16.0f;
      g_d3d.fillOffset = g_d3d.textureOffset = d;
      const int result = Measure(ta, tb);
      if (result < best) {
        best = result;
        bestOffset = d;
      }
    }
    g_d3d.fillOffset = g_d3d.textureOffset = bestOffset;
  }
  // The target and source are switched back before the test textures are freed, so that neither is
  // still selected when it goes.
  prs_SetRenderDest(previousDest);
  prs_SetRenderSource(previousSource);
  if (a) prs_FreeTexture(a);
  if (b) prs_FreeTexture(b);
  Clip_State().mode = clipMode;
  // Queued drawing is flushed while the temporary projection is still current, before the object's
  // own takes over.
  Batch_Flush();
  projection.MakeCurrent();
  prs_SetConstantColor(color);
  prs_SetZBufferMode(zMode);
  prs_SetConstantZVal(constantZ);
}

// ---- saving ----

int CVideoOffscreenTexture::SaveToDisk(int type, const char* name) {
  if (!name || !surface) return 0;
  SurfaceDesc lk;
  if (surface->Lock(nullptr, &lk, DDLOCK_WAIT) != DD_OK) return 0;
  // In a window the surface may be larger than the visible client area, so the image is limited to
  // the latter. In full screen the whole target is saved.
  int clientW = width_, clientH = height_;
  if (owner && owner->window) win_GetClientSize(owner->window, &clientW, &clientH);
  if (owner && owner->fullScreen) {
    clientW = width_;
    clientH = height_;
  }
  zw::image::Image image;
  image.pixels = static_cast<uint8_t*>(lk.surface);
  image.width = std::min<int>(static_cast<int>(lk.width), clientW);
  image.height = std::min<int>(static_cast<int>(lk.height), clientH);
  PixelFormat pf = lk.pixelFormat;
  // The same adjustment as in DescribeSurface, without which a 32-bit surface that declares no
  // alpha would be refused as an unknown format.
  if (pf.bitCount == 32) {
    pf.flags |= DDPF_ALPHAPIXELS;
    pf.alphaMask = 0xFF000000u;
  }
  int bytes = 0;
  image.format = Device_DescribePixelFormat(pf, &bytes);
  image.bytesPerPixel = bytes;
  image.pitch = lk.pitch;
  int result = 0;
  // An unknown pixel format or an empty area skips the save and returns 0, but still goes on to
  // the unlock below, as a failed save does.
  if (image.format != 0 && image.width > 0 && image.height > 0) {
    result = zw::image::SaveBitmap(image, type, name) == zw::image::ImageResult::kOk ? 1 : 0;
  }
  surface->Unlock(nullptr);
  return result;
}

}  // namespace prs
