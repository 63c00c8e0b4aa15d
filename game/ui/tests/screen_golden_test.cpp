// The briefing, tutorial and help screens drawn by the real renderer library on a headless
// screen, on the sample data, compared with golden pictures. After an intended change, rewrite
// and review them:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/ui_tests --gtest_filter='ScreenGolden*'
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/core/display_modes.h"
#include "game/core/game_state.h"
#include "game/core/ui_services.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_rules.h"
#include "game/ui/briefing_screens.h"
#include "game/ui/overlay_screens.h"
#include "game/ui/screen_switch.h"
#include "game/ui/tests/golden_fixture.h"
#include "game/ui/tests/ui_test_support.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/screen_neighbours.h"
#include "platform/archive/archive.h"
#include "platform/window/window.h"
#include "renderer/include/prismara.h"

namespace ui {
namespace {

class ScreenGoldenTest : public uitest::GoldenTest {
 protected:
  void TearDown() override {
    ScreenNeighbours_Install(nullptr);
    GoldenTest::TearDown();
  }
  void Open(int width, int height) { OpenMenuScreen("screen golden", width, height); }
  // The level's help picture, as the level loading keeps it.
  class LevelPictures : public ScreenNeighbours {
   public:
    TextureHandle help = nullptr;
    TextureHandle Level_HelpPicture() override { return help; }
  } pictures_;
};

TEST_F(ScreenGoldenTest, BriefingAt800By600) {
  Open(800, 600);
  g_Display.modeIndex = 1;
  g_Sim.chapter = 8;
  ui::Screen_SetType(kScreenBriefing);
  widgets::Widget_DrawAll();
  Compare("briefing_800.tga");
}

TEST_F(ScreenGoldenTest, TutorialStepAt1024By768) {
  Open(1024, 768);
  g_Display.modeIndex = 2;
  g_Sim.chapter = kTutorialChapter;
  g_Sim.level = 2;
  g_World.tutorialStep = 4;
  Hud_LoadButtonSheets();
  ui::Screen_SetType(kScreenTutorial);
  Tutorial_Draw();
  Compare("tutorial_1024.tga");
}

TEST_F(ScreenGoldenTest, HelpAt800By600) {
  Open(800, 600);
  g_Display.modeIndex = 1;
  pictures_.help = prs_LoadMemoryTexture("images/Demo/Spielhilfe.jpg", 0x1000000u);
  ASSERT_NE(pictures_.help, nullptr);
  ScreenNeighbours_Install(&pictures_);
  ui::Screen_SetType(22);
  HelpScreen_Draw();
  Compare("help_800.tga");
}

}  // namespace
}  // namespace ui
