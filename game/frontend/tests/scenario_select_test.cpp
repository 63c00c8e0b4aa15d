/*
 * Drives the scenario select page the way a player would, but by calling the widgets' own click,
 * press, hover and draw handlers. A test builds the page, picks widgets out of the global list by
 * id, and then compares the quick match settings, the map choice and the test renderer's log with
 * what the action should leave. The page must be built before a widget is looked up, and the
 * minimap and the level buttons' states are compared after a draw. Page and settings are globals,
 * so the fixture sets them before each test and frees the page afterwards.
 */
#include "game/frontend/scenario_select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/core/game_state.h"
#include "game/core/renderer_binding.h"
#include "game/core/settings_file.h"
#include "game/core/ui_services.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/ui_state.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"

namespace fe {
namespace {

using fetest::g_Log;

// Takes the renderer's free slot and logs the texture's name, so g_Log.freed.back() is the latest
// texture released.
TextureHandle FreeMemory(TextureHandle t) {
  g_Log.freed.push_back(fetest::TextureName(t));
  return nullptr;
}

// The fixture member is constructed before the constructor's body and destroyed after the
// destructor's body. So the free slot set here isn't overwritten by the fixture's set-up, and
// ScenarioSelect_Free still runs while the fixture is alive.
class ScenarioSelectTest : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
  ScenarioSelectTest() {
    g_RendererSlots.prs_FreeMemoryTexture = &FreeMemory;
    g_QuickMatch.computerOpponents = 1;
    g_QuickMatch.computerSkill = 1;
    g_MapChoice = -1;
  }
  ~ScenarioSelectTest() override {
    ScenarioSelect_Free();
    g_MapChoice = -1;
  }
  static UiWidget* Find(int id, int nth = 0) {
    for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
      // nth goes down only on a matching id, because && stops at the first false part. Index 0 is
      // the newest match; too few matches, or a negative index, give null.
      if (w->id == id && nth-- == 0) return w;
    }
    return nullptr;
  }
  // Widgets of one id, oldest first (the list holds the newest first).
  static UiWidget* Created(int id, int nth) {
    int count = 0;
    for (UiWidget* w = g_WidgetList.head; w; w = w->next) count += w->id == id;
    // Turns an age into a list position: with three matches, the oldest (nth 0) is Find(id, 2).
    return Find(id, count - 1 - nth);
  }
  static int Loads(const std::string& name) {
    return static_cast<int>(std::count(g_Log.loaded.begin(), g_Log.loaded.end(), name));
  }
  static bool Logged(const std::string& call) {
    return std::find(g_Log.calls.begin(), g_Log.calls.end(), call) != g_Log.calls.end();
  }
};

// List row 0 stands for no fixed map, so row r shows g_MapListOrder[r - 1]. Row 7 is entry 6, map
// 7, named wi07; row 25 is entry 24, map 6, named a01, since maps 6, 13, 20 and 27 come last.
TEST_F(ScenarioSelectTest, MapRowsAndMinimapNames) {
  const uint8_t order[28] = {0,  1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 14, 15,
                             16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 6,  13, 20, 27};
  for (int r = 0; r < 28; ++r) EXPECT_EQ(g_MapListOrder[r], order[r]) << r;
  const struct {
    int row;
    const char* name;
  } cases[] = {{0, "zufall"}, {1, "ga01"}, {6, "ga06"}, {7, "wi07"},
               {25, "a01"},   {26, "a02"}, {27, "a03"}, {28, "a04"}};
  for (const auto& c : cases) EXPECT_STREQ(ScenarioSelect_MinimapName(c.row), c.name) << c.row;
}

