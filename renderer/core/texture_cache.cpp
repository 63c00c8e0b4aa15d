/*
 * Decides which textures keep their pixels in system memory and which have a copy in a video slot,
 * and publishes the bound texture's state to the device. Binding a hardware texture without a slot
 * creates one, evicting from the back of the video list until the upload is accepted, and then
 * fills the shared g_binding. Both lists run from most to least recently used between two sentinel
 * links. The memory counters drive both budgets, so a change in stored bytes has to be matched by
 * a counter call.
 */
#include "renderer/core/texture_cache.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "renderer/core/renderer_settings.h"

namespace prs {
namespace {

SharedPalette* g_palettes = nullptr;
int g_paletteCount = 0;
MemoryCounters g_counters;
DeviceBinding g_binding;
uint32_t g_fogColor = 0xFFB4B4B4;
DeviceImageRelease g_releaseDeviceImage = nullptr;

// Only growth moves the peak: from value 100 and max 100, a delta of -40 gives 60 and leaves max
// at 100.
void Raise(int64_t& value, int64_t& max, int64_t delta) {
  value += delta;
  if (value > max) max = value;
}

CHardwareTexture* AsHardware(CMemoryTexture* t) {
  return t && t->kind == kKindHardware ? static_cast<CHardwareTexture*>(t) : nullptr;
}

}  // namespace

// ---- shared palettes ----

SharedPalette* Palette_Enter(const uint32_t colors[256]) {
  // Equal palettes share one entry, so writing to an entry's colours would change them for its
  // other holders too.
  for (SharedPalette* p = g_palettes; p; p = p->next) {
    if (std::memcmp(p->colors, colors, sizeof p->colors) == 0) {
      ++p->references;
      return p;
    }
  }
  auto* entry = new (std::nothrow) SharedPalette();
  if (!entry) return nullptr;
  std::memcpy(entry->colors, colors, sizeof entry->colors);
  entry->references = 1;
  entry->next = g_palettes;
  g_palettes = entry;
  ++g_paletteCount;
  return entry;
}

void Palette_Release(SharedPalette* entry) {
  if (!entry || --entry->references > 0) return;
  // Walking the links rather than the entries lets the head be removed like any other entry.
  for (SharedPalette** link = &g_palettes; *link; link = &(*link)->next) {
    if (*link == entry) {
      *link = entry->next;
      break;
    }
  }
  --g_paletteCount;
  delete entry;
}

int Palette_Count() { return g_paletteCount; }

// ---- counters ----

MemoryCounters& Mem_Counters() { return g_counters; }
void Mem_AddSysmem(int64_t bytes) { Raise(g_counters.sysmem, g_counters.sysmemMax, bytes); }
void Mem_AddCache(int64_t bytes) { Raise(g_counters.cache, g_counters.cacheMax, bytes); }
void Mem_AddVideo(int64_t bytes) { Raise(g_counters.video, g_counters.videoMax, bytes); }
void Mem_SetGeometry(int64_t bytes) {
  g_counters.geometry = bytes;
  if (bytes > g_counters.geometryMax) g_counters.geometryMax = bytes;
}

const DeviceBinding& Device_Binding() { return g_binding; }

// ---- slots ----

void CacheSlot_SetDeviceImageRelease(DeviceImageRelease release) { g_releaseDeviceImage = release; }

CTextureCacheSlot::~CTextureCacheSlot() {
  if (deviceImage && g_releaseDeviceImage) g_releaseDeviceImage(deviceImage);
  deviceImage = nullptr;
  if (bytes_) Mem_AddVideo(-static_cast<int64_t>(bytes_));
  bytes_ = 0;
}

bool CTextureCacheSlot::Upload(CHardwareTexture* t) {
  if (!t) return false;
  // A nested call during an upload reports success and changes nothing.
  if (busy) return true;
  const uint32_t needed = t->DeviceBytes();
  // Video memory stays within its budget: a slot that would pass it is refused.
  if (g_counters.video + needed > static_cast<int64_t>(Settings().VideoMemorySize)) return false;
  // When the slot changes hands, the old texture must lose its pointer to it. Zeroing bytes_ keeps
  // the later subtraction from taking the same bytes off twice.
  if (texture && texture != t) {
    Mem_AddVideo(-static_cast<int64_t>(bytes_));
    bytes_ = 0;
    texture->cacheSlot = nullptr;
    texture = nullptr;
  }
  busy = true;
  TextureCache().RunSystemBudget();
  if (t->systemChain.empty() && !t->BuildDeviceImage()) {
    busy = false;
    return false;
  }
  texture = t;
  t->cacheSlot = this;
  const int levelCount = t->DeviceLevelCount();
  // Levels gather in a local vector, so the slot's own levels are replaced only after copying has
  // ended. Running out of memory empties the vector, which the check below turns into a failed
  // upload.
  std::vector<zw::image::ImageBuffer> copied;
  try {
    for (int i = 0; i < levelCount && i < static_cast<int>(t->systemChain.size()); ++i) {
      const zw::image::Image& src = t->systemChain[i].image();
      zw::image::ImageBuffer level;
      if (level.Create(src.width, src.height, src.format) != zw::image::ImageResult::kOk) break;
      // Rows are copied one by one because the two images may differ in pitch: 100 pixels of 4
      // bytes copy 400 bytes per row, whatever padding follows.
      for (int y = 0; y < src.height; ++y) {
        std::memcpy(level.image().pixels + static_cast<size_t>(y) * level.image().pitch,
                    src.pixels + static_cast<size_t>(y) * src.pitch,
                    static_cast<size_t>(src.width) * zw::image::BytesPerPixel(src.format));
      }
      if (src.palette && level.image().palette) {
        std::memcpy(level.image().palette, src.palette, 1024);
      }
      copied.push_back(std::move(level));
    }
  } catch (const std::bad_alloc&) {
    copied.clear();
  }
  if (copied.empty()) {
    texture = nullptr;
    t->cacheSlot = nullptr;
    busy = false;
    return false;
  }
  // The old size comes off before the new one goes on, so the recorded peak does not count both.
  if (bytes_) Mem_AddVideo(-static_cast<int64_t>(bytes_));
  levels = std::move(copied);
  ++uploadCount;
  bytes_ = needed;
  Mem_AddVideo(bytes_);
  // A reloadable tile keeps its picture in its parent; its system copy is not needed.
  if ((t->flags & PRS_TF_PAD) && !(t->flags & PRS_TF_NOT_RELOADABLE)) t->ReleaseSystemChain();
  busy = false;
  reupload = false;
  return true;
}

void CTextureCacheSlot::Restore() {
  if (reupload && texture) Upload(texture);
  // Tested again because a failed upload can clear texture.
  if (!texture) return;
  const uint32_t f = texture->flags;
  g_binding.slot = this;
  // The top byte of the flags is the blend mode: 0x03000000 gives 3, the mode that replaces the
  // fog colour with 0.
  g_binding.blendMode = static_cast<int>(f >> 24);
  g_binding.fogColor = g_binding.blendMode == 3 ? 0 : g_fogColor;
  g_binding.textureFlags = f;
  // One-bit alpha takes precedence; mode 2 needs both low flag bits set, so low bits of 1 or 2
  // alone give 0.
  g_binding.alphaTestMode = (f & PRS_TF_ONE_BIT_ALPHA) ? 1 : (f & 3) == 3 ? 2 : 0;
}

void CNullCacheSlot::Restore() {
  CNullTexture* null = Texture_Null();
  // A null slot means no texture, yet the blend mode set on the null texture still reaches the
  // device.
  g_binding.slot = nullptr;
  g_binding.blendMode = null ? static_cast<int>(null->flags >> 24) : 0;
  g_binding.fogColor = g_binding.blendMode == 3 ? 0 : g_fogColor;
  g_binding.textureFlags = 0;
  g_binding.alphaTestMode = 0;
}

// ---- the cache ----

CTextureCache& TextureCache() {
  static CTextureCache cache;
  return cache;
}

void CTextureCache::EnsureLinked() {
  // Runs once only, since resetting the sentinels later would drop the links between them.
  if (linked_) return;
  sysFront_.next = &sysBack_;
  sysBack_.prev = &sysFront_;
  videoFront_.next = &videoBack_;
  videoBack_.prev = &videoFront_;
  linked_ = true;
}

void CTextureCache::LinkFront(CacheLink& front, CacheLink* link) {
  link->prev = &front;
  link->next = front.next;
  front.next->prev = link;
  front.next = link;
}

void CTextureCache::UnlinkLink(CacheLink* link) {
  // Null pointers mark a link that is in no list; other methods test prev for the same purpose.
  if (!link->prev || !link->next) return;
  link->prev->next = link->next;
  link->next->prev = link->prev;
  link->prev = link->next = nullptr;
}

void CTextureCache::Init(CMemoryTexture* nullTexture) {
  EnsureLinked();
  source = target = bound = nullTexture;
}

void CTextureCache::Shutdown() {
  // Slots go first, because destroying the bound one binds the null texture and would set bound
  // again after it was cleared.
  FreeAllSlots();
  source = target = bound = nullptr;
}

void CTextureCache::Register(CMemoryTexture* t) {
  EnsureLinked();
  LinkFront(sysFront_, &t->sysLink);
  ++sysCount_;
}

void CTextureCache::Unregister(CMemoryTexture* t) {
  if (t->sysLink.prev) {
    UnlinkLink(&t->sysLink);
    --sysCount_;
  }
  CMemoryTexture* null = Texture_Null();
  // Users of a departing texture fall back to the null texture; when that one departs itself, they
  // become null.
  CMemoryTexture* replacement = (t == null) ? nullptr : null;
  if (source == t) source = replacement;
  if (target == t) target = replacement;
  if (bound == t) {
    bound = nullptr;
    if (replacement) Bind(nullptr);
  }
  // A hardware texture's slot goes with it in its own destructor.
}

void CTextureCache::MoveToFront(CMemoryTexture* t) {
  if (!t || !t->sysLink.prev) return;
  UnlinkLink(&t->sysLink);
  LinkFront(sysFront_, &t->sysLink);
}

void CTextureCache::RunSystemBudget() {
  const int64_t budget = Settings().TextureCacheSize;
  // The count limits the loop to one pass over the list, so it ends even if flushing frees too
  // little. Moving each flushed texture to the front brings the next candidate to the back.
  for (int i = 0; i < sysCount_ && g_counters.cache > budget; ++i) {
    CacheLink* last = sysBack_.prev;
    if (last == &sysFront_) break;
    auto* t = static_cast<CMemoryTexture*>(last->owner);
    t->FlushCachedData();
    MoveToFront(t);
  }
}

void CTextureCache::MakePresent(CMemoryTexture* t) {
  RunSystemBudget();
  t->MakePixelsPresent();
  MoveToFront(t);
}

void CTextureCache::SetSource(CMemoryTexture* t) {
  if (!t) t = Texture_Null();
  if (t == source) return;
  source = t;
  MoveToFront(t);
}

void CTextureCache::SetTarget(CMemoryTexture* t) {
  if (!t) t = Texture_Null();
  if (t == target) return;
  CMemoryTexture* previousSource = source;
  // The source is parked on the null texture while the targets change places, then put back.
  SetSource(Texture_Null());
  if (target && target != Texture_Null()) target->Unlock();
  target = t;
  if (t != Texture_Null()) {
    // A target stays locked for writing until it is replaced. A palettised texture, or one that
    // refuses the lock, leaves the null texture as target.
    if ((t->flags & PRS_TF_PALETTISED) || !t->Lock(nullptr, kLockWrite)) target = Texture_Null();
  }
  SetSource(previousSource);
}

void CTextureCache::Bind(CMemoryTexture* t) {
  CNullTexture* null = Texture_Null();
  if (!t || t->kind != kKindHardware) t = null;
  // Binding the same texture again leaves the list order and g_binding untouched.
  if (!t || t == bound) return;
  CTextureCacheSlot* slot = nullptr;
  if (t == null) {
    slot = null->ownSlot;
  } else {
    auto* hw = static_cast<CHardwareTexture*>(t);
    if (!hw->cacheSlot && !MakeResident(hw)) {
      Bind(nullptr);
      return;
    }
    slot = hw->cacheSlot;
    // Relinking at the front marks the slot as most recently bound, so eviction reaches it last.
    UnlinkLink(&slot->link);
    LinkFront(videoFront_, &slot->link);
  }
  bound = t;
  if (slot) slot->Restore();
}

bool CTextureCache::MakeResident(CHardwareTexture* t) {
  if (t->flags & PRS_TF_NOT_CACHEABLE) return false;
  auto* slot = new (std::nothrow) CTextureCacheSlot();
  if (!slot) return false;
  slot->link.owner = slot;
  // Each refusal evicts the least recently bound slot: with A, B, C from front to back, C goes
  // first, then B. The new slot is linked only afterwards, so it cannot evict itself.
  while (!slot->Upload(t)) {
    CacheLink* last = videoBack_.prev;
    if (last == &videoFront_) {
      // With nothing left to evict, the flag makes later attempts fail at once instead of emptying
      // the list again.
      t->flags |= PRS_TF_NOT_CACHEABLE;
      delete slot;
      return false;
    }
    DestroySlot(static_cast<CTextureCacheSlot*>(last->owner));
  }
  LinkFront(videoFront_, &slot->link);
  ++videoCount_;
  return true;
}

void CTextureCache::DestroySlot(CTextureCacheSlot* slot) {
  if (!slot) return;
  // Unbinding comes first, while the slot and its texture still point to each other; the g_binding
  // check below covers a slot the device still names after that.
  if (slot->texture && bound == slot->texture) Bind(nullptr);
  if (slot->link.prev) {
    UnlinkLink(&slot->link);
    --videoCount_;
  }
  if (slot->texture) slot->texture->cacheSlot = nullptr;
  if (g_binding.slot == slot) g_binding.slot = nullptr;
  delete slot;
}

int CTextureCache::GetSourceTextureId() const { return source ? source->textureId : -1; }

bool CTextureCache::IsReady(CMemoryTexture* t) const {
  // These have no upload to wait for, so they count as ready.
  if (!t || t == Texture_Null() || (t->flags & PRS_TF_NOT_CACHEABLE)) return true;
  CHardwareTexture* hw = AsHardware(t);
  return hw && hw->cacheSlot && !hw->cacheSlot->reupload;
}

void CTextureCache::FreeAllSlots() {
  // Without linked sentinels the loop would start from a null pointer. It ends because each
  // DestroySlot unlinks the front slot.
  EnsureLinked();
  while (videoFront_.next != &videoBack_) {
    DestroySlot(static_cast<CTextureCacheSlot*>(videoFront_.next->owner));
  }
}

void CTextureCache::DumpSlots() {
  int n = 0;
  for (CacheLink* l = videoFront_.next; l && l != &videoBack_; l = l->next) {
    auto* slot = static_cast<CTextureCacheSlot*>(l->owner);
    if (slot->levels.empty()) continue;
    char name[64];
    std::snprintf(name, sizeof name, "dumptexture%d.tga", n++);
    zw::image::SaveBitmap(slot->levels[0].image(), 6, name);
  }
}

std::vector<CHardwareTexture*> CTextureCache::VideoListFromBack() const {
  std::vector<CHardwareTexture*> out;
  if (!linked_) return out;
  for (CacheLink* l = videoBack_.prev; l && l != &videoFront_; l = l->prev) {
    out.push_back(static_cast<CTextureCacheSlot*>(l->owner)->texture);
  }
  return out;
}

}  // namespace prs
