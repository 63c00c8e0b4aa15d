// Shows the visible surface in its SDL window through a streaming texture. The window belongs
// to the window layer; this file only draws into it, and only when the handle names a live SDL
// window and SDL is not running headless.
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/display_internal.h"
#include "platform/display/draw_queue.h"

namespace zw::display {

namespace {

struct Presenter {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  uint32_t format = 0;
  bool ownRenderer = false;  // made here, not found on the window
};

Presenter& ThePresenter() {
  static Presenter p;
  return p;
}

// The handle is used as an SDL window only when SDL knows a window at that address. Window ids
// are handed out from 1 upwards, so a walk over the ids finds every live window; the last answer
// is kept, so the walk runs once per new handle.
SDL_Window* LiveWindow(void* handle) {
  if (handle == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
  static void* lastHandle = nullptr;
  static Uint32 lastId = 0;
  if (handle == lastHandle) {
    if (lastId == 0) return nullptr;
    SDL_Window* w = SDL_GetWindowFromID(lastId);
    if (w == handle) return w;
  }
  lastHandle = handle;
  lastId = 0;
  for (Uint32 id = 1; id <= 65536; ++id) {
    if (SDL_GetWindowFromID(id) == handle) {
      lastId = id;
      return static_cast<SDL_Window*>(handle);
    }
  }
  return nullptr;
}

void* WindowOf(Surface& front) {
  Surface::State& s = *front.InternalState();
  if (s.clipper) {
    void* w = nullptr;
    s.clipper->GetHWnd(&w);
    if (w) return w;
  }
  return s.owner ? s.owner->InternalState()->window : nullptr;
}

// Keeps every library loaded so far loaded until the process ends. A renderer brings in the
// GL stack, whose driver is unloaded again when SDL lets go of it; what the driver keeps to the
// end would then show in the leak check of a sanitized build from an unknown module, which no
// suppression of a system library can name.
void KeepLoadedLibrariesLoaded() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0]) {
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        }
        return 0;
      },
      &names);
  // Outside the walk, which holds the loader's lock; the handles are kept on purpose.
  for (const std::string& name : names)
    dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

bool WindowClientSize(void* handle, int* w, int* h) {
  SDL_Window* window = LiveWindow(handle);
  if (!window) return false;
  SDL_GetWindowSize(window, w, h);
  return *w > 0 && *h > 0;
}

bool Headless() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
         std::strcmp(driver, "dummy") == 0;
}

void ReleasePresenter(void* window) {
  Presenter& p = ThePresenter();
  if (window && p.window != window) return;
  // SDL does not free a renderer with its window, so the texture and a renderer made here go
  // while the window still lives; once the window is gone they can no longer be freed safely.
  if (p.renderer && LiveWindow(p.window) == p.window && SDL_GetRenderer(p.window) == p.renderer) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.ownRenderer) SDL_DestroyRenderer(p.renderer);
  }
  p = Presenter();
}

void PresentSurface(Surface& front) {
  ++TheCore().presents;
  // Nothing is shown: the frame's drawing and copying go on while the caller makes the next.
  if (Headless()) return;
  FinishDrawing();
  Surface::State& s = *front.InternalState();
  SDL_Window* window = LiveWindow(WindowOf(front));
  if (!window) return;
  Presenter& p = ThePresenter();
  if (p.window != window || SDL_GetRenderer(window) != p.renderer || p.renderer == nullptr) {
    ReleasePresenter(nullptr);
    p.window = window;
    p.renderer = SDL_GetRenderer(window);
    if (!p.renderer) {
      p.renderer = SDL_CreateRenderer(window, -1, 0);
      p.ownRenderer = p.renderer != nullptr;
      if (p.renderer) KeepLoadedLibrariesLoaded();
    }
    if (!p.renderer) return;
  }
  const uint32_t format = s.fmt == Fmt::RGB565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_ARGB8888;
  if (!p.texture || p.width != int(s.width) || p.height != int(s.height) || p.format != format) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = SDL_CreateTexture(p.renderer, format, SDL_TEXTUREACCESS_STREAMING, int(s.width),
                                  int(s.height));
    p.width = int(s.width);
    p.height = int(s.height);
    p.format = format;
    if (!p.texture) return;
  }
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  const bool fullScreen = s.owner && (s.owner->InternalState()->coop & DDSCL_FULLSCREEN);
  SDL_Rect src{0, 0, int(s.width), int(s.height)};
  SDL_Rect dst{0, 0, ww, wh};
  if (fullScreen) {
    // The whole mode, scaled into the window with its proportions kept.
    if (int64_t(ww) * s.height > int64_t(wh) * s.width) {
      dst.w = int(int64_t(wh) * s.width / s.height);
      dst.x = (ww - dst.w) / 2;
    } else {
      dst.h = int(int64_t(ww) * s.height / s.width);
      dst.y = (wh - dst.h) / 2;
    }
  } else {
    // The client area shows the top-left part of the display at its own size.
    src.w = dst.w = std::min(ww, int(s.width));
    src.h = dst.h = std::min(wh, int(s.height));
  }
  // Only the part that is shown goes up (a windowed primary covers the whole display).
  SDL_UpdateTexture(p.texture, &src, s.Pixels(), s.pitch);
  SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
  SDL_RenderClear(p.renderer);
  SDL_RenderCopy(p.renderer, p.texture, &src, &dst);
  SDL_RenderPresent(p.renderer);
}

}  // namespace zw::display