TEST_F(ScenarioSelectTest, BuildLoadsTheArtAndStartsOverOnModeAndFaction) {
  g_Settings.textureDepth = 32;
  g_QuickMatch.matchGameType = 3;
  g_QuickMatch.factionChoice = 1;
  // Zero lies below the page's range of one to three, and the build has to raise it to 1.
  g_QuickMatch.computerOpponents = 0;  // as the scenario set-up's start leaves it
  ScenarioSelect_Build();
  EXPECT_EQ(g_QuickMatch.matchGameType, 0);
  EXPECT_EQ(g_QuickMatch.factionChoice, 0);
  EXPECT_EQ(g_QuickMatch.computerOpponents, 1);
  using widgets::g_InterfaceTextures;
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[7]),
            "images/MenuItems/32Bit/mainbuttons04.tga");
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[8]),
            "images/MenuItems/32Bit/mainbuttons05.tga");
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[9]),
            "images/MenuItems/szenario_bck.jpg");
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[10]),
            "images/menuitems/szenario_arcade.jpg");
  EXPECT_EQ(fetest::TextureName(g_ScenarioPage.minimap), "images/minikarten/zufall.jpg");
  EXPECT_TRUE(Logged("Load images/MenuItems/32Bit/mainbuttons04.tga 1010003"));
  EXPECT_TRUE(Logged("Load images/minikarten/zufall.jpg 13"));
  ASSERT_NE(g_ScenarioLists[0], nullptr);
  ASSERT_NE(g_ScenarioLists[1], nullptr);
  EXPECT_EQ(g_ScenarioLists[0]->list.count, 2);
  // The 28 maps and the row for no fixed map.
  EXPECT_EQ(g_ScenarioLists[1]->list.count, 29);
  EXPECT_EQ(g_ScenarioLists[1]->selection, 0);
  EXPECT_EQ(g_ScenarioLists[1]->state, kListClosed);
  EXPECT_EQ(g_ScrollListTable[1], &g_ScenarioLists[1]->list);
  const UiWidget* start = Find(437);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->x, 658);
  EXPECT_EQ(start->y, 507);
  EXPECT_EQ(start->pressSample, 79);
  for (int m = 0; m < 4; ++m) {
    // Ids 388 to 391 are the modes 0 to 3, 34 pixels apart: y is 56, 90, 124 and 158.
    const UiWidget* b = Find(388 + m);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->y, 56 + 34 * m);
    EXPECT_NE(b->press, nullptr);
  }
  ASSERT_NE(g_ListCatcher, nullptr);
  // With no list open the catcher must not take clicks.
  EXPECT_EQ(g_ListCatcher->state, kWidgetDisabled);
}

TEST_F(ScenarioSelectTest, OpponentsStayWithinOneToThree) {
  ScenarioSelect_Build();
  UiWidget* fewer = Created(1040, 0);
  UiWidget* more = Created(1041, 0);
  // The x positions confirm that the first widget created with each id is the opponents' button.
  ASSERT_EQ(fewer->x, 40);
  ASSERT_EQ(more->x, 88);
  fewer->click(fewer);
  EXPECT_EQ(g_QuickMatch.computerOpponents, 1);
  // Four steps up from 1 would give 5; the count stops at 3.
  for (int i = 0; i < 4; ++i) more->click(more);
  EXPECT_EQ(g_QuickMatch.computerOpponents, 3);
  fewer->click(fewer);
  EXPECT_EQ(g_QuickMatch.computerOpponents, 2);
}

TEST_F(ScenarioSelectTest, TheLevelMovesOnItsLadderAndItsButtonsFollow) {
  ScenarioSelect_Build();
  UiWidget* lower = g_ScenarioPage.levelMinus;
  UiWidget* higher = g_ScenarioPage.levelPlus;
  ASSERT_EQ(lower->x, 122);
  ASSERT_EQ(higher->x, 170);
  ScenarioSelect_Draw();
  EXPECT_EQ(lower->state, kWidgetDisabled);
  EXPECT_EQ(higher->state, kWidgetNormal);
  // The ladder is 1, 5, 10. The third click shows that the handler itself holds the top, since
  // calling it directly passes over the disabled state.
  const uint8_t up[] = {5, 10, 10};
  for (uint8_t expected : up) {
    higher->click(higher);
    EXPECT_EQ(g_QuickMatch.computerSkill, expected);
  }
  ScenarioSelect_Draw();
  EXPECT_EQ(lower->state, kWidgetNormal);
  EXPECT_EQ(higher->state, kWidgetDisabled);
  lower->click(lower);
  EXPECT_EQ(g_QuickMatch.computerSkill, 5);
  lower->click(lower);
  EXPECT_EQ(g_QuickMatch.computerSkill, 1);
  // Off the ladder, up leads to 10 and down to 1, so 7 doesn't fall to the nearer 5.
  g_QuickMatch.computerSkill = 7;  // any other value
  higher->click(higher);
  EXPECT_EQ(g_QuickMatch.computerSkill, 10);
  g_QuickMatch.computerSkill = 7;
  lower->click(lower);
  EXPECT_EQ(g_QuickMatch.computerSkill, 1);
  // A hovered button keeps its state.
  g_QuickMatch.computerSkill = 5;
  higher->state = kWidgetHover;
  ScenarioSelect_Draw();
  EXPECT_EQ(higher->state, kWidgetHover);
}

