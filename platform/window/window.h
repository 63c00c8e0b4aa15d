// The window layer: one game window with a message queue and chainable window procedures, in
// the shape the game and the renderer use them. SDL events become the messages below; a
// window's handle is its SDL window, which the display layer presents into.
//
// Headless (SDL_VIDEODRIVER offscreen or dummy) everything works the same; tests can also post
// messages of their own.
#pragma once

#include <cstdint>

// Message numbers (their usual values).
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_WINDOWPOSCHANGING = 0x0046;
constexpr uint32_t WM_WINDOWPOSCHANGED = 0x0047;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;

// Positions and sizes travel packed as x (or width) in the low and y in the high 16 bits.
inline intptr_t win_MakeLParam(int lo, int hi) {
  return static_cast<intptr_t>((static_cast<uint32_t>(hi & 0xFFFF) << 16) |
                               static_cast<uint32_t>(lo & 0xFFFF));
}
inline int win_LoWord(intptr_t l) { return static_cast<int16_t>(l & 0xFFFF); }
inline int win_HiWord(intptr_t l) { return static_cast<int16_t>((l >> 16) & 0xFFFF); }

using WinHandle = void*;  // the SDL window; null for none

using WinProc = intptr_t (*)(WinHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct WinMessage {
  WinHandle window = nullptr;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// Starts SDL video (once); false when no video driver can be started.
bool win_Startup();
// Closes every window and stops SDL video.
void win_Shutdown();
// True when windows are not shown (offscreen or dummy driver, or no video).
bool win_IsHeadless();
// For tests: before start-up, chooses the offscreen driver unless offscreen or dummy is set.
void win_UseHeadlessVideo();
// Whether the video driver name is one that shows nothing (offscreen, dummy); null is not.
bool win_IsHeadlessDriver(const char* driver);

// The desktop size (640 x 480 when headless and unknown).
void win_GetScreenSize(int* width, int* height);
// A shown window with the caption and client size, centred; null on failure. Its window
// procedure is DefWindowProc until one is set.
WinHandle win_CreateWindow(const char* caption, int clientWidth, int clientHeight);
void win_DestroyWindow(WinHandle window);
bool win_IsWindow(WinHandle window);
// Moves and resizes the client area; sends WM_SIZE when the size changed.
void win_MoveWindow(WinHandle window, int x, int y, int clientWidth, int clientHeight);
// Resizes the client area as win_MoveWindow does and centres the window on the screen it stands
// on; a window larger than its screen keeps to the screen's top left corner.
void win_CentreWindow(WinHandle window, int clientWidth, int clientHeight);
// Where the window's client area stands on the desktop; 0, 0 for no window.
void win_GetWindowPosition(WinHandle window, int* x, int* y);
void win_GetClientSize(WinHandle window, int* width, int* height);
void win_ShowWindow(WinHandle window, bool show);

// Window procedures. Set returns the previous one, for chaining through win_CallWindowProc.
WinProc win_SetWindowProc(WinHandle window, WinProc proc);
WinProc win_GetWindowProc(WinHandle window);
intptr_t win_CallWindowProc(WinProc proc, WinHandle window, uint32_t message, uintptr_t wParam,
                            intptr_t lParam);
// The default handling: WM_CLOSE destroys the window; everything else returns 0.
intptr_t win_DefWindowProc(WinHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The queue. Peek takes the oldest message (SDL events are translated as they are taken);
// false when the queue is empty.
bool win_PeekMessage(WinMessage* out);
intptr_t win_DispatchMessage(const WinMessage& message);
// Queues a message (for tests and for the layer itself); Send calls the procedure at once.
void win_PostMessage(WinHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t win_SendMessage(WinHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void win_PostQuitMessage(int code);
// For tests: a key (virtual-key code) going down or up as the keyboard sends it, through SDL's
// event queue; false when the layer is not started or no key gives the code.
bool win_PushDeviceKey(int vk, bool down);

// Screen saver off for the program's own windows.
void win_DisableScreenSaver();

// Cursors. The arrow is the standard cursor; a null cursor hides it. SetCursor returns the one
// that was current. ShowCursor raises or lowers the display counter (shown while >= 0) and
// returns the new count.
using WinCursor = void*;
WinCursor win_LoadArrowCursor();
WinCursor win_SetCursor(WinCursor cursor);
WinCursor win_GetCursor();
int win_ShowCursor(bool show);

// Mouse capture for a drag: while captured, motion is relative (SDL's relative mouse mode) and
// the pointer position the messages carry moves only by the motion and by win_MoveMouseBy; the
// system pointer is never warped.
void win_SetCapture(WinHandle window);
void win_ReleaseCapture();
bool win_HasCapture();
void win_MoveMouseBy(int dx, int dy);
