/*
 * Checks the scenario set-up screen without a real renderer, by reading the state it leaves and
 * the log of drawing calls it makes. The fixture puts a scenario page's choices in g_QuickMatch
 * and g_MapChoice, ScenarioSetup_Build turns them into g_Setup, g_Slots, drop-down lists and
 * widgets, and ScenarioSetup_Draw writes its calls to g_Log. Choices must therefore be set before
 * the build, and the log is cleared before a draw whose calls are to be told from earlier ones. As
 * nearly all of this state is global, the fixture resets it after each test.
 */
#include "game/frontend/scenario_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/game_state.h"
#include "game/core/settings_file.h"
#include "game/core/ui_services.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/scenario_select.h"
#include "game/frontend/scenario_setup_draw.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/match_setup.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "tools/testkit/screen_type.h"

namespace fe {
namespace {

using fetest::g_Log;

class ScenarioSetupTest : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
  std::vector<std::string> names;
  // The phrase pointers that stood before the test, put back by the destructor.
  const char* saved[kPhraseCount];

  ScenarioSetupTest() {
    // The phrase table keeps pointers into these strings. Without the reserve, a growing vector
    // would move them, and short strings hold their characters inside the object, so the pointers
    // would dangle.
    names.reserve(kPhraseCount);
    for (int n = 0; n < kPhraseCount; ++n) {
      saved[n] = g_PhraseTable[n];
      // Phrase n reads "Pn", so an expected text such as "P388" names the phrase that must be
      // shown, whatever the language.
      names.push_back("P" + std::to_string(n));
      g_PhraseTable[n] = names.back().c_str();
    }
    Session_ClearSlots();
    g_Slots = SlotTable{};
    g_Settings.textureDepth = 32;
    SetScreenTypeForTest(20);
    std::snprintf(g_Profile.names[g_Profile.currentProfile], 24, "Quendel");
    // The default choices: three opponents of level 5, faction 0, mode 2 and map choice 4. Tests
    // that need others call Page again before building.
    Page(3, 5, 0, 2, 4);
  }
  ~ScenarioSetupTest() override {
    // Members are destroyed only after this body, so the screen is freed while the fixture member
    // still stands. The phrase table must be restored here too, because the strings it points to
    // go with names.
    if (g_ScenarioSetupOpen) ScenarioSetup_Free();
    for (int n = 0; n < kPhraseCount; ++n) g_PhraseTable[n] = saved[n];
    Session_ClearSlots();
    g_Slots = SlotTable{};
    ui::g_Ui = ui::UiState{};
    g_QuickMatch = QuickMatchSettings{};
    g_MapChoice = -1;
  }
  // The scenario select page's choices.
  static void Page(int opponents, int level, int faction, int mode, int map) {
    g_QuickMatch.computerOpponents = static_cast<uint8_t>(opponents);
    g_QuickMatch.computerSkill = static_cast<uint8_t>(level);
    g_QuickMatch.factionChoice = static_cast<uint8_t>(faction);
    g_QuickMatch.matchGameType = static_cast<uint8_t>(mode);
    // The signed type lets -1 through, which stands for the random map. The build selects row
    // choice + 1, so -1 gives row 0 and 11 gives row 12.
    g_MapChoice = static_cast<int8_t>(map);
  }
  // List 0 is the rules and list 1 the maps. The others run by slot s: 2 + s team, 6 + s kind, 10
  // + s name, 14 + s faction, 19 + s multiplier. There is no list 18, so that id must not be
  // passed here.
  static DropDownList& L(int id) { return *SetupList(id); }
  static bool Has(const std::string& call) {
    return std::find(g_Log.calls.begin(), g_Log.calls.end(), call) != g_Log.calls.end();
  }
  // Gives the colour in force when a call was first made: it walks the log, remembers the latest
  // "Colour " entry and stops at the first exact match. The result is empty if the call is missing
  // or no colour was set before it.
  static std::string ColourAt(const std::string& call) {
    std::string colour;
    for (const std::string& c : g_Log.calls) {
      if (c.rfind("Colour ", 0) == 0) colour = c.substr(7);
      if (c == call) return colour;
    }
    return "";
  }
  // Returns the first match in the widget chain. The list catcher is passed over even if its id
  // fits, so the result is a control of the screen or null.
  static UiWidget* WidgetWithId(int id) {
    for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
      if (w->id == id && w != g_ListCatcher) return w;
    }
    return nullptr;
  }
};

