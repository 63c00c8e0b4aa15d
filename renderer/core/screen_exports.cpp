// The exports that open, switch, present and capture the game's screen.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "renderer/core/back_buffer.h"
#include "renderer/core/d3d_batch.h"
#include "renderer/core/display_objects.h"
#include "renderer/core/render_state.h"
#include "renderer/core/renderer_settings.h"
#include "renderer/core/texture_cache.h"
#include "renderer/core/video_screen.h"
#include "renderer/include/prismara.h"
#include "renderer/scene/projection.h"
#include "renderer/scene/talvar_mesh.h"

namespace prs {
namespace {

// The number runs on across grabs for the life of the process, so a second grab starts after the
// last name tried and doesn't probe from 0 again.
int g_grabCounter = 0;
uint8_t g_culling = 1;

// Maps a file type number to its extension: 150 gives ".jpg", while 155 and other unlisted numbers
// give an empty string, which leaves the name without an extension. The type itself still goes on
// to SaveToDisk.
const char* GrabExtension(unsigned type) {
  if (type == 1 || type == 2) return ".bmp";
  if (type >= 3 && type <= 6) return ".tga";
  if (type >= 110 && type <= 200 && type % 10 == 0) return ".jpg";
  return "";
}

// The error_code overload reports a file system error through ec instead of throwing, and such an
// error reads as "does not exist".
bool Exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(name, ec);
}

// The back buffer's viewport onto the screen.
void PresentByBlit(CVideoPrimarySurface* screen, int flags) {
  CMemoryTexture* back = screen->BackBuffer();
  // The cache's source is shared state, so it is remembered here and put back after the blit.
  CMemoryTexture* previous = TextureCache().source;
  TextureCache().SetSource(back);
  int w = screen->clientWidth, h = screen->clientHeight;
  // An offscreen texture carries its own projection, whose size replaces the window's client size;
  // for any other kind of back buffer the cast gives null and the client size stays.
  if (auto* b = dynamic_cast<CVideoOffscreenTexture*>(back)) {
    w = b->projection.screenWidth;
    h = b->projection.screenHeight;
  }
  screen->Blt(0, 0, 0, 0, w, h, flags);
  TextureCache().SetSource(previous);
}

// The back buffer's render source and target for a blit of it onto itself.
void BltBackBufferOntoItself(int flags) {
  const TextureHandle source = prs_SetRenderSource(PRS_TEXTURE_BACK_BUFFER);
  const TextureHandle target = prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
  const ProjectionState& s = Projection_State();
  prs_Blt(0, 0, 0, 0, s.screenWidth, s.screenHeight, flags);
  prs_SetRenderSource(source);
  prs_SetRenderDest(target);
}

}  // namespace
uint8_t Render_Culling() { return g_culling; }

}  // namespace prs

using namespace prs;

