/*
 * Keeps the state of the emulated display in one Core object and builds adapters, display modes,
 * clippers and palettes on it. The desktop mode, current mode and adapter list are worked out at
 * first use, the last two from the first. A mode change of another size or depth marks video
 * memory surfaces lost until they are restored. The testing functions change the same Core: they
 * queue failures that TakeFault hands out, refuse modes and lose surfaces. Queued drawing is
 * finished before surfaces are lost or presented.
 */
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/display/display_internal.h"
#include "platform/display/draw_queue.h"

namespace zw::display {

// The count is copied out first, because refs_ is gone once the object has deleted itself.
uint32_t Unknown::Release() {
  const uint32_t left = --refs_;
  if (left == 0) delete this;
  return left;
}

namespace {

// The desktop of a real display once SDL video runs; 1024 x 768 x 32 headless. Only a real
// display's answer is kept, so a display layer used before SDL starts learns it later.
DisplayModeDesc DesktopMode() {
  Core& c = TheCore();
  if (c.desktopSet) return c.desktop;
  if (!Headless()) {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) == 0 && m.w > 0 && m.h > 0) {
      // Depth is reduced to the two supported ones, so a 24-bit desktop counts as 32. The refresh
      // rate is taken as 60 whatever SDL reports.
      c.desktop = ModeDesc(static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h),
                           SDL_BITSPERPIXEL(m.format) <= 16 ? 16 : 32, 60);
      c.desktopSet = true;
      return c.desktop;
    }
  }
  return ModeDesc(1024, 768, 32, 60);
}

// Leaves the refresh rate out: a change of rate alone does not cost the surfaces their contents.
bool SameSize(const DisplayModeDesc& a, const DisplayModeDesc& b) {
  return a.width == b.width && a.height == b.height && a.bitCount == b.bitCount;
}

void ChangeMode(const DisplayModeDesc& m) {
  Core& c = TheCore();
  // Read before the new mode is stored, or the comparison below would always find them equal.
  // Going from 640 x 480 x 16 to the same size in 32 bits loses the surfaces; going from 60 to 75
  // Hz does not.
  const DisplayModeDesc old = CurrentMode();
  c.current = m;
  c.currentValid = true;
  if (!SameSize(old, m)) {
    ++c.modeGeneration;
    LoseVideoSurfaces();
  }
}

}  // namespace

Core& TheCore() {
  static Core core;
  return core;
}

DisplayModeDesc ModeDesc(uint32_t w, uint32_t h, uint32_t bits, uint32_t refresh) {
  DisplayModeDesc d;
  d.width = w;
  d.height = h;
  d.bitCount = bits;
  d.refreshRate = refresh;
  d.pixelFormat = PixelFormatOf(bits == 16 ? Fmt::RGB565 : Fmt::XRGB8888);
  return d;
}

// Takes over the desktop mode at first use and then keeps it until a mode change or a test
// invalidates it. The reference is to the live value, so a caller that needs the old mode must
// copy it, as ChangeMode does.
const DisplayModeDesc& CurrentMode() {
  Core& c = TheCore();
  if (!c.currentValid) {
    c.current = DesktopMode();
    c.currentValid = true;
  }
  return c.current;
}

const std::vector<testing::AdapterConfig>& Adapters() {
  Core& c = TheCore();
  if (!c.adaptersSet) {
    c.adapters = testing::DefaultAdapters();
    c.adaptersSet = true;
  }
  return c.adapters;
}

// Takes the first queued failure for this operation whose mask bits are all in caps, and removes
// it, so each entry fails one call. A mask of 0 matches any call; entries that do not match stay
// for later ones. Without a match the output is left untouched.
bool TakeFault(testing::Op op, DdResult* out, uint32_t caps) {
  auto& q = TheCore().faults[static_cast<int>(op)];
  for (auto it = q.begin(); it != q.end(); ++it) {
    if ((caps & it->capsMask) == it->capsMask) {
      *out = it->result;
      q.erase(it);
      return true;
    }
  }
  return false;
}

// Applies to the surfaces of every DirectDraw, not just the one that changed the mode. Those in
// system memory and managed textures keep their contents.
void LoseVideoSurfaces() {
  FinishDrawing();
  for (Surface* s : TheCore().surfaces) {
    Surface::State& st = *s->InternalState();
    const bool system = (st.caps & DDSCAPS_SYSTEMMEMORY) != 0;
    const bool managed = (st.caps2 & DDSCAPS2_TEXTUREMANAGE) != 0;
    if (!system && !managed) st.lost = true;
  }
}

// ---------------------------------------------------------------------------------------------

