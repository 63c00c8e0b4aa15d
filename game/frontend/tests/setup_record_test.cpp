/*
 * Exercises the global set-up record that the screens edit and a match starts from. Presets
 * overwrite its switches and counters, the game type handler saves or restores options around them
 * and adapts the controls, and the fill routine copies the result into a match set-up. The stores,
 * the slot table and the mode flags are globals too, so tests that set a flag or leave a pointer
 * to a local widget clear it before they end.
 */
#include "game/frontend/setup_record.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "game/frontend/map_choice.h"
#include "game/frontend/setup_panel.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/level_record.h"
#include "game/sim/match_setup.h"
#include "game/sim/session_hooks.h"
#include "game/sim/slot_table.h"
#include "game/widgets/widget_list.h"

namespace fe {
namespace {

class SetupRecordTest : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
  // The handler takes the game type from the widget's id, so a temporary widget stands for the
  // button.
  void Click(int type) {
    UiWidget w;
    w.id = type;
    Setup_OnGameTypeButton(&w);
  }
};

struct PresetCase {
  const char* name;
  void (*apply)();
  uint8_t switches[16];
  int32_t counters[9];
};

TEST_F(SetupRecordTest, PresetsFillTheirTables) {
  const PresetCase cases[] = {
      {"arcade",
       [] { Setup_ApplyArcadePreset(0); },
       {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 0},
       {3, 3, 9, 10, 0, 0, 0, 0, 20}},
      {"arcade flag 1",
       [] { Setup_ApplyArcadePreset(1); },
       {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 0},
       {1, 1, 9, 10, 0, 0, 0, 0, 20}},
      {"quick game",
       [] { Setup_ApplyQuickGamePreset(0); },
       {1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0},
       {3, 3, 9, 10, 0, 2000, 0, 0, 240}},
      {"tactics",
       [] { Setup_ApplyTacticsPreset(); },
       {1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1},
       {0, 1, 6, 5, 0, 1500, 0, 0, 240}},
      {"default",
       [] { Setup_ApplyDefaultPreset(); },
       {1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1},
       {0, 1, 6, 5, 0, 1500, 0, 0, 240}},
      {"strategy",
       [] { Setup_ApplyStrategyPreset(); },
       {1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1},
       {1, 0, 3, 5, 0, 500, 0, 0, 240}},
  };
  for (const PresetCase& c : cases) {
    // Cleared for each case, so that the 1 below comes from this preset and not from the one
    // before.
    g_Setup.changed = 0;
    c.apply();
    EXPECT_EQ(g_Setup.changed, 1) << c.name;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(g_Setup.switches[i], c.switches[i]) << c.name << i;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(g_Setup.counters[i], c.counters[i]) << c.name << i;
  }
}

TEST_F(SetupRecordTest, HotseatChangesThreePresets) {
  g_HotseatSetupOpen = 1;
  Setup_ApplyArcadePreset(0);
  // The hotseat value replaces the 20 that the table above expects for arcade.
  EXPECT_EQ(g_Setup.counters[8], 40);
  Setup_ApplyTacticsPreset();
  // Switches 11 and 15 are both 1 in tactics without the hotseat flag.
  EXPECT_EQ(g_Setup.switches[11], 0);
  EXPECT_EQ(g_Setup.switches[15], 0);
  g_HotseatSetupOpen = 0;
}

TEST_F(SetupRecordTest, CustomAfterArcadeRestoresTheOptionsBeforeArcade) {
  Setup_ApplyStrategyPreset();
  // Strategy itself sets 500, so 7500 can come back only from the stored options and not from
  // applying a preset again.
  g_Setup.counters[5] = 7500;
  Click(kTypeArcade);
  EXPECT_EQ(g_Setup.counters[5], 0);
  Click(kTypeCustom);
  EXPECT_EQ(g_Setup.gameType, kTypeCustom);
  EXPECT_EQ(g_Setup.counters[5], 7500);
  EXPECT_EQ(g_Setup.switches[5], 0);  // strategy's
}

TEST_F(SetupRecordTest, TwoQuickGameClicksLeaveQuickGameInTheCustomStore) {
  Click(kTypeQuickGame);
  // The options are stored before the preset is applied, so the second click stores what the first
  // one set: 2000 in counter 5 and the 1 in switch 12, which no other preset table here has.
  Click(kTypeQuickGame);
  EXPECT_EQ(g_CustomStore.counters[5], 2000);
  EXPECT_EQ(g_CustomStore.switches[12], 1);
}

TEST_F(SetupRecordTest, GameTypeAndTypeOptions) {
  g_Setup.gameType = kTypeCustom;
  // rulesBase decides what a custom game is reported as: 1 gives 3 and 0 gives 2.
  g_Setup.rulesBase = 1;
  EXPECT_EQ(Setup_GetGameType(), 3);
  g_Setup.rulesBase = 0;
  EXPECT_EQ(Setup_GetGameType(), 2);
  g_Setup.gameType = kTypeArcade;
  EXPECT_EQ(Setup_GetGameType(), 0);
  Setup_ApplyTacticsPreset();
  EXPECT_EQ(Setup_GetTypeOption(19), 19u);
  EXPECT_EQ(Setup_GetTypeOption(18), 6u);
  EXPECT_EQ(Setup_GetTypeOption(34), 0u);
  EXPECT_EQ(Setup_GetTypeOption(46), 1u);
  EXPECT_EQ(Setup_GetTypeOption(24), 1u);
  EXPECT_EQ(Setup_GetTypeOption(26), 0u);
}

// What the screens hold when a match starts reaches its set-up record, the slots' start
// multipliers among it; the random row leaves the offered maps to the match's draw.
TEST_F(SetupRecordTest, TheScreensFillTheMatchSetUp) {
  g_Setup.gameType = kTypeCustom;
  g_Setup.rulesBase = 1;
  Setup_ApplyQuickGamePreset(0);
  // Changed after the preset, which sets 2000, so the match must receive the edited value.
  g_Setup.counters[5] = 3500;
  g_Setup.mapChoice = 17;
  g_Slots.slots[0].slotKind = -2;
  g_Slots.slots[0].startMultiplier = 4;
  g_Slots.slots[0].team = 2;
  std::snprintf(g_Slots.slots[0].name, 24, "Gunhild");
  g_Slots.slots[2].slotKind = 6;
  g_Slots.slots[2].startMultiplier = 1;
  g_Slots.slots[2].factionChoice = 3;
  g_Slots.slots[2].computerNameChoice = 2;
  MatchSetup setup;
  Setup_FillMatchSetup(&setup);
  EXPECT_EQ(setup.gameType, 3);
  for (int i = 0; i < kSetupSwitches; ++i) EXPECT_EQ(setup.switches[i], g_Setup.switches[i]) << i;
  for (int i = 0; i < kSetupCounters; ++i) EXPECT_EQ(setup.counters[i], g_Setup.counters[i]) << i;
  EXPECT_EQ(setup.counters[5], 3500);
  EXPECT_EQ(setup.map, SetupPanel_MapOfRow(17));
  EXPECT_EQ(setup.randomMapCount, 0);
  EXPECT_EQ(setup.slots[0].slotKind, -2);
  EXPECT_EQ(setup.slots[0].startMultiplier, 4);
  EXPECT_EQ(setup.slots[0].team, 2);
  EXPECT_STREQ(setup.slots[0].name, "Gunhild");
  EXPECT_EQ(setup.slots[1].slotKind, -1);
  EXPECT_EQ(setup.slots[2].slotKind, 6);
  EXPECT_EQ(setup.slots[2].startMultiplier, 1);
  EXPECT_EQ(setup.slots[2].factionChoice, 3);
  EXPECT_EQ(setup.slots[2].computerNameChoice, 2);
  EXPECT_EQ(MatchSetup_SlotPlayer(setup, 0), 1);
  EXPECT_EQ(MatchSetup_SlotPlayer(setup, 1), -1);
  // The player number is the slot index plus one and not a count of filled slots: slot 2 gives 3
  // although slot 1 is empty.
  EXPECT_EQ(MatchSetup_SlotPlayer(setup, 2), 3);

  g_Setup.mapChoice = 0;  // the random row
  Setup_FillMatchSetup(&setup);
  EXPECT_EQ(setup.map, -1);
  // Row 0 is the random row, so the offered maps start at row 1. The count is asserted first
  // because it bounds the loop.
  ASSERT_EQ(setup.randomMapCount, Setup_OfferedMapRows());
  for (int i = 0; i < setup.randomMapCount; ++i)
    EXPECT_EQ(setup.randomMaps[i], SetupPanel_MapOfRow(1 + i)) << i;
  Session_ClearSlots();
  g_Slots = SlotTable{};
}

TEST_F(SetupRecordTest, ALobbyClientsControlsAreNotTouched) {
  UiWidget control;
  control.kind = kWidgetButton;
  control.state = kWidgetNormal;
  g_Setup.switchControls[0] = &control;
  Click(kTypeTactics);  // no host, no set-up screen open: a client
  EXPECT_EQ(control.kind, kWidgetButton);
  EXPECT_EQ(control.state, static_cast<uint32_t>(kWidgetNormal));
  // With the screen flag set, the same click locks the control as a disabled hot area, and custom
  // makes it a normal button again.
  g_ScenarioSetupOpen = 1;
  Click(kTypeTactics);
  EXPECT_EQ(control.kind, kWidgetHotArea);
  EXPECT_EQ(control.state, static_cast<uint32_t>(kWidgetDisabled));
  Click(kTypeCustom);
  EXPECT_EQ(control.kind, kWidgetButton);
  EXPECT_EQ(control.state, static_cast<uint32_t>(kWidgetNormal));
  g_ScenarioSetupOpen = 0;
  // The record must not keep a pointer to a widget that ends with this test.
  g_Setup.switchControls[0] = nullptr;
}

TEST_F(SetupRecordTest, CustomKeepsThePreviousModePicture) {
  Click(kTypeQuickGame);
  EXPECT_EQ(fetest::TextureName(g_ModePicture), "images/menuitems/multiplayer_schnellspiel.jpg");
  // Choosing custom sets no picture of its own, so the one of the type clicked before stays.
  Click(kTypeCustom);
  EXPECT_EQ(fetest::TextureName(g_ModePicture), "images/menuitems/multiplayer_schnellspiel.jpg");
  Click(kTypeStrategy);
  EXPECT_EQ(fetest::TextureName(g_ModePicture), "images/menuitems/multiplayer_strategie.jpg");
  g_ModePicture = nullptr;
}

TEST_F(SetupRecordTest, StoresKeepTheOptions) {
  Setup_ApplyQuickGamePreset(0);
  g_Setup.gameType = kTypeQuickGame;
  g_Setup.mapChoice = 7;
  // Both stores receive the same state. Strategy sets 500 in counter 5, so the 2000 found later
  // proves the restore, while type and map need the lobby store.
  Setup_SaveLobbyOptions();
  Setup_SaveCustomOptions();
  Setup_ApplyStrategyPreset();
  g_Setup.gameType = kTypeArcade;
  g_Setup.mapChoice = 0;
  Setup_RestoreCustomOptions();
  EXPECT_EQ(g_Setup.gameType, kTypeArcade);  // the custom store keeps neither type nor map
  EXPECT_EQ(g_Setup.mapChoice, 0u);
  EXPECT_EQ(g_Setup.counters[5], 2000);
  Setup_RestoreLobbyOptions();
  EXPECT_EQ(g_Setup.gameType, kTypeQuickGame);
  EXPECT_EQ(g_Setup.mapChoice, 7u);
}

}  // namespace
}  // namespace fe
