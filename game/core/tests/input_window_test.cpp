// The main window's input: typed characters, the German key table, the default key slots and
// the right-button drag with relative motion.
#include <gtest/gtest.h>

#include "game/core/display_modes.h"
#include "game/core/game_loop.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/tests/spine_support.h"
#include "platform/window/clock.h"
#include "platform/window/keyboard.h"
#include "platform/window/window.h"

namespace {

// The handlers under test write to globals such as g_Input, g_UiMouse and g_Game, so the program
// state is reset on both sides of each test and nothing leaks into the next one. Most tests call
// the handlers of the window member directly, without opening a real window.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { spine::ResetProgramState(); }
  void TearDown() override { spine::ResetProgramState(); }
  // Empties the queue of typed characters, with 0 marking its end. A second call therefore returns
  // only what was typed since the first.
  std::string Typed() {
    std::string s;
    for (uint8_t c = Input_PopTypedChar(); c != 0; c = Input_PopTypedChar())
      s += static_cast<char>(c);
    return s;
  }
  CMainWnd window;
};

// The same key is pressed three times: plain, with Shift held, and with Caps Lock on but released,
// which gives "aAa".
TEST_F(InputTest, LettersFollowShiftOnlyNotCapsLock) {
  window.OnKeyDown('A');
  win_SetKeyDown(VK_SHIFT, true);
  window.OnKeyDown('A');
  win_SetKeyDown(VK_SHIFT, false);
  // Caps Lock toggled on and released: letters stay lower case.
  win_SetKeyDown(VK_CAPITAL, true);
  win_SetKeyDown(VK_CAPITAL, false);
  // The low bit is the toggle state. Were it not set here, the last lower-case letter would prove
  // nothing about Caps Lock.
  ASSERT_EQ(win_GetKeyState(VK_CAPITAL) & 1, 1);
  window.OnKeyDown('A');
  EXPECT_EQ(Typed(), "aAa");
  // Still 1 because no key-up was sent to the window: the flag records a held key, not a press.
  EXPECT_EQ(g_Input.keyDown['A'], 1);
  EXPECT_EQ(g_Input.anyInput, 1);
}

TEST_F(InputTest, CapsLockHeldShiftsOtherKeys) {
  g_Input.keyDown[VK_CAPITAL] = 0;
  win_SetKeyDown(VK_CAPITAL, true);
  window.OnKeyDown('1');
  win_SetKeyDown(VK_CAPITAL, false);
  // Caps Lock is still toggled on at this point but no longer held, so the plain digit shows that
  // holding the key shifts it and the toggle does not.
  window.OnKeyDown('1');
  EXPECT_EQ(Typed(), "!1");
}

// With AltGr the 2 has no character and queues nothing, while the 4 still gives its digit rather
// than the '$' it has with Shift. Two presses therefore leave a single character.
TEST_F(InputTest, AltGrReachesTheAltColumn) {
  win_SetAltGrDown(true);
  window.OnKeyDown('2');
  window.OnKeyDown('4');
  win_SetAltGrDown(false);
  EXPECT_EQ(Typed(), "4");
}

TEST_F(InputTest, KeyToCharTable) {
  struct Case {
    int key, shifted, alt;
    // 255 means that the key has no character here. Letters such as 65 give it too, although
    // pressing 'A' in the window does type a letter, so letters do not get their character from
    // this table. Values above 127 are Latin-1 umlauts, such as 246 for the small o umlaut. The
    // last case sets both modifiers for key 50 and expects the shifted '"', not the 255 of alt
    // alone: Shift wins.
    int want;
  } const cases[] = {
      {7, 0, 0, 255},   {227, 0, 0, 255},  {8, 1, 1, 8},     {46, 0, 0, 8},    {13, 0, 0, 13},
      {32, 1, 0, 32},   {48, 1, 0, '='},   {48, 0, 1, 255},  {49, 0, 1, '1'},  {50, 1, 0, '"'},
      {50, 0, 1, 255},  {51, 1, 0, 255},   {52, 1, 0, '$'},  {54, 0, 1, '6'},  {55, 1, 0, '/'},
      {57, 1, 0, ')'},  {58, 1, 0, ':'},   {190, 0, 1, '.'}, {96, 1, 1, '0'},  {105, 0, 0, '9'},
      {110, 0, 0, ','}, {186, 1, 0, 220},  {187, 1, 0, '*'}, {187, 0, 1, 255}, {188, 1, 0, ';'},
      {189, 1, 0, '_'}, {191, 1, 0, '\''}, {192, 0, 0, 246}, {219, 1, 0, '?'}, {219, 0, 1, 255},
      {222, 1, 0, 196}, {226, 1, 0, '>'},  {226, 0, 0, '<'}, {65, 0, 0, 255},  {112, 0, 0, 255},
      {50, 1, 1, '"'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Input_KeyToChar(c.key, c.shifted, c.alt), c.want)
        << "key " << c.key << " shifted " << c.shifted << " alt " << c.alt;
  }
}

