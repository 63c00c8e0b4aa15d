// The game's one window and its input: the message handlers that turn keys and the mouse into
// the input state the interface reads every frame, the typed-character queue, the right-button
// drag, and the default key table.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/window/window.h"

constexpr int kKeyBindingSlots = 160;
constexpr uint8_t kUnboundKey = 0xFF;
constexpr int kMouseLeftCode = 1;
constexpr int kMouseRightCode = 2;

struct InputState {
  uint8_t keyDown[256];   // by virtual-key code; codes 1 and 2 the mouse buttons
  uint8_t keyLatch[256];  // the hotkey handling's latches
  int32_t keyHold[256];   // ms held, for repeating commands
  int32_t awaitedKey = -1;
  int32_t anyInput = 0;
  std::deque<uint8_t> typedChars;  // Windows-1252 characters
  WinHandle window = nullptr;
  WinCursor arrowCursor = nullptr;
  WinCursor savedCursor = nullptr;
  bool cursorHiddenForDrag = false;
};

extern InputState g_Input;
extern uint8_t g_KeyBindings[kKeyBindingSlots];

// Whether the left mouse button is down (the loops skip and hand the mouse on while it is).
inline bool Input_LeftButtonHeld() { return g_Input.keyDown[kMouseLeftCode] != 0; }

class CInputWnd {
 public:
  CInputWnd();  // clears the quit flag
  virtual ~CInputWnd();
  CInputWnd(const CInputWnd&) = delete;
  CInputWnd& operator=(const CInputWnd&) = delete;

  // Creates the window on the first call, then sizes it to the client size (both 0: the
  // screen). Returns 1, or 0 when the window cannot be created.
  int OpenWindow(int clientWidth, int clientHeight);
  WinHandle Handle() const { return window_; }

  void OnClose();
  void OnKeyDown(int key);
  void OnKeyUp(int key);
  void OnSysKeyDown(int key);
  void OnSysKeyUp(int key);
  void OnLButtonDown(int x, int y);
  void OnLButtonUp(int x, int y);
  void OnRButtonDown(int x, int y);
  void OnRButtonUp(int x, int y);
  void OnMouseMove(int x, int y);
  void OnSize(int width, int height);

 private:
  static intptr_t WindowProc(WinHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
  WinHandle window_ = nullptr;
};

class CMainWnd : public CInputWnd {
 public:
  CMainWnd();  // resets the input state
};

// The window every handler and the mouse capture act on (null before it is opened).
CInputWnd* Input_MainWindow();

void Input_ResetState();
uint8_t Input_PopTypedChar();  // 0 when the queue is empty
void Input_ClearTypedChars();
// The character of a non-letter key on the German layout (Windows-1252), 255 for none.
uint8_t Input_KeyToChar(int key, int shifted, int alt);
void Input_ShowCursor();
void Input_HideCursor();
void Input_HideCursorForDrag();
void Input_RestoreCursor();
void Input_CaptureMouse();
void Input_MoveMouseBy(int dx, int dy);
void Keys_SetDefaults();