namespace testing {

std::vector<AdapterConfig> DefaultAdapters() {
  AdapterConfig a;
  // Every screen size the game offers is among them, the largest included.
  static const uint32_t sizes[][2] = {{640, 480},  {800, 600},   {1024, 768},  {1152, 864},
                                      {1280, 960}, {1280, 1024}, {1600, 1200}, {2048, 1536}};
  for (const auto& s : sizes) {
    for (uint32_t bits : {16u, 32u}) a.modes.push_back({s[0], s[1], bits, {60, 75}});
  }
  const DisplayModeDesc d = DesktopMode();
  const bool listed = std::any_of(a.modes.begin(), a.modes.end(), [&](const ModeConfig& m) {
    return m.width == d.width && m.height == d.height && m.bits == d.bitCount;
  });
  // The 8 sizes in 2 depths make 16 modes; a desktop of 1920 x 1080 x 32 is added as the 17th, so
  // that SetDisplayMode accepts it too.
  if (!listed) a.modes.push_back({d.width, d.height, d.bitCount, {60}});
  return {a};
}

void SetAdapters(const std::vector<AdapterConfig>& adapters) {
  TheCore().adapters = adapters;
  TheCore().adaptersSet = true;
}

// The current mode and the adapter list may derive from the old desktop, so both are dropped. A
// list given to SetAdapters goes with them: call this first, then SetAdapters.
void SetDesktopMode(uint32_t width, uint32_t height, uint32_t bits) {
  Core& c = TheCore();
  c.desktop = ModeDesc(width, height, bits, 60);
  c.desktopSet = true;
  c.currentValid = false;
  c.adaptersSet = false;
}

// Puts back the defaults for the next test. Live surfaces, the exclusive owner and the mode
// generation stay as they are.
void Reset() {
  Core& c = TheCore();
  c.adaptersSet = false;
  c.desktopSet = false;
  c.currentValid = false;
  c.refused.clear();
  ClearFailures();
  c.presents = 0;
  SetDeviceThreads(0);
  SetDeviceBandRows(0);
  SetDeviceBandColumns(0);
  SetDeviceDirect(false);
  SetDeviceAvx2(true);
}

// Adds one entry per failure wanted, behind those already waiting; a count of 0 or less adds none.
void InjectFailure(Op op, DdResult result, int count, uint32_t capsMask) {
  for (int i = 0; i < count; ++i)
    TheCore().faults[static_cast<int>(op)].push_back({result, capsMask});
}

void ClearFailures() {
  for (auto& q : TheCore().faults) q.clear();
}

void RefuseDisplayMode(uint32_t width, uint32_t height, uint32_t bits) {
  TheCore().refused.push_back({width, height, bits, {}});
}

void LoseSurface(Surface* surface) {
  FinishDrawing();
  if (surface) surface->InternalState()->lost = true;
}

// Takes system memory and managed surfaces as well, unlike LoseVideoSurfaces.
void LoseAllSurfaces() {
  FinishDrawing();
  for (Surface* s : TheCore().surfaces) s->InternalState()->lost = true;
}

uint64_t PresentCount() { return TheCore().presents; }

}  // namespace testing

// ---------------------------------------------------------------------------------------------

DdResult DirectDrawEnumerate(const AdapterCallback& fn) {
  const auto& adapters = Adapters();
  // Static, so that the identifiers passed to the callback can still be used after the
  // enumeration.
  static AdapterId ids[64];
  for (size_t i = 0; i < adapters.size() && i < 64; ++i) {
    // Identifiers are the index plus one; DirectDrawCreate subtracts it again and treats 0 as
    // unknown.
    ids[i].value = static_cast<uint32_t>(i + 1);
    const AdapterId* id = adapters[i].hasIdentifier ? &ids[i] : nullptr;
    if (!fn(id, adapters[i].description.c_str(), adapters[i].driverName.c_str())) break;
  }
  return DD_OK;
}

DdResult DirectDrawCreate(const AdapterId* id, DirectDraw** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  DdResult r;
  if (TakeFault(testing::Op::DirectDrawCreate, &r)) return r;
  const auto& adapters = Adapters();
  int index = -1;
  // Null asks for the first adapter without an identifier, the kind that DirectDrawEnumerate
  // reports with a null one.
  if (id == nullptr) {
    for (size_t i = 0; i < adapters.size(); ++i) {
      if (!adapters[i].hasIdentifier) {
        index = static_cast<int>(i);
        break;
      }
    }
  } else if (id->value >= 1 && id->value <= adapters.size() &&
             adapters[id->value - 1].hasIdentifier) {
    index = static_cast<int>(id->value - 1);
  }
  if (index < 0) return DDERR_INVALIDPARAMS;
  if (adapters[index].createFails) return DDERR_GENERIC;
  // Called for its effect: the current mode is settled before the first display object exists.
  CurrentMode();
  auto* dd = new DirectDraw();
  dd->state_ = new DirectDraw::State();
  dd->state_->adapter = index;
  *out = dd;
  return DD_OK;
}

