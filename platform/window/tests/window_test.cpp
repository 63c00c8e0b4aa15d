// The window layer headless: SDL events become messages with virtual-key codes, window
// procedures chain, a captured mouse reports relative motion, and the message boxes, the
// clock and the rounding switch behave as the game expects.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <cfenv>
#include <sstream>
#include <string>

#include "platform/window/clock.h"
#include "platform/window/keyboard.h"
#include "platform/window/library.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"

namespace {

class WindowLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = getenv("SDL_VIDEODRIVER");
    if (!driver || (std::string(driver) != "offscreen" && std::string(driver) != "dummy")) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    ASSERT_TRUE(win_Startup());
    window_ = win_CreateWindow("Zinnwacht", 320, 200);
    ASSERT_NE(window_, nullptr);
    win_ResetKeyboardState();
    Drain();
  }
  void TearDown() override { win_Shutdown(); }

  void Drain() {
    WinMessage m;
    while (win_PeekMessage(&m)) {
    }
  }
  void PushKey(bool down, SDL_Scancode sc, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window_));
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
  }
  // Takes the next message of the given kinds, skipping the rest, in this pass or the next (a
  // pass ends early before the release of a key pressed in it).
  bool NextOf(std::initializer_list<uint32_t> kinds, WinMessage* out) {
    for (int pass = 0; pass < 2; ++pass) {
      while (win_PeekMessage(out)) {
        for (uint32_t k : kinds) {
          if (out->message == k) return true;
        }
      }
    }
    return false;
  }
  void PushButton(bool down, uint8_t button) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window_));
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = 10;
    e.button.y = 20;
    SDL_PushEvent(&e);
  }
  WinHandle window_ = nullptr;
};

TEST(VirtualKeys, FromSdlCodes) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode sc;
    int vk;
  } const cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A'},
      {SDLK_z, SDL_SCANCODE_Y, 'Z'},  // German Z
      {SDLK_1, SDL_SCANCODE_1, '1'},
      {SDLK_0, SDL_SCANCODE_0, '0'},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},
      {SDLK_KP_9, SDL_SCANCODE_KP_9, 0x69},
      {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0x6B},
      {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0x6F},
      {SDLK_F1, SDL_SCANCODE_F1, 0x70},
      {SDLK_F10, SDL_SCANCODE_F10, 0x79},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, 0x28},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0x10},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0x11},
      {SDLK_LALT, SDL_SCANCODE_LALT, 0x12},
      {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0x14},
      {0xFC, SDL_SCANCODE_LEFTBRACKET, 186},
      {'+', SDL_SCANCODE_RIGHTBRACKET, 187},
      {',', SDL_SCANCODE_COMMA, 188},
      {'-', SDL_SCANCODE_SLASH, 189},
      {'.', SDL_SCANCODE_PERIOD, 190},
      {'#', SDL_SCANCODE_NONUSHASH, 191},
      {0xF6, SDL_SCANCODE_SEMICOLON, 192},
      {0xDF, SDL_SCANCODE_MINUS, 219},
      {0xE4, SDL_SCANCODE_APOSTROPHE, 222},
      {'<', SDL_SCANCODE_NONUSBACKSLASH, 226},
      {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win_VirtualKeyFromSdl(c.sym, c.sc), c.vk) << "scancode " << c.sc;
  }
}

TEST_F(WindowLayer, KeysBecomeKeyAndSystemKeyMessages) {
  PushKey(true, SDL_SCANCODE_A, SDLK_a);
  PushKey(true, SDL_SCANCODE_F10, SDLK_F10);
  PushKey(true, SDL_SCANCODE_LALT, SDLK_LALT);
  PushKey(true, SDL_SCANCODE_2, SDLK_2);
  PushKey(false, SDL_SCANCODE_LALT, SDLK_LALT);
  PushKey(true, SDL_SCANCODE_RALT, SDLK_RALT);  // AltGr
  PushKey(true, SDL_SCANCODE_4, SDLK_4);
  struct Want {
    uint32_t message;
    int vk;
  } const want[] = {{WM_KEYDOWN, 'A'},    {WM_SYSKEYDOWN, VK_F10}, {WM_SYSKEYDOWN, VK_MENU},
                    {WM_SYSKEYDOWN, '2'}, {WM_SYSKEYUP, VK_MENU},  {WM_KEYDOWN, VK_MENU},
                    {WM_KEYDOWN, '4'}};
  for (const Want& w : want) {
    WinMessage m;
    ASSERT_TRUE(NextOf({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP}, &m));
    EXPECT_EQ(m.message, w.message) << w.vk;
    EXPECT_EQ(static_cast<int>(m.wParam), w.vk);
    EXPECT_EQ(m.window, window_);
  }
  // The key state follows the messages taken: AltGr counts as Alt (and Ctrl).
  EXPECT_TRUE(win_IsAltGrDown());
  EXPECT_NE(win_GetKeyState(VK_MENU) & 0x8000, 0);
  EXPECT_NE(win_GetKeyState('A') & 0x8000, 0);
}