TEST_F(ScenarioSelectTest, OnlyANewModeLoadsItsPicture) {
  ScenarioSelect_Build();
  UiWidget* arcade = Find(388);
  UiWidget* tactics = Find(390);
  // Mode 0 is already chosen by the build, so this press must leave the count at the build's one
  // load.
  arcade->press(arcade);
  EXPECT_EQ(Loads("images/menuitems/szenario_arcade.jpg"), 1);
  tactics->press(tactics);
  EXPECT_EQ(g_QuickMatch.matchGameType, 2);
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[10]),
            "images/menuitems/szenario_taktik.jpg");
  EXPECT_EQ(g_Log.freed.back(), "images/menuitems/szenario_arcade.jpg");
  tactics->press(tactics);
  EXPECT_EQ(Loads("images/menuitems/szenario_taktik.jpg"), 1);
  // The chosen mode's button is drawn pressed with a black caption.
  g_Log.calls.clear();
  tactics->draw(tactics);
  EXPECT_TRUE(Logged("Draw 0 60 39 124 155 30"));
  g_Log.calls.clear();
  arcade->draw(arcade);
  EXPECT_FALSE(Logged("Draw 0 60 39 56 155 30"));
}

TEST_F(ScenarioSelectTest, StartWritesTheLevelOfTheMode) {
  for (int mode = 0; mode < 4; ++mode) {
    ScenarioSelect_Build();
    UiWidget* b = Find(388 + mode);
    b->press(b);
    g_Game.menuFlag = 1;
    // Both start nonzero, so the zeros below prove that the click wrote them.
    g_Sim.levelPart = 1;
    UiWidget* start = Find(437);
    EXPECT_EQ(start->click(start), 0);
    EXPECT_EQ(g_Sim.chapter, 8);
    EXPECT_EQ(g_Sim.level, mode + 1);
    EXPECT_EQ(g_Sim.levelPart, 0);
    EXPECT_EQ(g_Sim.gameEnd, kGameBackToMenu);
    EXPECT_EQ(g_Game.menuFlag, 0);
  }
}

TEST_F(ScenarioSelectTest, TheMapListChoosesTheMapAndTheMinimapFollowsTheHover) {
  ScenarioSelect_Build();
  DropDownList* map = g_ScenarioLists[1];
  ASSERT_NE(map->header, nullptr);
  map->header->click(map->header);
  ASSERT_EQ(OpenDropList(), map);
  ASSERT_FALSE(map->rows.empty());
  // Row 3 is map choice 2; hovering changes the picture but not the choice.
  UiWidget* row = map->rows[3];
  row->hover(row);
  ScenarioSelect_Draw();
  EXPECT_EQ(fetest::TextureName(g_ScenarioPage.minimap), "images/minikarten/ga03.jpg");
  // Closing without a choice shows the chosen map again.
  g_ListCatcher->click(g_ListCatcher);
  ScenarioSelect_Draw();
  EXPECT_EQ(fetest::TextureName(g_ScenarioPage.minimap), "images/minikarten/zufall.jpg");
  map->header->click(map->header);
  row = map->rows[7];
  row->hover(row);
  EXPECT_EQ(row->click(row), 1);
  // The choice is the row less one: row 7 gives 6, and g_MapListOrder[6] is map 7.
  EXPECT_EQ(g_MapChoice, 6);
  EXPECT_EQ(map->selection, 7);
  ScenarioSelect_Draw();
  EXPECT_EQ(fetest::TextureName(g_ScenarioPage.minimap), "images/minikarten/wi07.jpg");
  // The faction list's second row.
  DropDownList* faction = g_ScenarioLists[0];
  faction->header->click(faction->header);
  faction->rows[1]->click(faction->rows[1]);
  EXPECT_EQ(g_QuickMatch.factionChoice, 1);
  // A new build keeps the map and starts the list on it.
  ScenarioSelect_Build();
  // Unlike mode and faction, the map choice outlives a build: 6 selects row 7 again.
  EXPECT_EQ(g_ScenarioLists[1]->selection, 7);
  EXPECT_EQ(fetest::TextureName(g_ScenarioPage.minimap), "images/minikarten/wi07.jpg");
}

