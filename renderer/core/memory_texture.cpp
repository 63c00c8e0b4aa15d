/*
 * Holds a texture's picture in system memory, in a store of its own or as a window into a parent's
 * store. LoadFromSource decodes a picture and LoadSubRect cuts out a window; both pass it to
 * LoadImage, while Create makes an empty store. FlushCachedData drops pixels that can be loaded
 * again, and Restore brings them back from the source or through the parent. The kLockPrepare mark
 * means that Update still has to run before the pixels are used. Memory totals follow the store,
 * so its size and flags must agree between counting it in and out.
 */
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "renderer/core/aligned_memory.h"
#include "renderer/core/messages.h"
#include "renderer/core/registry.h"
#include "renderer/core/renderer_settings.h"
#include "renderer/core/texture.h"
#include "renderer/core/texture_cache.h"
#include "renderer/core/texture_source.h"
#include "renderer/include/prismara.h"

namespace prs {
namespace {

// A lock hands out the texture's own format code: the public codes are the image codes.
static_assert(PRS_PIXEL_P8 == zw::image::kImageP8 &&
              PRS_PIXEL_ABGR8888 == zw::image::kImageAbgr8888 &&
              PRS_PIXEL_ARGB8888 == zw::image::kImageArgb8888 &&
              PRS_PIXEL_BGR888 == zw::image::kImageBgr888 &&
              PRS_PIXEL_RGB888 == zw::image::kImageRgb888 &&
              PRS_PIXEL_RGB565 == zw::image::kImageRgb565 &&
              PRS_PIXEL_RGB555 == zw::image::kImageRgb555 &&
              PRS_PIXEL_ARGB4444 == zw::image::kImageArgb4444 &&
              PRS_PIXEL_ARGB1555 == zw::image::kImageArgb1555);

uint32_t g_colorKey = 0;
int g_imageFilter = 0;
uint32_t g_monoRamp[256];
bool g_monoRampSet = false;
int g_textureDetail = 0;

// Types from 110 to 200 count only in steps of ten: 150 gives .jpg, 155 an empty extension.
const char* ExtensionForType(int type) {
  if (type == 1 || type == 2) return ".bmp";
  if (type >= 3 && type <= 6) return ".tga";
  if (type >= 110 && type <= 200 && type % 10 == 0) return ".jpg";
  return "";
}

}  // namespace

uint32_t& Texture_GlobalColorKey() { return g_colorKey; }
int& Texture_GlobalImageFilter() { return g_imageFilter; }
// Filled with greys on the first call only, so changes made through the returned pointer stay in
// force.
uint32_t* Texture_MonoRamp() {
  if (!g_monoRampSet) {
    for (int i = 0; i < 256; ++i) g_monoRamp[i] = 0xFF000000u | (i << 16) | (i << 8) | i;
    g_monoRampSet = true;
  }
  return g_monoRamp;
}
int& Texture_Detail() { return g_textureDetail; }

CMemoryTexture::CMemoryTexture() {
  sysLink.owner = this;
  Registry_AddTexture(this);
  TextureCache().Register(this);
}

CMemoryTexture::~CMemoryTexture() {
  TextureCache().Unregister(this);
  Registry_RemoveTexture(this);
  FreeStore();
  ReleasePalette();
  delete[] paletteCopy;
  paletteCopy = nullptr;
  ReleaseSource();
}

// A window counts nothing, since its parent owns the memory. Removal must see the same size and
// flags as the addition did, so callers free the store before they change either.
void CMemoryTexture::CountStore(bool add) {
  if (parent || !pixels || kind > kKindTiled) return;
  const int64_t size = add ? StoreSize() : -static_cast<int64_t>(StoreSize());
  Mem_AddSysmem(size);
  if (!(flags & PRS_TF_NOT_RELOADABLE)) Mem_AddCache(size);
}

// A window only forgets its pointer; freeing it would free part of the parent's store.
void CMemoryTexture::FreeStore() {
  if (parent) {
    pixels = nullptr;
    return;
  }
  if (!pixels) return;
  CountStore(false);
  Mem_FreeAligned32(pixels);
  pixels = nullptr;
}

// Rows are padded to four bytes: 5 pixels of one byte take 8. The fields change only after the
// allocation has succeeded, and the caller must have freed the previous store.
bool CMemoryTexture::AllocStore(int width, int height, int bpp) {
  if (width <= 0 || height <= 0 || width > zw::image::kMaxImageEdge ||
      height > zw::image::kMaxImageEdge) {
    return false;
  }
  const uint32_t pitch = (static_cast<uint32_t>(width) * bpp + 3) & ~3u;
  auto* store = static_cast<uint8_t*>(Mem_AllocAligned32(static_cast<size_t>(pitch) * height));
  if (!store) return false;
  pixels = store;
  width_ = static_cast<uint16_t>(width);
  height_ = static_cast<uint16_t>(height);
  bytesPerPixel = static_cast<uint8_t>(bpp);
  format = static_cast<uint8_t>(bpp);
  pitch_ = pitch;
  CountStore(true);
  return true;
}

void CMemoryTexture::ReleasePalette() {
  if (paletteEntry) Palette_Release(paletteEntry);
  paletteEntry = nullptr;
  palette = nullptr;
}

void CMemoryTexture::EnterPalette(const uint32_t* colors) {
  uint32_t keyed[256];
  std::memcpy(keyed, colors, sizeof keyed);
  if ((flags & PRS_TF_KEY_TO_ALPHA) == PRS_TF_KEY_TO_ALPHA) {
    for (uint32_t& c : keyed) {
      // A palette entry of the key colour loses its alpha, so the indices in the picture need no
      // change.
      if ((c & 0xFFFFFF) == (colorKey & 0xFFFFFF)) c &= 0xFFFFFF;
    }
  }
  // The new palette is entered before the old one is released, so an entry that serves as both
  // does not lose its last reference in between.
  SharedPalette* entry = Palette_Enter(keyed);
  ReleasePalette();
  paletteEntry = entry;
  palette = entry ? entry->colors : nullptr;
}

void CMemoryTexture::SetSource(TextureDataSource* newSource) {
  if (newSource == source) return;
  // The new source gains its reference before the old one is let go.
  if (newSource) newSource->AddRef();
  ReleaseSource();
  source = newSource;
}

void CMemoryTexture::ReleaseSource() {
  if (source) source->ReleaseRef();
  source = nullptr;
}

// Must run again whenever the parent's store or palette changes, because these are plain pointers.
// A window at 64, 64 in a 4-byte store with pitch 2560 starts at byte 64 * 4 + 64 * 2560 = 164096.
void CMemoryTexture::RefreshFromParent() {
  if (!parent) return;
  CMemoryTexture* top = parent;
  if (!top->pixels) {
    pixels = nullptr;
    return;
  }
  pixels = top->pixels + static_cast<size_t>(subX) * top->bytesPerPixel +
           static_cast<size_t>(subY) * top->pitch_;
  pitch_ = top->pitch_;
  palette = top->palette;
  bytesPerPixel = top->bytesPerPixel;
  format = top->format;
}

// The first lock brings the pixels back and runs a pending Update; nested locks only add their
// request bits and raise the count. Each successful lock needs its own Unlock.
int CMemoryTexture::Lock(TextureLockInfo* out, int requested) {
  auto fill = [&]() {
    if (!out) return;
    out->pixels = pixels;
    out->palette = nullptr;
    if ((flags & PRS_TF_PALETTISED) && palette) {
      // The caller gets a private copy, so writing to it does not alter a palette shared with
      // other textures.
      if (!paletteCopy) paletteCopy = new (std::nothrow) uint32_t[256];
      if (paletteCopy) std::memcpy(paletteCopy, palette, 1024);
      out->palette = paletteCopy;
    }
    out->width = width_;
    out->height = height_;
    out->pitch = static_cast<int>(pitch_);
    out->bytesPerPixel = bytesPerPixel;
    out->format = format;
  };
  if (lockCount != 0) {
    lockFlags |= static_cast<uint8_t>(requested);
    ++lockCount;
    fill();
    if (!pixels) Msg_ShowFormatted(22, InfoLine().c_str());
    return 1;
  }
  if (width_ == 0 || height_ == 0 || bytesPerPixel == 0) return 0;
  lockFlags |= static_cast<uint8_t>(requested);
  TextureCache().MakePresent(this);
  if (!pixels) return 0;
  if (lockFlags & kLockPrepare) Update();
  // Once written to, the picture no longer matches its source. It leaves the total of reloadable
  // memory and lets go of the source, so that no later flush or restore throws the changes away.
  if ((lockFlags & kLockWrite) && !(flags & PRS_TF_NOT_RELOADABLE)) {
    if (!parent && kind <= kKindTiled) Mem_AddCache(-static_cast<int64_t>(StoreSize()));
    flags |= PRS_TF_NOT_RELOADABLE;
    ReleaseSource();
  }
  fill();
  ++lockCount;
  return 1;
}

int CMemoryTexture::Unlock() {
  if (lockCount <= 0) {
    Msg_ShowFormatted(20, InfoLine().c_str());
    return 0;
  }
  if (!pixels) {
    Msg_ShowFormatted(21, InfoLine().c_str());
    return 0;
  }
  // The work after writing waits for the last unlock, and then only a pending kLockPrepare mark
  // survives.
  if (--lockCount == 0) {
    if (lockFlags & kLockWrite) Update();
    lockFlags &= kLockPrepare;
  }
  return 1;
}

// Unlike Lock, this hands out the texture's palette itself, not a copy.
int CMemoryTexture::LockSurface(zw::image::Image* out) {
  if (!Lock(nullptr, 3)) return 0;
  if (!pixels) {
    Unlock();
    return 0;
  }
  if (out) {
    out->pixels = pixels;
    out->palette = palette;
    out->width = width_;
    out->height = height_;
    out->bytesPerPixel = bytesPerPixel;
    out->format = format;
    out->pitch = static_cast<int>(pitch_);
  }
  return 1;
}

void CMemoryTexture::UnlockSurface() { Unlock(); }

// The result has no source to reload from, so it is marked as not reloadable and FlushCachedData
// keeps its pixels. An 8-bit texture starts with a grey palette.
int CMemoryTexture::Create(int width, int height, uint32_t newFlags) {
  if (width <= 0 || height <= 0 || width > zw::image::kMaxImageEdge ||
      height > zw::image::kMaxImageEdge) {
    return 0;
  }
  ReleasePalette();
  // Freed while the old flags still stand, because CountStore reads them.
  FreeStore();
  flags = newFlags | PRS_TF_NOT_RELOADABLE;
  imageFilter = static_cast<uint8_t>(g_imageFilter);
  if ((flags >> 24) == 0 && (flags & 1)) SetBlendMode(1);
  colorKey = g_colorKey;
  const int bpp = (flags & PRS_TF_PALETTISED) ? 1 : 4;
  if (!AllocStore(width, height, bpp)) return 0;
  if (bpp == 1) {
    uint32_t ramp[256];
    for (uint32_t i = 0; i < 256; ++i) ramp[i] = 0xFF000000u | (i << 16) | (i << 8) | i;
    EnterPalette(ramp);
  }
  // The caller has yet to fill in the pixels, so the colour key is applied later, by the first
  // Update.
  lockFlags |= kLockPrepare;
  loadState = kLoadCreated;
  return 1;
}

void CMemoryTexture::PreparePixels() {
  if (parent || !pixels) return;
  // The colour key becomes alpha: every other pixel is opaque, key pixels transparent. (The
  // decoders give alpha 255 to pictures without alpha, so the key pixels are cleared here.)
  if ((flags & PRS_TF_KEY_TO_ALPHA) == PRS_TF_KEY_TO_ALPHA && bytesPerPixel == 4) {
    const uint32_t key = colorKey & 0xFFFFFF;
    for (int y = 0; y < height_; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * pitch_);
      for (int x = 0; x < width_; ++x) {
        // With key FF00FF, pixel FFFF00FF becomes 00FF00FF and 00102030 becomes FF102030. A second
        // pass gives the same result, so Update may run repeatedly.
        row[x] = (row[x] & 0xFFFFFF) == key ? (row[x] & 0xFFFFFF) : (row[x] | 0xFF000000u);
      }
    }
  }
}