TEST_F(ScenarioSetupTest, BuildLoadsTheScreensArtAndOpensTheRecord) {
  ScenarioSetup_Build();
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[7]),
            "images/MenuItems/32Bit/mainbuttons04.tga");
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[8]),
            "images/MenuItems/32Bit/mainbuttons05.tga");
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[9]),
            "images/MenuItems/multiplayer_bck.jpg");
  EXPECT_TRUE(Has("Load images/MenuItems/32Bit/mainbuttons04.tga 1010003"));
  EXPECT_TRUE(Has("Load images/MenuItems/multiplayer_bck.jpg 1000003"));
  EXPECT_EQ(g_MenuArt.loadedPage, kUnknown);
  EXPECT_EQ(g_Setup.active, 1);
  EXPECT_EQ(g_ScenarioSetupOpen, 1u);
  EXPECT_EQ(g_Setup.gameType, kTypeCustom);
  EXPECT_STREQ(g_Setup.gameTypeNames[0], "P388");
  EXPECT_STREQ(g_Setup.gameTypeNames[4], "P392");
  // One minimap for each of the map list's 29 rows, the random row included.
  EXPECT_EQ(g_Log.Count("Load images/minikarten/"), 29);
  // 15 switches, 9 + 9 counter buttons, start, back, 5 tabs, the catcher, and the lists' own.
  EXPECT_NE(WidgetWithId(kScenarioStartId), nullptr);
  EXPECT_EQ(WidgetWithId(kScenarioStartId)->pressSample, 79);
  EXPECT_EQ(WidgetWithId(kScenarioBackId)->kind, kWidgetHotArea);
  // The catcher starts disabled, as no list is open yet.
  EXPECT_EQ(g_ListCatcher->state, static_cast<uint32_t>(kWidgetDisabled));
  EXPECT_EQ(g_ListCatcher->id, kSetupListCatcherId);
  for (int id = 0; id < kSetupLists; ++id) {
    // The numbering of the lists has a hole at 18, between the faction and the multiplier lists.
    if (id == 18) {
      EXPECT_EQ(SetupList(id), nullptr);
      continue;
    }
    ASSERT_NE(SetupList(id), nullptr) << id;
    EXPECT_EQ(L(id).id, id);
    EXPECT_EQ(g_ScrollListTable[id], &L(id).list);
  }
}

struct PlaceCase {
  int id;
  int x, y, w, h;
  int tooltip;
};

TEST_F(ScenarioSetupTest, ControlsStandAtTheirPlaces) {
  ScenarioSetup_Build();
  const PlaceCase cases[] = {
      {1000, 40, 341, 22, 22, 24},
      {1005, 290, 295, 22, 22, 32},
      {1009, 310, 387, 22, 22, 36},
      {1012, 530, 276, 22, 22, 41},
      {1014, 530, 326, 22, 22, 43},
      {2000, 40, 249, 19, 22, 20},
      {2010, 91, 249, 19, 22, 20},
      {2004, 277, 226, 19, 22, 29},
      {2014, 360, 226, 19, 22, 29},
      {2008, 530, 251, 19, 22, 40},
      {2018, 581, 251, 19, 22, 40},
      {kScenarioStartId, 658, 507, 109, 64, 10},
      {kScenarioBackId, 658, 475, 109, 30, 16},
  };
  for (const PlaceCase& c : cases) {
    UiWidget* w = WidgetWithId(c.id);
    ASSERT_NE(w, nullptr) << c.id;
    EXPECT_EQ(w->x, c.x) << c.id;
    EXPECT_EQ(w->y, c.y) << c.id;
    EXPECT_EQ(w->width, c.w) << c.id;
    EXPECT_EQ(w->height, c.h) << c.id;
    EXPECT_EQ(w->tooltipId, c.tooltip) << c.id;
  }
  // The first tab is 147 wide, the others 146, with gaps of 3: 28 + 147 + 3 = 178, then 178 + 146
  // + 3 = 327.
  const int tabX[5] = {28, 178, 327, 476, 625};
  const int tabTooltips[5] = {0, 1, 2, 3, 59};
  for (int t = 0; t < 5; ++t) {
    UiWidget* tab = g_Setup.gameTypeButtons[t];
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->x, tabX[t]);
    EXPECT_EQ(tab->y, 197);
    EXPECT_EQ(tab->width, t == 0 ? 147 : 146);
    EXPECT_EQ(tab->tooltipId, tabTooltips[t]);
  }
  // The slots' lines are 27 apart, at 75, 102, 129 and 156, and the five lists of a slot share its
  // line.
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(L(2 + s).x, 63);
    EXPECT_EQ(L(6 + s).x, 185);
    EXPECT_EQ(L(10 + s).x, 326);
    EXPECT_EQ(L(14 + s).x, 535);
    EXPECT_EQ(L(19 + s).x, 124);
    for (int id : {2 + s, 6 + s, 10 + s, 14 + s, 19 + s}) EXPECT_EQ(L(id).y, 75 + 27 * s) << id;
  }
  EXPECT_EQ(L(0).x, 570);
  EXPECT_EQ(L(1).x, 643);
  EXPECT_EQ(L(1).list.count, 29);
  EXPECT_EQ(L(1).list.items[0], "P441");
  EXPECT_EQ(L(1).list.items[28], "P379");
}

