// A scripted session on the whole program, headless with the real renderer library on the
// sample data: past the title show to the main menu, a new player is created on the new-player
// page, the music volume is raised in the options popup, and the program is left. The profile
// and settings files then hold exactly those changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/game_main.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/settings_file.h"
#include "game/core/ui_services.h"
#include "game/frontend/frontend_install.h"
#include "game/frontend/options_popup.h"
#include "game/sim/profile_file.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_panel.h"
#include "game/ui/ui_install.h"
#include "game/ui/widget_list.h"
#include "platform/window/clock.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "tools/testkit/scratch_folder.h"

namespace fe {
namespace {

namespace fs = std::filesystem;

constexpr int kNewPlayerEntry = 98;
constexpr int kOptionsEntry = 46;
constexpr int kSoundEntry = 13;

intptr_t At(int x, int y) { return static_cast<intptr_t>((y << 16) | (x & 0xFFFF)); }
WinHandle Window() { return Input_MainWindow() ? Input_MainWindow()->Handle() : nullptr; }

void Post(uint32_t message, uintptr_t w, intptr_t l) {
  if (Window()) win_PostMessage(Window(), message, w, l);
}
void Move(int x, int y) { Post(WM_MOUSEMOVE, 0, At(x, y)); }
void Click(int x, int y) {
  Move(x, y);
  Post(WM_LBUTTONDOWN, 1, At(x, y));
  Post(WM_LBUTTONUP, 0, At(x, y));
}
void ClickWidget(const UiWidget* w) { Click(w->x + w->width / 2, w->y + w->height / 2); }
void Key(int key) {
  Post(WM_KEYDOWN, static_cast<uintptr_t>(key), 0);
  Post(WM_KEYUP, static_cast<uintptr_t>(key), 0);
}

// The row widget that shows a popup entry, or null.
const UiWidget* RowShowing(int entry) {
  for (int i = 0; i < ui::kPanelVisibleRows; ++i) {
    const int row = g_Ui.scrollOffset + i;
    if (row >= g_Ui.rowCount) break;
    if (ui::Popup_EntryIdAt(ui::Popup_OpenMenu(), g_Ui.rowList[row]) == entry) {
      return ui::g_PopupPanel.rowWidgets[i];
    }
  }
  return nullptr;
}

const UiWidget* WidgetWithId(int id) {
  for (const UiWidget* w = g_UiMouse.head; w; w = w->next) {
    if (w->id == id) return w;
  }
  return nullptr;
}

// The player: one step each time the clock is slept on, once the previous step's effect shows.
struct Script {
  int step = 0;
  uint32_t now = 1000;
  uint32_t lastPoke = 0;
  uint32_t waitUntil = 0;
  int sleeps = 0;
  std::vector<std::string> trail;

