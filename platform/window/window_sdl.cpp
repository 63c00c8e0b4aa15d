/*
 * Turns SDL's video, window, keyboard and mouse events into a queue of window messages and hands
 * them to one procedure per window. A caller polls win_PeekMessage, which drains SDL's events into
 * the shared queue, takes the front message and updates the key state, then passes the message to
 * win_DispatchMessage to reach the window's procedure. win_SendMessage goes round the queue and
 * calls the procedure before it returns. The window list, queue, cursor and pointer state are
 * plain globals without locks, so calls must not overlap across threads. Creating a window starts
 * SDL if need be; win_Shutdown releases it all.
 */
#include "platform/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/window/keyboard.h"

namespace {

// A null proc stands for win_DefWindowProc, so each place that calls or returns the procedure has
// to substitute it.
struct WindowEntry {
  SDL_Window* sdl;
  WinProc proc;
};

// What a WinCursor points to. ApplyCursor casts the handle back to this type, so a handle from
// anywhere else must not be passed to win_SetCursor.
struct CursorRecord {
  SDL_Cursor* sdl;
};

// A queued message, and whether it came from the input devices (SDL) rather than a post.
struct Queued {
  WinMessage m;
  bool device;
};

bool g_Started = false;
std::vector<WindowEntry> g_Windows;
std::deque<Queued> g_Queue;
// The keys (by virtual-key code) and buttons (256 left, 257 right) the devices pressed in the
// current pass of takes, i.e. since a take last found nothing: the frame reads key state after
// its pass, so a release in the same pass would hide the press.
bool g_PressedInPass[258] = {};
CursorRecord g_Arrow{nullptr};
bool g_ArrowLoaded = false;
WinCursor g_Cursor = nullptr;
int g_ShowCount = 0;
bool g_Captured = false;
// The position the mouse messages carry. While captured it is a running sum of relative motion and
// is not clamped to the window; otherwise it follows SDL's window coordinates.
int g_PointerX = 0;
int g_PointerY = 0;

// The returned pointer goes stale as soon as a window is created or destroyed, since both change
// the vector. Don't hold it across a call to a window procedure.
WindowEntry* Find(WinHandle window) {
  for (WindowEntry& e : g_Windows) {
    if (e.sdl == window) return &e;
  }
  return nullptr;
}

// An event with no window id, or for a window not in the list, goes to the first window in the
// list; null comes back when there is none.
WinHandle WindowOfEvent(uint32_t windowId) {
  SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
  if (w && Find(w)) return w;
  return g_Windows.empty() ? nullptr : g_Windows.front().sdl;
}

// Pushes the cursor state to SDL. The pointer shows when the counter is at least 0 and a cursor is
// set, so either a null cursor or a count of -1 hides it.
void ApplyCursor() {
  const bool visible = g_ShowCount >= 0 && g_Cursor != nullptr;
  if (!g_Started) return;
  if (visible) {
    auto* c = static_cast<CursorRecord*>(g_Cursor);
    if (c->sdl) SDL_SetCursor(c->sdl);
  }
  // Visibility is left alone during capture; win_ReleaseCapture calls here again to apply whatever
  // changed meanwhile.
  if (!g_Captured) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Post(WinHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  g_Queue.push_back(Queued{WinMessage{window, message, wParam, lParam}, false});
}

void PostFromDevice(WinHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  g_Queue.push_back(Queued{WinMessage{window, message, wParam, lParam}, true});
}

// The key or button a press or release message is about, with whether it is a press; -1 for
// other messages.
int PressTarget(const WinMessage& m, bool* press) {
  switch (m.message) {
    case WM_KEYDOWN:
    // The mask keeps key codes within 0 to 255, clear of the button slots 256 and 257, so the
    // result can index g_PressedInPass directly.
    case WM_SYSKEYDOWN: *press = true; return static_cast<int>(m.wParam & 0xFF);
    case WM_KEYUP:
    case WM_SYSKEYUP: *press = false; return static_cast<int>(m.wParam & 0xFF);
    case WM_LBUTTONDOWN: *press = true; return 256;
    case WM_LBUTTONUP: *press = false; return 256;
    case WM_RBUTTONDOWN: *press = true; return 257;
    case WM_RBUTTONUP: *press = false; return 257;
    default: return -1;
  }
}

void EndPass() {
  for (bool& pressed : g_PressedInPass) pressed = false;
}

constexpr intptr_t kExtendedKey = intptr_t{1} << 24;  // set on AltGr's messages

// Alt as the translation has seen it so far: decides between key and system-key messages
// before the messages are taken (the key state itself follows the messages as they are taken).
bool g_LeftAltSeen = false;

void TranslateKey(const SDL_KeyboardEvent& k) {
  const bool down = k.type == SDL_KEYDOWN;
  const SDL_Scancode sc = k.keysym.scancode;
  const SDL_Keycode sym = k.keysym.sym;
  const bool isAltGr = sc == SDL_SCANCODE_RALT || sym == SDLK_MODE;
  const int vk = isAltGr ? VK_MENU : win_VirtualKeyFromSdl(sym, sc);
  if (vk == 0) return;
  // Updated before sys is worked out. Alt's own release still counts as a system key through the
  // second test below, although the flag is already false by then.
  if (vk == VK_MENU && !isAltGr) g_LeftAltSeen = down;
  // Plain Alt and F10 make system keys; AltGr keeps ordinary key messages.
  const bool sys = vk == VK_F10 || (vk == VK_MENU && !isAltGr) || (g_LeftAltSeen && vk != VK_MENU);
  const uint32_t message =
      sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  PostFromDevice(WindowOfEvent(k.windowID), message, static_cast<uintptr_t>(vk),
                 isAltGr ? kExtendedKey : 0);
}

// The key state changes as a key message is taken, as the handlers expect to read it.
void TrackKeyState(const WinMessage& m) {
  const bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
  const bool up = m.message == WM_KEYUP || m.message == WM_SYSKEYUP;
  if (!down && !up) return;
  const int vk = static_cast<int>(m.wParam & 0xFF);
  // Both Alt keys share VK_MENU, so the extended bit set by TranslateKey is what tells AltGr from
  // plain Alt here.
  if (vk == VK_MENU && (m.lParam & kExtendedKey)) {
    win_SetAltGrDown(down);
  } else {
    win_SetKeyDown(vk, down);
  }
}

void TranslateEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: win_PostQuitMessage(0); break;
    case SDL_WINDOWEVENT: {
      WinHandle w = WindowOfEvent(e.window.windowID);
      if (!w) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Post(w, WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Post(w, WM_SIZE, 0, win_MakeLParam(e.window.data1, e.window.data2));
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Post(w, WM_ACTIVATEAPP, 1, 0); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Post(w, WM_ACTIVATEAPP, 0, 0); break;
        default: break;
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(e.key); break;
    case SDL_MOUSEMOTION:
      // In relative mode SDL's absolute position is of no use for a drag, so the deltas are added
      // to the last known position instead.
      if (g_Captured) {
        g_PointerX += e.motion.xrel;
        g_PointerY += e.motion.yrel;
      } else {
        g_PointerX = e.motion.x;
        g_PointerY = e.motion.y;
      }
      PostFromDevice(WindowOfEvent(e.motion.windowID), WM_MOUSEMOVE, 0,
                     win_MakeLParam(g_PointerX, g_PointerY));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      uint32_t message;
      if (e.button.button == SDL_BUTTON_LEFT) {
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      } else {
        break;
      }
      // While captured, a click reports the accumulated position, keeping it in line with the
      // motion messages around it.
      if (!g_Captured) {
        g_PointerX = e.button.x;
        g_PointerY = e.button.y;
      }
      PostFromDevice(WindowOfEvent(e.button.windowID), message, 0,
                     win_MakeLParam(g_PointerX, g_PointerY));
      break;
    }
    default: break;
  }
}

}  // namespace