TEST_F(ScenarioSetupTest, ThreeOpponentsFromThePage) {
  ScenarioSetup_Build();
  EXPECT_STREQ(g_Slots.slots[0].name, "Quendel");
  // In slotKind, -2 is the local player, -1 an empty slot, and 0 upward a computer level.
  EXPECT_EQ(g_Slots.slots[0].slotKind, -2);
  EXPECT_EQ(g_Slots.slots[0].occupied, 1);
  EXPECT_EQ(L(2).selection, 0);  // slot 0 on team "1"
  EXPECT_EQ(L(2).state, kListClosed);
  EXPECT_EQ(L(6).state, kListDisabled);
  EXPECT_EQ(L(10).state, kListDisabled);
  // Rows 0 to 2 of a name list are computer names, row 3 is the blank of an empty slot and row 4
  // the player's own name.
  EXPECT_EQ(L(10).selection, 4);
  EXPECT_EQ(L(10).list.items[4], "Quendel");
  EXPECT_EQ(L(19).state, kListClosed);
  EXPECT_EQ(L(14).state, kListClosed);
  for (int s = 1; s <= 3; ++s) {
    EXPECT_EQ(L(2 + s).selection, 1) << s;  // team "2"
    EXPECT_EQ(g_Slots.slots[s].team, 1) << s;
    EXPECT_EQ(L(6 + s).selection, 5) << s;  // the page's level
    EXPECT_EQ(L(6 + s).list.items[5], "P650 5") << s;
    EXPECT_EQ(L(10 + s).selection, 0) << s;  // the first computer name
    EXPECT_EQ(L(10 + s).list.count, 3) << s;
    for (int id : {2 + s, 6 + s, 10 + s, 14 + s, 19 + s}) {
      EXPECT_EQ(L(id).state, kListClosed) << id;
    }
  }
  // The copy into the slots takes the kind list's row less one as the computer level.
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(g_Slots.slots[s].slotKind, 4) << s;
  // A computer name is two phrases joined by a space. The first phrase in these checks fits 669 +
  // 3 * (slot - 1) + row: slot 3, row 1 gives 669 + 6 + 1 = 676.
  EXPECT_EQ(L(10 + 1).list.items[0], "P669 P105");
  EXPECT_EQ(L(10 + 1).list.items[2], "P671 P104");
  EXPECT_EQ(L(10 + 3).list.items[1], "P676 P107");
}