DirectDraw::~DirectDraw() {
  Core& c = TheCore();
  // The pictures of a display that is gone are shown no more.
  if (state_->window) ReleasePresenter(state_->window);
  // Surfaces can outlive the display, so their pointer back to it is cleared before it dangles.
  for (Surface* s : state_->surfaces) s->InternalState()->owner = nullptr;
  if (c.exclusiveOwner == this) c.exclusiveOwner = nullptr;
  delete state_;
}

// Returns this same object with one more reference, which the caller must release.
DdResult DirectDraw::QueryDirectDraw4(DirectDraw** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  DdResult r;
  if (TakeFault(testing::Op::QueryDirectDraw4, &r)) return r;
  AddRef();
  *out = this;
  return DD_OK;
}

DdResult DirectDraw::QueryDirect3D(Direct3D** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  DdResult r;
  if (TakeFault(testing::Op::QueryDirect3D, &r)) return r;
  *out = new Direct3D(this);
  return DD_OK;
}

DdResult DirectDraw::EnumDisplayModes(bool withRefreshRates,
                                      const std::function<bool(const DisplayModeDesc&)>& fn) {
  const auto& a = Adapters()[state_->adapter];
  for (const auto& m : a.modes) {
    // Only depths with a pixel format in ModeDesc are listed. Without refresh rates each mode
    // comes once with rate 0, otherwise once per rate.
    if (m.bits <= 8 || (m.bits != 16 && m.bits != 32)) continue;
    if (!withRefreshRates || m.refreshRates.empty()) {
      if (!fn(ModeDesc(m.width, m.height, m.bits, 0))) return DD_OK;
      continue;
    }
    for (uint32_t rate : m.refreshRates) {
      if (!fn(ModeDesc(m.width, m.height, m.bits, rate))) return DD_OK;
    }
  }
  return DD_OK;
}

DdResult DirectDraw::GetDisplayMode(DisplayModeDesc* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = CurrentMode();
  return DD_OK;
}

DdResult DirectDraw::SetCooperativeLevel(void* window, uint32_t flags) {
  DdResult r;
  if (TakeFault(testing::Op::SetCooperativeLevel, &r)) return r;
  Core& c = TheCore();
  const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
  // Exclusive and fullscreen must come together or not at all; without them the normal flag is
  // required.
  if (exclusive != ((flags & DDSCL_FULLSCREEN) != 0)) return DDERR_INVALIDPARAMS;
  if (!exclusive && !(flags & DDSCL_NORMAL)) return DDERR_INVALIDPARAMS;
  if (exclusive && window == nullptr) return DDERR_INVALIDPARAMS;
  if (exclusive && c.exclusiveOwner && c.exclusiveOwner != this)
    return DDERR_EXCLUSIVEMODEALREADYSET;
  DdResult result = DD_OK;
  // A display that is already exclusive keeps its window when another is given, and the call
  // reports it. The new flags and the ownership below still take effect.
  if (state_->window && window && state_->window != window && (state_->coop & DDSCL_EXCLUSIVE))
    result = DDERR_HWNDALREADYSET;
  else state_->window = window ? window : state_->window;
  state_->coop = flags;
  if (exclusive) c.exclusiveOwner = this;
  else if (c.exclusiveOwner == this) c.exclusiveOwner = nullptr;
  return result;
}

DdResult DirectDraw::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bits,
                                    uint32_t refresh, uint32_t flags) {
  DdResult r;
  if (TakeFault(testing::Op::SetDisplayMode, &r)) return r;
  Core& c = TheCore();
  if (c.exclusiveOwner && c.exclusiveOwner != this) return DDERR_NOEXCLUSIVEMODE;
  for (const auto& m : c.refused) {
    if (m.width == width && m.height == height && m.bits == bits) return DDERR_INVALIDMODE;
  }
  for (const auto& m : Adapters()[state_->adapter].modes) {
    if (m.width != width || m.height != height || m.bits != bits) continue;
    // Rate 0 accepts any entry of the right size. Otherwise the search goes on, since a later
    // entry of the same size may list the wanted rate.
    if (refresh != 0 &&
        std::find(m.refreshRates.begin(), m.refreshRates.end(), refresh) == m.refreshRates.end())
      continue;
    // With no rate asked for, the entry's first one is used, or 60 if it lists none.
    ChangeMode(ModeDesc(width, height, bits,
                        refresh ? refresh : (m.refreshRates.empty() ? 60 : m.refreshRates[0])));
    return DD_OK;
  }
  return DDERR_INVALIDMODE;
}

