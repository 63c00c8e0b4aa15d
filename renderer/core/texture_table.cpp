// The TextureId table, handle resolution, the texture system's start-up and shutdown and the
// texture exports, with the texture container reader.
#include "renderer/core/texture_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/image/image.h"
#include "renderer/core/device_caps.h"
#include "renderer/core/messages.h"
#include "renderer/core/registry.h"
#include "renderer/core/render_state.h"
#include "renderer/core/renderer_settings.h"
#include "renderer/core/resource_stream.h"
#include "renderer/core/screen.h"
#include "renderer/core/texture_cache.h"
#include "renderer/core/texture_source.h"
#include "renderer/include/prismara.h"

namespace prs {
namespace {

// Entries -2 and -1 come first and always hold the null texture.
std::array<CMemoryTexture*, kTextureIds + 2> g_table{};
// Where the next search for a free id starts. It runs from kCallerTextureIds upward, so ids chosen
// by callers are never handed out by TextureId_Allocate.
int g_cursor = kCallerTextureIds;
CNullTexture* g_null = nullptr;
CNullTarget* g_nullTarget = nullptr;
CNullPrimarySurface* g_nullScreen = nullptr;
bool g_ready = false;

// A power of two has a single bit set, so clearing its lowest bit leaves 0: 256 & 255 is 0, while
// 96 & 95 is 64. Zero and negative sizes are refused first.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Container entry formats and the names the decoder chooses by.
const char* const kEntryExtensions[5] = {".bmp", ".bmp", ".tga", ".jpg", ".rgb"};

// Maps the flag word of a mode 0 container to the current flag bits. Bits without a line here are
// dropped. For example 0x12 becomes 7 | 0x80 = 0x87, and 0x28 becomes 0x100 | 8 = 0x108.
uint32_t TranslateOldFlags(uint32_t old) {
  uint32_t f = 0;
  if (old & 0x02) f |= 7;
  if (old & 0x100) f |= 3;
  if (old & 0x08) f |= 8;
  if (old & 0x10) f |= 0x80;
  if (old & 0x20) f |= 0x100;
  if (old & 0x40) f |= 0x200;
  if (old & 0x80) f |= 0x400;
  return f;
}

// Assembles a little-endian value byte by byte, so p needs no alignment and the result does not
// depend on the host's byte order. Four bytes must be readable at p.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Replaces the texture at id, or leaves things as they were. load gets a fresh texture that
// carries the id, and must both return true and leave that texture in the table entry; anything
// else counts as failure. On failure the new texture is deleted, the old one goes back and the
// result is null. Callers check the id first, since it indexes the table and is narrowed to 16
// bits.
template <typename Load>
CHardwareTexture* LoadIntoId(int id, Load&& load) {
  // The id keeps its old texture until the new one has loaded.
  CMemoryTexture* old = TextureTable_Get(id);
  if (old == g_null) old = nullptr;
  Batch_Flush();
  // The entry is emptied while loading, so code that looks the id up during the load does not find
  // the old texture.
  TextureTable_Set(id, nullptr);
  auto* texture = new (std::nothrow) CHardwareTexture();
  if (!texture) {
    TextureTable_Set(id, old);
    return nullptr;
  }
  texture->textureId = static_cast<int16_t>(id);
  bool ok = false;
  try {
    ok = load(texture);
  } catch (const std::exception& e) {
    prs_MessageBox(e.what());
    ok = false;
  }
  if (!ok || TextureTable_Get(id) != texture) {
    // The old texture is put back only after the delete, so nothing the destructor does to this
    // entry can undo the restore.
    TextureTable_Set(id, nullptr);
    delete texture;
    TextureTable_Set(id, old);
    return nullptr;
  }
  if (old) {
    old->textureId = -1;  // its entry now belongs to the new texture
    delete old;
  }
  return texture;
}

}  // namespace

bool TextureId_IsCallerId(int id) { return id >= 0 && id < kCallerTextureIds; }
bool TextureId_IsValid(int id) { return id >= -2 && id < kTextureIds; }

// Ids start at -2 and indexes at 0, hence the shift: id -2 reads entry 0 and id 2048 reads entry
// 2050. An id outside the valid range gives null, the same answer as an empty entry.
CMemoryTexture* TextureTable_Get(int id) {
  return TextureId_IsValid(id) ? g_table[static_cast<size_t>(id + 2)] : nullptr;
}

// Silently ignores ids outside 0..kTextureIds - 1. That includes -2 and -1, so the two null
// texture entries cannot be overwritten from here.
void TextureTable_Set(int id, CMemoryTexture* texture) {
  if (id >= 0 && id < kTextureIds) g_table[static_cast<size_t>(id + 2)] = texture;
}

// Searches circularly from the cursor and looks at each of the 16384 ids at most once; after 18431
// it wraps to 2048. The id is not reserved: until a texture is put into its entry, another call
// returns the same id.
int TextureId_Allocate() {
  int id = g_cursor;
  for (int tries = 0; tries < kTextureIds - kCallerTextureIds; ++tries) {
    if (id >= kTextureIds) id = kCallerTextureIds;
    if (!TextureTable_Get(id)) {
      g_cursor = id;
      return id;
    }
    ++id;
  }
  Msg_Show(5);
  return -1;
}

void TextureId_ResetCursor() { g_cursor = kCallerTextureIds; }

CNullTexture* Texture_Null() { return g_null; }
CNullTarget* Texture_NullTarget() { return g_nullTarget; }
CNullPrimarySurface* Screen_Null() { return g_nullScreen; }

// Never fails once the system is up: whatever does not resolve becomes the null texture. The small
// negative values stand for the back buffer, the screen and the null target, and are looked up at
// each call, so they follow a change of screen. Any positive value is cast to a pointer but only
// compared against the registry before it is accepted.
CMemoryTexture* Texture_FromHandle(TextureHandle handle) {
  const intptr_t value = reinterpret_cast<intptr_t>(handle);
  if (value == 0 || value < -4) return g_null;
  if (value == -1 || value == -3) {
    CMemoryTexture* back = Screen_GetBackBuffer();
    return back ? back : g_null;
  }
  if (value == -2) {
    CScreen* screen = Screen_GetCurrent();
    return screen ? static_cast<CMemoryTexture*>(screen) : g_null;
  }
  if (value == -4) return g_nullTarget ? static_cast<CMemoryTexture*>(g_nullTarget) : g_null;
  auto* texture = reinterpret_cast<CMemoryTexture*>(handle);
  return Registry_HasTexture(texture) ? texture : g_null;
}

// Unlike Texture_FromHandle, an unregistered pointer or a value below -4 gives null here, so
// exports can tell a bad handle from the null texture. Handle 0 still resolves to the null
// texture, which is why many callers test for g_null as well.
CMemoryTexture* Texture_FromHandleChecked(TextureHandle handle) {
  const intptr_t value = reinterpret_cast<intptr_t>(handle);
  if (value <= 0 && value >= -4) return Texture_FromHandle(handle);
  auto* texture = reinterpret_cast<CMemoryTexture*>(handle);
  return value > 0 && Registry_HasTexture(texture) ? texture : nullptr;
}

// The renderer's own surfaces are returned as pseudo-handles rather than pointers. The back buffer
// is compared before the screen, so it wins should both be the same object.
TextureHandle Texture_ToHandle(CMemoryTexture* texture) {
  if (!texture || texture == g_null) return PRS_TEXTURE_NULL;
  if (texture == Screen_GetBackBuffer()) return PRS_TEXTURE_BACK_BUFFER_3D;
  if (texture == Screen_GetCurrent()) return PRS_TEXTURE_SCREEN;
  if (texture == g_nullTarget) return PRS_TEXTURE_NULL_TARGET;
  return texture->Handle();
}

// A second call restarts the system, freeing the textures of the first. The null texture must
// exist before the cache is initialised with it, and the null screen is built after that.
void Texture_InitSystem() {
  if (g_ready) Texture_ShutdownSystem();
  g_table.fill(nullptr);
  TextureId_ResetCursor();
  g_null = new CNullTexture();
  g_nullTarget = new CNullTarget();
  TextureCache().Init(g_null);
  g_nullScreen = new CNullPrimarySurface();
  g_nullScreen->CreateBackBuffer();
  g_nullScreen->Activate();
  // Written directly because TextureTable_Set refuses the ids -2 and -1.
  g_table[0] = g_table[1] = g_null;
  g_ready = true;
}

// Lists the user textures still alive, then tears down in dependency order: textures first, then
// the null target and null screen, then the cache, and last the null texture, which the cache was
// initialised with.
void Texture_ShutdownSystem() {
  if (!g_ready) return;
  for (auto* n = GlobalTextureList().First(); n; n = GlobalTextureList().Next(n)) {
    auto* t = static_cast<CMemoryTexture*>(n->key);
    if (t->userTexture) Trace(0, "%s", t->InfoLine().c_str());
  }
  prs_FreeAllTextures();
  // The cache must let go of the null target before it is deleted. prs_FreeAllTextures does this
  // too, but returns early when the list is empty.
  TextureCache().SetTarget(g_null);
  delete g_nullTarget;
  g_nullTarget = nullptr;
  delete g_nullScreen;
  g_nullScreen = nullptr;
  Screen_SetCurrent(nullptr);
  TextureCache().Shutdown();
  // The global is cleared before the object goes, so code reached from the destructor sees no null
  // texture instead of a half-destroyed one.
  CNullTexture* null = g_null;
  g_null = nullptr;
  delete null->ownSlot;
  null->ownSlot = nullptr;
  delete null;
  g_table.fill(nullptr);
  g_ready = false;
}

void Texture_Destroy(CMemoryTexture* texture) {
  if (!texture || texture == g_null) return;
  Batch_Flush();
  delete texture;
}

}  // namespace prs