TEST_F(ScenarioSetupTest, OneOpponentLeavesTwoEmptySlots) {
  Page(1, 10, 1, 2, -1);
  ScenarioSetup_Build();
  EXPECT_EQ(L(7).state, kListClosed);
  EXPECT_EQ(L(7).selection, 10);
  EXPECT_EQ(L(7).list.items[10], "P650 10");
  EXPECT_EQ(g_Slots.slots[1].slotKind, 9);
  EXPECT_EQ(L(20).state, kListClosed);  // slot 1's multiplier
  // An empty slot's team, faction and multiplier lists are blank and its name list is disabled,
  // but its kind list stays usable: through it a computer player can still be added.
  for (int s = 2; s <= 3; ++s) {
    EXPECT_EQ(g_Slots.slots[s].slotKind, -1) << s;
    EXPECT_STREQ(g_Slots.slots[s].name, "P393") << s;
    EXPECT_EQ(L(2 + s).state, kListEmpty) << s;
    EXPECT_EQ(L(14 + s).state, kListEmpty) << s;
    EXPECT_EQ(L(19 + s).state, kListEmpty) << s;
    EXPECT_EQ(L(6 + s).state, kListClosed) << s;
    EXPECT_EQ(L(6 + s).selection, 0) << s;
    EXPECT_EQ(L(10 + s).state, kListDisabled) << s;
    EXPECT_EQ(L(10 + s).selection, 3) << s;
    EXPECT_EQ(L(10 + s).list.items[3], "") << s;
    // The team list keeps the slot number for a later computer player.
    EXPECT_EQ(L(2 + s).selection, s) << s;
  }
  // The page's random map is the list's first row; the faction is slot 0's.
  EXPECT_EQ(L(1).selection, 0);
  EXPECT_EQ(g_Setup.mapChoice, 0u);
  EXPECT_EQ(L(14).selection, 1);
  EXPECT_EQ(g_Slots.slots[0].factionChoice, 1);
}

TEST_F(ScenarioSetupTest, ThePagesModeFillsTheOptionsOfTheCustomType) {
  Page(2, 1, 0, 0, 11);
  ScenarioSetup_Build();
  // Level 1 is the lowest and gives kind 0, which must not be taken for an empty slot.
  EXPECT_EQ(g_Slots.slots[1].slotKind, 0);
  EXPECT_EQ(g_Slots.slots[2].slotKind, 0);
  EXPECT_EQ(g_Setup.gameType, kTypeCustom);
  EXPECT_EQ(g_Setup.counters[0], 3);
  EXPECT_EQ(g_Setup.counters[1], 3);
  EXPECT_EQ(g_Setup.counters[8], 20);
  EXPECT_EQ(g_Setup.switches[7], 1);
  EXPECT_EQ(L(0).selection, 0);  // tactics rules
  EXPECT_EQ(L(1).selection, 12);
  EXPECT_EQ(g_Setup.mapChoice, 12u);
  EXPECT_EQ(g_ModePicture, nullptr);  // the custom type has none
}

// The custom page opens with the options of the scenario page's mode (catapults, cannons,
// start gold, the kind-24 buildings, time limit); the tactics mode's are the match set-up's
// defaults, the same a match configured on the page gets untouched.
TEST_F(ScenarioSetupTest, TheCustomPageShowsThePresetOfThePagesMode) {
  const struct {
    int mode;
    int catapults, cannons, gold, buildings, minutes;
  } cases[] = {{0, 3, 3, 0, 0, 20},
               {1, 3, 3, 2000, 1, 240},
               {2, 0, 1, 1500, 1, 240},
               {3, 1, 0, 500, 0, 240}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // The first pass has no screen to free. Later passes must drop the old one, since the preset
    // is taken over by the build.
    if (g_ScenarioSetupOpen) ScenarioSetup_Free();
    widgets::Widget_ClearAll();
    Page(1, 5, 0, c.mode, 0);
    ScenarioSetup_Build();
    EXPECT_EQ(g_Setup.gameType, kTypeCustom);
    EXPECT_EQ(g_Setup.counters[0], c.catapults);
    EXPECT_EQ(g_Setup.counters[1], c.cannons);
    EXPECT_EQ(g_Setup.counters[5], c.gold);
    EXPECT_EQ(g_Setup.switches[5], c.buildings);
    EXPECT_EQ(g_Setup.counters[8], c.minutes);
    MatchSetup setup;
    Setup_FillMatchSetup(&setup);
    // A freshly constructed MatchSetup carries the defaults. All switches and counters are
    // compared, not just the five values in the table.
    const MatchSetup defaults;
    const bool same =
        std::equal(setup.switches, setup.switches + kSetupSwitchCount, defaults.switches) &&
        std::equal(setup.counters, setup.counters + kSetupCounterCount, defaults.counters);
    // Equality must hold for mode 2 and fail for 0, 1 and 3, so a preset that was not applied
    // shows up as well.
    EXPECT_EQ(same, c.mode == 2);
  }
}

