// Hardware textures and their device images: the picture brought to a size the device takes
// (powers of two within its limits, reduced by the texture detail), converted to one of its
// texture formats, filtered and split into mip levels.
#include <algorithm>
#include <cstring>

#include "renderer/core/device_caps.h"
#include "renderer/core/registry.h"
#include "renderer/core/renderer_settings.h"
#include "renderer/core/texture.h"
#include "renderer/core/texture_cache.h"
#include "renderer/core/texture_table.h"

namespace prs {
namespace {

// Doubles from 1 until v is reached, so 100 gives 128 and 128 stays 128. Zero and negative values
// give 1, and the limit of 1 << 30 keeps the shift inside an int.
int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v && p < (1 << 30)) p <<= 1;
  return p;
}

// Counts the right shifts that bring v down to 1, the base-2 logarithm rounded down: 256 gives 8
// and 100 gives 6. One more than this is the length of a full mip chain for that edge.
int Halvings(int v) {
  int n = 0;
  while (v > 1) {
    v >>= 1;
    ++n;
  }
  return n;
}

// The order of ids is the order of preference. When the device offers none of them, out keeps its
// value and the caller can try another list.
bool FirstOffered(std::initializer_list<int> ids, int& out) {
  for (int id : ids) {
    if (Device_OffersFormat(id)) {
      out = id;
      return true;
    }
  }
  return false;
}

// Works in place on 32-bit pixels and keeps their alpha, so BuildDeviceImage converts to ARGB
// before calling it. The brightness weights add up to 254: white gives 64770, which filter 1 turns
// into 252, 235, 197, while the other branch reads ramp entry 253.
void ApplyFilter(zw::image::ImageBuffer& picture, int filter) {
  zw::image::Image& img = picture.image();
  const uint32_t* ramp = Texture_MonoRamp();
  for (int y = 0; y < img.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(img.pixels + static_cast<size_t>(y) * img.pitch);
    for (int x = 0; x < img.width; ++x) {
      const uint32_t p = row[x];
      const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      uint32_t nr, ng, nb;
      if (filter == 1) {
        const uint32_t l = g * 149 + r * 76 + b * 29;
        nr = (l * 255) >> 16;
        ng = (l * 238) >> 16;
        nb = (l * 200) >> 16;
      } else {
        const uint32_t entry = ramp[(g * 149 + b * 29 + r * 76) >> 8];
        nr = (entry >> 16) & 0xFF;
        ng = (entry >> 8) & 0xFF;
        nb = entry & 0xFF;
      }
      row[x] = (p & 0xFF000000u) | (nr << 16) | (ng << 8) | nb;
    }
  }
}

}  // namespace

// ---- CCachedTexture ----

int CCachedTexture::ChangePalette(const uint32_t* colors) {
  const int result = CMemoryTexture::ChangePalette(colors);
  // An image built with the old colours has to be made again, but only when the palette really
  // changed.
  if (result) Update();
  return result;
}

int CCachedTexture::SaveToDisk(int type, const char* name) {
  // The saved picture is the first level held by the cache slot, not the system pixels, so a
  // texture without a filled slot returns 0. The name is used as given, while the base class
  // appends an extension.
  auto* self = dynamic_cast<CHardwareTexture*>(this);
  if (!self || !self->cacheSlot || self->cacheSlot->levels.empty() || !name) return 0;
  return zw::image::SaveBitmap(self->cacheSlot->levels[0].image(), type, name) ==
                 zw::image::ImageResult::kOk
             ? 1
             : 0;
}

// ---- CHardwareTexture ----

CHardwareTexture::CHardwareTexture() { kind = kKindHardware; }

CHardwareTexture::~CHardwareTexture() {
  if (cacheSlot) TextureCache().DestroySlot(cacheSlot);
  ReleaseSystemChain();
  // The entry is cleared only while it still points here, so an id that now belongs to another
  // texture keeps its entry.
  if (textureId >= 0 && TextureTable_Get(textureId) == this) TextureTable_Set(textureId, nullptr);
}

