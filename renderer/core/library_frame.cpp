// The library's lifetime: start-up and shutdown, the informational exports and the hooks
// through which the display and scene layers join the start-up.
#include "renderer/core/library_frame.h"

#include <cstring>

#include "renderer/core/bitmap_font.h"
#include "renderer/core/clip_state.h"
#include "renderer/core/device_caps.h"
#include "renderer/core/registry.h"
#include "renderer/core/render_state.h"
#include "renderer/core/renderer_settings.h"
#include "renderer/core/resource_stream.h"
#include "renderer/core/screen.h"
#include "renderer/core/texture_cache.h"
#include "renderer/core/texture_table.h"
#include "renderer/include/prismara.h"

namespace prs {
namespace {
// The layers fill this in through Frame_Hooks(). The calls below test each pointer first, so a
// layer that is absent simply leaves out its steps.
FrameHooks g_hooks;
bool g_started = false;
// prs_GetState hands out a pointer to this buffer, not a copy, so a caller sees later changes to
// the name.
char g_adapterName[1024] = "";
}  // namespace

FrameHooks& Frame_Hooks() { return g_hooks; }
char* Frame_AdapterName() { return g_adapterName; }

}  // namespace prs

using namespace prs;

extern "C" {

// A second call shuts the running library down first, so the start-up steps work on released
// state. The result is that of the adapter hook, or 1 without one.
int prs_InitHardware(void) {
  if (g_started) prs_ShotDown();
  if (g_hooks.clearStateFlags) g_hooks.clearStateFlags();
  Clip_CreateDefaultClipper();
  Config_Apply();
  Texture_InitSystem();
  // Set after Config_Apply, so that a value applied there does not stay in force.
  Settings().CompressedTextures = false;
  if (g_hooks.allocSceneBuffers) g_hooks.allocSceneBuffers();
  if (g_hooks.initCpuFeatures) g_hooks.initCpuFeatures();
  if (g_hooks.initPipeline) g_hooks.initPipeline();
  // Set before the adapters are enumerated, so prs_ShotDown undoes the steps above even when the
  // enumeration returns 0.
  g_started = true;
  // Without a display layer the software device stands in as the one adapter.
  return g_hooks.enumerateAdapters ? g_hooks.enumerateAdapters() : 1;
}

// Both arguments are ignored.
int prs_InitHardware_vid(int, int) { return prs_InitHardware(); }

// Returns at once when the library is not started, so it can be called twice or before any
// start-up. The screen goes first, and the font and texture systems are closed before the adapters
// and the scene.
void prs_ShotDown(void) {
  if (!g_started) return;
  if (g_hooks.destroyActiveScreen) g_hooks.destroyActiveScreen();
  Font_FreeAll();
  Texture_ShutdownSystem();
  if (g_hooks.freeAdapters) g_hooks.freeAdapters();
  if (g_hooks.freeScene) g_hooks.freeScene();
  Clip_FreeDefaultClipper();
  // Resets the clip state to its defaults, so that nothing from this run carries over into the
  // next start-up.
  Clip_State() = ClipState{};
  g_started = false;
}

void prs_CleanUp(void) {}

ArcContainer* prs_SetArchive(ArcContainer* archive) { return Res_SetArchive(archive); }

void prs_GetDllInfo(char* buffer) {
  static const char kInfo[] = "Prismara renderer library - software device";
  // The copy includes the terminating zero, so the buffer must hold at least 44 bytes.
  if (buffer) std::memcpy(buffer, kInfo, sizeof kInfo);
}

// The caller sets info->size to choose one of four layouts; with another size the structure is
// left untouched. The longer layouts add the adapter name, then the texture limits, then the
// refresh rate and the modulate capability.
void prs_GetState(RendererStateInfo* info) {
  if (!info) return;
  // Read before anything is written, because the assignments below replace the whole structure,
  // including this field.
  const int size = info->size;
  if (size != 28 && size != 36 && size != 56 && size != 64) return;
  ScreenModeRequest mode;
  // Without a current screen the mode fields keep the defaults of ModeRequest's own
  // initialisation.
  if (CScreen* screen = Screen_GetCurrent()) screen->GetMode(&mode);
  // Only the 64-byte layout reports this value; 60 is used when no hook is set.
  const int refresh = g_hooks.monitorFrequency ? g_hooks.monitorFrequency() : 60;
  const DeviceCaps& caps = Device_Caps();
  const RendererSettings& s = Settings();
  static const char kApi[] = "D3D";
  if (size == 28) {
    auto* r = reinterpret_cast<RendererStateInfo28*>(info);
    *r = RendererStateInfo28{
        size, kApi, mode.width, mode.height, mode.bitsPerPixel, caps.secondaryAdapter, 0};
    return;
  }
  if (size == 36) {
    auto* r = reinterpret_cast<RendererStateInfo36*>(info);
    *r = RendererStateInfo36{size,
                             kApi,
                             g_adapterName,
                             mode.width,
                             mode.height,
                             mode.bitsPerPixel,
                             caps.secondaryAdapter,
                             0,
                             s.FullscreenRedraw ? 1 : 0};
    return;
  }
  if (size == 56) {
    auto* r = reinterpret_cast<RendererStateInfo56*>(info);
    *r = RendererStateInfo56{size,
                             kApi,
                             g_adapterName,
                             mode.width,
                             mode.height,
                             mode.bitsPerPixel,
                             caps.secondaryAdapter,
                             0,
                             s.FullscreenRedraw ? 1 : 0,
                             caps.minTextureWidth,
                             caps.minTextureHeight,
                             caps.maxTextureWidth,
                             caps.maxTextureHeight,
                             s.ForceSquareTextures ? 1 : 0};
    return;
  }
  *info = RendererStateInfo{size,
                            kApi,
                            g_adapterName,
                            mode.width,
                            mode.height,
                            mode.bitsPerPixel,
                            refresh,
                            caps.secondaryAdapter,
                            0,
                            s.FullscreenRedraw ? 1 : 0,
                            caps.minTextureWidth,
                            caps.minTextureHeight,
                            caps.maxTextureWidth,
                            caps.maxTextureHeight,
                            s.ForceSquareTextures ? 1 : 0,
                            caps.modulateTwiceSupported ? 1 : 0};
}

}  // extern "C"
