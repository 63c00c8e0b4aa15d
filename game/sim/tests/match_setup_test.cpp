#include <gtest/gtest.h>

#include <cstdio>

#include "game/sim/match_setup.h"
#include "game/sim/tests/sim_test_support.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_rules.h"

namespace {

int32_t Word(int kind, int x, int z) { return (kind << 16) | (x << 10) | (z << 4); }

class MatchSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    g_Sim.matchRunning = 0;
    g_Sim.chapter = 8;
    g_Sim.level = 1;
    LevelRecord r = PlainLevelRecord();
    for (int s = 0; s < 4; ++s) {
      r.unlock[s] = 0x100u << s;  // marks the column that was copied
      r.spellsOffered[s] = 0x10u << s;
    }
    g_LevelRecords[0] = r;
  }
  void Build(int opponents, int skill, int gameType) {
    MatchSetup setup;
    setup.quick.opponents = static_cast<uint8_t>(opponents);
    setup.quick.skill = static_cast<uint8_t>(skill);
    setup.quick.faction = 0;
    setup.quick.gameType = static_cast<uint8_t>(gameType);
    Match_BuildLocalRecord(setup);
  }
  int Count(int p, int kind) {
    int n = 0;
    for (int i = 0; i < kPlatformWords && g_Platforms[p][i] != kPlatformEnd; ++i) {
      if (g_Platforms[p][i] != kPlatformRemoved && ((g_Platforms[p][i] >> 16) & 63) == kind) ++n;
    }
    return n;
  }
  void Fill(int p, int kind, int n) {
    int i = 0;
    while (g_Platforms[p][i] != kPlatformEnd) ++i;
    for (int k = 0; k < n; ++k) g_Platforms[p][i++] = Word(kind, k % 16, 2 * (k / 16));
    g_Platforms[p][i] = kPlatformEnd;
  }
};

TEST_F(MatchSetupTest, OneOpponentPlaysPlayersOneAndTwo) {
  Build(1, 5, 2);
  const LevelRecord& r = g_LevelRecords[0];
  EXPECT_EQ(r.localPlayer, 1);
  EXPECT_EQ(r.skill[1], 0);
  EXPECT_EQ(r.skill[2], 5);
  EXPECT_EQ(r.personality[2], 2);
  EXPECT_EQ(r.platform[1], 254);
  EXPECT_EQ(r.platform[2], 254);
  EXPECT_EQ(r.platform[3], 255);
  EXPECT_EQ(r.platform[0], 255);
  EXPECT_EQ(g_Players[3].outcome, -1);
  EXPECT_EQ(g_Players[0].outcome, -1);
  EXPECT_EQ(r.map, 0);
  EXPECT_GE(r.gravity, 29);
  EXPECT_LE(r.gravity, 37);
  EXPECT_EQ(r.vitalBuildings[1], 0x800);
  EXPECT_EQ(r.keepMustStand, 1 << 1);
  // The local player's column is its research script (faction 0 + 1).
  EXPECT_EQ(r.researchScript[1], 1);
  EXPECT_EQ(r.unlock[1], 0x200u);
  EXPECT_EQ(r.startGold[1], 10000);  // (1 + 1) / 2
}

TEST_F(MatchSetupTest, SpecialOpponentLosesTheWizardTower) {
  Build(3, 10, 1);
  const LevelRecord& r = g_LevelRecords[0];
  EXPECT_EQ(r.spellsOffered[0], 4u);  // slot 3 is player 0, the last opponent
  EXPECT_EQ(r.buildable[0] & (1u << 27), 0u);
  EXPECT_EQ(r.startGold[1], 10000 * 4 / 2);
}