// The chain ends when the shorter edge reaches 1, although mipCount comes from the longer one. For
// 256 x 64, mipCount can be 9, but Halvings(64) + 1 leaves 7 levels, the last of them 4 x 1.
int CHardwareTexture::DeviceLevelCount() const {
  if (mipCount < 2) return 1;
  return std::min<int>(mipCount, Halvings(std::min(deviceWidth, deviceHeight)) + 1);
}

// Rows are rounded up to four bytes at every level, so a row of one 2-byte pixel counts as 4.
uint32_t CHardwareTexture::DeviceBytes() const {
  uint32_t total = 0;
  const int levels = DeviceLevelCount();
  for (int i = 0; i < levels; ++i) {
    const int w = std::max(1, deviceWidth >> i);
    const int h = std::max(1, deviceHeight >> i);
    total += ((static_cast<uint32_t>(w) * deviceBytesPerPixel + 3) & ~3u) * h;
  }
  return total;
}

// The flag makes repeated calls count once. RemoveDeviceMemory computes DeviceBytes() anew, so the
// device size, pixel size and mipCount must stay unchanged while the memory is counted, or the
// totals drift.
void CHardwareTexture::AddDeviceMemory() {
  if (deviceMemoryCounted) return;
  deviceMemoryCounted = true;
  Mem_AddSysmem(DeviceBytes());
  Mem_AddCache(DeviceBytes());
}

void CHardwareTexture::RemoveDeviceMemory() {
  if (!deviceMemoryCounted) return;
  deviceMemoryCounted = false;
  Mem_AddSysmem(-static_cast<int64_t>(DeviceBytes()));
  Mem_AddCache(-static_cast<int64_t>(DeviceBytes()));
}

void CHardwareTexture::ReleaseSystemChain() {
  if (systemChain.empty()) return;
  RemoveDeviceMemory();
  systemChain.clear();
}