  void Advance() {
    if (++sleeps > 60000) g_Game.quitFlag = 1;  // a stuck script fails instead of hanging
    if (std::getenv("ZW_SCRIPT_TRACE") && sleeps % 2000 == 0) {
      std::fprintf(stderr, "t %u step %d screen %d popup %d input %d sleeps %d\n", now, step,
                   ML_MenueTyp, ui::Popup_OpenMenu(), g_Game.widgetInput, sleeps);
    }
    if (!Window()) return;
    // Picture shows end at a mouse button.
    if (g_Game.widgetInput == 0 && now - lastPoke > 200) {
      lastPoke = now;
      Post(WM_RBUTTONDOWN, 2, At(5, 5));
      Post(WM_RBUTTONUP, 0, At(5, 5));
    }
    if (now < waitUntil || g_Game.widgetInput == 0) return;
    const bool menu = ML_MenueTyp == kScreenMainMenu && g_Ui.mainMenuSubScreen == 0;
    switch (step) {
      case 0:  // the menu with its first popup
        if (!menu || ui::Popup_OpenMenu() < 0 || !RowShowing(kNewPlayerEntry)) return;
        trail.push_back("menu " + std::to_string(ui::Popup_OpenMenu()));
        ClickWidget(RowShowing(kNewPlayerEntry));
        Next(1);
        return;
      case 1:
        if (ML_MenueTyp != 19) return;
        trail.push_back("new player page");
        for (const char* c = "TESTER"; *c; ++c) Key(*c);
        Next(2);
        return;
      case 2: {
        const UiWidget* ok = WidgetWithId(382);
        if (!ok || ok->state != kWidgetNormal) return;
        ClickWidget(ok);
        Next(3);
        return;
      }
      case 3:  // back in the popups: walk to the options
        if (!menu || ui::Popup_OpenMenu() < 0) return;
        if (ui::Popup_OpenMenu() == 25) {
          trail.push_back("options");
          const UiWidget* sound = RowShowing(kSoundEntry);
          if (!sound) return;
          Move(sound->x + sound->width / 2, sound->y + sound->height / 2);
          Next(4);
          return;
        }
        if (std::getenv("ZW_SCRIPT_TRACE")) {
          std::fprintf(stderr, "popup %d rows %d offset %d:", ui::Popup_OpenMenu(), g_Ui.rowCount,
                       g_Ui.scrollOffset);
          for (int r = 0; r < g_Ui.rowCount; ++r) {
            std::fprintf(stderr, " %d", ui::Popup_EntryIdAt(ui::Popup_OpenMenu(), g_Ui.rowList[r]));
          }
          std::fprintf(stderr, "\n");
        }
        if (const UiWidget* row = RowShowing(kOptionsEntry)) {
          ClickWidget(row);
        } else if (ui::Popup_OpenMenu() != 0) {
          if (const UiWidget* back = WidgetWithId(ui::kFrameButtonId)) ClickWidget(back);
        } else if (const UiWidget* down = WidgetWithId(ui::kDownArrowId)) {
          ClickWidget(down);
        }
        waitUntil = now + 300;
        return;
      case 4: {
        if (g_Options.buttons[3] == nullptr || g_Options.buttons[3]->kind != kWidgetButton) {
          return;
        }
        trail.push_back("sound row");
        ClickWidget(g_Options.buttons[3]);  // music plus
        Next(5);
        return;
      }
      case 5:
        if (g_Profile.musicVolume == 48) return;
        trail.push_back("music " + std::to_string(g_Profile.musicVolume));
        Post(WM_CLOSE, 0, 0);
        Next(6);
        return;
      default: return;
    }
  }
  void Next(int s) {
    step = s;
    waitUntil = now + 200;
  }
};
Script* g_Script = nullptr;

uint32_t ScriptTime() { return g_Script->now; }
void ScriptSleep(uint32_t ms) {
  // Picture shows run on time alone: their waits pass five times faster, so fewer frames are drawn.
  g_Script->now += g_Game.widgetInput == 0 ? ms * 5 : (ms ? ms : 1);
  g_Script->Advance();
}

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FrontendSession, TitleToMenuNewPlayerAndVolumeAreSavedExactly) {
  const fs::path data = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  if (!fs::exists(data)) GTEST_SKIP() << "no sample data at " << data;
  testkit::ScratchFolder folder("Data");
  fs::copy_file(data, folder.File("Data/Main.cpr"));

  // The files as they stand before the session.
  ProfileBlock before{};  // the guest entries are not the defaults' to fill
  Profile_SetDefaultsIn(&before);
  before.commentaryLevel = 4;
  GameSettings settings;
  settings.resolutionX = settings.gameWidth = 800;
  settings.resolutionY = 600;
  ASSERT_TRUE(Profile_SaveTo(folder.File("Data/Spieler.dat"), before));
  ASSERT_TRUE(Settings_SaveTo(folder.File("Settings.dat"), settings, before));

  const fs::path previous = fs::current_path();
  fs::current_path(folder.Path());
  Script script;
  g_Script = &script;
  win_UseHeadlessVideo();
  win_SetClock(&ScriptTime, &ScriptSleep);
  win_RecordMessageBoxes(true);
  Ui_InstallSubsystem();
  Frontend_InstallSubsystem();
  // The program starts as a fresh process would, whatever an earlier test left open.
  g_Game = GameState{};
  g_Ui = UiState{};
  int result = 0;
  {
    CMainWnd window;
    result = Game_Main(window, (std::string(ZW_BINARY_DIR) + "/bin/libprismara.so").c_str());
  }
  Ui_Install(nullptr);
  Ui_InstallHooks(nullptr);
  win_SetClock(nullptr, nullptr);
  win_RecordMessageBoxes(false);
  fs::current_path(previous);
  g_Script = nullptr;

  EXPECT_EQ(result, 1);
  const std::vector<std::string> trail = {"menu 3", "new player page", "options", "sound row",
                                          "music 64"};
  EXPECT_EQ(script.trail, trail) << "step " << script.step << " screen " << int(ML_MenueTyp)
                                 << " popup " << ui::Popup_OpenMenu();

  ProfileBlock expected = before;
  expected.currentProfile = 0;
  expected.coats[0] = 0;
  std::memset(expected.names[0], 0, kProfileNameSize);
  std::strcpy(expected.names[0], "tester");  // typed without shift
  expected.musicVolume = 64;
  const std::vector<uint8_t> saved = Bytes(folder.File("Data/Spieler.dat"));
  ASSERT_EQ(saved.size(), sizeof(ProfileBlock));
  ProfileBlock after;
  std::memcpy(&after, saved.data(), sizeof after);
  for (size_t i = 0; i < sizeof after; ++i) {
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&after)[i],
              reinterpret_cast<const uint8_t*>(&expected)[i])
        << "profile byte " << i;
  }
  const std::vector<uint8_t> text = Bytes(folder.File("Settings.dat"));
  const std::string composed = Settings_Compose(settings, expected);
  EXPECT_EQ(std::string(text.begin(), text.end()), composed);
}

}  // namespace
}  // namespace fe
