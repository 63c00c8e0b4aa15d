/*
 * Turns window messages into shared input state that the game polls. WindowProc hands each message
 * to the current main window object, whose handlers update the key table, the queue of typed
 * characters and the mouse state, and call the widget code. Mouse buttons also have codes in the
 * key table, so latching and repeat work for them as for keys. Input_AgeKeys has to run once per
 * frame, because it advances hold times and re-arms released keys for Input_TakeKeyRepeat. A
 * default table binds keys to action slots.
 */
#include "game/core/input_window.h"

#include <cstring>

#include "game/core/game_state.h"
#include "game/core/ui_services.h"
#include "platform/window/keyboard.h"
#include "renderer/include/prismara.h"

InputState g_Input;
// Indexed by action slot, with the key code as value: a slot has one key, while one key may serve
// many slots.
uint8_t g_KeyBindings[kKeyBindingSlots];

namespace {

CInputWnd* g_MainWindow = nullptr;

// The 0x8000 bit is the held state; the toggle bit is ignored.
bool Down(int vk) { return (win_GetKeyState(vk) & 0x8000) != 0; }

// While a key is awaited, presses do not count as "any input". ReleaseAwaited lifts this when that
// very key goes up, so a key still held from earlier cannot trigger it.
void RaiseAnyInput() {
  if (g_Input.awaitedKey == -1) g_Input.anyInput = 1;
}

void ReleaseAwaited(int key) {
  if (key == g_Input.awaitedKey) g_Input.awaitedKey = -1;
}

}  // namespace

CInputWnd* Input_MainWindow() { return g_MainWindow; }

// The object constructed last becomes the one that receives messages.
CInputWnd::CInputWnd() {
  g_Game.quitFlag = 0;
  g_MainWindow = this;
}

// After OnClose window_ is null, so the window is not destroyed a second time here. The global
// pointer is cleared only if a later object has not taken it over.
CInputWnd::~CInputWnd() {
  if (window_ && win_IsWindow(window_)) win_DestroyWindow(window_);
  if (g_Input.window == window_) g_Input.window = nullptr;
  if (g_MainWindow == this) g_MainWindow = nullptr;
}

// Returns 1 on success and 0 when the platform start-up or the window creation fails. Only 0 by 0
// selects the screen size; a single zero is passed on as it is. A window that still exists is
// reused, so a repeated call just places it again.
int CInputWnd::OpenWindow(int clientWidth, int clientHeight) {
  if (!win_Startup()) return 0;
  int width = clientWidth;
  int height = clientHeight;
  if (width == 0 && height == 0) win_GetScreenSize(&width, &height);
  if (!window_ || !win_IsWindow(window_)) {
    window_ = win_CreateWindow("Zinnwacht", width, height);
    if (!window_) return 0;
    win_SetWindowProc(window_, &CInputWnd::WindowProc);
  }
  win_CentreWindow(window_, width, height);
  win_DisableScreenSaver();
  g_Input.window = window_;
  g_Input.arrowCursor = win_LoadArrowCursor();
  win_SetCursor(g_Input.arrowCursor);
  return 1;
}

intptr_t CInputWnd::WindowProc(WinHandle window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam) {
  CInputWnd* self = g_MainWindow;
  // Messages for a window that is not, or no longer, the object's own get the default handling.
  // This covers those that arrive after OnClose has cleared window_.
  if (!self || self->window_ != window) return win_DefWindowProc(window, message, wParam, lParam);
  // The mask keeps the code within 0 to 255, so the handlers index the key tables without a check
  // of their own.
  const int key = static_cast<int>(wParam & 0xFF);
  const int x = win_LoWord(lParam);
  const int y = win_HiWord(lParam);
  switch (message) {
    case WM_CLOSE: self->OnClose(); return win_DefWindowProc(window, message, wParam, lParam);
    case WM_KEYDOWN: self->OnKeyDown(key); return 0;
    case WM_KEYUP: self->OnKeyUp(key); return 0;
    case WM_SYSKEYDOWN: self->OnSysKeyDown(key); return 0;
    case WM_SYSKEYUP: self->OnSysKeyUp(key); return 0;
    case WM_LBUTTONDOWN: self->OnLButtonDown(x, y); return 0;
    case WM_LBUTTONUP: self->OnLButtonUp(x, y); return 0;
    case WM_RBUTTONDOWN: self->OnRButtonDown(x, y); return 0;
    case WM_RBUTTONUP: self->OnRButtonUp(x, y); return 0;
    case WM_MOUSEMOVE: self->OnMouseMove(x, y); return 0;
    case WM_SIZE: self->OnSize(x, y); return 0;
    case WM_ERASEBKGND: return 1;  // nothing is painted: the renderer owns the picture
    default: return win_DefWindowProc(window, message, wParam, lParam);
  }
}