// Settles the size, format and mip count of the device image without touching pixels;
// BuildDeviceImage works from these results.
void CHardwareTexture::ChooseDeviceImage() {
  const RendererSettings& s = Settings();
  const DeviceCaps& caps = Device_Caps();
  int w = width_ > 0 ? width_ : 1;
  int h = height_ > 0 ? height_ : 1;
  const int detail = Texture_Detail();
  // Sub-rectangles of a parent skip the detail reduction. With both detail flags set at detail 2
  // the divisions add up: 256 / 4 / 2 gives 32.
  if (!parent) {
    if (flags & PRS_TF_DETAIL_QUARTER) {
      if (detail == 2) {
        w /= 4;
        h /= 4;
      } else if (detail == 1) {
        w /= 2;
        h /= 2;
      }
    }
    if ((flags & PRS_TF_DETAIL_HALF) && detail > 0) {
      w /= 2;
      h /= 2;
    }
    // Dividing a very small edge gives 0, as 2 / 4 does, so it is raised to 1 again.
    w = std::max(w, 1);
    h = std::max(h, 1);
  }
  const int minW = s.nMinTextureSizeX ? s.nMinTextureSizeX : caps.minTextureWidth;
  const int maxW = s.nMaxTextureSizeX ? s.nMaxTextureSizeX : caps.maxTextureWidth;
  const int minH = s.nMinTextureSizeY ? s.nMinTextureSizeY : caps.minTextureHeight;
  const int maxH = s.nMaxTextureSizeY ? s.nMaxTextureSizeY : caps.maxTextureHeight;
  // std::clamp needs a lower bound that is not above the upper one; taking the larger of the two
  // keeps that true when the limits contradict each other, and the minimum then wins. Rounding
  // goes up: 300 becomes 512 before the limits apply.
  w = std::clamp(NextPowerOfTwo(w), minW, std::max(minW, maxW));
  h = std::clamp(NextPowerOfTwo(h), minH, std::max(minH, maxH));
  if (s.ForceSquareTextures) w = h = NextPowerOfTwo(std::max(w, h));

  int id = 0;
  bool found = false;
  const bool prefer32 = s.Use32BitTextures || (flags & PRS_TF_PREFER_32BIT);
  // Id 1 comes first in both lists, so the 32-bit preference only moves id 4 ahead of the two-byte
  // formats.
  if ((flags & PRS_TF_PALETTISED) && s.Allow8BitTextures && !(flags & 0x0E)) {
    found = (prefer32 && FirstOffered({1, 4}, id)) || FirstOffered({1, 7, 8, 10, 9, 4}, id);
  } else {
    found = prefer32 && FirstOffered({4}, id);
    if (!found) {
      // The wider mask has to be tested first: flags that contain 7 also contain 3, so the next
      // branch would take them.
      if ((flags & 7) == 7) {
        found = FirstOffered({10, 9, 4, 7, 8}, id);
      } else if ((flags & 3) == 3) {
        found = FirstOffered({9, 10, 4, 7, 8}, id);
      } else if (flags & PRS_TF_ONE_BIT_ALPHA) {
        found = FirstOffered({10, 4, 7, 8}, id);
      } else {
        found = FirstOffered({7, 8, 10, 9, 4}, id);
      }
    }
  }
  // The fallback id lets the pitch and pixel size below be computed; formatChosen records that the
  // device offered nothing suitable.
  if (!found) id = 7;
  formatChosen = found;
  deviceFormatId = static_cast<uint8_t>(id);
  deviceBytesPerPixel = static_cast<uint8_t>(id == 1 ? 1 : id == 4 ? 4 : 2);
  deviceWidth = static_cast<uint16_t>(w);
  deviceHeight = static_cast<uint16_t>(h);
  devicePitch = static_cast<uint16_t>((deviceBytesPerPixel * w + 3) & ~3);
  reciprocalWidth = 1.0f / static_cast<float>(w);
  reciprocalHeight = 1.0f / static_cast<float>(h);
  // This flag later decides between rescaling the picture and padding it in BuildDeviceImage.
  if ((w != width_ || h != height_) && !(flags & PRS_TF_PAD)) {
    flags |= PRS_TF_RESCALED;
    Trace(0, "RESCALING TEXTURE ResourceName:%s ID:%d", "", textureId);
  }
  int mips = 1;
  // Counted from the longer edge: 256 x 64 gives 8 + 1 = 9, then maxMipCount may lower it, though
  // not below 1.
  if (flags & PRS_TF_MIPMAPS) mips = std::min(Halvings(std::max(w, h)) + 1, 32);
  mips = std::min<int>(mips, maxMipCount);
  mipCount = static_cast<uint8_t>(std::max(mips, 1));
}