void CMemoryTexture::Update() {
  if (parent) RefreshFromParent();
  PreparePixels();
  lockFlags &= static_cast<uint8_t>(~kLockPrepare);
}

int CMemoryTexture::FlushCachedData() {
  lockFlags &= static_cast<uint8_t>(~kLockPrepare);
  // Pixels stay when someone holds a lock or when they could not be loaded again.
  if (lockCount > 0 || (flags & PRS_TF_NOT_RELOADABLE) || loadState == kLoadCreated) return 0;
  if (parent) {
    if (!parent->pixels) pixels = nullptr;
    return 1;
  }
  FreeStore();
  return 1;
}

int CMemoryTexture::ChangePalette(const uint32_t* colors) {
  // The pixels are brought back first, since a reload enters the palette from the source and would
  // replace the new colours.
  MakePixelsPresent();
  if (parent) {
    // A window takes over its parent's palette; the colours passed in are not used.
    RefreshFromParent();
    return palette ? 1 : 0;
  }
  if (!colors || !(flags & PRS_TF_PALETTISED) || !palette) return 0;
  EnterPalette(colors);
  return 1;
}

void CMemoryTexture::SetBlendMode(int mode) {
  // The mode lives in the top byte of the flags: mode 2 is stored as 02000000.
  flags = (flags & 0x00FFFFFFu) | (static_cast<uint32_t>(mode & 0xFF) << 24);
}

