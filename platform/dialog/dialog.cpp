#include "platform/dialog/dialog.h"

#include <SDL.h>

#include <vector>

namespace {

bool g_Open = false;

int Show(Uint32 flags, const char* title, const char* text, const DialogButton* buttons, int count,
         int defaultId, int escapeId) {
  std::vector<SDL_MessageBoxButtonData> data;
  for (int i = 0; i < count; ++i) {
    Uint32 buttonFlags = 0;
    if (buttons[i].id == defaultId) buttonFlags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (buttons[i].id == escapeId) buttonFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.push_back({buttonFlags, buttons[i].id, buttons[i].text});
  }
  SDL_MessageBoxData box{};
  box.flags = flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  box.title = title;
  box.message = text;
  box.numbuttons = count;
  box.buttons = data.data();
  int pressed = kDialogClosed;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return kDialogFailed;
  return pressed < 0 ? kDialogClosed : pressed;
}

}  // namespace

bool Dialog_Open() {
  // The message box opens its own connection to the display, so the video subsystem is not
  // started (it would bring up input methods and the session bus for nothing).
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  if (driver != nullptr &&
      (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0)) {
    return false;
  }
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == 0) && (wayland == nullptr || *wayland == 0)) return false;
  g_Open = true;
  return true;
}

int Dialog_Choose(const char* title, const char* text, const DialogButton* buttons, int count,
                  int defaultId) {
  if (!g_Open || count <= 0) return kDialogFailed;
  return Show(SDL_MESSAGEBOX_INFORMATION, title, text, buttons, count, defaultId, -1);
}

void Dialog_Inform(const char* title, const char* text) {
  if (!g_Open) return;
  const DialogButton ok = {0, "OK"};
  Show(SDL_MESSAGEBOX_INFORMATION, title, text, &ok, 1, 0, 0);
}

void Dialog_Error(const char* title, const char* text) {
  if (!g_Open) return;
  const DialogButton ok = {0, "OK"};
  Show(SDL_MESSAGEBOX_ERROR, title, text, &ok, 1, 0, 0);
}

const char* Dialog_LastError() {
  // When every way of drawing the box failed, SDL's last word is about its zenity fallback, a
  // program nothing here installs: that says nothing of why the box itself failed.
  const char* error = SDL_GetError();
  return SDL_strstr(error, "zenity") != nullptr ? "" : error;
}

void Dialog_Close() {
  if (!g_Open) return;
  SDL_Quit();
  g_Open = false;
}
