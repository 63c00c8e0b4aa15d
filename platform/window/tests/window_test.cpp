// The window layer headless: SDL events become messages with virtual-key codes, window
// procedures chain, a captured mouse reports relative motion, and the message boxes, the
// clock and the rounding switch behave as the game expects.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The game's window of any size stands in the middle of its screen; one larger than the
// screen keeps to the screen's top left corner.
TEST_F(WindowLayer, ACentredWindowStandsInTheMiddleOfItsScreen) {
  SDL_Rect screen{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0) << SDL_GetError();
  const struct {
    int width, height;
  } sizes[] = {{640, 480}, {320, 200}, {screen.w, screen.h}, {screen.w + 400, screen.h + 300}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.width);
    win_CentreWindow(window_, size.width, size.height);
    int w = 0, h = 0, x = -1, y = -1;
    win_GetClientSize(window_, &w, &h);
    win_GetWindowPosition(window_, &x, &y);
    EXPECT_EQ(w, size.width);
    EXPECT_EQ(h, size.height);
    EXPECT_EQ(x, screen.x + std::max(0, (screen.w - size.width) / 2));
    EXPECT_EQ(y, screen.y + std::max(0, (screen.h - size.height) / 2));
  }
  int x = -1, y = -1;
  win_GetWindowPosition(nullptr, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  win_CentreWindow(nullptr, 640, 480);  // no window: nothing happens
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

TEST(MessageBoxes, TextIsWrappedToTheBoxWidth) {
  struct Case {
    const char* what;
    std::string text;
    size_t columns;
    std::string wrapped;
  };
  const Case cases[] = {
      {"short", "Data/Main.cpr fehlt.", 64, "Data/Main.cpr fehlt."},
      {"broken between words", "aaa bbb ccc", 7, "aaa bbb\nccc"},
      {"a line just full", "aaaa bbb", 8, "aaaa bbb"},
      {"runs of blanks become one", "  a   b ", 64, "a b"},
      {"its own breaks are kept", "one\ntwo three", 5, "one\ntwo\nthree"},
      {"a long word is cut", "abcdefghij", 4, "abcd\nefgh\nij"},
      {"a long word after a short one", "ab cdefghij", 4, "ab\ncdef\nghij"},
      {"umlauts count one each", "\xC3\xA4\xC3\xB6\xC3\xBC \xC3\xA4\xC3\xB6\xC3\xBC", 3,
       "\xC3\xA4\xC3\xB6\xC3\xBC\n\xC3\xA4\xC3\xB6\xC3\xBC"},
      {"a cut keeps an umlaut whole", "\xC3\xA4\xC3\xA4\xC3\xA4", 2, "\xC3\xA4\xC3\xA4\n\xC3\xA4"},
      {"empty", "", 64, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(win_WrapBoxText(c.text, c.columns), c.wrapped) << c.what;

  // The damaged-archive message with a long folder: no line is wider than the box, and the
  // words are all there in order.
  const std::string message =
      "Data/Main.cpr in /home/spieler/Spiele/zinnwacht/build/release/data cannot be read: it is "
      "damaged or not an archive. Start talvar in the folder that holds its data (scripts/run "
      "starts it in build/release/data).";
  const std::string wrapped = win_WrapBoxText(message, 64);
  std::istringstream lines(wrapped);
  std::string line, joined;
  int count = 0;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), 64u) << line;
    joined += (count++ > 0 ? " " : "") + line;
  }
  EXPECT_EQ(joined, message);
  EXPECT_GE(count, 3);
}

namespace {

std::string g_ShownCaption, g_ShownText;
bool g_TerminateEndsWhileUp = false;

void RecordShown(const char* caption, const char* text, void*) {
  g_ShownCaption = caption;
  g_ShownText = text;
  struct sigaction now {};
  sigaction(SIGTERM, nullptr, &now);
  g_TerminateEndsWhileUp = now.sa_handler == SIG_DFL;
}

// As SDL's handler does: it only queues a quit request.
volatile sig_atomic_t g_QuitRequested = 0;
void QuitRequested(int) { g_QuitRequested = 1; }

}  // namespace