TEST_F(ScenarioSelectTest, DrawShowsTheCountersFrameAndTooltipBox) {
  ScenarioSelect_Build();
  g_QuickMatch.computerOpponents = 3;
  g_QuickMatch.computerSkill = 10;
  g_WidgetList.tooltipId = -1;
  g_Log.calls.clear();
  ScenarioSelect_Draw();
  // Each call is searched for in the whole log, so the order of drawing isn't checked. The two
  // texts are the 3 opponents and level 10 set above.
  for (const char* call :
       {"Draw 0 0 0 0 800 600", "Draw 0 0 208 55 551 395", "Draw 0 0 68 264 100 100",
        "Stretch 97 0 51 224 2 26 48 26", "Stretch 97 0 133 224 2 26 48 26", "Text 74 224 3",
        "Text 156 224 10", "Fill 25 468 492 108", "Draw 116 120 66 362 4 4",
        "Draw 132 104 165 263 4 4", "Draw 119 121 151 363 14 3", "Draw 133 107 166 349 3 14"}) {
    EXPECT_TRUE(Logged(call)) << call;
  }
}

TEST_F(ScenarioSelectTest, ThePagesCatcherIsForgottenWhenItsWidgetGoes) {
  ScenarioSelect_Build();
  UiWidget* catcher = g_ListCatcher;
  ASSERT_NE(catcher, nullptr);
  EXPECT_EQ(catcher->click, &ScenarioList_OnToggle);
  // keptBy points back at the global that holds the widget, so removing the widget can set that
  // global to null.
  EXPECT_EQ(catcher->keptBy, &g_ListCatcher);
  // A screen switch clears the widget list under the built page: nothing keeps the freed
  // catcher, and opening and closing a list afterwards reaches no freed widget.
  widgets::Widget_ClearAll();
  EXPECT_EQ(g_ListCatcher, nullptr);
  // A rebuild's catcher goes with an unlink as well.
  ScenarioSelect_Build();
  ASSERT_NE(g_ListCatcher, nullptr);
  widgets::Widget_Unlink(g_ListCatcher);
  EXPECT_EQ(g_ListCatcher, nullptr);
  DropDownList* map = g_ScenarioLists[1];
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->header, nullptr);
  // With the catcher gone, the header alone must still open the list and close it again.
  map->header->click(map->header);
  EXPECT_EQ(OpenDropList(), map);
  map->header->click(map->header);
  EXPECT_EQ(OpenDropList(), nullptr);
}

TEST_F(ScenarioSelectTest, BackAndContinueReleaseThePage) {
  ScenarioSelect_Build();
  // Set by hand so that the two ways out differ: back resets it to 0, while continue leaves 5 in
  // place. Both release the page, which is why it is built again in between.
  ui::g_Ui.mainMenuSubScreen = 5;
  UiWidget* back = Find(239);
  EXPECT_EQ(back->click(back), 1);
  EXPECT_EQ(ui::g_Ui.mainMenuSubScreen, 0);
  EXPECT_EQ(widgets::g_InterfaceTextures[9], nullptr);
  EXPECT_EQ(g_ScenarioLists[1], nullptr);
  EXPECT_EQ(g_ScenarioPage.minimap, nullptr);
  ScenarioSelect_Build();
  ui::g_Ui.mainMenuSubScreen = 5;
  UiWidget* next = Find(392);
  EXPECT_EQ(next->click(next), 1);
  EXPECT_EQ(ui::g_Ui.mainMenuSubScreen, 5);
  EXPECT_EQ(widgets::g_InterfaceTextures[10], nullptr);
}

}  // namespace
}  // namespace fe