int CMemoryTexture::SaveToDisk(int type, const char* name) {
  if (!name) return 0;
  const std::string file = std::string(name) + ExtensionForType(type);
  if (!Lock(nullptr, 1)) return 0;
  zw::image::Image image;
  image.pixels = pixels;
  image.palette = palette;
  image.width = width_;
  image.height = height_;
  image.bytesPerPixel = bytesPerPixel;
  image.format = format;
  image.pitch = static_cast<int>(pitch_);
  const bool saved =
      pixels && zw::image::SaveBitmap(image, type, file.c_str()) == zw::image::ImageResult::kOk;
  const int unlocked = Unlock();
  // A failed save is reported as a failure, not as the unlock's success.
  return saved ? unlocked : 0;
}

// Bits outside kChangeableFlags keep their value, and the result holds only the old changeable
// bits.
uint32_t CMemoryTexture::ChangeFlags(uint32_t newFlags) {
  const uint32_t old = flags & kChangeableFlags;
  flags = (flags & ~kChangeableFlags) | (newFlags & kChangeableFlags);
  if ((flags >> 24) == 0 && (newFlags & 1)) SetBlendMode(1);
  return old;
}

// A window borrows the pixels and palette of the image, which must outlive it. Otherwise the
// picture is converted into a store of its own, with one byte per pixel when it has a palette and
// four when it has none.
int CMemoryTexture::LoadImage(const zw::image::Image* image, uint32_t newFlags) {
  if (!image || !image->pixels || image->width <= 0 || image->height <= 0) return 0;
  imageFilter = static_cast<uint8_t>(g_imageFilter);
  if (Settings().MipMapMode == 0) newFlags &= ~PRS_TF_MIPMAPS;
  if (parent) {
    flags = newFlags;
    if ((flags >> 24) == 0 && (flags & 1)) SetBlendMode(1);
    pixels = image->pixels;
    palette = image->palette;
    width_ = static_cast<uint16_t>(image->width);
    height_ = static_cast<uint16_t>(image->height);
    bytesPerPixel = static_cast<uint8_t>(image->bytesPerPixel);
    format = static_cast<uint8_t>(image->format);
    pitch_ = static_cast<uint32_t>(image->pitch);
    if (bytesPerPixel == 1) flags |= PRS_TF_PALETTISED;
    return 1;
  }
  if (image->width > zw::image::kMaxImageEdge || image->height > zw::image::kMaxImageEdge) {
    return 0;
  }
  // Runs before the new flags are set, so that the old store leaves the totals under the flags it
  // was counted with.
  FreeStore();
  ReleasePalette();
  flags = newFlags;
  if ((flags >> 24) == 0 && (flags & 1)) SetBlendMode(1);
  const bool palettised = image->bytesPerPixel == 1 && image->palette;
  if (palettised) {
    flags |= PRS_TF_PALETTISED;
  } else {
    flags &= ~PRS_TF_PALETTISED;
  }
  if (!AllocStore(image->width, image->height, palettised ? 1 : 4)) return 0;
  zw::image::Image store;
  store.pixels = pixels;
  store.width = width_;
  store.height = height_;
  store.bytesPerPixel = bytesPerPixel;
  store.format = palettised ? zw::image::kImageP8 : zw::image::kImageArgb8888;
  store.pitch = static_cast<int>(pitch_);
  if (zw::image::ConvertRaw(*image, store) != zw::image::ImageResult::kOk) {
    FreeStore();
    return 0;
  }
  // The key has to be settled here, as both EnterPalette and PreparePixels compare against it.
  if (!(flags & PRS_TF_OWN_COLOR_KEY)) colorKey = g_colorKey;
  if (palettised) EnterPalette(image->palette);
  PreparePixels();
  lockFlags &= static_cast<uint8_t>(~kLockPrepare);
  if (flags & PRS_TF_NOT_RELOADABLE) ReleaseSource();
  return 1;
}