// Input read once a frame after a pass of takes: a press released before the frame still acts
// once, as its release and everything behind it wait for the next pass. Events: "d<vk>"/"u<vk>"
// a key down/up from the keyboard, "L"/"l" and "R"/"r" the left and right button down/up,
// "p<vk>" a posted press and release (a script's own, taken as posted).
TEST_F(WindowLayer, APressReleasedWithinOnePassIsReleasedInTheNext) {
  struct Case {
    const char* events;
    const char* passes;  // the presses and releases each pass takes, passes split by " | "
  } const cases[] = {
      {"d49 u49", "d49 | u49"},
      {"d32 u32 d32 u32", "d32 | u32 d32 | u32"},
      {"d38 d37 u38 u37", "d38 d37 | u38 u37"},
      {"d37 u38", "d37 u38"},  // a release of a key pressed before this pass
      {"d49 L l R r u49", "d49 L | l R | r u49"},
      {"p88", "d88 u88"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    win_ResetKeyboardState();
    std::istringstream events(c.events);
    for (std::string e; events >> e;) {
      const int vk = e.size() > 1 ? std::stoi(e.substr(1)) : 0;
      switch (e[0]) {
        case 'd': ASSERT_TRUE(win_PushDeviceKey(vk, true)); break;
        case 'u': ASSERT_TRUE(win_PushDeviceKey(vk, false)); break;
        case 'L': PushButton(true, SDL_BUTTON_LEFT); break;
        case 'l': PushButton(false, SDL_BUTTON_LEFT); break;
        case 'R': PushButton(true, SDL_BUTTON_RIGHT); break;
        case 'r': PushButton(false, SDL_BUTTON_RIGHT); break;
        case 'p':
          win_PostMessage(window_, WM_KEYDOWN, static_cast<uintptr_t>(vk), 0);
          win_PostMessage(window_, WM_KEYUP, static_cast<uintptr_t>(vk), 0);
          break;
      }
    }
    std::string passes;
    for (int pass = 0; pass < 8; ++pass) {
      std::string taken;
      WinMessage m;
      while (win_PeekMessage(&m)) {
        std::string t;
        switch (m.message) {
          case WM_KEYDOWN: t = "d" + std::to_string(m.wParam); break;
          case WM_KEYUP: t = "u" + std::to_string(m.wParam); break;
          case WM_LBUTTONDOWN: t = "L"; break;
          case WM_LBUTTONUP: t = "l"; break;
          case WM_RBUTTONDOWN: t = "R"; break;
          case WM_RBUTTONUP: t = "r"; break;
          default: continue;
        }
        taken += (taken.empty() ? "" : " ") + t;
      }
      if (taken.empty()) break;
      passes += (passes.empty() ? "" : " | ") + taken;
      // The frame after the first pass sees the key of the first press down.
      if (pass == 0 && c.events[0] == 'd') {
        EXPECT_NE(win_GetKeyState(std::stoi(std::string(c.events + 1))) & 0x8000, 0);
      }
    }
    EXPECT_EQ(passes, c.passes);
  }
}

TEST_F(WindowLayer, ResetKeepsOnlyNumAndScrollLock) {
  win_SetKeyDown(VK_NUMLOCK, true);
  win_SetKeyDown(VK_NUMLOCK, false);
  win_SetKeyDown(VK_CAPITAL, true);
  win_SetKeyDown(VK_CAPITAL, false);
  win_SetKeyDown('X', true);
  win_ResetKeyboardState();
  EXPECT_EQ(win_GetKeyState(VK_NUMLOCK), 1);
  EXPECT_EQ(win_GetKeyState(VK_CAPITAL), 0);
  EXPECT_EQ(win_GetKeyState('X'), 0);
}

intptr_t g_Seen = 0;
WinProc g_Previous = nullptr;
intptr_t Hook(WinHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  g_Seen += 100;
  return win_CallWindowProc(g_Previous, w, m, wp, lp);
}
intptr_t Base(WinHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  g_Seen += 1;
  return m == WM_SIZE ? win_LoWord(lp) : win_DefWindowProc(w, m, wp, lp);
}

TEST_F(WindowLayer, ProceduresChainAndCloseDestroysTheWindow) {
  g_Seen = 0;
  EXPECT_EQ(win_SetWindowProc(window_, &Base), &win_DefWindowProc);
  g_Previous = win_SetWindowProc(window_, &Hook);
  EXPECT_EQ(g_Previous, &Base);
  EXPECT_EQ(win_SendMessage(window_, WM_SIZE, 0, win_MakeLParam(640, 480)), 640);
  EXPECT_EQ(g_Seen, 101);
  win_PostMessage(window_, WM_CLOSE, 0, 0);
  WinMessage m;
  ASSERT_TRUE(NextOf({WM_CLOSE}, &m));
  win_DispatchMessage(m);
  EXPECT_FALSE(win_IsWindow(window_));
  win_PostQuitMessage(0);
  ASSERT_TRUE(NextOf({WM_QUIT}, &m));
}

TEST_F(WindowLayer, CapturedMouseMovesOnlyByRelativeMotion) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window_));
  e.motion.x = 50;
  e.motion.y = 60;
  SDL_PushEvent(&e);
  WinMessage m;
  ASSERT_TRUE(NextOf({WM_MOUSEMOVE}, &m));
  EXPECT_EQ(win_LoWord(m.lParam), 50);
  EXPECT_EQ(win_HiWord(m.lParam), 60);
  win_SetCapture(window_);
  EXPECT_TRUE(win_HasCapture());
  win_MoveMouseBy(160 - 50, 100 - 60);  // back to the centre, as the drag handler does
  e.motion.x = 0;                       // ignored while captured
  e.motion.y = 0;
  e.motion.xrel = 7;
  e.motion.yrel = -3;
  SDL_PushEvent(&e);
  ASSERT_TRUE(NextOf({WM_MOUSEMOVE}, &m));
  EXPECT_EQ(win_LoWord(m.lParam), 167);
  EXPECT_EQ(win_HiWord(m.lParam), 97);
  win_ReleaseCapture();
  EXPECT_FALSE(win_HasCapture());
}