TEST_F(ScenarioSetupTest, BackFreesTheScreenAndReturnsToThePopup) {
  ScenarioSetup_Build();
  // Emptied so that only what the back button releases is counted; the 29 minimaps match the 29
  // that the build loads.
  g_Log.freed.clear();
  EXPECT_EQ(ScenarioSetup_OnBack(nullptr), 1);
  EXPECT_EQ(g_ScenarioSetupOpen, 0u);
  EXPECT_EQ(g_Setup.active, 0);
  EXPECT_EQ(Screen_CurrentType(), kScreenMainMenu);
  EXPECT_EQ(WidgetWithId(kScenarioStartId), nullptr);  // only the popup's widgets are left
  for (int slot : {7, 8, 9}) EXPECT_EQ(widgets::g_InterfaceTextures[slot], nullptr);
  for (int id = 0; id < kSetupLists; ++id) EXPECT_EQ(SetupList(id), nullptr);
  EXPECT_EQ(
      std::count_if(g_Log.freed.begin(), g_Log.freed.end(),
                    [](const std::string& n) { return n.rfind("images/minikarten/", 0) == 0; }),
      29);
  EXPECT_EQ(g_Setup.startOrReadyButton, nullptr);
  EXPECT_EQ(g_Game.menuFlag, 1);
}

TEST_F(ScenarioSetupTest, StartLeavesTheMenusForChapterEightLevelFive) {
  ScenarioSetup_Build();
  // 3500 differs from the 1500 that mode 2 presets, so a reset to the preset while leaving would
  // be noticed below.
  g_Setup.counters[5] = 3500;
  EXPECT_EQ(ScenarioSetup_OnStart(nullptr), 1);
  EXPECT_EQ(g_Sim.chapter, 8);
  EXPECT_EQ(g_Sim.level, 5);
  EXPECT_EQ(g_Sim.levelPart, 0);
  EXPECT_EQ(g_Sim.gameEnd, kGameBackToMenu);
  EXPECT_EQ(g_Game.menuFlag, 0);
  // The page's opponent count is cleared, but the slots keep their players, as the checks at the
  // end show.
  EXPECT_EQ(g_QuickMatch.computerOpponents, 0);
  EXPECT_EQ(g_ScenarioSetupOpen, 0u);
  EXPECT_EQ(widgets::Widget_Count(), 0);
  // The configuration stays for the level preparation.
  EXPECT_EQ(g_Setup.counters[5], 3500);
  EXPECT_EQ(g_Slots.slots[3].team, 1);
  EXPECT_STREQ(g_Slots.slots[0].name, "Quendel");
}

TEST_F(ScenarioSetupTest, StartNeedsAComputerOpponent) {
  ScenarioSetup_Build();
  UiWidget* start = g_Setup.startOrReadyButton;
  // Slot 0 is left alone: the human player by himself does not make the button usable.
  for (int s = 1; s < 4; ++s) g_Slots.slots[s].slotKind = -1;
  ScenarioSetup_UpdateStartButton();
  EXPECT_EQ(start->state, static_cast<uint32_t>(kWidgetDisabled));
  // Kind 0, the lowest level, is the boundary: one such opponent in any slot is enough.
  g_Slots.slots[2].slotKind = 0;
  ScenarioSetup_UpdateStartButton();
  EXPECT_EQ(start->state, static_cast<uint32_t>(kWidgetNormal));
  // An update must not set an enabled button back to normal, or it would lose its highlight under
  // the pointer.
  start->state = kWidgetHover;
  ScenarioSetup_UpdateStartButton();
  EXPECT_EQ(start->state, static_cast<uint32_t>(kWidgetHover));
}