TEST_F(InputTest, DefaultKeyTable) {
  Keys_SetDefaults();
  struct Case {
    int slot;
    int code;
  } const cases[] = {
      {0, 0xFF},   {1, 0x1B},   {2, 0x70},   {5, 0x74},   {25, 0x79}, {28, 0x2B},
      {41, 0x31},  {48, 0x38},  {51, 0x08},  {81, 0x08},  {50, 0x0D}, {146, 0x10},
      {106, 0x11}, {150, 0x25}, {145, 0x28}, {132, 0x60}, {37, 0x62}, {136, 0x63},
      {14, 0x50},  {31, 0x59},  {15, 0x6F},  {159, 0xFF}, {10, 0xFF}, {127, 0xFF},
  };
  for (const Case& c : cases) EXPECT_EQ(g_KeyBindings[c.slot], c.code) << "slot " << c.slot;
  // The cases above only sample the table. The total also catches a binding added to or dropped
  // from a slot that they do not look at.
  int bound = 0;
  for (uint8_t code : g_KeyBindings) bound += code != kUnboundKey;
  EXPECT_EQ(bound, 118);
}

// Every named slot the hotkeys read carries the key the default table gives it.
TEST_F(InputTest, NamedSlotsCarryTheirDefaultKeys) {
  // The table maps a slot to a key, and one key may serve many slots: Left turns the camera, aims,
  // steps through targets and turns a unit. A key therefore cannot be traced back to a single
  // slot.
  Keys_SetDefaults();
  constexpr int kEsc = 0x1B, kEnter = 0x0D, kSpace = 0x20, kShift = 0x10, kCtrl = 0x11;
  constexpr int kPageUp = 0x21, kPageDown = 0x22, kEnd = 0x23, kHome = 0x24;
  constexpr int kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
  constexpr int kNum0 = 0x60, kNum1 = 0x61, kNum2 = 0x62, kNum3 = 0x63, kNum4 = 0x64;
  // The function keys have consecutive codes, so kF1 + 4 is 0x74, the F5 key.
  constexpr int kNum6 = 0x66, kNum7 = 0x67, kNum8 = 0x68, kNum9 = 0x69, kF1 = 0x70;
  struct Case {
    KeySlot slot;
    int code;
  } const cases[] = {
      {kKeyBack, kEsc},
      {kKeyHelp, kF1},
      {kKeyAimPrevious, kPageUp},
      {kKeyAimNext, kPageDown},
      {kKeyMaintenance, kF1 + 4},
      {kKeyGameInfo, kF1 + 7},
      {kKeySpellMenu, kF1 + 6},
      {kKeyResearchMenu, kF1 + 5},
      {kKeyPause, 'P'},
      {kKeyTaxUp, 0x6B},
      {kKeyTaxDown, 0x6D},
      {kKeyRepair, 'R'},
      {kKeyHistory, 'I'},
      {kKeyAimPreviousF2, kF1 + 1},
      {kKeyBuildMenu, kF1 + 2},
      {kKeyWeaponMenu, kF1 + 3},
      {kKeyGoldMenu, kF1 + 8},
      {kKeyGameMenu, kF1 + 9},
      {kKeyScreenshot, 'S'},
      {kKeyChat, kEnter},
      {kKeyChatAlt, 0x2B},
      {kKeyDebugNextPlayer, 'N'},
      {kKeyDebugGold, 'M'},
      {kKeyDebugDamage, 'K'},
      {kKeyWeapon1, '1'},
      {static_cast<KeySlot>(kKeyWeapon1 + 7), '8'},
      {kKeySelect, kSpace},
      {kKeyCameraPitchDown, kNum2},
      {kKeyCameraPitchUp, kNum8},
      {kKeyCameraYawLeft, kNum4},
      {kKeyCameraYawRight, kNum6},
      {kKeyCameraCloser, kNum7},
      {kKeyCameraFarther, kNum1},
      {kKeyCameraPitchDownAlt, kDown},
      {kKeyCameraPitchUpAlt, kUp},
      {kKeyCameraYawLeftAlt, kLeft},
      {kKeyCameraYawRightAlt, kRight},
      {kKeyCameraCloserAlt, kHome},
      {kKeyCameraFartherAlt, kEnd},
      {kKeyAimPreviousAlt, kNum9},
      {kKeyAimNextAlt, kNum3},
      {kKeyTurnLeft, kLeft},
      {kKeyTurnRight, kRight},
      {kKeyAimUp, kUp},
      {kKeyAimDown, kDown},
      {kKeyLargeStep, kCtrl},
      {kKeyWeaponView, kEnd},
      {kKeyAimReset, kHome},
      {kKeyFire, kSpace},
      {kKeyCast, kSpace},
      {kKeyTargetPrevious, kLeft},
      {kKeyTargetNext, kRight},
      {kKeyTurnLeftAlt, kNum4},
      {kKeyTurnRightAlt, kNum6},
      {kKeyAimUpAlt, kNum8},
      {kKeyAimDownAlt, kNum2},
      {kKeyWeaponViewAlt, kNum1},
      {kKeyFireAlt, kNum0},
      {kKeyAimResetAlt, kNum7},
      {kKeyUnitTurnLeftAlt, kNum4},
      {kKeyUnitTurnRightAlt, kNum6},
      {kKeyUnitEngineOnAlt, kNum8},
      {kKeyUnitLaunchAlt, kNum7},
      {kKeyUnitFireAlt, kNum0},
      {kKeyUnitEngineOffAlt, kNum2},
      {kKeyUnitModeAlt, kNum1},
      {kKeyPreviousPlayer, kPageUp},
      {kKeyNextPlayer, kPageDown},
      {kKeyCastAlt, kNum0},
      {kKeyTargetPreviousAlt, kNum4},
      {kKeyTargetNextAlt, kNum6},
      {kKeyPreviousPlayerAlt, kNum9},
      {kKeyNextPlayerAlt, kNum3},
      {kKeyUnitMode, kEnd},
      {kKeyUnitTurnLeft, kLeft},
      {kKeyUnitTurnRight, kRight},
      {kKeyUnitEngineOn, kUp},
      {kKeyUnitLaunch, kHome},
      {kKeyUnitFire, kSpace},
      {kKeyUnitEngineOff, kDown},
      {kKeyMultiPlacement, kShift},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(g_KeyBindings[c.slot], c.code) << "slot " << static_cast<int>(c.slot);
  }
}