// Filters, expands the palette, fits the size and then fills the mip chain, with work owning the
// newest intermediate picture. A failure before the old chain is released leaves that chain in
// place; a later failure leaves none.
bool CHardwareTexture::BuildDeviceImage() {
  using namespace zw::image;
  MakePixelsPresent();
  if (!pixels || deviceWidth == 0 || deviceHeight == 0) return false;
  Image picture;
  picture.pixels = pixels;
  picture.palette = palette;
  picture.width = width_;
  picture.height = height_;
  picture.bytesPerPixel = bytesPerPixel;
  picture.format = format;
  picture.pitch = static_cast<int>(pitch_);

  ImageBuffer work;
  // picture only points at pixels, so it is set again after each move into work. The conversion
  // goes to a separate buffer because picture is still being read.
  auto toArgb = [&]() -> bool {
    ImageBuffer converted;
    if (converted.Create(picture.width, picture.height, kImageArgb8888) != ImageResult::kOk ||
        ConvertRaw(picture, converted.image()) != ImageResult::kOk) {
      return false;
    }
    work = std::move(converted);
    picture = work.image();
    return true;
  };
  const int filter = imageFilter;
  if (filter == 1 || filter == 2) {
    if (!toArgb()) return false;
    ApplyFilter(work, filter);
    picture = work.image();
  }
  // Palette indices can go only into a P8 device image; for the other formats they become colours
  // here.
  if (deviceFormatId != kImageP8 && picture.bytesPerPixel == 1) {
    if (!toArgb()) return false;
  }
  if (deviceWidth != picture.width || deviceHeight != picture.height) {
    ImageBuffer sized;
    // A picture still at one byte per pixel keeps its indices, so its palette of 256 four-byte
    // colours has to move along with it.
    const int sizedFormat = picture.bytesPerPixel == 1 ? kImageP8 : kImageArgb8888;
    if (sized.Create(deviceWidth, deviceHeight, sizedFormat) != ImageResult::kOk) return false;
    if (picture.palette && sized.image().palette) {
      std::memcpy(sized.image().palette, picture.palette, 1024);
    }
    Image& dst = sized.image();
    if (flags & PRS_TF_RESCALED) {
      if (ConvertRaw(picture, dst) != ImageResult::kOk) return false;
    } else {
      // Padding: the picture at its own size, cropped when it is larger than the device
      // image, the free area filled by repeating the last row and column.
      const int cw = std::min(picture.width, dst.width);
      const int ch = std::min(picture.height, dst.height);
      const int bpp = picture.bytesPerPixel;
      for (int y = 0; y < dst.height; ++y) {
        // Rows below the picture read its last row again. Within a row the last pixel is repeated:
        // a picture 5 wide in an image 8 wide has column 4 again at 5, 6 and 7.
        const int sy = std::min(y, ch - 1);
        const uint8_t* src = picture.pixels + static_cast<size_t>(sy) * picture.pitch;
        uint8_t* out = dst.pixels + static_cast<size_t>(y) * dst.pitch;
        std::memcpy(out, src, static_cast<size_t>(cw) * bpp);
        for (int x = cw; x < dst.width; ++x) {
          std::memcpy(out + static_cast<size_t>(x) * bpp, src + static_cast<size_t>(cw - 1) * bpp,
                      bpp);
        }
      }
    }
    work = std::move(sized);
    picture = work.image();
  }

  // The old count must go first, because AddDeviceMemory does nothing while memory is already
  // counted. There is at least one level, so after the resize a failing step finds a non-empty
  // chain and ReleaseSystemChain takes the new count back.
  ReleaseSystemChain();
  const int levels = DeviceLevelCount();
  AddDeviceMemory();
  systemChain.resize(static_cast<size_t>(levels));
  ImageBuffer mip;
  Image level = picture;
  for (int i = 0; i < levels; ++i) {
    const int w = std::max(1, deviceWidth >> i);
    const int h = std::max(1, deviceHeight >> i);
    if (systemChain[i].Create(w, h, deviceFormatId) != ImageResult::kOk) {
      ReleaseSystemChain();
      return false;
    }
    if (level.width >= w && level.height >= h) {
      // Only a failed first level makes the whole build fail; a smaller level that does not
      // convert is passed over.
      if (ConvertRaw(level, systemChain[i].image()) != ImageResult::kOk && i == 0) {
        ReleaseSystemChain();
        return false;
      }
    }
    if (i + 1 < levels && i + 1 < mipCount) {
      // level may point into mip, so the next level is made in its own buffer before mip is
      // replaced.
      ImageBuffer next;
      if (GenMipmapLevel(level, next) != ImageResult::kOk) break;
      mip = std::move(next);
      level = mip.image();
    }
  }
  // The base version is named on purpose: this class's own override would release the chain just
  // built. It frees the system pixels of a texture that can be loaded again, while a padded
  // texture keeps them.
  if (!(flags & PRS_TF_PAD)) CMemoryTexture::FlushCachedData();
  return true;
}

// Without a chain there is no device image to renew. Otherwise the slot is marked after the
// rebuild, and it is restored at once only when this texture is the bound one.
void CHardwareTexture::Update() {
  CMemoryTexture::Update();
  if (!systemChain.empty()) {
    BuildDeviceImage();
    if (cacheSlot) {
      cacheSlot->reupload = true;
      if (TextureCache().bound == this) cacheSlot->Restore();
    }
  }
}

void CHardwareTexture::Prefetch() { TextureCache().Bind(this); }