using namespace prs;

extern "C" {

void prs_CreateTextureStart(void) {}
void prs_CreateTextureFinish(void) {}

// Looks up caller ids only; ids given to memory textures and tiles return null, as does an empty
// entry.
TextureHandle prs_GetTexture(TextureId id) {
  if (!TextureId_IsCallerId(id)) return nullptr;
  CMemoryTexture* t = TextureTable_Get(id);
  return t && t != g_null ? t->Handle() : nullptr;
}

// The count is clamped because the fields are 8 bits wide: 300 is stored as 255, where a plain
// cast would leave 44, and 0 or a negative count becomes 1.
void prs_SetMaxMipMapCount(TextureHandle handle, int count) {
  CMemoryTexture* t = Texture_FromHandleChecked(handle);
  if (!t || t == g_null) return;
  Trace(0, "->prs_SetMaxMipMapCount %.8x %d", 0, count);
  const int c = std::clamp(count, 1, 255);
  t->mipCount = t->maxMipCount = static_cast<uint8_t>(c);
  t->FlushCachedData();
}

int prs_SetTextureDetail(int detail) {
  const int previous = Texture_Detail();
  Texture_Detail() = detail;
  Settings().TextureDetail = detail;
  return previous;
}

// A null or unknown handle yields an all-zero record. Otherwise the caller's handle is echoed back
// unchanged, pseudo-handles included.
void prs_GetTextureInfo(TextureHandle handle, TextureInfo* out) {
  if (!out) return;
  CMemoryTexture* t = handle ? Texture_FromHandleChecked(handle) : nullptr;
  if (!t) {
    *out = TextureInfo{0, 0, nullptr};
    return;
  }
  *out = TextureInfo{t->GetWidth(), t->GetHeight(), handle};
}

// Loads every picture of a container into the id stored with it. The first word holds the entry
// count in its low 24 bits and a mode in the top 8, so 0x01000002 means two entries in mode 1.
// Each entry is a 20-byte header (format at 0, image length at 4, flags at 12, id at 16) followed
// by the image. On failure the result is 0, but pictures loaded before the bad entry stay in the
// table.
int prs_LoadTextureImage(const char* name) {
  if (!name) return 0;
  TextureDataSource* container = TextureSource_Open(name, Res_Archive());
  if (!container) return 0;
  const int length = container->Length();
  int count = 0;
  bool failed = false;
  const uint8_t* header = container->Acquire(0, 4);
  if (!header) {
    container->ReleaseRef();
    return 0;
  }
  const uint32_t word = ReadU32(header);
  container->Release(header);
  const uint32_t entries = word & 0xFFFFFF;
  const uint32_t mode = word >> 24;
  // Kept in 64 bits so that adding a 32-bit length read from the data cannot wrap before it is
  // compared with the container's length.
  int64_t offset = 4;
  for (uint32_t i = 0; i < entries; ++i) {
    // Every entry's header and image bytes must lie inside the container.
    if (offset + 20 > length) {
      failed = true;
      break;
    }
    const uint8_t* entry = container->Acquire(static_cast<int>(offset), 20);
    if (!entry) {
      failed = true;
      break;
    }
    const uint32_t formatId = ReadU32(entry);
    const uint32_t imageLength = ReadU32(entry + 4);
    const uint32_t storedFlags = ReadU32(entry + 12);
    const int32_t id = static_cast<int32_t>(ReadU32(entry + 16));
    // All fields have been copied out by now; entry must not be read after this.
    container->Release(entry);
    if (!TextureId_IsCallerId(id)) {
      Msg_ShowFormattedTextInt(2, name, id);
      failed = true;
      break;
    }
    // Besides the range, this bounds formatId to 0..4, the valid indexes of kEntryExtensions.
    // Passing it also means that the casts to int below lose nothing.
    if (offset + 20 + imageLength > static_cast<int64_t>(length) || formatId > 4) {
      failed = true;
      break;
    }
    // In mode 0 the stored flags use the old layout and are translated; in other modes they are
    // taken as they are. Formats 2 and 4 always get the two lowest bits as well.
    uint32_t f = mode != 0 ? storedFlags : TranslateOldFlags(storedFlags);
    if (formatId == 2 || formatId == 4) f |= 3;
    // An entry whose flags come out as 0xCCCCCCCC is not loaded, but it is still stepped over and
    // counted.
    if (f != 0xCCCCCCCCu) {
      // The range takes its own reference to the container, so the container outlives the release
      // at the end for as long as a range is still held.
      auto* range = new SubRangeSource(kEntryExtensions[formatId], static_cast<int>(offset + 20),
                                       static_cast<int>(imageLength), container);
      LoadIntoId(id, [&](CHardwareTexture* t) { return t->LoadFromSource(range, f) != 0; });
      range->ReleaseRef();
    }
    // The first header sits at 4 and its image at 24, so with 100 image bytes the next header is
    // at 124.
    offset += 20 + static_cast<int64_t>(imageLength);
    ++count;
  }
  // Closing comes before the release, because ReleaseRef may destroy the source.
  container->CloseMember();
  container->ReleaseRef();
  return failed ? 0 : count;
}

// Walks the same layout as prs_LoadTextureImage but reads only the headers and seeks past the
// images. It frees whatever texture now holds each listed id, even one loaded from elsewhere
// since. A short read or failed seek ends the walk, with the earlier ids already freed.
void prs_FreeTextureImage(const char* name) {
  if (!name) return;
  CGameFile file;
  if (!Res_Open(file, name)) return;
  uint8_t header[4];
  if (file.Read(header, 4) != 4) return;
  const uint32_t entries = ReadU32(header) & 0xFFFFFF;
  for (uint32_t i = 0; i < entries; ++i) {
    uint8_t entry[20];
    if (file.Read(entry, 20) != 20) break;
    const uint32_t imageLength = ReadU32(entry + 4);
    const int32_t id = static_cast<int32_t>(ReadU32(entry + 16));
    if (TextureId_IsCallerId(id)) Texture_Destroy(TextureTable_Get(id));
    const int32_t position = file.GetPosition();
    // Checked by subtraction, so that position + imageLength cannot overflow a signed 32-bit
    // value.
    if (imageLength > 0x7FFFFFFFu - static_cast<uint32_t>(position)) break;
    const int32_t next = position + static_cast<int32_t>(imageLength);
    if (file.Seek(next, 0) != next) break;
  }
}

// A palette means one byte per pixel, no palette means four. The texture is flagged as not
// reloadable because the pixels come from the caller's memory and there is no source to read them
// from again.
TextureHandle prs_LoadTextureFromMem(const TextureMemoryImage* image) {
  if (!image) return nullptr;
  if (!TextureId_IsCallerId(image->textureId)) {
    Msg_ShowFormattedInt(3, image->textureId);
    return nullptr;
  }
  const int bpp = image->palette ? 1 : 4;
  if (!image->pixels || image->width <= 0 || image->height <= 0 ||
      image->pitch < image->width * bpp) {
    return nullptr;
  }
  zw::image::Image picture;
  picture.pixels = static_cast<uint8_t*>(const_cast<void*>(image->pixels));
  picture.palette = const_cast<uint32_t*>(image->palette);
  picture.width = image->width;
  picture.height = image->height;
  picture.bytesPerPixel = bpp;
  picture.format = bpp == 1 ? zw::image::kImageP8 : zw::image::kImageArgb8888;
  picture.pitch = image->pitch;
  CHardwareTexture* t = LoadIntoId(image->textureId, [&](CHardwareTexture* tex) {
    tex->loadState = kLoadCreated;
    return tex->LoadImage(&picture, image->flags | PRS_TF_NOT_RELOADABLE) != 0;
  });
  return t ? t->Handle() : nullptr;
}

// Any texture already at id is replaced only if the new one loads. LoadIntoId handles standard
// exceptions itself, so the handler here is for the other kinds; the source is closed and released
// on each of these paths.
TextureHandle prs_LoadTexture(const char* name, TextureId id, uint32_t flags) {
  if (!TextureId_IsCallerId(id)) {
    Msg_ShowFormattedTextInt(4, name ? name : "", id);
    return nullptr;
  }
  if (!name) return nullptr;
  TextureDataSource* source = TextureSource_Open(name, Res_Archive());
  if (!source) return nullptr;
  CHardwareTexture* t = nullptr;
  try {
    t = LoadIntoId(id,
                   [&](CHardwareTexture* tex) { return tex->LoadFromSource(source, flags) != 0; });
  } catch (...) {
    prs_MessageBox("Unhandled Exception prs_LoadTexture");
  }
  source->CloseMember();
  source->ReleaseRef();
  return t ? t->Handle() : nullptr;
}

int prs_ReLoadTexture(void) { return 0; }

// Only the low 24 bits are kept: 0xFF00FF00 is stored as 0x0000FF00. Returns the previous key.
uint32_t prs_SetColorKey(uint32_t key) {
  const uint32_t previous = Texture_GlobalColorKey();
  Texture_GlobalColorKey() = key & 0xFFFFFF;
  return previous;
}

// A key is reported only while one of the three lowest flag bits is set; otherwise the result is
// 0, which a black key gives too.
uint32_t prs_GetColorKey(TextureHandle handle) {
  CMemoryTexture* t = Texture_FromHandleChecked(handle);
  if (!t) return 0;
  return (t->flags & 7) ? t->colorKey : 0;
}

// Reads just the image's size first, then picks the kind of texture. A picture with power-of-two
// sides within the size limits becomes one hardware texture with an allocated id; any other
// becomes a tiled texture. With limits of 1 to 2048, 256x128 takes the first path and 300x200 the
// second.
TextureHandle prs_LoadMemoryTexture(const char* name, uint32_t flags) {
  if (!name) return nullptr;
  TextureDataSource* source = TextureSource_Open(name, Res_Archive());
  if (!source) return nullptr;
  CMemoryTexture* result = nullptr;
  try {
    zw::image::ImageInfo info;
    bool haveInfo = false;
    if (const uint8_t* bytes = source->Acquire(0, source->Length())) {
      haveInfo =
          zw::image::ReadInfoFromMemory(bytes, static_cast<size_t>(source->Length()),
                                        source->DecoderName(), info) == zw::image::ImageResult::kOk;
      source->Release(bytes);
    }
    if (haveInfo) {
      const RendererSettings& s = Settings();
      const DeviceCaps& caps = Device_Caps();
      // A setting of 0 means no override, so the device's own limit applies.
      const int minW = s.nMinTextureSizeX ? s.nMinTextureSizeX : caps.minTextureWidth;
      const int maxW = s.nMaxTextureSizeX ? s.nMaxTextureSizeX : caps.maxTextureWidth;
      const int minH = s.nMinTextureSizeY ? s.nMinTextureSizeY : caps.minTextureHeight;
      const int maxH = s.nMaxTextureSizeY ? s.nMaxTextureSizeY : caps.maxTextureHeight;
      if (IsPowerOfTwo(info.width) && IsPowerOfTwo(info.height) && info.width >= minW &&
          info.width <= maxW && info.height >= minH && info.height <= maxH) {
        const int id = TextureId_Allocate();
        if (id >= 0) {
          auto* t = new CHardwareTexture();
          t->textureId = static_cast<int16_t>(id);
          if (t->LoadFromSource(source, flags)) {
            result = t;
          } else {
            delete t;
          }
        }
      } else {
        auto* t = new CTiledTexture();
        const uint32_t f = flags | (s.AllowTextureTiling ? 0x40180u : 0x180u);
        if (t->LoadFromSource(source, f)) {
          result = t;
        } else {
          delete t;
        }
      }
    }
  } catch (const std::exception& e) {
    prs_MessageBox(e.what());
  } catch (...) {
    prs_MessageBox("Unhandled Exception in prs_LoadMemoryTexture");
  }
  source->CloseMember();
  source->ReleaseRef();
  return result ? result->Handle() : nullptr;
}

// Loads new contents into the existing object, so handles the caller already holds keep working.
// The handle comes back whether or not the load succeeded, and kinds above kKindTiled are left
// alone.
TextureHandle prs_ReLoadMemoryTexture(TextureHandle handle, const char* name) {
  CMemoryTexture* t = Texture_FromHandleChecked(handle);
  if (!t || t == g_null || t->kind > kKindTiled || !name) return handle;
  TextureDataSource* source = TextureSource_Open(name, Res_Archive());
  if (!source) return handle;
  try {
    if (t->LoadFromSource(source, t->flags | PRS_TF_PREFER_32BIT)) t->Update();
  } catch (...) {
    prs_MessageBox("Unhandled Exception in prs_ReLoadMemoryTexture::Restore");
  }
  source->CloseMember();
  source->ReleaseRef();
  return handle;
}

void prs_FreeHardwareTexture(TextureId id) {
  if (!TextureId_IsCallerId(id)) return;
  Texture_Destroy(TextureTable_Get(id));
}

// Returns nullptr once the texture is freed and PRS_TEXTURE_NULL when nothing was freed.
TextureHandle prs_FreeTexture(TextureHandle handle) {
  const intptr_t value = reinterpret_cast<intptr_t>(handle);
  if (value <= 0) return PRS_TEXTURE_NULL;  // null and the pseudo-handles are never freed
  CMemoryTexture* t = Texture_FromHandleChecked(handle);
  // Unknown pointers, the renderer's own objects and the tiles of a tiled texture stay.
  if (!t || t == g_null || !t->userTexture || t->parent) return PRS_TEXTURE_NULL;
  Texture_Destroy(t);
  return nullptr;
}

TextureHandle prs_FreeMemoryTexture(TextureHandle handle) { return prs_FreeTexture(handle); }

int prs_FreeAllTextures(void) {
  CObjectRegistry& list = GlobalTextureList();
  if (list.Count() == 0) return 0;
  // The cache is pointed at the null texture first, so that it does not keep a source or target
  // that is about to be deleted.
  if (g_null) {
    TextureCache().SetSource(g_null);
    TextureCache().SetTarget(g_null);
  }
  // The search restarts from the head after each delete, because deleting a tiled texture also
  // removes its tiles and a saved next node could be gone. The loop ends only because deleted
  // textures leave the list.
  for (;;) {
    CMemoryTexture* victim = nullptr;
    for (auto* n = list.First(); n; n = list.Next(n)) {
      auto* t = static_cast<CMemoryTexture*>(n->key);
      // Tiles go with their tiled texture.
      if (t->userTexture && t != g_null && !t->parent) {
        victim = t;
        break;
      }
    }
    if (!victim) break;
    Batch_Flush();
    delete victim;
  }
  for (int id = 0; id < kTextureIds; ++id) TextureTable_Set(id, nullptr);
  TextureId_ResetCursor();
  return 0;
}

int prs_CreateHardwareTexture(void) {
  Batch_Flush();
  return 0;
}

TextureHandle prs_CreateMemoryTexture(int width, int height, uint32_t flags) {
  auto* t = new (std::nothrow) CTiledTexture();
  if (!t) return nullptr;
  try {
    if (t->Create(width, height, flags | 0x40180u)) return t->Handle();
  } catch (...) {
    prs_MessageBox("Unhandled Exception in prs_CreateMemoryTexture::Restore");
  }
  delete t;
  return nullptr;
}

// Unlike the loading exports, this refuses an id that is in use instead of replacing its texture.
// The table entry is filled only after creation has succeeded, so a failure leaves it empty.
TextureHandle prs_CreateTexture(int width, int height, uint32_t flags, TextureId id) {
  if (!TextureId_IsCallerId(id) || TextureTable_Get(id)) return nullptr;
  auto* t = new (std::nothrow) CHardwareTexture();
  if (!t) return nullptr;
  try {
    t->textureId = static_cast<int16_t>(id);
    if (t->Create(width, height, flags)) {
      t->ChooseDeviceImage();
      TextureTable_Set(id, t);
      return t->Handle();
    }
  } catch (...) {
    prs_MessageBox("Unhandled Exception in prs_CreateTexture::Restore");
  }
  t->textureId = -1;
  delete t;
  return nullptr;
}

TextureHandle prs_GetRenderSource(void) { return Texture_ToHandle(TextureCache().source); }
TextureHandle prs_GetRenderDest(void) { return Texture_ToHandle(TextureCache().target); }

// Returns the previous source so that the caller can restore it later. An unknown handle selects
// the null texture.
TextureHandle prs_SetRenderSource(TextureHandle handle) {
  TextureHandle previous = Texture_ToHandle(TextureCache().source);
  if (reinterpret_cast<intptr_t>(handle) == -1) handle = PRS_TEXTURE_BACK_BUFFER_3D;
  TextureCache().SetSource(Texture_FromHandle(handle));
  return previous;
}

TextureHandle prs_SetRenderDest(TextureHandle handle) {
  TextureHandle previous = Texture_ToHandle(TextureCache().target);
  TextureCache().SetTarget(Texture_FromHandle(handle));
  return previous;
}

// Writes one line for each live user texture, skipping the renderer's own. A result of 1 means the
// file was written, even if nothing was left to list.
int prs_ReportUnfreedTextures(const char* name) {
  if (!name) return 0;
  CGameFile file;
  if (!file.OpenFrom(nullptr, name, kGameFileCreate | kGameFileWrite)) return 0;
  for (auto* n = GlobalTextureList().First(); n; n = GlobalTextureList().Next(n)) {
    auto* t = static_cast<CMemoryTexture*>(n->key);
    if (!t->userTexture) continue;
    const std::string line = t->InfoLine() + "\n";
    file.Write(line.data(), static_cast<int32_t>(line.size()));
  }
  file.Close();
  return 1;
}

void prs_PrefetchTexture(TextureHandle handle) {
  CMemoryTexture* t = Texture_FromHandleChecked(handle);
  if (t) t->Prefetch();
}

uint32_t prs_ChangeTextureFlags(TextureHandle handle, uint32_t flags) {
  CMemoryTexture* t = Texture_FromHandleChecked(handle);
  return t ? t->ChangeFlags(flags) : 0;
}

int prs_ChangePalette(TextureHandle handle, const uint32_t colors[256]) {
  CMemoryTexture* t = Texture_FromHandleChecked(handle);
  if (t && t != g_null && colors) t->ChangePalette(colors);
  return 0;
}

// On a 0 result no lock is held, so the caller must not unlock; a lock without pixels is undone
// here first.
int prs_LockTexture(TextureHandle handle, TextureLockInfo* out, int flags) {
  CMemoryTexture* t = Texture_FromHandleChecked(handle);
  if (!t || !t->Lock(out, flags)) return 0;
  // A lock that hands out no pixels (a surface without memory) is no lock for the caller.
  if (out && !out->pixels) {
    t->Unlock();
    return 0;
  }
  return 1;
}

int prs_UnlockTexture(TextureHandle handle) {
  CMemoryTexture* t = Texture_FromHandleChecked(handle);
  return t ? t->Unlock() : 0;
}

int prs_SaveTexture(TextureHandle handle, int type, const char* name) {
  CMemoryTexture* t = Texture_FromHandleChecked(handle);
  return t ? t->SaveToDisk(type, name) : 0;
}

int prs_SetImageFilter(int mode) {
  Texture_GlobalImageFilter() = mode;
  return mode;
}

// 1024 bytes are 256 entries of 4 bytes, so the caller's array must be full length.
void prs_SetMonoFilterRamp(const uint32_t ramp[256]) {
  if (ramp) std::memcpy(Texture_MonoRamp(), ramp, 1024);
}

}  // extern "C"