extern "C" {

// Values are layered: the defaults, then the caller's mode, then each setting that is not zero. A
// mode of 800 x 600 with ScreenWidth set to 1024 asks for 1024 x 600. Returns null on failure.
ScreenHandle prs_InitScreen(void* window, int fullScreen, const char* adapter, ScreenMode* mode) {
  ScreenMode m{640, 480, 16, 60};
  if (mode) m = *mode;
  const RendererSettings& s = Settings();
  if (s.ScreenWidth) m.width = s.ScreenWidth;
  if (s.ScreenHeight) m.height = s.ScreenHeight;
  if (s.ScreenDepth) m.bitsPerPixel = s.ScreenDepth;
  if (s.RefreshRate) m.refreshRate = s.RefreshRate;
  auto* screen = new CVideoPrimarySurface();
  bool ok = screen->AttachWindow(window, adapter) != 0;
  if (ok) {
    // The adapter's objects tell whether windowed rendering is possible.
    ok = Device_CreateDirectDraw(adapter) != 0;
  }
  if (ok) {
    // forcefullscreen wins over forcewindow, and both win over the caller's argument.
    const int full = Settings().forcefullscreen ? 1 : Settings().forcewindow ? 0 : fullScreen;
    screen->SetMode(ScreenModeRequest{m.width, m.height, m.bitsPerPixel, full ? 1 : 0});
    // Queued commands are flushed before Activate changes the current screen.
    Batch_Flush();
    ok = screen->Activate() != 0;
  }
  if (ok) return reinterpret_cast<ScreenHandle>(screen);
  // The null screen takes over before the delete, so the screen being deleted is not left current.
  // This also happens when an earlier screen was active: a failed open ends on the null screen if
  // there is one.
  if (Screen_GetCurrent() != Screen_Null() && Screen_Null()) Screen_Null()->Activate();
  delete screen;
  if (!Screen_GetCurrent() && Screen_Null()) Screen_Null()->Activate();
  return nullptr;
}

void prs_DestroyActiveScreen(void) {
  CVideoPrimarySurface* screen = Screen_CurrentVideo();
  if (!screen) return;
  Batch_Flush();
  if (CNullPrimarySurface* null = Screen_Null()) null->Activate();
  delete screen;
}

// A null handle selects the null screen and counts as success when none exists. The batch is
// flushed first, even if the handle is then refused with 0.
int prs_SwitchActiveScreen(ScreenHandle handle) {
  Batch_Flush();
  if (!handle) {
    CNullPrimarySurface* null = Screen_Null();
    return null ? null->Activate() : 1;
  }
  // Only screens this library made are activated.
  if (!Screen_IsVideoScreen(handle)) return 0;
  return reinterpret_cast<CVideoPrimarySurface*>(handle)->Activate();
}

// Changes size and depth but keeps the full screen flag. The old mode is read before SetMode,
// because a failure of either step restores it, activates the screen again and returns 0.
int prs_SwitchScreenMode(ScreenModeSize* size) {
  Batch_Flush();
  CVideoPrimarySurface* screen = Screen_CurrentVideo();
  if (!screen || !size) return 0;
  ScreenModeRequest old;
  screen->GetMode(&old);
  if (screen->SetMode(
          ScreenModeRequest{size->width, size->height, size->bitsPerPixel, old.fullScreen}) &&
      screen->Activate()) {
    return 1;
  }
  screen->SetMode(old);
  screen->Activate();
  return 0;
}

void prs_CheckWindowSize(void) {}
void prs_Wait(void) {}

// Flag 1 tries a flip, and a result of -1 falls back to the blit; without flag 1 the blit is used
// directly. Flag 8 syncs the render source and flag 2 waits for the vertical blank, both after
// presenting. With no video screen only the batch and the timer are touched.
int prs_SwapBuffer(int flags) {
  Batch_Flush();
  if (CVideoPrimarySurface* screen = Screen_CurrentVideo()) {
    int flipped = -1;
    if (flags & 1) flipped = screen->Flip(flags);
    if (flipped == -1) PresentByBlit(screen, flags);
    if (flags & 8) screen->SyncRenderSource();
    if (flags & 2) screen->WaitForVerticalBlank();
  }
  Frame_PresentTimer().Lap();
  Frame_PresentTimer().Start();
  return 0;
}

int prs_Flip(void) {
  Mesh_ResetStats();
  BltBackBufferOntoItself(2);
  prs_SwapBuffer(Settings().WaitVBL ? 3 : 1);
  return 0;
}

// Flag 1 is left out, so unlike prs_Flip this presents by blit.
int prs_OffscreenToFront(void) {
  BltBackBufferOntoItself(0);
  prs_SwapBuffer(Settings().WaitVBL ? 2 : 0);
  return 0;
}

// Draws in two steps, back buffer to 3D back buffer, then that to the screen. Only the first pair
// of setters has its results kept, since the second pair would return the intermediate handles.
int prs_OffscreenToFront_RC(void) {
  const TextureHandle source = prs_SetRenderSource(PRS_TEXTURE_BACK_BUFFER);
  const TextureHandle target = prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
  prs_Blt_RC(0);
  prs_SetRenderSource(PRS_TEXTURE_BACK_BUFFER_3D);
  prs_SetRenderDest(PRS_TEXTURE_SCREEN);
  prs_Blt_RC(0);
  prs_SetRenderSource(source);
  prs_SetRenderDest(target);
  return 0;
}

// Scales the cursor by 16.16 factors: x = 400 with sx16 = 32768 gives 200. The product is taken in
// 64 bits because 32 bits would overflow from 32768 at a factor of 1.0. Without a screen or
// window, out comes back unchanged.
CursorData* prs_GetCursorData(CursorData* out) {
  CVideoPrimarySurface* screen = Screen_CurrentVideo();
  if (!out || !screen || !screen->window) return out;
  const ProjectionState& s = Projection_State();
  out->x = static_cast<int>((static_cast<int64_t>(screen->cursorX) * s.sx16) >> 16);
  out->y = static_cast<int>((static_cast<int64_t>(screen->cursorY) * s.sy16) >> 16);
  out->valid = 1;
  return out;
}

int prs_GrabScreen(unsigned type, const char* name) {
  Batch_Flush();
  std::string file;
  const char* extension = GrabExtension(type);
  if (name) {
    file = std::string(name) + extension;
  } else {
    // The next free number: an existing grab is never overwritten.
    for (int tries = 0; tries < 10000; ++tries) {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "grabs/Grab_%.4d%s", g_grabCounter++, extension);
      if (!Exists(buffer)) {
        file = buffer;
        break;
      }
    }
    // Still empty means that all 10000 names tried were taken.
    if (file.empty()) return 0;
    std::error_code ec;
    std::filesystem::create_directories("grabs", ec);
  }
  // The name with its extension must fit the 1024-byte buffer it had.
  if (file.size() > 1023) return 0;
  CMemoryTexture* back = Screen_GetBackBuffer();
  if (!back) return 0;
  return back->SaveToDisk(static_cast<int>(type), file.c_str());
}

// Keeps the low byte of on. A change returns the previous value, so the first call with 0 returns
// 1; a repeated value returns the argument itself.
int prs_EnableBackfaceCulling(int on) {
  const uint8_t value = static_cast<uint8_t>(on & 0xFF);
  if (value == g_culling) return on;
  const int previous = g_culling;
  g_culling = value;
  return previous;
}

}  // extern "C"