TEST_F(InputTest, AwaitedKeyHoldsBackTheAnyInputFlagUntilReleased) {
  g_Input.awaitedKey = 'P';
  // While a key is awaited, neither another key nor a mouse button raises anyInput, and pressing
  // that other key does not end the wait.
  window.OnKeyDown('X');
  window.OnLButtonDown(1, 1);
  EXPECT_EQ(g_Input.anyInput, 0);
  // Only the release of the awaited key ends the wait, here through the system-key handler; -1
  // means that none is awaited.
  window.OnSysKeyUp('P');
  EXPECT_EQ(g_Input.awaitedKey, -1);
  window.OnKeyDown('X');
  EXPECT_EQ(g_Input.anyInput, 1);
}

TEST_F(InputTest, F10AndAltOnlySetTheirFlags) {
  // Windows delivers F10 as a system key, so it takes this handler instead of OnKeyDown. Its held
  // flag must still follow the press and the release, and no character may be queued.
  window.OnSysKeyDown(VK_F10);
  EXPECT_EQ(g_Input.keyDown[VK_F10], 1);
  EXPECT_EQ(Typed(), "");
  window.OnSysKeyUp(VK_F10);
  EXPECT_EQ(g_Input.keyDown[VK_F10], 0);
}

TEST_F(InputTest, RightDragReportsMotionAndRecentres) {
  Display_SelectMode(800);
  // The button is also recorded in keyDown under its own code, like a key, and the capture keeps
  // the moves coming to the window while the drag lasts.
  window.OnRButtonDown(100, 120);
  EXPECT_EQ(g_UiMouse.dragMode, 3);
  EXPECT_EQ(g_Input.keyDown[kMouseRightCode], 1);
  EXPECT_TRUE(win_HasCapture());
  struct Move {
    int x, y, dx, dy;
  } const moves[] = {{110, 115, 10, -5}, {405, 303, 5, 3}, {400, 300, 0, 0}, {380, 330, -20, 30}};
  // The first move is measured from the press point: (110, 115) less (100, 120) is 10, -5. Each
  // later one is measured from the centre (400, 300), so (380, 330) gives -20, 30 whatever came
  // before, and a move onto the centre gives no motion. The reported pointer stays at the centre
  // throughout.
  for (const Move& m : moves) {
    window.OnMouseMove(m.x, m.y);
    EXPECT_EQ(g_UiMouse.dx, m.dx);
    EXPECT_EQ(g_UiMouse.dy, m.dy);
    EXPECT_EQ(g_UiMouse.x, 400);
    EXPECT_EQ(g_UiMouse.y, 300);
  }
  window.OnRButtonUp(400, 300);
  EXPECT_EQ(g_UiMouse.dragMode, 0);
  EXPECT_EQ(g_Input.keyDown[kMouseRightCode], 0);
  EXPECT_FALSE(win_HasCapture());
  // With the drag over, the pointer follows the mouse's own coordinates again.
  window.OnMouseMove(7, 9);
  EXPECT_EQ(g_UiMouse.x, 7);
  EXPECT_EQ(g_UiMouse.y, 9);
}