bool win_Startup() {
  if (g_Started) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  g_Started = true;
  return true;
}

// Windows and the cursor are released while SDL video is still running, and g_Started is cleared
// last because it guards the SDL calls. The queue is cleared separately because win_DestroyWindow
// keeps WM_QUIT messages.
void win_Shutdown() {
  while (!g_Windows.empty()) win_DestroyWindow(g_Windows.back().sdl);
  g_Queue.clear();
  EndPass();
  if (g_ArrowLoaded && g_Arrow.sdl) SDL_FreeCursor(g_Arrow.sdl);
  g_Arrow.sdl = nullptr;
  g_ArrowLoaded = false;
  g_Cursor = nullptr;
  g_ShowCount = 0;
  g_Captured = false;
  if (g_Started) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  g_Started = false;
}

bool win_IsHeadlessDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

void win_UseHeadlessVideo() {
  if (!win_IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
}

bool win_IsHeadless() {
  if (!g_Started) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  return !driver || win_IsHeadlessDriver(driver);
}

void win_GetScreenSize(int* width, int* height) {
  SDL_DisplayMode mode;
  if (g_Started && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    *width = mode.w;
    *height = mode.h;
  } else {
    *width = 640;
    *height = 480;
  }
}

// Sizes below 1 are raised to 1, as in win_MoveWindow. The entry starts with a null procedure,
// meaning the default one.
WinHandle win_CreateWindow(const char* caption, int clientWidth, int clientHeight) {
  if (!win_Startup()) return nullptr;
  SDL_Window* w = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   clientWidth > 0 ? clientWidth : 1,
                                   clientHeight > 0 ? clientHeight : 1, SDL_WINDOW_SHOWN);
  if (!w) return nullptr;
  g_Windows.push_back(WindowEntry{w, nullptr});
  return w;
}