// The chain is dropped even when the base class keeps the pixels and returns 0.
int CHardwareTexture::FlushCachedData() {
  ReleaseSystemChain();
  return CMemoryTexture::FlushCachedData();
}

uint32_t CHardwareTexture::ChangeFlags(uint32_t newFlags) {
  const uint32_t old = CMemoryTexture::ChangeFlags(newFlags);
  if ((old ^ flags) & PRS_TF_PREFER_32BIT) {
    FlushCachedData();
  } else if (cacheSlot && TextureCache().bound == this) {
    cacheSlot->Restore();
  }
  return old;
}

int CHardwareTexture::LoadImage(const zw::image::Image* image, uint32_t newFlags) {
  if (!CMemoryTexture::LoadImage(image, newFlags)) return 0;
  // The device image is chosen only while the id has no table entry, so a reload under the same id
  // keeps its size and format. FreeData clears the entry, and the next load chooses again.
  if (textureId >= 0 && !TextureTable_Get(textureId)) {
    ChooseDeviceImage();
    TextureTable_Set(textureId, this);
  }
  return 1;
}

void CHardwareTexture::FreeData() {
  CMemoryTexture::FreeData();
  ReleaseSystemChain();
  if (textureId >= 0 && TextureTable_Get(textureId) == this) TextureTable_Set(textureId, nullptr);
}

// ---- CNullTexture ----

CNullTexture::CNullTexture() {
  userTexture = 0;
  ownSlot = new CNullCacheSlot();
}

void CNullTexture::SetBlendMode(int mode) {
  CMemoryTexture::SetBlendMode(mode);
  if (TextureCache().bound == this && ownSlot) ownSlot->Restore();
}

// ---- CNullTarget ----

CNullTarget::CNullTarget() {
  kind = kKindNullTarget;
  userTexture = 0;
}

// Succeeds without restoring or preparing pixels; the palette handed out is null.
int CNullTarget::Lock(TextureLockInfo* out, int requested) {
  lockFlags |= static_cast<uint8_t>(requested);
  ++lockCount;
  if (out) {
    *out = TextureLockInfo{pixels,        nullptr, width_, height_, static_cast<int>(pitch_),
                           bytesPerPixel, format};
  }
  return 1;
}

int CNullTarget::Unlock() {
  // A surplus unlock does not take the count below zero and still returns 1, unlike
  // CMemoryTexture::Unlock.
  if (lockCount > 0) --lockCount;
  return 1;
}

// ---- CTiledTexture ----

CTiledTexture::CTiledTexture() { kind = kKindTiled; }

// The tiles' pixels point into this texture's store, so they go before the base destructor frees
// it.
CTiledTexture::~CTiledTexture() {
  for (CHardwareTexture* tile : tiles) delete tile;
  tiles.clear();
}

// A width of 320 gives five tiles of 64 and 512 gives two of 256. Other sizes take the next power
// of two from 4 up to 128, so 800 is cut into tiles of 128.
int CTiledTexture::TileEdge(int size) {
  if (size == 320 || size == 640) return 64;
  if (size == 512) return 256;
  int edge = 4;
  while (edge < size && edge < 128) edge <<= 1;
  return edge;
}

// The index is row by row, the order in which BuildTiles fills the list.
CHardwareTexture* CTiledTexture::Tile(int column, int row) const {
  if (column < 0 || row < 0 || column >= tileColumns || row >= tileRows) return nullptr;
  return tiles[static_cast<size_t>(row) * tileColumns + column];
}