TEST_F(MatchSetupTest, ArcadeKeepsAtMostEightFarmhouses) {
  g_Sim.gameType = 0;
  for (int p = 0; p < 4; ++p) g_Platforms[p][0] = kPlatformEnd;
  Fill(0, 18, 10);
  Fill(1, 18, 6);
  Match_FitPlatforms(MatchSetup{});
  EXPECT_LE(Count(0, 18), 8);
  EXPECT_EQ(Count(1, 18), 6);
}

TEST_F(MatchSetupTest, StrategyRemovesTowersCannonsAndCatapults) {
  g_Sim.gameType = 3;
  for (int p = 0; p < 4; ++p) g_Platforms[p][0] = kPlatformEnd;
  Fill(0, 12, 5);
  Fill(0, 46, 3);
  Fill(0, 34, 2);
  Fill(0, 29, 1);
  Match_FitPlatforms(MatchSetup{});
  EXPECT_EQ(Count(0, 12), 0);
  EXPECT_EQ(Count(0, 46), 0);
  EXPECT_EQ(Count(0, 34), 0);
  EXPECT_EQ(Count(0, 29), 1);
}

// The players that the set-up leaves out stay out once the records are filled: the absent
// computer position 0 neither earns income nor runs the computer opponent.
TEST_F(MatchSetupTest, AbsentPlayersStayOutAfterTheRecordsAreFilled) {
  LevelRecord& base = g_LevelRecords[0];
  for (int p = 0; p < 4; ++p) base.skill[p] = 5;
  Build(1, 5, 1);
  g_LevelRecords[1] = g_LevelRecords[0];
  Players_FillFromLevel();
  EXPECT_EQ(g_Players[0].outcome, -1);
  EXPECT_EQ(g_Players[3].outcome, -1);
  EXPECT_EQ(g_Players[1].outcome, 0);
  EXPECT_EQ(g_Players[2].outcome, 0);
  EXPECT_EQ(g_Players[0].computerSkill, 5);  // the scenario's column, but nobody plays it
  g_Sim.matchRunning = 1;
  g_Sim.gameEnd = 1;
  for (uint32_t t = 1; t <= 64; ++t) {
    g_Sim.tick = t;
    Action_RunTick();
    World_Tick();
  }
  EXPECT_EQ(g_Players[0].incomeTotal, 0);
  EXPECT_EQ(g_Players[0].outcome, -1);
  EXPECT_EQ(Action_FindByType(0, kActBuild), kNoAction);
  EXPECT_EQ(Action_FindByType(0, kActResearch), kNoAction);
}

// Campaign and tutorial levels keep their hand-made castles whatever the set-up's game type;
// the hotseat levels from 9 on are fitted like the other configured matches.
TEST_F(MatchSetupTest, OnlyConfiguredMatchesAreFitted) {
  struct Case {
    int chapter, level;
    bool fitted;
  };
  const Case cases[] = {{6, 1, false}, {1, 3, false}, {5, 8, false},
                        {5, 9, true},  {7, 3, true},  {8, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " level " << c.level);
    g_Sim.chapter = static_cast<int8_t>(c.chapter);
    g_Sim.level = static_cast<int8_t>(c.level);
    g_Sim.gameType = 1;
    for (int p = 0; p < 4; ++p) g_Platforms[p][0] = kPlatformEnd;
    Fill(0, 34, 2);  // catapults
    Fill(0, 46, 3);  // cannons
    Fill(0, 12, 2);  // small towers
    LevelRecord& r = Level_Current();
    r.unlock[0] = r.researchOffered[0] = 1u << 16;
    Match_FitPlatforms(MatchSetup{});
    Match_SetWeaponLimits();
    if (c.fitted) {
      // The default set-up is tactics, which allows no cannon.
      EXPECT_EQ(Count(0, 46), 0);
      EXPECT_NE(r.unlock[0], 1u << 16);
    } else {
      EXPECT_EQ(Count(0, 34), 2);
      EXPECT_EQ(Count(0, 46), 3);
      EXPECT_EQ(Count(0, 12), 2);
      EXPECT_EQ(r.unlock[0], 1u << 16);
      EXPECT_EQ(r.researchOffered[0], 1u << 16);
      EXPECT_EQ(g_Sim.gameType, 1);
    }
  }
}