void win_DestroyWindow(WinHandle window) {
  for (size_t i = 0; i < g_Windows.size(); ++i) {
    if (g_Windows[i].sdl == window) {
      SDL_DestroyWindow(g_Windows[i].sdl);
      g_Windows.erase(g_Windows.begin() + static_cast<long>(i));
      break;
    }
  }
  // Messages for a window that is gone are dropped.
  for (auto it = g_Queue.begin(); it != g_Queue.end();) {
    // WM_QUIT survives even when its window matches, so closing a window can't swallow a pending
    // request to end the program.
    it = it->m.window == window && it->m.message != WM_QUIT ? g_Queue.erase(it) : it + 1;
  }
}

bool win_IsWindow(WinHandle window) { return window && Find(window); }

void win_MoveWindow(WinHandle window, int x, int y, int clientWidth, int clientHeight) {
  WindowEntry* e = Find(window);
  if (!e) return;
  int oldW = 0, oldH = 0;
  SDL_GetWindowSize(e->sdl, &oldW, &oldH);
  const int w = clientWidth > 0 ? clientWidth : 1;
  const int h = clientHeight > 0 ? clientHeight : 1;
  SDL_SetWindowSize(e->sdl, w, h);
  SDL_SetWindowPosition(e->sdl, x, y);
  int newW = 0, newH = 0;
  // The size is read back rather than assumed, since the system may grant something other than
  // what was asked. WM_SIZE is sent last, so the procedure already sees the new size and position.
  SDL_GetWindowSize(e->sdl, &newW, &newH);
  if (newW != oldW || newH != oldH) win_SendMessage(window, WM_SIZE, 0, win_MakeLParam(newW, newH));
}

void win_CentreWindow(WinHandle window, int clientWidth, int clientHeight) {
  WindowEntry* e = Find(window);
  if (!e) return;
  const int w = clientWidth > 0 ? clientWidth : 1;
  const int h = clientHeight > 0 ? clientHeight : 1;
  // SDL reports a failed lookup as a negative index, which falls back to display 0.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(e->sdl));
  SDL_Rect screen{0, 0, 0, 0};
  // Without bounds the screen is taken to be as large as the window, which places it at 0, 0.
  if (SDL_GetDisplayBounds(display, &screen) != 0) screen = SDL_Rect{0, 0, w, h};
  // Example: a 640 x 480 window on a 1920 x 1080 screen at 0, 0 lands at 640, 300. At 2000 wide
  // the offset would be -40, and the max holds it at 0.
  win_MoveWindow(window, screen.x + std::max(0, (screen.w - w) / 2),
                 screen.y + std::max(0, (screen.h - h) / 2), w, h);
}

void win_GetWindowPosition(WinHandle window, int* x, int* y) {
  *x = 0;
  *y = 0;
  if (WindowEntry* e = Find(window)) SDL_GetWindowPosition(e->sdl, x, y);
}

void win_GetClientSize(WinHandle window, int* width, int* height) {
  *width = 0;
  *height = 0;
  if (WindowEntry* e = Find(window)) SDL_GetWindowSize(e->sdl, width, height);
}

void win_ShowWindow(WinHandle window, bool show) {
  if (WindowEntry* e = Find(window)) {
    if (show) {
      SDL_ShowWindow(e->sdl);
    } else {
      SDL_HideWindow(e->sdl);
    }
  }
}

// For a known window the result is not null, even when no procedure was set, so it can be chained
// at once. Passing null restores the default handling.
WinProc win_SetWindowProc(WinHandle window, WinProc proc) {
  WindowEntry* e = Find(window);
  if (!e) return nullptr;
  WinProc old = e->proc ? e->proc : &win_DefWindowProc;
  e->proc = proc;
  return old;
}

WinProc win_GetWindowProc(WinHandle window) {
  WindowEntry* e = Find(window);
  if (!e) return nullptr;
  return e->proc ? e->proc : &win_DefWindowProc;
}

