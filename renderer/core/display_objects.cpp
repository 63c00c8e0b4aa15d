/*
 * Lists the display adapters with their modes, creates and releases the DirectDraw and Direct3D
 * objects of one adapter, and keeps a processor feature word and a frame timer. The adapter list
 * and the live objects are separate state, but building or freeing the list also releases the
 * objects, so they have to be created after listing. Creation matches an adapter by its text
 * against a fresh enumeration, not against the kept list. A static object near the end puts
 * several of these functions into the frame hooks.
 */
#include "renderer/core/display_objects.h"

#include <cpuid.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/window/clock.h"
#include "renderer/core/back_buffer.h"
#include "renderer/core/d3d_batch.h"
#include "renderer/core/device_caps.h"
#include "renderer/core/library_frame.h"
#include "renderer/core/messages.h"
#include "renderer/core/render_state.h"
#include "renderer/core/renderer_settings.h"
#include "renderer/core/video_screen.h"
#include "renderer/include/prismara.h"

namespace prs {

using namespace zw::display;

namespace {

struct AdapterEntry {
  bool hasId = false;
  AdapterId id;
  std::string text;
};

// Parallel vectors indexed by adapter. Each AdapterInfo points into g_modes and each mode into
// g_rates, so growing a filled vector could leave those pointers dangling.
std::vector<AdapterInfo> g_adapters;
std::vector<std::vector<DisplayModeInfo>> g_modes;
std::vector<std::vector<std::vector<int>>> g_rates;
bool g_listed = false;
DirectDraw* g_dd1 = nullptr;
uint32_t g_features = 0;
CFrameTimer g_presentTimer;

std::vector<AdapterEntry> ListAdapters() {
  std::vector<AdapterEntry> out;
  DirectDrawEnumerate([&](const AdapterId* id, const char* description, const char* driver) {
    AdapterEntry e;
    // The primary driver is enumerated with a null id; hasId remembers that, so DirectDrawCreate
    // later gets null again.
    e.hasId = id != nullptr;
    if (id) e.id = *id;
    char text[4096];
    std::snprintf(text, sizeof text, "%s - %s", description ? description : "",
                  driver ? driver : "");
    e.text = text;
    out.push_back(e);
    return true;
  });
  return out;
}

template <class T>
void ReleaseRef(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace

int Device_EnumerateAdapters() {
  Device_FreeAdapters();
  const std::vector<AdapterEntry> list = ListAdapters();
  g_adapters.assign(list.size(), AdapterInfo{});
  g_modes.assign(list.size(), {});
  g_rates.assign(list.size(), {});
  for (size_t a = 0; a < list.size(); ++a) {
    std::snprintf(g_adapters[a].description, sizeof g_adapters[a].description, "%s",
                  list[a].text.c_str());
    DirectDraw* dd = nullptr;
    // An adapter that cannot be opened stays listed with its description but gains no modes, so
    // the indices keep matching.
    if (DirectDrawCreate(list[a].hasId ? &list[a].id : nullptr, &dd) != DD_OK || !dd) continue;
    DirectDraw* dd4 = nullptr;
    if (dd->QueryDirectDraw4(&dd4) == DD_OK && dd4) {
      auto& modes = g_modes[a];
      auto& rates = g_rates[a];
      // First pass: each width, height and depth once; second: their refresh rates.
      dd4->EnumDisplayModes(false, [&](const DisplayModeDesc& m) {
        if (m.bitCount <= 8) return true;
        modes.push_back(DisplayModeInfo{int(m.width), int(m.height), int(m.bitCount), 0, nullptr});
        rates.emplace_back();
        return true;
      });
      dd4->EnumDisplayModes(true, [&](const DisplayModeDesc& m) {
        if (m.bitCount <= 8) return true;
        for (size_t i = 0; i < modes.size(); ++i) {
          if (modes[i].width == int(m.width) && modes[i].height == int(m.height) &&
              modes[i].bitsPerPixel == int(m.bitCount)) {
            // refreshCount is a uint8_t, so a 256th rate would wrap the count to 0.
            if (rates[i].size() < 255) rates[i].push_back(int(m.refreshRate));
            return true;
          }
        }
        return true;
      });
      // The pointers are taken after both passes because push_back may move the elements. A
      // 640x480x16 mode reported at 60 and 75 Hz ends with refreshCount 2 and rates {60, 75}.
      for (size_t i = 0; i < modes.size(); ++i) {
        modes[i].refreshCount = static_cast<uint8_t>(rates[i].size());
        modes[i].refreshRates = rates[i].empty() ? nullptr : rates[i].data();
      }
      g_adapters[a].modeCount = static_cast<int>(modes.size());
      g_adapters[a].modes = modes.empty() ? nullptr : modes.data();
      dd4->Release();
    }
    dd->Release();
  }
  g_listed = true;
  return 1;
}

void Device_FreeAdapters() {
  Batch_Flush();
  g_adapters.clear();
  g_modes.clear();
  g_rates.clear();
  g_listed = false;
  Device_ReleaseDirectDraw();
}

int Device_CreateDirectDraw(const char* adapter) {
  D3DGlobals& g = D3D();
  if (g.dd) return 1;
  char* name = Frame_AdapterName();
  name[0] = '\0';
  if (adapter) {
    if (std::strlen(adapter) > 1022) {
      Msg_Show(6);
      return 0;
    }
    std::snprintf(name, 1024, "%s", adapter);
  }
  // A Driver setting of two or more characters replaces the caller's text. An empty name matches
  // no entry, since each entry's text holds at least " - ", and the primary driver is taken below.
  if (Settings().Driver.size() > 1) std::snprintf(name, 1024, "%s", Settings().Driver.c_str());
  g.secondaryAdapter = 0;
  if (Settings().EnumerateDevices) {
    for (const AdapterEntry& e : ListAdapters()) {
      if (e.text != name) continue;
      if (DirectDrawCreate(e.hasId ? &e.id : nullptr, &g_dd1) == DD_OK) {
        g.secondaryAdapter = e.hasId ? 1 : 0;
      } else {
        g_dd1 = nullptr;
      }
      break;
    }
  }
  // Reached with g_dd1 null when enumeration is off, nothing matched or the matched driver failed;
  // secondaryAdapter is then still 0.
  if (!g_dd1 && DirectDrawCreate(nullptr, &g_dd1) != DD_OK) g_dd1 = nullptr;
  Device_Caps().secondaryAdapter = g.secondaryAdapter;
  if (!g_dd1) {
    Msg_Show(7);
    return 0;
  }
  if (g_dd1->QueryDirectDraw4(&g.dd) != DD_OK || !g.dd) {
    g.dd = nullptr;
    ReleaseRef(g_dd1);
    Msg_Show(9);
    return 0;
  }
  g.driverQuirk = 0;
  DeviceIdentifier ident;
  if (g.dd->GetDeviceIdentifier(&ident, 0) == DD_OK) {
    std::string lower = ident.description;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // All three words must occur, in any order; the name tested below is enough alone.
    const bool rage = lower.find("rage") != std::string::npos &&
                      lower.find("fury") != std::string::npos &&
                      lower.find("maxx") != std::string::npos;
    if (rage || lower.find("banshee") != std::string::npos) g.driverQuirk = 1;
  }
  bool devices = false;
  if (g.dd->QueryDirect3D(&g.d3d) == DD_OK && g.d3d) {
    devices = g.d3d->EnumDevices([](DeviceType, const char*, const char*, const DeviceDesc&,
                                    const DeviceDesc&) { return true; }) == DD_OK;
  } else {
    g.d3d = nullptr;
  }
  // Everything is released here because a g.dd left set would make the next call return 1 without
  // a Direct3D object.
  if (!devices) {
    ReleaseRef(g.d3d);
    Msg_Show(10);
    Device_ReleaseDirectDraw();
    return 0;
  }
  DdCaps driver, emulation;
  if (g.dd->GetCaps(&driver, &emulation) == DD_OK && !(driver.caps2 & DDCAPS2_CANRENDERWINDOWED)) {
    Settings().forcefullscreen = 1;
    Settings().forcewindow = 0;
  }
  return 1;
}

// Copes with partly built state, since each pointer is tested and then nulled. The display mode is
// restored while g.dd still exists.
void Device_ReleaseDirectDraw() {
  D3DGlobals& g = D3D();
  g.textureFormats.clear();
  g.textureFormatsRead = false;
  if (g.dd) g.dd->RestoreDisplayMode();
  Screen_Surfaces().lastMode = ScreenModeRequest{};
  ReleaseRef(g.d3d);
  ReleaseRef(g.dd);
  ReleaseRef(g_dd1);
}

uint32_t Cpu_FeatureWord() { return g_features; }

void Cpu_InitFeatureFlags() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  uint32_t word = 0;
  // Without CPUID leaf 1 the word stays 0, which reads as no features.
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) word = edx;
  // The transform pipeline runs its plain routines: the SSE bit is never kept.
  Settings().NoISSE = true;
  word &= ~0x2000000u;
  if (Settings().NoMMX) word &= ~0x800000u;
  g_features = word;
}

void CFrameTimer::Start() { reference = win_TimeGetTime(); }

// sum stays the total of the 32 ring entries: the oldest leaves as the new one enters. The factor
// is 1/32, so a first lap of 32 ms gives an average of 1.0, and the average reads low until 32
// laps have run. Unsigned subtraction keeps d right across a clock wrap.
void CFrameTimer::Lap() {
  const uint32_t now = win_TimeGetTime();
  const uint32_t d = now - reference;
  reference = now;
  sum = sum - ring[position] + d;
  ring[position] = d;
  position = (position + 1) & 31;
  last = d;
  average = static_cast<float>(sum) * 0.03125f;
}

CFrameTimer& Frame_PresentTimer() { return g_presentTimer; }

namespace {
int MonitorFrequency() {
  uint32_t hz = 0;
  if (D3D().dd && D3D().dd->GetMonitorFrequency(&hz) == DD_OK && hz) return static_cast<int>(hz);
  return 60;
}

struct InstallHooks {
  InstallHooks() {
    FrameHooks& h = Frame_Hooks();
    h.enumerateAdapters = Device_EnumerateAdapters;
    h.freeAdapters = Device_FreeAdapters;
    h.initCpuFeatures = Cpu_InitFeatureFlags;
    // Shutdown destroys every screen, current or not, before DirectDraw goes.
    h.destroyActiveScreen = Screen_DestroyAll;
    h.monitorFrequency = MonitorFrequency;
  }
} g_installHooks;
}  // namespace

}  // namespace prs

extern "C" {

// The array still belongs to this module: it and the mode and rate pointers inside it hold until
// the adapters are next enumerated or freed. A result of 0 can mean a null out, no list yet or an
// empty list.
int prs_GetAdapterInfos(AdapterInfo** out) {
  if (!out) return 0;
  if (!prs::g_listed) {
    *out = nullptr;
    return 0;
  }
  *out = prs::g_adapters.empty() ? nullptr : prs::g_adapters.data();
  return static_cast<int>(prs::g_adapters.size());
}

}  // extern "C"
