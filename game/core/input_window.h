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

// The command slots of g_KeyBindings that the hotkeys read. Many commands have a main key and a
// keypad key; the keypad key's slot is the one named ...Alt.
enum KeySlot : uint8_t {
  kKeyBack = 1,
  kKeyHelp = 2,
  kKeyAimPrevious = 3,
  kKeyAimNext = 4,
  kKeyMaintenance = 5,
  kKeyGameInfo = 6,
  kKeySpellMenu = 8,
  kKeyResearchMenu = 9,
  kKeyPause = 14,
  kKeyTaxUp = 16,
  kKeyTaxDown = 17,
  kKeyRepair = 18,
  kKeyHistory = 20,
  kKeyAimPreviousF2 = 21,
  kKeyBuildMenu = 22,
  kKeyWeaponMenu = 23,
  kKeyGoldMenu = 24,
  kKeyGameMenu = 25,
  kKeyScreenshot = 26,
  kKeyChat = 27,
  kKeyChatAlt = 28,
  kKeyDebugNextPlayer = 38,
  kKeyDebugGold = 39,
  kKeyDebugDamage = 40,
  kKeyWeapon1 = 41,  // 41-48: the first to eighth weapon
  kKeySelect = 60,
  kKeyCameraPitchDown = 66,
  kKeyCameraPitchUp = 67,
  kKeyCameraYawLeft = 68,
  kKeyCameraYawRight = 69,
  kKeyCameraCloser = 70,
  kKeyCameraFarther = 71,
  kKeyCameraPitchDownAlt = 87,
  kKeyCameraPitchUpAlt = 88,
  kKeyCameraYawLeftAlt = 89,
  kKeyCameraYawRightAlt = 90,
  kKeyCameraCloserAlt = 91,
  kKeyCameraFartherAlt = 92,
  kKeyAimPreviousAlt = 98,
  kKeyAimNextAlt = 99,
  kKeyTurnLeft = 100,
  kKeyTurnRight = 101,
  kKeyAimUp = 102,
  kKeyAimDown = 103,
  kKeyLargeStep = 106,
  kKeyWeaponView = 107,
  kKeyAimReset = 108,
  kKeyFire = 109,
  kKeyCast = 110,
  kKeyTargetPrevious = 111,
  kKeyTargetNext = 112,
  kKeyTurnLeftAlt = 113,
  kKeyTurnRightAlt = 114,
  kKeyAimUpAlt = 115,
  kKeyAimDownAlt = 116,
  kKeyWeaponViewAlt = 117,
  kKeyFireAlt = 118,
  kKeyAimResetAlt = 119,
  kKeyUnitTurnLeftAlt = 120,
  kKeyUnitTurnRightAlt = 121,
  kKeyUnitEngineOnAlt = 122,
  kKeyUnitLaunchAlt = 123,
  kKeyUnitFireAlt = 124,
  kKeyUnitEngineOffAlt = 125,
  kKeyUnitModeAlt = 126,
  kKeyPreviousPlayer = 130,
  kKeyNextPlayer = 131,
  kKeyCastAlt = 132,
  kKeyTargetPreviousAlt = 133,
  kKeyTargetNextAlt = 134,
  kKeyPreviousPlayerAlt = 135,
  kKeyNextPlayerAlt = 136,
  kKeyUnitMode = 139,
  kKeyUnitTurnLeft = 140,
  kKeyUnitTurnRight = 141,
  kKeyUnitEngineOn = 142,
  kKeyUnitLaunch = 143,
  kKeyUnitFire = 144,
  kKeyUnitEngineOff = 145,
  kKeyMultiPlacement = 146,
};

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
// The hotkeys' latches and hold timers. A latched key has been acted on and acts again only
// after its release; its hold counts the ms it has been down.
bool Input_KeyLatched(int key);
void Input_LatchKey(int key);
// A held key's repeat: true on its press (latching it), then each time its hold passes start
// ms, which then drops by step.
bool Input_TakeKeyRepeat(int key, int32_t start, int32_t step);
// A frame's ageing: a key that is up loses its latch and hold, a key that is down holds the
// frame's ms longer.
void Input_AgeKeys(int32_t frameMs);
// Forgets any key or button seen so far (a picture show waits for the next one).
void Input_ForgetAnyInput();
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