TEST(MessageBoxes, ShownBoxAlsoGoesToStandardErrorAndTheSignalsComeBack) {
  struct sigaction quit {
  }, before{};
  quit.sa_handler = QuitRequested;
  sigemptyset(&quit.sa_mask);
  sigaction(SIGTERM, &quit, &before);
  win_SetMessageBoxShowerForTest(RecordShown);
  const std::string text(100, 'x');
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(win_MessageBox(nullptr, (text + " y").c_str(), "Talvar"), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Talvar: " + text + " y\n");
  win_SetMessageBoxShowerForTest(nullptr);
  EXPECT_EQ(g_ShownCaption, "Talvar");
  EXPECT_EQ(g_ShownText, text.substr(0, 64) + "\n" + text.substr(64) + " y");
  EXPECT_TRUE(g_TerminateEndsWhileUp);
  struct sigaction after {};
  sigaction(SIGTERM, &before, &after);
  EXPECT_EQ(after.sa_handler, QuitRequested) << "the program's own handler is back";
}

namespace {

int g_HelperPipe = -1;  // where the box's helper process is told

// As SDL shows a box on X11: a forked process draws it while the caller waits, and waits again
// when a signal interrupts the wait.
void ShowInAForkedHelper(const char*, const char*, void*) {
  const pid_t helper = fork();
  if (helper == 0) {
    for (;;) pause();
  }
  if (write(g_HelperPipe, &helper, sizeof helper) != static_cast<ssize_t>(sizeof helper)) _exit(3);
  int status = 0;
  while (waitpid(helper, &status, 0) == -1 && errno == EINTR) {
  }
}

}  // namespace

// Real processes: a "game" that handles SIGTERM and SIGINT as SDL does shows a box whose
// helper process waits for a click. Each signal ends the game, and the helper goes with it.
TEST(MessageBoxes, TerminateSignalEndsTheGameAndTheBoxGoesWithIt) {
  for (const int sig : {SIGTERM, SIGINT, SIGKILL}) {
    int told[2], held[2];
    ASSERT_EQ(pipe(told), 0);
    ASSERT_EQ(pipe(held), 0);  // its write end stays open in the game and the helper only
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
      close(told[0]);
      close(held[0]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      struct sigaction quit {};
      quit.sa_handler = QuitRequested;
      sigemptyset(&quit.sa_mask);
      sigaction(SIGTERM, &quit, nullptr);
      sigaction(SIGINT, &quit, nullptr);
      g_HelperPipe = told[1];
      win_SetMessageBoxShowerForTest(ShowInAForkedHelper);
      win_MessageBox(nullptr, "Data/Main.cpr ist beschaedigt.", "Talvar");
      _exit(0);  // the box was closed, which nobody here does
    }
    close(told[1]);
    close(held[1]);
    pid_t helper = 0;
    ASSERT_EQ(read(told[0], &helper, sizeof helper), static_cast<ssize_t>(sizeof helper)) << sig;
    ASSERT_GT(helper, 0);
    ASSERT_EQ(kill(game, sig), 0);
    // Its end, or a generous deadline that only guards a broken run.
    const int gameEnd = static_cast<int>(syscall(SYS_pidfd_open, game, 0));
    ASSERT_GE(gameEnd, 0);
    pollfd ended{gameEnd, POLLIN, 0};
    const bool gone = poll(&ended, 1, 120000) == 1;
    close(gameEnd);
    if (!gone) {
      kill(game, SIGKILL);
      kill(helper, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    EXPECT_TRUE(gone) << "signal " << sig << " did not end the game while its box was up";
    ASSERT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
    // End of file once the helper is gone too; the deadline only guards a broken run.
    pollfd p{held[0], POLLIN, 0};
    const bool helperGone = poll(&p, 1, 120000) == 1;
    EXPECT_TRUE(helperGone) << "the box's helper outlived the game (signal " << sig << ")";
    if (!helperGone) kill(helper, SIGKILL);
    char byte = 0;
    EXPECT_EQ(read(held[0], &byte, 1), 0);
    close(told[0]);
    close(held[0]);
  }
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