// Runs before the default handling, which still has the handle from the message. Clearing both
// copies first means nobody keeps a handle to a window about to go, and OpenWindow would create a
// new one.
void CInputWnd::OnClose() {
  g_Game.quitFlag = 1;
  if (g_Input.window == window_) g_Input.window = nullptr;
  window_ = nullptr;  // the default handling destroys it
}

void CInputWnd::OnKeyDown(int key) {
  RaiseAnyInput();
  g_Input.keyDown[key] = 1;
  // Letters are handled here because Input_KeyToChar has no rows for them. Adding 32 gives lower
  // case: 'A' is 65, 'a' is 97.
  if (key >= 'A' && key <= 'Z') {
    // Caps Lock is not consulted for letters.
    g_Input.typedChars.push_back(static_cast<uint8_t>(Down(VK_SHIFT) ? key : key + 32));
    return;
  }
  const int shifted = Down(VK_SHIFT) || Down(VK_CAPITAL);
  const uint8_t c = Input_KeyToChar(key, shifted, Down(VK_MENU));
  // 255 marks a key without a character, such as an arrow key; it still counts in the key table.
  if (c != 255) g_Input.typedChars.push_back(c);
}

void CInputWnd::OnKeyUp(int key) {
  ReleaseAwaited(key);
  g_Input.keyDown[key] = 0;
}

// Alt and F10 never reach a system menu: there is none.
void CInputWnd::OnSysKeyDown(int key) { g_Input.keyDown[key] = 1; }

void CInputWnd::OnSysKeyUp(int key) {
  ReleaseAwaited(key);
  g_Input.keyDown[key] = 0;
}

// Position and button bit are set before the widget call, since the widget code takes no arguments
// and has to find them in the shared state.
void CInputWnd::OnLButtonDown(int x, int y) {
  RaiseAnyInput();
  g_UiMouse.x = x;
  g_UiMouse.y = y;
  g_UiMouse.buttons |= 1;
  Widget_HandleMouse();
  g_Input.keyDown[kMouseLeftCode] = 1;
}

void CInputWnd::OnLButtonUp(int x, int y) {
  g_UiMouse.x = x;
  g_UiMouse.y = y;
  g_UiMouse.buttons &= ~1u;
  Widget_HandleMouse();
  g_Input.keyDown[kMouseLeftCode] = 0;
}

// Drag mode 2 blocks the right button entirely. Otherwise the press starts drag mode 3, in which
// OnMouseMove reports relative motion with the cursor hidden and the mouse captured.
void CInputWnd::OnRButtonDown(int x, int y) {
  RaiseAnyInput();
  if (g_UiMouse.dragMode == 2) return;
  g_UiMouse.x = x;
  g_UiMouse.y = y;
  g_UiMouse.buttons |= 2;
  Widget_CallRightPressHook();
  g_Input.keyDown[kMouseRightCode] = 1;
  g_UiMouse.dragMode = 3;
  g_UiMouse.dx = 0;
  g_UiMouse.dy = 0;
  Input_HideCursorForDrag();
  Input_CaptureMouse();
}

void CInputWnd::OnRButtonUp(int x, int y) {
  // A release without an accepted press has no button bit set and is dropped, so it cannot end a
  // drag it did not start.
  if (g_UiMouse.dragMode == 2 || !(g_UiMouse.buttons & 2)) return;
  g_UiMouse.x = x;
  g_UiMouse.y = y;
  g_UiMouse.buttons &= ~2u;
  Widget_CallRightReleaseHook();
  g_Input.keyDown[kMouseRightCode] = 0;
  g_UiMouse.dragMode = 0;
  g_UiMouse.dx = 0;
  g_UiMouse.dy = 0;
  Input_RestoreCursor();
  win_ReleaseCapture();
}

