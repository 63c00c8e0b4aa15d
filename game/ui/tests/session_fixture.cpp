/*
 * Runs the whole program headless inside a test, with the script living in the callbacks the
 * program makes. RunSession prepares the data, clock and services, then stays in Game_Main until
 * the program ends. Meanwhile the front end's menu callback requests a match, and a world's frame
 * callback can post clicks and end the run through Finish. Input is only queued on the main
 * window, so a script sees its effect later, not when Click returns. Time is the shared g_Now,
 * which moves only when something adds to it.
 */
#include "game/ui/tests/session_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/core/display_modes.h"
#include "game/core/game_main.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/renderer_binding.h"
#include "game/core/ui_services.h"
#include "game/sim/match_request.h"
#include "game/sim/match_setup.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_rows.h"
#include "game/ui/screen_builders.h"
#include "game/ui/ui_install.h"
#include "game/widgets/interface_neighbours.h"
#include "platform/window/clock.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/scratch_folder.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

// The level's head-up display sheets, as the world's level loading would hand them to the
// interface (the sessions run without the world presentation).
class SessionHudArt : public UiWorldNeighbours {
 public:
  TextureHandle sheets[8] = {};
  int loadedWidth = 0;
  TextureHandle Level_HudArt(int slot) override {
    if (slot < 0 || slot >= 8 || g_RendererSlots.prs_LoadMemoryTexture == nullptr) return nullptr;
    // Reloads all eight sheets when the display width differs from the one they were loaded for;
    // otherwise the cached handles are returned.
    if (loadedWidth != g_Display.width) {
      static const char* const kNames[8] = {
          "Steinblende_Grass", "Mittelblende", "Karte",       "Karte",
          "Buttons1",          "Buttons2",     "Magieblende", "Zeppelinblende"};
      const bool wide = g_Display.width >= 1024;
      for (int i = 0; i < 8; ++i) {
        // Slot 3 differs by size: width 1280 gives 1024Kompass.tga, width 800 gives 0640Karte.tga.
        const std::string name = std::string("images/MenuItems/32Bit/") + (wide ? "1024" : "0640") +
                                 (i == 3 && wide ? "Kompass" : kNames[i]) + ".tga";
        sheets[i] = prs_LoadMemoryTexture(name.c_str(), 0x1010003u);
      }
      loadedWidth = g_Display.width;
    }
    return sheets[slot];
  }
};

uint32_t FakeTime() { return g_Now; }
void FakeSleep(uint32_t ms) { g_Now += ms; }

}  // namespace

void ScriptedWorld::Finish(const std::string& why) {
  trail.push_back(why);
  step = 9;
  win_PostMessage(Input_MainWindow()->Handle(), WM_CLOSE, 0, 0);
}

// y goes in the high word and x in the low; the mask keeps a negative x from overwriting y. At(10,
// 20) is 20 * 65536 + 10 = 1310730.
intptr_t At(int x, int y) { return static_cast<intptr_t>((y << 16) | (x & 0xFFFF)); }

uint32_t g_Now = 1000;

void Click(int x, int y) {
  WinHandle w = Input_MainWindow()->Handle();
  win_PostMessage(w, WM_MOUSEMOVE, 0, At(x, y));
  win_PostMessage(w, WM_LBUTTONDOWN, 1, At(x, y));
  win_PostMessage(w, WM_LBUTTONUP, 0, At(x, y));
}

void ClickRow(int row) {
  // Inside the row's button whether the column has slid in yet or not.
  Click(10, ui::PopupRows_RowY(row) + 8);
}

void StartingFrontend::MainMenu_Draw(int brightness) {
  if (brightness != 255 || g_Game.menuFlag != 1) return;
  // A second visit to the menu means the match is over, so the window closes instead of starting
  // another.
  if (started) {
    win_PostMessage(Input_MainWindow()->Handle(), WM_CLOSE, 0, 0);
    return;
  }
  // As the scenario screens leave it: a quick game, the menu's popups closed.
  MatchSetup quick;
  quick.quick.gameType = 1;
  ui::Popup_SetOpen(-1);
  Match_RequestConfigured(8, 1, quick);
  g_Game.menuFlag = 0;
  started = true;
}

bool RunSession(WorldServices& world, FrontendServices& frontend, int* result) {
  const fs::path data = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  if (!fs::exists(data)) {
    // GTEST_SKIP returns from a void function, so the lambda takes that return and RunSession can
    // still report false.
    [&] { GTEST_SKIP() << "no sample data at " << data; }();
    return false;
  }
  testkit::ScratchFolder folder("Data");
  fs::copy_file(data, folder.File("Data/Main.cpr"));
  const fs::path previous = fs::current_path();
  fs::current_path(folder.Path());
  g_Now = 1000;
  win_UseHeadlessVideo();
  win_SetClock(&FakeTime, &FakeSleep);
  win_RecordMessageBoxes(true);

  Ui_InstallSubsystem();
  SessionHudArt art;
  UiWorldNeighbours_Install(&art);
  World_Install(&world);
  Frontend_Install(&frontend);
  {
    // The inner scope destroys the window while the services are still installed.
    CMainWnd window;
    *result = Game_Main(window, (std::string(ZW_BINARY_DIR) + "/bin/libprismara.so").c_str());
  }
  // art is a local, so its pointer must be withdrawn before this function returns.
  UiWorldNeighbours_Install(nullptr);
  World_Install(nullptr);
  Frontend_Install(nullptr);
  Ui_Install(nullptr);
  Ui_InstallHooks(nullptr);
  win_SetClock(nullptr, nullptr);
  win_RecordMessageBoxes(false);
  fs::current_path(previous);
  return true;
}

}  // namespace uitest