TEST_F(MatchSetupTest, QuickGameTurnsTrebuchetsByResearchScript) {
  g_Sim.gameType = 1;
  for (int p = 0; p < 4; ++p) g_Platforms[p][0] = kPlatformEnd;
  g_Players[0].researchScript = 2;
  Fill(0, 38, 1);
  Match_FitPlatforms(MatchSetup{});
  EXPECT_EQ(Count(0, 49), 1);
  EXPECT_EQ(Count(0, 38), 0);
}

TEST_F(MatchSetupTest, WeaponLimitBitsBySkill) {
  g_Sim.gameType = 2;
  for (int p = 0; p < 4; ++p) g_Platforms[p][0] = kPlatformEnd;
  Match_FitPlatforms(MatchSetup{});
  LevelRecord& r = Level_Current();
  r.skill[0] = 9;
  r.skill[1] = 0;
  r.unlock[0] = r.unlock[1] = 0;
  r.researchOffered[0] = r.researchOffered[1] = 0;
  Match_SetWeaponLimits();
  EXPECT_EQ(r.unlock[0], 0xFu << 16);
  EXPECT_EQ(r.researchOffered[0], 0xFu << 16);
  EXPECT_EQ(r.unlock[1], 0x3u << 16);
  Players_FillFromLevel();
  EXPECT_EQ(g_Players[0].weaponLimit, 8);
  EXPECT_EQ(g_Players[1].weaponLimit, 4);
}

TEST_F(MatchSetupTest, ArcadeAndQuickGamesAllowSixWeapons) {
  g_Sim.gameType = 0;
  LevelRecord& r = Level_Current();
  r.unlock[2] = 0;
  Match_SetWeaponLimits();
  EXPECT_EQ(r.unlock[2], 1u << 18);
}

}  // namespace

namespace {

// The start gold is a level file's 32-bit field: multiplied for a bigger game it saturates
// instead of overflowing.
TEST_F(MatchSetupTest, HugeStartGoldSaturates) {
  for (int32_t& g : g_LevelRecords[0].startGold) g = INT32_MAX - 5;
  Build(3, 5, 2);
  const LevelRecord& r = g_LevelRecords[0];
  EXPECT_EQ(r.startGold[r.localPlayer], INT32_MAX);
  for (int32_t& g : g_LevelRecords[0].startGold) g = 1000;
  Build(3, 5, 2);
  EXPECT_EQ(g_LevelRecords[0].startGold[g_LevelRecords[0].localPlayer], 2000);
}

}  // namespace

namespace {

// A configured match of two humans in slots 0 and 1 (players 1 and 2) and a computer in slot 3
// (player 0).
MatchSetup ThreeSlots() {
  MatchSetup setup;
  setup.counters[5] = 1500;
  setup.slots[0].slotKind = kSetupHuman;
  setup.slots[0].team = 1;
  std::snprintf(setup.slots[0].name, 24, "Adelheid");
  setup.slots[1].slotKind = kSetupHuman;
  setup.slots[1].team = 2;
  std::snprintf(setup.slots[1].name, 24, "Bertold");
  setup.slots[3].slotKind = 6;
  setup.slots[3].computerNameChoice = 1;
  setup.slots[3].factionChoice = 2;
  return setup;
}

}  // namespace

