// The scenario set-up screen drawn by the real renderer library at 800 x 600 on the sample data,
// compared with golden pictures (see golden_screen.h for rewriting them).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "game/frontend/drop_down_list.h"
#include "game/frontend/scenario_select.h"
#include "game/frontend/scenario_setup.h"
#include "game/frontend/scenario_setup_draw.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/golden_screen.h"
#include "game/sim/profile_file.h"
#include "game/sim/session_hooks.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/widget_list.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"
#include "tools/testkit/screen_type.h"

namespace fe {
namespace {

// Builds the set-up screen anew for each test from fixed choices, so that the pictures depend on
// nothing a previous test left in the global tables.
class ScenarioSetupGoldenTest : public fetest::GoldenScreenTest {
 protected:
  void SetUp() override {
    GoldenScreenTest::SetUp();
    // A skip or fatal failure in the base set-up only ends that function, so it is checked here
    // before anything is built. TearDown still runs in that case, which is why it frees the screen
    // only if it is open.
    if (IsSkipped() || HasFatalFailure()) return;
    Session_ClearSlots();
    g_Slots = SlotTable{};
    g_Profile.currentProfile = 0;
    std::snprintf(g_Profile.names[0], kProfileNameSize, "Gunhild");
    // The choices have to stand before ScenarioSetup_Build, which reads them to fill the slots and
    // lists.
    g_QuickMatch.computerOpponents = 3;
    g_QuickMatch.computerSkill = 5;
    g_QuickMatch.factionChoice = 1;
    g_QuickMatch.matchGameType = 2;
    g_MapChoice = 4;
    SetScreenTypeForTest(20);
    ScenarioSetup_Build();
  }
  void TearDown() override {
    if (g_ScenarioSetupOpen) ScenarioSetup_Free();
    widgets::Widget_ClearAll();
    Session_ClearSlots();
    g_Slots = SlotTable{};
    ui::g_Ui = ui::UiState{};
    g_QuickMatch = QuickMatchSettings{};
    g_MapChoice = -1;
    GoldenScreenTest::TearDown();
  }
};

TEST_F(ScenarioSetupGoldenTest, CustomOptionsAt800By600) {
  // Tooltip 10 belongs to the start button. Setting it directly fills the tooltip box without
  // moving a pointer.
  g_WidgetList.tooltipId = 10;
  ScenarioSetup_UpdateStartButton();
  ScenarioSetup_Draw();
  Compare("scenario_setup_custom_800.tga");
}

TEST_F(ScenarioSetupGoldenTest, StrategyWithTheMapListOpenAt800By600) {
  UiWidget strategy;
  strategy.id = kTypeStrategy;
  Setup_OnGameTypeButton(&strategy);
  // The map list is opened by hand, without a click. The highlighted row 7 differs from the chosen
  // row 5 (g_MapChoice 4 plus one), so highlight and selection can be told apart.
  DropDownList* map = SetupList(1);
  SetOpenDropList(map);
  map->state = kListOpen;
  DropList_EnableRows(map);
  map->list.highlightedRow = 7;
  ScenarioSetup_Draw();
  Compare("scenario_setup_strategy_map_800.tga");
  // Closed again before TearDown frees the screen, so that no list is still marked open when it
  // goes.
  map->state = kListClosed;
  SetOpenDropList(nullptr);
}

// A map of each landscape chosen in the list: its name in the list's header and its minimap,
// drawn from the map's own terrain. The grabs' corner of the minimap and the map list, side by
// side, grass, desert, snow, volcano and alien.
TEST_F(ScenarioSetupGoldenTest, AMapOfEachLandscapeIsPreviewed) {
  constexpr int kX = 643, kY = 51, kW = 124, kH = 132;
  // g_MapChoice is one less than the list's row: 24 selects row 25, which holds map 6.
  const int kChoices[] = {5, 7, 13, 19, 24};  // maps 5, 8, 15, 22 and 6
  const int looks = static_cast<int>(std::size(kChoices));
  std::vector<uint32_t> strip(static_cast<size_t>(kW) * looks * kH);
  testkit::ScratchFolder scratch;
  for (int n = 0; n < looks; ++n) {
    // SetUp or the previous pass has left a screen open, and a new map choice is taken in only by
    // building again.
    ScenarioSetup_Free();
    widgets::Widget_ClearAll();
    g_MapChoice = kChoices[n];
    ScenarioSetup_Build();
    ScenarioSetup_Draw();
    const std::string base = (scratch.Path() / ("look" + std::to_string(n))).string();
    ASSERT_NE(prs_GrabScreen(6, base.c_str()), 0);
    int w = 0, h = 0;
    const std::vector<uint32_t> screen = testkit::TgaPixels(base + ".tga", &w, &h);
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    for (int y = 0; y < kH; ++y) {
      // Picture n fills columns n * 124 to n * 124 + 123 of a strip 620 wide. For n = 2, x = 0, y
      // = 1, pixel 52 * 800 + 643 = 42243 goes to 620 + 248 = 868.
      for (int x = 0; x < kW; ++x)
        strip[static_cast<size_t>(y) * kW * looks + n * kW + x] = screen[(kY + y) * w + kX + x];
    }
  }
  // The strip as an uncompressed 32-bit TGA, its first row at the top.
  const std::string file = (scratch.Path() / "looks.tga").string();
  std::ofstream out(file, std::ios::binary);
  const int width = kW * looks;
  // Sizes are stored low byte first: 620 gives 108 and 2. The height 132 fits in one byte, so its
  // high byte is 0.
  const unsigned char header[18] = {0,
                                    0,
                                    2,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    static_cast<unsigned char>(width & 255),
                                    static_cast<unsigned char>(width >> 8),
                                    static_cast<unsigned char>(kH),
                                    0,
                                    32,
                                    0x28};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  for (uint32_t px : strip) {
    // The low byte of a pixel is blue, the order TGA wants. Alpha is forced to 255, so the grab's
    // own alpha cannot affect the comparison.
    const unsigned char bgra[4] = {static_cast<unsigned char>(px),
                                   static_cast<unsigned char>(px >> 8),
                                   static_cast<unsigned char>(px >> 16), 255};
    out.write(reinterpret_cast<const char*>(bgra), 4);
  }
  // Closing flushes the buffered pixels, since the comparison opens the file by its path.
  out.close();
  testkit::ExpectMatchesGolden(file, std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                               "scenario_setup_map_of_each_landscape.tga");
}

}  // namespace
}  // namespace fe