TEST_F(WindowLayer, CursorCounterAndHiddenCursor) {
  WinCursor arrow = win_LoadArrowCursor();
  EXPECT_NE(arrow, nullptr);
  win_SetCursor(arrow);
  EXPECT_EQ(win_SetCursor(nullptr), arrow);
  EXPECT_EQ(win_GetCursor(), nullptr);
  EXPECT_EQ(win_ShowCursor(false), -1);
  EXPECT_EQ(win_ShowCursor(true), 0);
}

TEST(MessageBoxes, RecordedInOrderOrWrittenToStandardErrorHeadless) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // never a real box in a test
  win_RecordMessageBoxes(true);
  win_ClearRecordedMessageBoxes();
  EXPECT_EQ(win_MessageBox(nullptr, "one", "Talvar"), 1);
  EXPECT_EQ(win_MessageBox(nullptr, "two", "Talvar"), 1);
  ASSERT_EQ(win_RecordedMessageBoxes().size(), 2u);
  EXPECT_EQ(win_RecordedMessageBoxes()[1], "two");
  win_RecordMessageBoxes(false);
  win_ClearRecordedMessageBoxes();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(win_MessageBox(nullptr, "Missing Dll Entry: prs_Flip", "Talvar"), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Talvar: Missing Dll Entry: prs_Flip\n");
}

uint32_t g_FakeNow = 0;
uint32_t FakeTime() { return g_FakeNow; }
void FakeSleep(uint32_t ms) { g_FakeNow += ms; }

TEST(Clock, InjectedClockAndRoundingSwitch) {
  g_FakeNow = 500;
  win_SetClock(&FakeTime, &FakeSleep);
  win_Sleep(2000);
  EXPECT_EQ(win_TimeGetTime(), 2500u);
  win_SetClock(nullptr, nullptr);
  const uint32_t a = win_TimeGetTime();
  win_Sleep(2);
  EXPECT_GE(win_TimeGetTime() - a, 2u);

  win_SetRoundingTruncate();
  EXPECT_TRUE(win_IsRoundingTruncate());
  EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
  volatile float x = 1.0f;
  volatile float third = x / 3.0f;  // truncated: below the nearest value
  win_SetRoundingNearest();
  volatile float nearest = x / 3.0f;
  EXPECT_LT(third, nearest);
  EXPECT_FALSE(win_IsRoundingTruncate());
}

TEST(Library, OnlyTheProgramFolderOrAnAbsolutePath) {
  const std::string folder = win_ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(win_LoadLibrary("libc.so.6"), nullptr);  // on the search path only
  EXPECT_EQ(win_LoadLibrary(""), nullptr);
  EXPECT_EQ(win_LoadLibrary(nullptr), nullptr);
  WinLibrary libc = win_LoadLibrary("/lib/x86_64-linux-gnu/libc.so.6");
  if (libc) {
    EXPECT_NE(win_GetProcAddress(libc, "malloc"), nullptr);
    EXPECT_EQ(win_GetProcAddress(libc, "prs_NoSuchExport"), nullptr);
    win_FreeLibrary(libc);
  }
}

}  // namespace