void CInputWnd::OnMouseMove(int x, int y) {
  // During a drag the motion is the distance from the stored position, which is then put back to
  // the window centre so that the pointer never runs into an edge. With an 800 by 600 window and
  // 400,300 stored, a message at 412,295 gives dx 12 and dy -5, and the pointer is moved by -12,5.
  if (g_UiMouse.dragMode != 0) {
    g_UiMouse.dx = x - g_UiMouse.x;
    g_UiMouse.dy = y - g_UiMouse.y;
    const int cx = g_UiMouse.windowWidth / 2;
    const int cy = g_UiMouse.windowHeight / 2;
    g_UiMouse.x = cx;
    g_UiMouse.y = cy;
    // The widget code runs after dx and dy are set and sees the centre as the position.
    Widget_HandleMouse();
    Input_MoveMouseBy(cx - x, cy - y);
    Input_HideCursorForDrag();
    Input_CaptureMouse();
  } else {
    g_UiMouse.x = x;
    g_UiMouse.y = y;
    Widget_HandleMouse();
    Input_RestoreCursor();
    win_ReleaseCapture();
  }
}

void CInputWnd::OnSize(int width, int height) { prs_CheckWindowSize(); }

CMainWnd::CMainWnd() { Input_ResetState(); }

// Clears the key tables and the platform's keyboard state together, so that Down and keyDown
// agree. Queued characters, the any-input flag and the awaited key are left alone.
void Input_ResetState() {
  std::memset(g_Input.keyDown, 0, sizeof(g_Input.keyDown));
  std::memset(g_Input.keyHold, 0, sizeof(g_Input.keyHold));
  std::memset(g_Input.keyLatch, 0, sizeof(g_Input.keyLatch));
  win_ResetKeyboardState();
}

namespace {
bool IsKey(int key) { return key >= 0 && key < 256; }
}  // namespace

bool Input_KeyLatched(int key) { return IsKey(key) && g_Input.keyLatch[key] != 0; }

// Marks a press as used up: Input_TakeKeyRepeat then skips its immediate first hit until the key
// has been released and aged. The hold time keeps running, so repeats can still come.
void Input_LatchKey(int key) {
  if (IsKey(key)) g_Input.keyLatch[key] = 1;
}

// True at once for a fresh press, then again whenever the hold time exceeds start, each hit taking
// step off it. With start 300, step 50 and 20 ms frames, the second hit comes at 320 and leaves
// 270; the next comes at 310. Remainders carry over, so the average rate stays at one per step. It
// does not look at keyDown, so the caller has to.
bool Input_TakeKeyRepeat(int key, int32_t start, int32_t step) {
  if (!IsKey(key)) return false;
  if (!g_Input.keyLatch[key]) {
    g_Input.keyLatch[key] = 1;
    g_Input.keyHold[key] = 0;
    return true;
  }
  if (g_Input.keyHold[key] > start) {
    g_Input.keyHold[key] -= step;
    return true;
  }
  return false;
}

// The only place that drops a latch outside Input_ResetState: a released key becomes fresh again
// at the next call, not at the key-up message.
void Input_AgeKeys(int32_t frameMs) {
  for (int k = 0; k < 256; ++k) {
    if (g_Input.keyDown[k]) {
      g_Input.keyHold[k] += frameMs;
    } else {
      g_Input.keyLatch[k] = 0;
      g_Input.keyHold[k] = 0;
    }
  }
}

void Input_ForgetAnyInput() { g_Input.anyInput = 0; }

// 0 means the queue is empty; the key handlers never queue a 0.
uint8_t Input_PopTypedChar() {
  if (g_Input.typedChars.empty()) return 0;
  const uint8_t c = g_Input.typedChars.front();
  g_Input.typedChars.pop_front();
  return c;
}

void Input_ClearTypedChars() { g_Input.typedChars.clear(); }

// Maps a virtual key code to a character for plain, Shift and Alt, or 255 for none. The number pad
// digits 96 to 105 are computed: 101 gives '5' whatever the modifiers.
uint8_t Input_KeyToChar(int key, int shifted, int alt) {
  constexpr uint8_t kNone = 255;
  struct Row {
    uint8_t plain, shift, withAlt;
  };
  auto row = [](int k) -> Row {
    switch (k) {
      case 8:
      case 46: return {8, 8, 8};
      case 13: return {13, 13, 13};
      case 32: return {32, 32, 32};
      case 48: return {'0', '=', kNone};
      case 49: return {'1', '!', '1'};
      case 50: return {'2', '"', kNone};
      case 51: return {'3', kNone, kNone};
      case 52: return {'4', '$', '4'};
      case 53: return {'5', '%', '5'};
      case 54: return {'6', '&', '6'};
      case 55: return {'7', '/', kNone};
      case 56: return {'8', '(', kNone};
      case 57: return {'9', ')', kNone};
      case 58:
      case 190: return {'.', ':', '.'};
      case 106: return {'*', '*', '*'};
      case 107: return {'+', '+', '+'};
      case 109: return {'-', '-', '-'};
      case 110: return {',', ',', ','};
      case 111: return {'/', '/', '/'};
      case 186: return {252, 220, 252};
      case 187: return {'+', '*', kNone};
      case 188: return {',', ';', ','};
      case 189: return {'-', '_', '-'};
      case 191: return {'#', '\'', '#'};
      case 192: return {246, 214, 246};
      case 219: return {223, '?', kNone};
      case 222: return {228, 196, 228};
      case 226: return {'<', '>', kNone};
      default:
        if (k >= 96 && k <= 105) {
          const uint8_t d = static_cast<uint8_t>('0' + (k - 96));
          return {d, d, d};
        }
        return {kNone, kNone, kNone};
    }
  };
  if (key < 8 || key > 226) return kNone;
  const Row r = row(key);
  if (shifted) return r.shift;  // Shift wins over Alt
  return alt ? r.withAlt : r.plain;
}