TEST_F(ScenarioSetupTest, PreviewShowsTheRowsMap) {
  // The rows do not follow the order of the pictures: row 25 takes picture 7, which pushes row 7
  // on to picture 8, while row 28 is back in step with picture 28. The mapping works before any
  // screen is built.
  EXPECT_EQ(ScenarioSetup_PreviewMinimap(0), 0);
  EXPECT_EQ(ScenarioSetup_PreviewMinimap(1), 1);
  EXPECT_EQ(ScenarioSetup_PreviewMinimap(7), 8);    // map 7
  EXPECT_EQ(ScenarioSetup_PreviewMinimap(25), 7);   // map 6
  EXPECT_EQ(ScenarioSetup_PreviewMinimap(28), 28);  // map 27
  ScenarioSetup_Build();
  g_Setup.mapChoice = 25;
  g_Log.calls.clear();
  ScenarioSetup_Draw();
  const std::string preview = "Draw 0 0 652 51 100 100";
  ASSERT_TRUE(Has(preview));
  const auto at = std::find(g_Log.calls.begin(), g_Log.calls.end(), preview);
  // The log names the source picture in the entry just before the draw, so the neighbour tells
  // which minimap was used.
  EXPECT_EQ(*(at - 1), "Source images/minikarten/a01.jpg");
  // While the list is open the preview follows the row under the pointer.
  SetOpenDropList(&L(1));
  L(1).state = kListOpen;
  // Row 0 is highlighted while row 25 stays chosen, so the random map's picture can only come from
  // the highlight.
  L(1).list.highlightedRow = 0;
  g_Log.calls.clear();
  ScenarioSetup_Draw();
  const auto open = std::find(g_Log.calls.begin(), g_Log.calls.end(), preview);
  ASSERT_NE(open, g_Log.calls.end());
  EXPECT_EQ(*(open - 1), "Source images/minikarten/zufall.jpg");
  SetOpenDropList(nullptr);
}

TEST_F(ScenarioSetupTest, StartAndBackLabelsLightUpAsStated) {
  ScenarioSetup_Build();
  // Without opponents the update disables the start button, which gives the first of the label
  // states checked here.
  for (int s = 1; s < 4; ++s) g_Slots.slots[s].slotKind = -1;
  ScenarioSetup_UpdateStartButton();
  g_Log.calls.clear();
  ScenarioSetup_Draw();
  EXPECT_EQ(ColourAt("Text 712 527 P437"), "FFFFEB9B");  // disabled draws like hover
  EXPECT_EQ(ColourAt("Text 684 478 P239"), "FF000000");
  g_Setup.startOrReadyButton->state = kWidgetNormal;
  g_Setup.backArea->state = kWidgetPressed;
  g_Log.calls.clear();
  ScenarioSetup_Draw();
  EXPECT_EQ(ColourAt("Text 712 527 P437"), "FFFFFFFF");
  EXPECT_EQ(ColourAt("Text 684 478 P239"), "FF000000");  // pressed is not hover
  EXPECT_TRUE(Has("Draw 0 164 658 475 17 30"));          // frame 2
  g_Setup.backArea->state = kWidgetHover;
  g_Log.calls.clear();
  ScenarioSetup_Draw();
  EXPECT_EQ(ColourAt("Text 684 478 P239"), "FFFFEB9B");
  // The hover frame starts at source row 134, 30 above the pressed one at 164. The 2-pixel middle
  // is stretched to 75 between two 17-pixel ends: 17 + 75 + 17 = 109, the button's width.
  EXPECT_TRUE(Has("Stretch 16 134 675 475 2 30 75 30"));
}

