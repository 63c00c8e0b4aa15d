// The two-level texture cache: reloadable pixel stores in a least-recently-used list under
// the TextureCacheSize budget, and video slots (kept in system memory for the software
// device) under the VideoMemorySize budget, the least recently bound giving way. It also
// holds the render source and target, the texture bound to the device, the shared palettes
// and the memory counters.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image/image.h"
#include "renderer/core/texture.h"

namespace prs {

struct SharedPalette {
  uint32_t colors[256];
  int references = 0;
  SharedPalette* next = nullptr;
};

// Returns the entry with equal colours (one more reference) or a new one.
SharedPalette* Palette_Enter(const uint32_t colors[256]);
void Palette_Release(SharedPalette* entry);
int Palette_Count();

// One texture in video memory: its mip levels as the device reads them.
class CTextureCacheSlot {
 public:
  CTextureCacheSlot() = default;
  virtual ~CTextureCacheSlot();
  // Binds the slot's texture to the device.
  virtual void Restore();
  bool Upload(CHardwareTexture* texture);
  uint32_t Bytes() const { return bytes_; }

  CacheLink link;
  std::vector<zw::image::ImageBuffer> levels;
  bool reupload = false;
  CHardwareTexture* texture = nullptr;
  bool busy = false;
  // The device's own copy of the levels, made by the 3D layer; uploadCount tells it when the
  // levels changed.
  void* deviceImage = nullptr;
  uint32_t uploadCount = 0;

 private:
  uint32_t bytes_ = 0;
};

// Frees a slot's device image (installed by the 3D layer).
using DeviceImageRelease = void (*)(void* image);
void CacheSlot_SetDeviceImageRelease(DeviceImageRelease release);

// The null texture's slot: binding it unbinds.
class CNullCacheSlot : public CTextureCacheSlot {
 public:
  void Restore() override;
};

struct MemoryCounters {
  int64_t sysmem = 0, sysmemMax = 0;
  int64_t cache = 0, cacheMax = 0;
  int64_t video = 0, videoMax = 0;
  int64_t geometry = 0, geometryMax = 0;
};
MemoryCounters& Mem_Counters();
void Mem_AddSysmem(int64_t bytes);
void Mem_AddCache(int64_t bytes);
void Mem_AddVideo(int64_t bytes);
void Mem_SetGeometry(int64_t bytes);

// What the device sees of the bound texture (the software device reads it).
struct DeviceBinding {
  const CTextureCacheSlot* slot = nullptr;
  int blendMode = 0;
  int alphaTestMode = 0;
  uint32_t fogColor = 0;
  uint32_t textureFlags = 0;
};
const DeviceBinding& Device_Binding();

class CTextureCache {
 public:
  void Init(CMemoryTexture* nullTexture);
  void Shutdown();

  void Register(CMemoryTexture* texture);
  void Unregister(CMemoryTexture* texture);
  // System-memory budget, then the texture's pixels; it moves to the front.
  void MakePresent(CMemoryTexture* texture);
  void RunSystemBudget();
  void MoveToFront(CMemoryTexture* texture);
  void SetSource(CMemoryTexture* texture);
  void SetTarget(CMemoryTexture* texture);
  // Binds for 3D drawing; null or a texture of another kind binds the null texture.
  void Bind(CMemoryTexture* texture);
  bool MakeResident(CHardwareTexture* texture);
  int GetSourceTextureId() const;
  bool IsReady(CMemoryTexture* texture) const;
  void FreeAllSlots();
  void DestroySlot(CTextureCacheSlot* slot);
  void DumpSlots();

  CMemoryTexture* source = nullptr;
  CMemoryTexture* target = nullptr;
  CMemoryTexture* bound = nullptr;

  int SystemListCount() const { return sysCount_; }
  int VideoSlotCount() const { return videoCount_; }
  // Least recently used first (tests).
  std::vector<CHardwareTexture*> VideoListFromBack() const;

 private:
  CacheLink sysFront_, sysBack_;
  int sysCount_ = 0;
  CacheLink videoFront_, videoBack_;
  int videoCount_ = 0;
  bool linked_ = false;
  void EnsureLinked();
  void LinkFront(CacheLink& front, CacheLink* link);
  static void UnlinkLink(CacheLink* link);
};

CTextureCache& TextureCache();

}  // namespace prs
