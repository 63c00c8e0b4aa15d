// The scenario set-up screen drawn by the real renderer library at 800 x 600 on the sample data,
// compared with golden pictures (see golden_screen.h for rewriting them).
#include <gtest/gtest.h>

#include <cstdio>

#include "game/frontend/drop_down_list.h"
#include "game/frontend/scenario_select.h"
#include "game/frontend/scenario_setup.h"
#include "game/frontend/scenario_setup_draw.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/golden_screen.h"
#include "game/sim/profile_file.h"
#include "game/sim/session_hooks.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/widget_list.h"

namespace fe {
namespace {

class ScenarioSetupGoldenTest : public fetest::GoldenScreenTest {
 protected:
  void SetUp() override {
    GoldenScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    g_Session = SessionState{};
    g_Profile.currentProfile = 0;
    std::snprintf(g_Profile.names[0], kProfileNameSize, "Gunhild");
    g_Ui.computerOpponents = 3;
    g_Ui.computerSkill = 5;
    g_Ui.factionChoice = 1;
    g_Ui.matchGameType = 2;
    g_MapChoice = 4;
    ML_MenueTyp = 20;
    ScenarioSetup_Build();
  }
  void TearDown() override {
    if (g_ScenarioSetupOpen) ScenarioSetup_Free();
    ui::Widget_ClearAll();
    g_Session = SessionState{};
    g_Ui = UiState{};
    g_MapChoice = -1;
    GoldenScreenTest::TearDown();
  }
};

TEST_F(ScenarioSetupGoldenTest, CustomOptionsAt800By600) {
  g_UiMouse.tooltipId = 10;
  ScenarioSetup_UpdateStartButton();
  ScenarioSetup_Draw();
  Compare("scenario_setup_custom_800.tga");
}

TEST_F(ScenarioSetupGoldenTest, StrategyWithTheMapListOpenAt800By600) {
  UiWidget strategy;
  strategy.id = kTypeStrategy;
  Setup_OnGameTypeButton(&strategy);
  DropDownList* map = SetupList(1);
  SetOpenDropList(map);
  map->state = kListOpen;
  DropList_EnableRows(map);
  map->list.highlightedRow = 7;
  ScenarioSetup_Draw();
  Compare("scenario_setup_strategy_map_800.tga");
  map->state = kListClosed;
  SetOpenDropList(nullptr);
}

}  // namespace
}  // namespace fe