void CMemoryTexture::FreeData() {
  FreeStore();
  ReleasePalette();
  delete[] paletteCopy;
  paletteCopy = nullptr;
  ReleaseSource();
}

int CMemoryTexture::LoadFromSource(TextureDataSource* from, uint32_t loadFlags) {
  if (!from) return 0;
  from->AddRef();  // alive for the whole call, whatever the texture does with its reference
  loadState = kLoadFromSource;
  // Set before LoadImage, which lets go of the source again when the flags say the texture is not
  // reloadable.
  SetSource(from);
  const int length = from->Length();
  const uint8_t* bytes = from->Acquire(0, length);
  int result = 0;
  if (bytes) {
    zw::image::ImageBuffer decoded;
    const bool ok =
        zw::image::DecodeFromMemory(bytes, static_cast<size_t>(length), from->DecoderName(),
                                    decoded) == zw::image::ImageResult::kOk;
    // The decoded picture has its own buffer, so the raw bytes are given back on success and
    // failure alike.
    from->Release(bytes);
    if (ok) result = LoadImage(&decoded.image(), loadFlags);
  }
  from->ReleaseRef();
  return result;
}

// x2 and y2 lie just outside the rectangle, and an empty rectangle is refused.
int CMemoryTexture::LoadSubRect(CMemoryTexture* top, int x1, int y1, int x2, int y2) {
  if (!top || !top->pixels || x1 < 0 || y1 < 0 || x2 > top->width_ || y2 > top->height_ ||
      x2 <= x1 || y2 <= y1) {
    return 0;
  }
  zw::image::Image rect;
  rect.pixels = top->pixels + static_cast<size_t>(x1) * top->bytesPerPixel +
                static_cast<size_t>(y1) * top->pitch_;
  rect.palette = top->palette;
  rect.width = x2 - x1;
  rect.height = y2 - y1;
  rect.bytesPerPixel = top->bytesPerPixel;
  rect.format = top->format;
  rect.pitch = static_cast<int>(top->pitch_);
  // Set before LoadImage, which then borrows the pixels. From here on FreeStore treats them as the
  // parent's, so a store owned by this texture must be freed beforehand.
  parent = top;
  subX = x1;
  subY = y1;
  uint32_t loadFlags = flags ? flags : top->flags;
  if (!LoadImage(&rect, loadFlags)) return 0;
  loadState = kLoadSubRect;
  return 1;
}