TEST_F(ScenarioSetupTest, TabsShowTheChosenType) {
  ScenarioSetup_Build();
  g_Log.calls.clear();
  ScenarioSetup_Draw();
  // Label points: the middle of each tab, 11 above its middle line.
  for (const char* call : {"Text 101 196 P388", "Text 251 196 P389", "Text 400 196 P390",
                           "Text 549 196 P391", "Text 698 196 P392"}) {
    EXPECT_TRUE(Has(call)) << call;
  }
  EXPECT_EQ(ColourAt("Text 698 196 P392"), "FFFFFFFF");
  EXPECT_EQ(ColourAt("Text 101 196 P388"), "FF000000");
  EXPECT_TRUE(Has("Fill 28 197 147 21"));
  EXPECT_FALSE(Has("Fill 625 197 146 21"));       // the chosen tab is not shaded
  EXPECT_TRUE(Has("Draw 119 104 28 218 14 3"));   // bottom edge of tab 0
  // Tab 0 ends at 28 + 147 = 175, so the last piece starts at 164. Being 14 wide, it reaches 178,
  // where the next tab begins, and so covers the gap.
  EXPECT_TRUE(Has("Draw 119 104 164 218 14 3"));  // flush at r - 11
  EXPECT_FALSE(Has("Draw 119 104 625 218 14 3"));
  // The corners sit just outside the chosen tab: 625 - 4 = 621 on the left, while the right one
  // would be at 625 + 146 = 771, past the last tab.
  EXPECT_TRUE(Has("Draw 132 120 621 217 4 4"));  // custom: left corner only
  EXPECT_FALSE(Has("Draw 116 120 771 217 4 4"));
  EXPECT_TRUE(Has("Text 655 390 P400"));
  // Arcade: right corner only, the mode picture instead of the options.
  UiWidget arcade;
  // A bare widget carrying only the type's id is enough to press a tab.
  arcade.id = kTypeArcade;
  Setup_OnGameTypeButton(&arcade);
  g_Log.calls.clear();
  ScenarioSetup_Draw();
  EXPECT_TRUE(Has("Draw 116 120 175 217 4 4"));
  EXPECT_FALSE(Has("Draw 132 120 24 217 4 4"));
  EXPECT_TRUE(Has("Draw 0 0 28 222 745 242"));
  EXPECT_FALSE(Has("Text 655 390 P400"));
  EXPECT_FALSE(Has("Text 381 226 P432"));
  // With the options hidden, their lists must not react: the draw turns the arrow into a hot area
  // and disables the header. Choosing the custom type and drawing again undoes both.
  EXPECT_EQ(L(0).arrow->kind, kWidgetHotArea);
  EXPECT_EQ(L(0).header->state, static_cast<uint32_t>(kWidgetDisabled));
  UiWidget custom;
  custom.id = kTypeCustom;
  Setup_OnGameTypeButton(&custom);
  ScenarioSetup_Draw();
  EXPECT_EQ(L(0).arrow->kind, kWidgetButton);
  EXPECT_EQ(L(0).header->state, static_cast<uint32_t>(kWidgetNormal));
}

TEST_F(ScenarioSetupTest, ColourBoxesFollowTheSlotsNotTheFactions) {
  // Slot 0 has faction 1 here, yet its box must have the first colour, and slot 1 the second.
  Page(1, 1, 1, 2, 0);
  ScenarioSetup_Build();
  g_Log.calls.clear();
  ScenarioSetup_Draw();
  // The trailing space ends the x value, so the count takes in the frames of the four slots at any
  // height.
  EXPECT_EQ(g_Log.Count("Draw 70 208 36 "), 4);  // every frame
  EXPECT_EQ(ColourAt("Draw 70 104 36 75 26 26"), "FFFF3237");
  EXPECT_EQ(ColourAt("Draw 70 104 36 102 26 26"), "FF46AAF0");
  EXPECT_FALSE(Has("Draw 70 104 36 129 26 26"));  // slot 2 is empty
  EXPECT_FALSE(Has("Draw 70 104 36 156 26 26"));
}

TEST_F(ScenarioSetupTest, SyncShowsHumansAndTheSwitches) {
  ScenarioSetup_Build();
  // The values are changed behind the lists' backs, so the selections below can only be right if
  // the sync copies them.
  g_Setup.switches[5] = 0;
  g_Setup.mapChoice = 9;
  g_Slots.slots[2].team = 3;
  // Outside the draw the host flag is off, and the switch boxes keep their look.
  ScenarioSetup_SyncControls();
  EXPECT_EQ(g_Setup.switchControls[0]->sourceY, 0);
  ScenarioSetup_Draw();
  // The draw raises the host flag while it syncs, which moves the box to source row 66, three box
  // heights of 22. The flag must be down again afterwards, as the last check demands.
  EXPECT_EQ(g_Setup.switchControls[0]->sourceY, 66);
  EXPECT_EQ(L(1).selection, 9);
  EXPECT_EQ(L(4).selection, 3);
  EXPECT_EQ(L(6).list.items[0], "P468");  // the human's kind text
  EXPECT_EQ(L(7).list.items[0], "P393");
  EXPECT_EQ(g_LobbyHost, 0u);
}

TEST_F(ScenarioSetupTest, TooltipBoxShowsTheHoveredControlsText) {
  ScenarioSetup_Build();
  // Tooltip 10 is the start button's. It is set directly, as no pointer moves in this test.
  g_WidgetList.tooltipId = 10;
  g_Log.calls.clear();
  ScenarioSetup_Draw();
  EXPECT_TRUE(Has("Fill 25 468 492 108"));
  EXPECT_EQ(ColourAt("Fill 25 468 492 108"), "FF000000");
  EXPECT_TRUE(Has("Text 33 470 P581"));
}

}  // namespace
}  // namespace fe