intptr_t win_CallWindowProc(WinProc proc, WinHandle window, uint32_t message, uintptr_t wParam,
                            intptr_t lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

intptr_t win_DefWindowProc(WinHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == WM_CLOSE) win_DestroyWindow(window);
  return 0;
}

// Every call first moves all waiting SDL events into the queue, behind messages already posted, so
// order of arrival is kept.
bool win_PeekMessage(WinMessage* out) {
  if (g_Started) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) TranslateEvent(e);
  }
  if (g_Queue.empty()) {
    EndPass();
    return false;
  }
  // A device's release of what it pressed in this pass waits for the next pass, and so does
  // everything behind it, so that each press is seen down by one frame and acts once.
  const Queued& next = g_Queue.front();
  bool press = false;
  // Posted messages get -1 and are not themselves held back, though they do wait when queued
  // behind a held release.
  const int target = next.device ? PressTarget(next.m, &press) : -1;
  // Example: a left press and release arrive together. The first call returns the press and marks
  // slot 256; the second finds the release, clears the marks and returns false; the third returns
  // the release.
  if (target >= 0 && !press && g_PressedInPass[target]) {
    EndPass();
    return false;
  }
  if (target >= 0 && press) g_PressedInPass[target] = true;
  *out = next.m;
  // next refers into the queue, so the message has to be copied out before this.
  g_Queue.pop_front();
  // Done before returning, so a procedure that reads the key state during dispatch sees this key
  // already changed. Posted key messages count as well.
  TrackKeyState(*out);
  return true;
}

intptr_t win_DispatchMessage(const WinMessage& message) {
  WindowEntry* e = Find(message.window);
  if (!e) return 0;
  // The procedure is read out before the call, because it may destroy its own window and remove
  // the entry.
  WinProc proc = e->proc ? e->proc : &win_DefWindowProc;
  return proc(message.window, message.message, message.wParam, message.lParam);
}

void win_PostMessage(WinHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  Post(window, message, wParam, lParam);
}

intptr_t win_SendMessage(WinHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return win_DispatchMessage(WinMessage{window, message, wParam, lParam});
}

// The message carries a null window, so dispatching it does nothing; the loop that takes messages
// has to check for WM_QUIT itself.
void win_PostQuitMessage(int code) { Post(nullptr, WM_QUIT, static_cast<uintptr_t>(code), 0); }

// Searches the scancodes upward and uses the first that maps to the code. The event takes the same
// path as a real key, so its message appears at a later win_PeekMessage.
bool win_PushDeviceKey(int vk, bool down) {
  if (!g_Started) return false;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    const auto scancode = static_cast<SDL_Scancode>(sc);
    const SDL_Keycode sym = SDL_GetKeyFromScancode(scancode);
    if (win_VirtualKeyFromSdl(sym, sc) != vk) continue;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.windowID = g_Windows.empty() ? 0 : SDL_GetWindowID(g_Windows.front().sdl);
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    return SDL_PushEvent(&e) == 1;
  }
  return false;
}

void win_DisableScreenSaver() {
  if (g_Started) SDL_DisableScreenSaver();
}

// Before start-up this returns the same record with no SDL cursor in it; a call after start-up
// fills it in. The handle's address stays the same throughout.
WinCursor win_LoadArrowCursor() {
  if (!g_ArrowLoaded && g_Started) {
    g_Arrow.sdl = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    g_ArrowLoaded = true;
  }
  return &g_Arrow;
}

WinCursor win_SetCursor(WinCursor cursor) {
  WinCursor old = g_Cursor;
  g_Cursor = cursor;
  ApplyCursor();
  return old;
}

WinCursor win_GetCursor() { return g_Cursor; }

int win_ShowCursor(bool show) {
  g_ShowCount += show ? 1 : -1;
  ApplyCursor();
  return g_ShowCount;
}

void win_SetCapture(WinHandle window) {
  if (g_Captured) return;
  g_Captured = true;
  if (g_Started) SDL_SetRelativeMouseMode(SDL_TRUE);
}

void win_ReleaseCapture() {
  if (!g_Captured) return;
  g_Captured = false;
  if (g_Started) SDL_SetRelativeMouseMode(SDL_FALSE);
  ApplyCursor();
}

bool win_HasCapture() { return g_Captured; }

// Queues no message; the shift shows in the next mouse message. Outside a capture, the next motion
// or button event overwrites it.
void win_MoveMouseBy(int dx, int dy) {
  g_PointerX += dx;
  g_PointerY += dy;
}