int CMemoryTexture::Restore() {
  if (parent) {
    if (!parent->pixels) parent->Restore();
    RefreshFromParent();
    return pixels ? 1 : 0;
  }
  // Only a texture loaded from a source it still holds can come back; a created one returns 0.
  if (loadState != kLoadFromSource || !source) return 0;
  Trace(0, "->CMemoryTexture::Restore %s HANDLE: %.8x", source->GetName(), 0);
  int result = 0;
  TextureDataSource* from = source;
  // The load may drop the texture's own reference, yet the source is still needed for CloseMember
  // below.
  from->AddRef();
  // Exceptions end here with a message and the result stays 0, so a failed reload does not unwind
  // through the caller.
  try {
    result = LoadFromSource(from, flags | 0x30000u);
  } catch (const std::bad_alloc& e) {
    prs_MessageBox(e.what());
  } catch (const std::exception& e) {
    prs_MessageBox(e.what());
  } catch (...) {
    prs_MessageBox("Unhandled Exception in CMemoryTexture::Restore");
  }
  from->CloseMember();
  from->ReleaseRef();
  return result;
}

// Climbs to the topmost parent, which owns the pixels, and reloads it or runs its pending Update.
// Only then are this window's pointers taken from its parent.
void CMemoryTexture::MakePixelsPresent() {
  CMemoryTexture* top = this;
  while (top->parent) top = top->parent;
  if (!top->pixels) {
    top->Restore();
  } else if (top->lockFlags & kLockPrepare) {
    top->Update();
  }
  if (parent) RefreshFromParent();
}

// A window describes itself through its parent, one "Tile of" for each step up. snprintf cuts the
// text to the buffer.
std::string CMemoryTexture::InfoLine() const {
  char buffer[512];
  if (parent) {
    std::snprintf(buffer, sizeof buffer, "Tile of %s", parent->InfoLine().c_str());
  } else {
    std::snprintf(buffer, sizeof buffer,
                  "ResourceName %s HANDLE %.8lx\nImageOffset %d\nWidth %d Height %d",
                  source ? source->GetName() : "(N/A)",
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)),
                  source ? source->GetOffset() : 0, width_, height_);
  }
  return buffer;
}

}  // namespace prs
