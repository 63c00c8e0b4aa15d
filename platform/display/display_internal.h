// State shared by the display layer's objects (not for callers outside platform/display).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/display_testing.h"
#include "platform/display/pixel_format.h"
#include "platform/display/rasterizer.h"

namespace zw::display {

struct Fault {
  DdResult result;
  uint32_t capsMask;
};

// The one display: adapters, the current mode, every live surface, injected faults.
struct Core {
  std::vector<testing::AdapterConfig> adapters;
  bool adaptersSet = false;
  DisplayModeDesc desktop;
  bool desktopSet = false;
  DisplayModeDesc current;
  bool currentValid = false;
  uint32_t modeGeneration = 1;
  std::vector<testing::ModeConfig> refused;
  std::deque<Fault> faults[32];
  std::vector<Surface*> surfaces;
  DirectDraw* exclusiveOwner = nullptr;
  uint64_t presents = 0;
};

Core& TheCore();
const std::vector<testing::AdapterConfig>& Adapters();
const DisplayModeDesc& CurrentMode();
// True (and the result in *out) when a fault is queued for op.
bool TakeFault(testing::Op op, DdResult* out, uint32_t caps = 0);
DisplayModeDesc ModeDesc(uint32_t w, uint32_t h, uint32_t bits, uint32_t refresh);

struct DirectDraw::State {
  int adapter = 0;
  void* window = nullptr;
  uint32_t coop = 0;
  Surface* primary = nullptr;  // not a reference
  std::vector<Surface*> surfaces;
};

struct Surface::State {
  DirectDraw* owner = nullptr;  // null once the DirectDraw object is gone
  Fmt fmt = Fmt::Unknown;
  PixelFormat pf;
  uint32_t width = 0, height = 0;
  int32_t pitch = 0;
  std::vector<uint64_t> store;
  uint32_t caps = 0, caps2 = 0;
  bool locked = false, lockedReadOnly = false, lost = false;
  uint32_t generation = 0;  // display mode the surface was made for (primary and flip chain)
  uint32_t version = 1;
  std::vector<Surface*> attached;  // held references: back buffer, next mip level, Z buffer
  Surface* chainHead = nullptr;    // front buffer of a flip chain (not a reference)
  std::vector<Surface*> chain;     // on the front buffer: front, back buffers
  Surface* parent = nullptr;       // surface this one is attached to (not a reference)
  Clipper* clipper = nullptr;
  Palette* palette = nullptr;
  bool hasSrcKey = false;
  ColorKey srcKey;
  GammaControl* gamma = nullptr;
  // The picture as the rasteriser samples it (ARGB per mip level), rebuilt when it changed.
  raster::TexImage texImage;
  std::vector<std::vector<uint32_t>> texStore;
  std::vector<uint32_t> texVersions;
  uint64_t texCheckedAt = 0;  // SurfaceChanges() when texImage was last found current

  uint8_t* Pixels() { return reinterpret_cast<uint8_t*>(store.data()); }
  bool IsLost() const { return lost || owner == nullptr; }
  bool IsVisible() const { return (caps & DDSCAPS_PRIMARYSURFACE) && !(caps & DDSCAPS_BACKBUFFER); }
};

void Allocate(Surface::State& s);
void LoseVideoSurfaces();
// True while SDL video is not running or runs a driver that shows nothing (offscreen, dummy).
bool Headless();
// Shows the visible surface in its window (or counts the frame when headless).
void PresentSurface(Surface& front);
// Frees what showing pictures in the window made (all windows when window is null).
void ReleasePresenter(void* window);
// Size of the window's client area when it is a live SDL window.
bool WindowClientSize(void* window, int* w, int* h);
// The rasteriser's view of a texture surface and its mip levels.
const raster::TexImage* TextureImage(Surface* top);
// Counts every change that can make a texture's picture stale: a surface's pixels or palette, a
// palette's entries, a surface's attachments, the surfaces queued drawing writes into.
void NoteSurfaceChange();
uint64_t SurfaceChanges();

}  // namespace zw::display