DdResult DirectDraw::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bits) {
  return SetDisplayMode(width, height, bits, 0, 0);
}

DdResult DirectDraw::RestoreDisplayMode() {
  ChangeMode(DesktopMode());
  return DD_OK;
}

DdResult DirectDraw::GetCaps(DdCaps* driver, DdCaps* emulation) {
  const auto& a = Adapters()[state_->adapter];
  DdCaps caps;
  caps.caps2 = a.canRenderWindowed ? DDCAPS2_CANRENDERWINDOWED : 0;
  caps.videoMemoryTotal = caps.videoMemoryFree = 64u << 20;
  if (driver) *driver = caps;
  if (emulation) *emulation = caps;
  return DD_OK;
}

DdResult DirectDraw::GetDeviceIdentifier(DeviceIdentifier* out, uint32_t) {
  if (!out) return DDERR_INVALIDPARAMS;
  const auto& a = Adapters()[state_->adapter];
  out->driver = a.driverName;
  out->description = a.identifierDescription;
  return DD_OK;
}

DdResult DirectDraw::GetMonitorFrequency(uint32_t* hz) {
  if (!hz) return DDERR_INVALIDPARAMS;
  const uint32_t rate = CurrentMode().refreshRate;
  *hz = rate ? rate : 60;
  return DD_OK;
}

DdResult DirectDraw::WaitForVerticalBlank(uint32_t) { return DD_OK; }

DdResult DirectDraw::CreateClipper(uint32_t, Clipper** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  DdResult r;
  if (TakeFault(testing::Op::CreateClipper, &r)) return r;
  *out = new Clipper();
  return DD_OK;
}

DdResult DirectDraw::CreatePalette(uint32_t flags, const PaletteEntry* entries, Palette** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (!(flags & DDPCAPS_8BIT) || entries == nullptr) return DDERR_INVALIDPARAMS;
  auto* p = new Palette();
  // Copies the whole table, so the caller must supply every entry, even if it means to use only a
  // few.
  std::memcpy(p->entries_, entries, sizeof(p->entries_));
  *out = p;
  return DD_OK;
}

DdResult DirectDraw::RestoreAllSurfaces() {
  DdResult result = DD_OK;
  for (Surface* s : state_->surfaces) {
    if (!s->InternalState()->IsLost()) continue;
    const DdResult r = s->Restore();
    // One failure does not stop the others from being restored; the first error is the one
    // returned.
    if (r != DD_OK && result == DD_OK) result = r;
  }
  return result;
}

DdResult DirectDraw::Present() {
  // The front surface may still be the target of queued drawing, which must be in its pixels
  // before they are shown.
  FinishDrawing();
  if (!state_->primary) return DDERR_INVALIDOBJECT;
  Surface* front = state_->primary;
  PresentSurface(*front);
  return DD_OK;
}

DdResult Clipper::SetHWnd(uint32_t, void* window) {
  window_ = window;
  return DD_OK;
}

DdResult Clipper::GetHWnd(void** window) {
  if (!window) return DDERR_INVALIDPARAMS;
  *window = window_;
  return DD_OK;
}

DdResult Palette::GetEntries(uint32_t first, uint32_t count, PaletteEntry* out) const {
  // Subtracting avoids an overflow that first + count could have. From entry 250, 6 entries pass
  // and 7 are refused; first 256 passes only with a count of 0.
  if (!out || first > 256 || count > 256 - first) return DDERR_INVALIDPARAMS;
  std::memcpy(out, entries_ + first, count * sizeof(PaletteEntry));
  return DD_OK;
}

DdResult Palette::SetEntries(uint32_t first, uint32_t count, const PaletteEntry* in) {
  if (!in || first > 256 || count > 256 - first) return DDERR_INVALIDPARAMS;
  std::memcpy(entries_ + first, in, count * sizeof(PaletteEntry));
  // TextureImage needs both steps: the change counter makes it look again, and the version tells
  // it that this palette's colours differ.
  ++version_;
  NoteSurfaceChange();
  return DD_OK;
}

DdResult GammaControl::GetGammaRamp(uint32_t, GammaRamp* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = ramp_;
  return DD_OK;
}

DdResult GammaControl::SetGammaRamp(uint32_t, const GammaRamp* in) {
  if (!in) return DDERR_INVALIDPARAMS;
  ramp_ = *in;
  return DD_OK;
}

}  // namespace zw::display
