// The scenario select page and the hotseat set-up drawn by the real renderer library at
// 800 x 600 on the sample data, compared with golden pictures (see golden_screen.h for
// rewriting them).
#include <gtest/gtest.h>

#include <cstdio>

#include "game/core/ui_services.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/hotseat_setup.h"
#include "game/frontend/scenario_select.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/golden_screen.h"
#include "game/sim/profile_file.h"
#include "game/sim/session_hooks.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/widget_list.h"
#include "tools/testkit/screen_type.h"

namespace fe {
namespace {

class SetupScreensGoldenTest : public fetest::GoldenScreenTest {
 protected:
  void SetUp() override {
    GoldenScreenTest::SetUp();
    // A skip or fatal failure in the base set-up only leaves that function, so it has to be tested
    // again here before more state is prepared.
    if (IsSkipped() || HasFatalFailure()) return;
    Session_ClearSlots();
    g_Slots = SlotTable{};
    // Ten coats are marked free first; the three named profiles then take coats 0 to 2.
    for (int p = 0; p < 10; ++p) g_Profile.coats[p] = kFreeCoat;
    const char* const names[3] = {"Gunhild", "Ortwin", "Brunhilde"};
    for (int p = 0; p < 3; ++p) {
      std::snprintf(g_Profile.names[p], kProfileNameSize, "%s", names[p]);
      g_Profile.coats[p] = static_cast<uint8_t>(p);
    }
    g_Profile.currentProfile = 0;
  }
  void TearDown() override {
    // The hotseat screen is freed only if it was built, since the scenario test comes through here
    // too. Both screens go before the widget list is cleared, and the base tear-down runs last.
    if (g_HotseatSetupOpen) HotseatSetup_Free();
    ScenarioSelect_Free();
    widgets::Widget_ClearAll();
    Session_ClearSlots();
    g_Slots = SlotTable{};
    ui::g_Ui = ui::UiState{};
    g_QuickMatch = QuickMatchSettings{};
    g_MapChoice = -1;
    g_ModePicture = nullptr;
    GoldenScreenTest::TearDown();
  }
};

TEST_F(SetupScreensGoldenTest, ScenarioSelectWithTheMapListOpenAt800By600) {
  g_QuickMatch.computerOpponents = 3;
  g_QuickMatch.computerSkill = 10;
  g_MapChoice = 6;
  ScenarioSelect_Build();
  UiWidget* tactics = nullptr;
  for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
    if (w->id == 390) tactics = w;
  }
  ASSERT_NE(tactics, nullptr);
  tactics->press(tactics);
  DropDownList* map = g_ScenarioLists[1];
  // The header's click handler opens the list before the hover handler marks its third row; both
  // get their own widget as argument.
  map->header->click(map->header);
  map->rows[2]->hover(map->rows[2]);
  g_WidgetList.tooltipId = 6;
  ScenarioSelect_Draw();
  Compare("scenario_select_map_800.tga");
}

TEST_F(SetupScreensGoldenTest, HotseatSetupAt800By600) {
  SetScreenTypeForTest(8);
  HotseatSetup_Build();
  g_WidgetList.tooltipId = 62;
  HotseatSetup_Draw();
  Compare("hotseat_setup_800.tga");
}

TEST_F(SetupScreensGoldenTest, HotseatSetupInQuickGameAt800By600) {
  SetScreenTypeForTest(8);
  HotseatSetup_Build();
  // The button's own handler changes the type, so the picture shows the preset and the controls as
  // a click leaves them.
  g_Setup.gameTypeButtons[kTypeQuickGame]->click(g_Setup.gameTypeButtons[kTypeQuickGame]);
  HotseatSetup_Draw();
  Compare("hotseat_setup_quick_800.tga");
}

}  // namespace
}  // namespace fe