TEST_F(MatchSetupTest, TheSlotsPlayTheirPlayersWithNamesTeamsAndComputers) {
  const MatchSetup setup = ThreeSlots();
  Match_BuildConfigured(setup);
  const LevelRecord& r = g_LevelRecords[0];
  EXPECT_EQ(r.platform[1], 0xFE);
  EXPECT_EQ(r.platform[2], 0xFE);
  EXPECT_EQ(r.platform[0], 0xFE);
  EXPECT_EQ(r.platform[3], 0xFF);  // slot 2 is empty
  EXPECT_STREQ(g_PlayerNames[1], "Adelheid");
  EXPECT_STREQ(g_PlayerNames[2], "Bertold");
  EXPECT_EQ(g_Players[1].team, 1);
  EXPECT_EQ(g_Players[2].team, 2);
  EXPECT_EQ(r.skill[1], 0);
  EXPECT_EQ(r.skill[0], 7);
  EXPECT_EQ(r.personality[0], 2);
  EXPECT_EQ(r.researchScript[0], 3);
  EXPECT_EQ(r.colour[0], 3);
  EXPECT_EQ(r.startGold[1], 1500);
  EXPECT_GE(r.gravity, 29);
  EXPECT_LE(r.gravity, 37);
}

// One copy of the start multiplier, the slot's: start gold and income of every record of the
// slot's player, x1.0 to x3.0 in halves.
TEST_F(MatchSetupTest, StartMultipliersScaleEveryRecordOfTheSlotsPlayer) {
  for (LevelRecord& r : g_LevelRecords) r.incomeFactor[1] = r.incomeFactor[2] = 3;
  g_LevelRecords[1].startGold[1] = g_LevelRecords[1].startGold[2] = 1500;
  MatchSetup setup = ThreeSlots();
  setup.slots[0].startMultiplier = 4;
  setup.slots[1].startMultiplier = 1;
  Match_BuildConfigured(setup);
  for (const LevelRecord& r : g_LevelRecords) {
    EXPECT_EQ(r.startGold[1], 4500);
    EXPECT_EQ(r.startGold[2], 2250);
    EXPECT_EQ(r.incomeFactor[1], 9);
    EXPECT_EQ(r.incomeFactor[2], 4);
  }
}

// A random map is drawn from the set-up's list before the gravity, from the one generator.
TEST_F(MatchSetupTest, ARandomMapIsDrawnFromTheListBeforeTheGravity) {
  MatchSetup setup = ThreeSlots();
  setup.map = -1;
  setup.randomMapCount = 3;
  setup.randomMaps[0] = 4;
  setup.randomMaps[1] = 9;
  setup.randomMaps[2] = 21;
  for (uint32_t seed : {1u, 2u, 77u, 1234u}) {
    Rng_Seed(seed);
    const uint32_t mapDraw = Rng_Next();
    const uint32_t gravityDraw = Rng_Next();
    Rng_Seed(seed);
    Match_BuildConfigured(setup);
    EXPECT_EQ(g_LevelRecords[0].map, setup.randomMaps[mapDraw % 3]) << seed;
    EXPECT_EQ(g_LevelRecords[0].gravity, static_cast<int16_t>(gravityDraw % 9 + 29)) << seed;
  }
  setup.map = 12;
  Match_BuildConfigured(setup);
  EXPECT_EQ(g_LevelRecords[0].map, 12);
}

// A match built on this machine plays its local player in the simulation and in both records;
// a player outside 0-3 changes nothing. Every player then takes its own colour in both records.
TEST_F(MatchSetupTest, TheLocalPlayerAndTheColoursReachBothRecords) {
  g_LevelRecords[1] = g_LevelRecords[0];
  Sim_SetLocalPlayer(0);
  Match_SetLocalPlayer(2);
  EXPECT_EQ(g_Sim.localPlayer, 2);
  for (int bad : {-1, 4}) {
    Match_SetLocalPlayer(bad);
    EXPECT_EQ(g_Sim.localPlayer, 2);
  }
  Match_SetStandardColours();
  for (const LevelRecord& r : g_LevelRecords) {
    EXPECT_EQ(r.localPlayer, 2);
    for (int p = 0; p < kPlayers; ++p) EXPECT_EQ(r.colour[p], 13 + p);
  }
}