void Input_ShowCursor() { win_ShowCursor(true); }
void Input_HideCursor() { win_ShowCursor(false); }

void Input_HideCursorForDrag() {
  // OnMouseMove calls this on every drag move. Without the guard the second call would save the
  // already empty cursor and lose the real one.
  if (g_Input.cursorHiddenForDrag) return;
  g_Input.savedCursor = win_SetCursor(nullptr);
  g_Input.cursorHiddenForDrag = true;
}

void Input_RestoreCursor() {
  if (!g_Input.cursorHiddenForDrag) return;
  win_SetCursor(g_Input.savedCursor);
  g_Input.savedCursor = nullptr;
  g_Input.cursorHiddenForDrag = false;
}

void Input_CaptureMouse() { win_SetCapture(g_Input.window); }

// Relative motion never moves the system pointer: only the position the next message
// reports changes.
void Input_MoveMouseBy(int dx, int dy) { win_MoveMouseBy(dx, dy); }

// Every slot starts unbound, so slots missing from the table stay so. Rows shorter than eight are
// filled with zeros, which the loop skips; slot 0 therefore cannot be bound here. The row for 0x10
// writes only g_KeyBindings[146].
void Keys_SetDefaults() {
  std::memset(g_KeyBindings, kUnboundKey, sizeof(g_KeyBindings));
  struct Binding {
    uint8_t key;
    uint8_t slots[8];
  };
  static const Binding kDefaults[] = {
      {0x08, {51, 81}},
      {0x0D, {27, 50, 80}},
      {0x10, {146}},
      {0x11, {65, 106}},
      {0x1B, {1}},
      {0x20, {19, 60, 86, 109, 110, 144}},
      {0x21, {3, 130}},
      {0x22, {4, 131}},
      {0x23, {92, 107, 139}},
      {0x24, {91, 108, 143}},
      {0x25, {52, 61, 82, 89, 100, 111, 140, 150}},
      {0x26, {54, 63, 84, 88, 102, 142}},
      {0x27, {53, 62, 83, 90, 101, 112, 141}},
      {0x28, {55, 64, 85, 87, 103, 145}},
      {0x2B, {28}},
      {0x31, {41}},
      {0x32, {42}},
      {0x33, {43}},
      {0x34, {44}},
      {0x35, {45}},
      {0x36, {46}},
      {0x37, {47}},
      {0x38, {48}},
      {0x41, {30}},
      {0x43, {33}},
      {0x44, {32}},
      {0x47, {49}},
      {0x49, {20}},
      {0x4B, {40}},
      {0x4D, {39}},
      {0x4E, {38}},
      {0x50, {14}},
      {0x52, {18}},
      {0x53, {26}},
      {0x54, {29}},
      {0x59, {31}},
      {0x60, {118, 124, 132}},
      {0x61, {71, 117, 126}},
      {0x62, {37, 66, 116, 125}},
      {0x63, {99, 136}},
      {0x64, {34, 68, 113, 120, 133}},
      {0x66, {35, 69, 114, 121, 134}},
      {0x67, {70, 119, 123}},
      {0x68, {36, 67, 115, 122}},
      {0x69, {98, 135}},
      {0x6B, {16}},
      {0x6D, {17}},
      {0x6F, {15}},
      {0x70, {2}},
      {0x71, {21}},
      {0x72, {22}},
      {0x73, {23}},
      {0x74, {5}},
      {0x75, {9}},
      {0x76, {8}},
      {0x77, {6}},
      {0x78, {24}},
      {0x79, {25}},
  };
  for (const Binding& b : kDefaults) {
    for (uint8_t slot : b.slots) {
      if (slot != 0) g_KeyBindings[slot] = b.key;
    }
  }
}
