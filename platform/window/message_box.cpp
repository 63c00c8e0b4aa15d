#include "platform/window/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/window/window.h"

namespace {

bool g_Recording = false;
std::vector<std::string> g_Recorded;

// Boxes can be shown before SDL video is started (the renderer binding reports before any
// window exists), so without a started driver the environment decides.
bool CanShowBoxes() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return !win_IsHeadless();
  if (win_IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace

int win_MessageBox(void* owner, const char* text, const char* caption) {
  const char* t = text ? text : "";
  const char* c = caption ? caption : "";
  if (g_Recording) {
    g_Recorded.emplace_back(t);
    return 1;
  }
  if (CanShowBoxes()) {
    auto* parent = static_cast<SDL_Window*>(win_IsWindow(owner) ? owner : nullptr);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, c, t, parent) == 0) return 1;
  }
  std::fprintf(stderr, "%s: %s\n", c, t);
  return 1;
}

void win_RecordMessageBoxes(bool on) { g_Recording = on; }

const std::vector<std::string>& win_RecordedMessageBoxes() { return g_Recorded; }

void win_ClearRecordedMessageBoxes() { g_Recorded.clear(); }
