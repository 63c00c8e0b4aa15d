#include "game/frontend/setup_record.h"

#include <gtest/gtest.h>

#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/level_record.h"
#include "game/sim/session_hooks.h"
#include "game/ui/widget_list.h"

namespace fe {
namespace {

class SetupRecordTest : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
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
  EXPECT_EQ(g_Setup.counters[8], 40);
  Setup_ApplyTacticsPreset();
  EXPECT_EQ(g_Setup.switches[11], 0);
  EXPECT_EQ(g_Setup.switches[15], 0);
  g_HotseatSetupOpen = 0;
}

TEST_F(SetupRecordTest, CustomAfterArcadeRestoresTheOptionsBeforeArcade) {
  Setup_ApplyStrategyPreset();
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
  Click(kTypeQuickGame);
  EXPECT_EQ(g_CustomStore.counters[5], 2000);
  EXPECT_EQ(g_CustomStore.switches[12], 1);
}

TEST_F(SetupRecordTest, GameTypeAndTypeOptions) {
  g_Setup.gameType = kTypeCustom;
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

TEST_F(SetupRecordTest, StartMultipliers) {
  for (LevelRecord& r : g_LevelRecords) {
    r.startGold[0] = 1500;
    r.startGold[1] = 1500;
    r.incomeFactor[1] = 3;
  }
  g_Session.slots[0].playerIndex = 0;
  g_Session.slots[1].playerIndex = 1;
  g_Session.slots[2].playerIndex = -1;
  g_Session.slots[3].playerIndex = -1;
  g_SlotStartMultiplier[0] = 4;
  g_SlotStartMultiplier[1] = 1;
  Setup_ApplySlotMultipliers();
  for (const LevelRecord& r : g_LevelRecords) {
    EXPECT_EQ(r.startGold[0], 4500);
    EXPECT_EQ(r.startGold[1], 2250);
    EXPECT_EQ(r.incomeFactor[1], 4);
  }
  g_SlotStartMultiplier[0] = g_SlotStartMultiplier[1] = 0;
  g_Session = SessionState{};
}

TEST_F(SetupRecordTest, ALobbyClientsControlsAreNotTouched) {
  UiWidget control;
  control.kind = kWidgetButton;
  control.state = kWidgetNormal;
  g_Setup.switchControls[0] = &control;
  Click(kTypeTactics);  // no host, no set-up screen open: a client
  EXPECT_EQ(control.kind, kWidgetButton);
  EXPECT_EQ(control.state, static_cast<uint32_t>(kWidgetNormal));
  g_ScenarioSetupOpen = 1;
  Click(kTypeTactics);
  EXPECT_EQ(control.kind, kWidgetHotArea);
  EXPECT_EQ(control.state, static_cast<uint32_t>(kWidgetDisabled));
  Click(kTypeCustom);
  EXPECT_EQ(control.kind, kWidgetButton);
  EXPECT_EQ(control.state, static_cast<uint32_t>(kWidgetNormal));
  g_ScenarioSetupOpen = 0;
  g_Setup.switchControls[0] = nullptr;
}

TEST_F(SetupRecordTest, CustomKeepsThePreviousModePicture) {
  Click(kTypeQuickGame);
  EXPECT_EQ(fetest::TextureName(g_ModePicture), "images/menuitems/multiplayer_schnellspiel.jpg");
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