TEST_F(InputTest, RightButtonDuringAWidgetDragChangesNothing) {
  g_UiMouse.dragMode = 2;
  window.OnRButtonDown(5, 5);
  EXPECT_EQ(g_UiMouse.buttons & 2, 0u);
  EXPECT_EQ(g_UiMouse.dragMode, 2);
  // Set by hand because the ignored press left the bit clear. Only with it set can the check below
  // tell an ignored release from one that was handled.
  g_UiMouse.buttons |= 2;
  window.OnRButtonUp(6, 6);
  EXPECT_EQ(g_UiMouse.dragMode, 2);
  EXPECT_EQ(g_UiMouse.buttons & 2, 2u);
}

// Through the real window and message queue (headless SDL).
TEST_F(InputTest, MessagesReachTheHandlersAndCloseSetsTheQuitFlag) {
  // Must come before the window is opened, so that the test needs no display.
  spine::UseHeadlessVideo();
  ASSERT_EQ(window.OpenWindow(800, 600), 1);
  WinHandle w = window.Handle();
  ASSERT_NE(w, nullptr);
  // Shift has to take effect in queue order: it is down when the Q is handled, which gives a
  // capital, and released only afterwards.
  win_PostMessage(w, WM_KEYDOWN, VK_SHIFT, 0);
  win_PostMessage(w, WM_KEYDOWN, 'Q', 0);
  win_PostMessage(w, WM_KEYUP, VK_SHIFT, 0);
  win_PostMessage(w, WM_SYSKEYDOWN, '2', 0);  // plain Alt + 2 queues nothing
  EXPECT_EQ(App_PumpMessages(), 1);
  EXPECT_EQ(Typed(), "Q");
  EXPECT_EQ(g_Game.quitFlag, 0);
  win_PostMessage(w, WM_CLOSE, 0, 0);
  // Closing destroys the window and raises the quit flag, yet the pump still returns 1; it returns
  // 0 only for the quit message below.
  EXPECT_EQ(App_PumpMessages(), 1);
  EXPECT_EQ(g_Game.quitFlag, 1);
  EXPECT_FALSE(win_IsWindow(w));
  // Cleared so that the last check shows the quit message raising the flag by itself.
  g_Game.quitFlag = 0;
  win_PostQuitMessage(0);
  EXPECT_EQ(App_PumpMessages(), 0);
  EXPECT_EQ(g_Game.quitFlag, 1);
  win_SetRoundingNearest();
}

}  // namespace
