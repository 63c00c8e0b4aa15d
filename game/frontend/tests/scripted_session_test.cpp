// A scripted session on the whole program, headless with the real renderer library on the
// sample data: past the title show to the main menu, a new player is created on the new-player
// page, the music volume is raised in the options popup, and the program is left. The profile
// and settings files then hold exactly those changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/core/game_state.h"
#include "game/core/settings_file.h"
#include "game/core/ui_services.h"
#include "game/frontend/options_popup.h"
#include "game/frontend/tests/program_script.h"
#include "game/sim/profile_file.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/popup_commands.h"
#include "game/ui/ui_state.h"
#include "game/widgets/popup_panel.h"
#include "game/widgets/widget_list.h"
#include "platform/window/window.h"

namespace fe {
namespace {

using fetest::ClickWidget;
using fetest::Key;
using fetest::Move;
using fetest::PopupRowShowing;
using fetest::Post;
using fetest::WidgetWithId;

constexpr int kNewPlayerEntry = 98;
constexpr int kOptionsEntry = 46;
constexpr int kSoundEntry = 13;

// The player: one step each time the clock is slept on, once the previous step's effect shows.
struct Script : fetest::ProgramScript {
  void Act() override {
    const bool menu = Screen_CurrentType() == kScreenMainMenu && ui::g_Ui.mainMenuSubScreen == 0;
    switch (step) {
      case 0:  // the menu with its first popup
        if (!menu || ui::Popup_OpenMenu() < 0 || !PopupRowShowing(kNewPlayerEntry)) return;
        trail.push_back("menu " + std::to_string(ui::Popup_OpenMenu()));
        ClickWidget(PopupRowShowing(kNewPlayerEntry));
        Next(1);
        return;
      case 1:
        if (Screen_CurrentType() != 19) return;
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
          const UiWidget* sound = PopupRowShowing(kSoundEntry);
          if (!sound) return;
          Move(sound->x + sound->width / 2, sound->y + sound->height / 2);
          Next(4);
          return;
        }
        if (std::getenv("ZW_SCRIPT_TRACE")) {
          std::fprintf(stderr, "popup %d rows %d offset %d:", ui::Popup_OpenMenu(),
                       ui::g_Ui.rowCount, ui::g_Ui.scrollOffset);
          for (int r = 0; r < ui::g_Ui.rowCount; ++r) {
            std::fprintf(stderr, " %d",
                         ui::Popup_EntryIdAt(ui::Popup_OpenMenu(), ui::g_Ui.rowList[r]));
          }
          std::fprintf(stderr, "\n");
        }
        if (const UiWidget* row = PopupRowShowing(kOptionsEntry)) {
          ClickWidget(row);
        } else if (ui::Popup_OpenMenu() != 0) {
          if (const UiWidget* back = WidgetWithId(widgets::kFrameButtonId)) ClickWidget(back);
        } else if (const UiWidget* down = WidgetWithId(widgets::kDownArrowId)) {
          ClickWidget(down);
        }
        Wait(300);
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
};

TEST(FrontendSession, TitleToMenuNewPlayerAndVolumeAreSavedExactly) {
  // The files as they stand before the session.
  ProfileBlock before{};  // the guest entries are not the defaults' to fill
  Profile_SetDefaultsIn(&before);
  before.commentaryLevel = 4;
  const GameSettings settings = fetest::MenuSettings();

  Script script;
  bool skipped = false;
  std::vector<uint8_t> saved;
  std::string text;
  const int result = fetest::RunProgram(script, before, settings, false, &skipped, &saved, &text);
  if (skipped) GTEST_SKIP() << "no sample data";

  EXPECT_EQ(result, 1);
  const std::vector<std::string> trail = {"menu 3", "new player page", "options", "sound row",
                                          "music 64"};
  EXPECT_EQ(script.trail, trail) << "step " << script.step << " screen "
                                 << int(Screen_CurrentType()) << " popup " << ui::Popup_OpenMenu();

  ProfileBlock expected = before;
  expected.currentProfile = 0;
  expected.coats[0] = 0;
  std::memset(expected.names[0], 0, kProfileNameSize);
  std::strcpy(expected.names[0], "tester");  // typed without shift
  expected.musicVolume = 64;
  ASSERT_EQ(saved.size(), sizeof(ProfileBlock));
  ProfileBlock after;
  std::memcpy(&after, saved.data(), sizeof after);
  for (size_t i = 0; i < sizeof after; ++i) {
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&after)[i],
              reinterpret_cast<const uint8_t*>(&expected)[i])
        << "profile byte " << i;
  }
  EXPECT_EQ(text, Settings_Compose(settings, expected));
}

}  // namespace
}  // namespace fe