void CTiledTexture::BuildTiles() {
  if (!pixels) return;
  // A reload of another size needs another grid: the old tiles would show freed pixels.
  if (!tiles.empty() && (builtWidth != width_ || builtHeight != height_)) {
    for (CHardwareTexture* tile : tiles) delete tile;
    tiles.clear();
  }
  builtWidth = width_;
  builtHeight = height_;
  if (tiles.empty()) {
    if (Settings().AllowTextureTiling) {
      tileWidth = TileEdge(width_);
      tileHeight = TileEdge(height_);
      if (Settings().ForceSquareTextures) tileWidth = tileHeight = std::min(tileWidth, tileHeight);
    } else {
      tileWidth = width_;
      tileHeight = height_;
    }
    // Rounds up so that a remainder gets its own tile: 800 with an edge of 128 gives 927 / 128 = 7
    // columns, the last one 32 pixels wide.
    tileColumns = (width_ + tileWidth - 1) / tileWidth;
    tileRows = (height_ + tileHeight - 1) / tileHeight;
    tiles.reserve(static_cast<size_t>(tileColumns) * tileRows);
    for (int j = 0; j < tileRows; ++j) {
      for (int k = 0; k < tileColumns; ++k) {
        auto* tile = new CHardwareTexture();
        tile->textureId = static_cast<int16_t>(TextureId_Allocate());
        tile->SetSource(source);
        // LoadSubRect prefers the tile's own flags when they are not zero, so they are set before
        // it runs.
        tile->flags = flags;
        // A tile that got no id is kept, unloaded, so that the row and column arithmetic of Tile
        // still holds.
        tiles.push_back(tile);
        if (tile->textureId >= 0) {
          tile->LoadSubRect(this, k * tileWidth, j * tileHeight,
                            std::min<int>(width_, (k + 1) * tileWidth),
                            std::min<int>(height_, (j + 1) * tileHeight));
        }
      }
    }
    return;
  }
  // A reload keeps the tiles and their ids.
  for (int j = 0; j < tileRows; ++j) {
    for (int k = 0; k < tileColumns; ++k) {
      CHardwareTexture* tile = Tile(k, j);
      if (!tile) continue;
      tile->SetSource(source);
      tile->LoadSubRect(this, k * tileWidth, j * tileHeight,
                        std::min<int>(width_, (k + 1) * tileWidth),
                        std::min<int>(height_, (j + 1) * tileHeight));
      // The tile now points at new pixels, so the slot has to upload again and the chain made from
      // the old ones is dropped.
      if (tile->cacheSlot) tile->cacheSlot->reupload = true;
      tile->ReleaseSystemChain();
    }
  }
}

int CTiledTexture::Create(int width, int height, uint32_t newFlags) {
  if (!CMemoryTexture::Create(width, height, newFlags)) return 0;
  BuildTiles();
  return 1;
}

int CTiledTexture::LoadImage(const zw::image::Image* image, uint32_t newFlags) {
  if (!CMemoryTexture::LoadImage(image, newFlags)) return 0;
  BuildTiles();
  return 1;
}

void CTiledTexture::Update() {
  // The shared store is prepared first; each tile then takes its pointers from it and renews its
  // own image.
  CMemoryTexture::Update();
  for (CHardwareTexture* tile : tiles) tile->Update();
}

void CTiledTexture::Prefetch() {
  for (CHardwareTexture* tile : tiles) tile->Prefetch();
}

int CTiledTexture::FlushCachedData() {
  // The store has to go first: a tile clears its pixel pointer only when it finds its parent
  // without pixels.
  const int result = CMemoryTexture::FlushCachedData();
  for (CHardwareTexture* tile : tiles) tile->FlushCachedData();
  return result;
}

int CTiledTexture::ChangePalette(const uint32_t* colors) {
  // The parent's palette must change first, because each tile copies the palette pointer from its
  // parent and makes no use of the colours passed to it.
  const int result = CMemoryTexture::ChangePalette(colors);
  for (CHardwareTexture* tile : tiles) tile->ChangePalette(colors);
  return result;
}

uint32_t CTiledTexture::ChangeFlags(uint32_t newFlags) {
  const uint32_t old = CMemoryTexture::ChangeFlags(newFlags);
  for (CHardwareTexture* tile : tiles) tile->ChangeFlags(newFlags);
  return old;
}

void CTiledTexture::FreeData() {
  // Tiles let go of their borrowed pixels before the store they point into is freed.
  for (CHardwareTexture* tile : tiles) tile->FreeData();
  CMemoryTexture::FreeData();
}

}  // namespace prs
