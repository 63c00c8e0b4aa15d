// The per-tick world rules: income, growth, gold limits, units, magic, scheduling, hotseat.
#include <gtest/gtest.h>

#include "game/sim/ai_tables.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/int_math.h"
#include "game/sim/state_hash.h"
#include "game/sim/tests/rules_test_support.h"
#include "game/sim/world_hooks.h"

namespace {

class WorldRulesTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    g_Sim.gameEnd = 1;  // keeps the victory check out of the way
    for (int p = 0; p < 4; ++p)
      PlacePiece(p, kinds::kKeep, 0, 20);  // a keep keeps a player in the game
  }
  static void TickAt(uint32_t t) {
    g_Sim.tick = t;
    World_Tick();
  }
};

TEST_F(WorldRulesTest, IncomeEvery32TicksAndNotToPlayersOut) {
  for (int p = 0; p < 4; ++p) {
    g_Players[p].gold = 0;
    g_Players[p].population = 100;
    g_Players[p].taxRate = 40;
    g_LevelRecords[0].incomeFactor[p] = 10;
    g_Players[p].incomeTotal = 0;
  }
  g_Players[1].outcome = -1;
  g_Players[2].outcome = 1;
  MakeComputer(3, 5);
  g_Players[3].account = 0;
  TickAt(64);
  // 100 x 40 x 10 / 800 + 10 / 2 = 55
  EXPECT_EQ(g_Players[0].gold, 55);
  EXPECT_EQ(g_Players[0].incomeTotal, 55);
  EXPECT_EQ(g_Players[1].gold, 0);
  EXPECT_EQ(g_Players[2].gold, 55);
  EXPECT_EQ(g_Players[3].incomeTotal, 55);
  for (uint32_t t = 65; t < 96; ++t) TickAt(t);
  EXPECT_EQ(g_Players[0].gold, 55);
  g_Players[0].population = 100;  // no farmhouses: the population step emptied it
  TickAt(96);
  EXPECT_EQ(g_Players[0].gold, 110);
}

TEST_F(WorldRulesTest, GrowthFromTax) {
  struct Case {
    int tax;
    bool windmill;
    int growth;
  };
  const Case cases[] = {
      {40, false, 0}, {50, false, -160}, {30, false, 80}, {30, true, 320}, {50, true, -160}};
  for (const Case& c : cases) {
    Reset(PlainLevelRecord());
    if (c.windmill) PlacePiece(0, kinds::kWindmill, 10, 10);
    g_Players[0].taxRate = static_cast<uint8_t>(c.tax);
    Economy_UpdateGrowth(0);
    EXPECT_EQ(g_Players[0].growthRate, c.growth) << c.tax;
  }
}

TEST_F(WorldRulesTest, PopulationFollowsGrowthOverACycle) {
  for (int i = 0; i < 10; ++i) PlacePiece(0, kinds::kFarmhouse, 2 * i, 0);
  g_Players[0].population = 100;
  g_Players[0].taxRate = 50;
  Economy_UpdateGrowth(0);
  g_Players[0].taxRate = 50;
  for (uint32_t k = 0; k < 256; ++k) {
    g_Sim.tick = 32 * k + 1;
    World_Tick();
    if (k == 0) {
      EXPECT_EQ(g_Players[0].populationCap, 100);
    }
  }
  // The 256 steps add up to (g >> 6) - ((g - 256 (g >> 3)) >> 6) = -3 - 77.
  EXPECT_EQ(g_Players[0].population, 20);
  g_Players[0].taxRate = 40;
  Economy_UpdateGrowth(0);
  g_Sim.tick = 33;
  World_Tick();
  EXPECT_EQ(g_Players[0].population, 20);
}

TEST_F(WorldRulesTest, HumanGoldLimits) {
  struct Case {
    bool treasury;
    int32_t gold, expected;
  };
  const Case cases[] = {{false, 2001, 2000},    {false, 2000, 2000},  {false, -5, 0},
                        {true, 100001, 100000}, {true, 50000, 50000}, {true, -1, 0}};
  for (const Case& c : cases) {
    SetUp();
    if (c.treasury) PlacePiece(1, kinds::kTreasury, 10, 10);
    g_Players[1].gold = c.gold;
    TickAt(7);
    EXPECT_EQ(g_Players[1].gold, c.expected) << c.gold;
  }
}

TEST_F(WorldRulesTest, TreasuryMessageOnlyWhenBuildableAndCooldownAlways) {
  g_Players[0].gold = 2500;
  TickAt(7);
  EXPECT_TRUE(Posted(ui.events, kLogBuildATreasury));
  EXPECT_EQ(g_World.goldMessageCooldown, 239);
  ui.events.clear();
  g_Players[0].gold = 2500;
  TickAt(8);
  EXPECT_FALSE(Posted(ui.events, kLogBuildATreasury));

  SetUp();
  g_LevelRecords[0].buildable[0] &= ~(1u << 24);
  g_Players[0].gold = 2500;
  TickAt(7);
  EXPECT_FALSE(Posted(ui.events, kLogBuildATreasury));
  EXPECT_EQ(g_World.goldMessageCooldown, 239);
}

TEST_F(WorldRulesTest, ComputerWithoutTreasuryResetsAtExactly2000) {
  MakeComputer(2, 5);
  g_Players[2].gold = 1500;
  g_Players[2].account = 500;
  TickAt(7);
  EXPECT_EQ(g_Players[2].gold + g_Players[2].account, 2000);
  EXPECT_LT(g_Players[2].account, 2000);  // shared out at once
  g_Players[2].gold = 100;
  g_Players[2].account = 100;
  TickAt(9);
  EXPECT_EQ(g_Players[2].gold + g_Players[2].account, 200);
}

TEST_F(WorldRulesTest, CarrierArrivalPaysAndRecordsTransfers) {
  PlacePiece(1, kinds::kTreasury, 10, 10);
  g_Players[1].gold = 1000;
  const uint8_t slot = PlaceUnit(0, kinds::kCarrier, 1000, -3000, 2000);
  WeaponSlot& s = g_Players[0].weapons[slot];
  s.unitWord = static_cast<uint16_t>(350 | (1 << 14));
  s.u.targetX = 1050;
  s.u.targetZ = 1950;
  TickAt(7);
  EXPECT_EQ(g_Players[1].gold, 1350);
  EXPECT_EQ(g_LevelRecords[0].transfers[0][1], 3);
  EXPECT_EQ(g_LevelRecords[0].transfers[1][0], -3);
  EXPECT_FALSE(Weapon_IsActive(0, slot));
}

TEST_F(WorldRulesTest, CarrierOnTheWayMovesFortyUnits) {
  const uint8_t slot = PlaceUnit(0, kinds::kCarrier, 1000, -3000, 2000);
  WeaponSlot& s = g_Players[0].weapons[slot];
  s.unitWord = static_cast<uint16_t>(350 | (1 << 14));
  s.u.targetX = 9000;
  s.u.targetZ = 2000;
  TickAt(7);
  EXPECT_EQ(s.u.x, 1040);
  EXPECT_EQ(s.u.z, 2000);
  EXPECT_EQ(s.u.y, -3584);
}

TEST_F(WorldRulesTest, ZeppelinFliesFortyAndTurnsSixteen) {
  const uint8_t slot = PlaceUnit(0, kinds::kZeppelin, 0, -3584, 0);
  WeaponSlot& s = g_Players[0].weapons[slot];
  s.unitWord = 0;
  s.u.targetX = 9000;
  s.u.targetZ = 0;
  TickAt(7);
  EXPECT_TRUE(s.unitWord & 0x2000);
  EXPECT_EQ(s.u.x, 40);
  EXPECT_EQ(s.u.prevX, 0);
  // Steerable without a destination: it turns toward the course its owner set.
  struct Case {
    int heading, course, next;
  };
  const Case cases[] = {{0, 100, 16},  {0, 15, 15},     {0, 4090, 4090},
                        {0, 2000, 16}, {0, 3000, 4080}, {100, 100, 100}};
  for (const Case& c : cases) {
    s.unitWord = static_cast<uint16_t>(0x1000 | c.heading);
    s.u.targetX = 32767;
    s.u.course = static_cast<uint16_t>(c.course);
    const int16_t x = s.u.x;
    TickAt(9);
    EXPECT_EQ(s.unitWord & 0xFFF, c.next) << c.course;
    EXPECT_EQ(s.u.x, x);  // not moving: bit 13 clear
  }
}

TEST_F(WorldRulesTest, ZeppelinAtItsTargetStops) {
  const uint8_t slot = PlaceUnit(0, kinds::kZeppelin, 500, -3584, 500);
  WeaponSlot& s = g_Players[0].weapons[slot];
  s.unitWord = 0xE000;
  s.u.targetX = 560;
  s.u.targetZ = 420;
  TickAt(7);
  EXPECT_EQ(s.unitWord & 0xE000, 0);
  EXPECT_EQ(s.u.x, 500);
}

// A computer's zeppelin drops its bomb near its target and then heads for the "no target"
// marker at 32767. From the far west the marker is more than 46341 away, so the squared
// distance does not fit 32 bits: it must still count as far, and no second bomb falls.
TEST_F(WorldRulesTest, ComputerZeppelinAfterItsBombRunFarFromTheMarker) {
  MakeComputer(1, 10);
  for (int i = 0; i < 3; ++i)
    PlacePiece(1, kinds::kFarmhouse, 4 * i + 2, 2);  // the opponent fires with these
  constexpr int16_t kWest = -22000;
  const uint8_t slot = PlaceUnit(1, kinds::kZeppelin, kWest, -3584, 0);
  WeaponSlot& s = g_Players[1].weapons[slot];
  s.unitWord = 0x8000;  // launched, on its way to its target 200 away
  s.u.targetX = kWest;
  s.u.targetZ = 200;
  const int16_t firedBefore = g_Players[1].shotsFired;
  int bombRuns = 0;
  uint32_t markerSetAt = 0, headingSetAt = 0;
  int farChecks = 0;  // the opponent's fire steps once it heads for the marker, still far
  for (uint32_t t = 16; t < 16 + 200; ++t) {
    const uint16_t before = s.unitWord;
    g_Sim.tick = t;
    World_Tick();
    Action_RunTick();
    if ((s.unitWord & 0x4000) && !(before & 0x4000) && s.u.targetX == 0x7FFF) {
      ++bombRuns;
      if (markerSetAt == 0) markerSetAt = t;
    }
    if (markerSetAt != 0 && headingSetAt == 0 && !(s.unitWord & 0x4000)) headingSetAt = t;
    if (headingSetAt != 0 && t > headingSetAt && t % 16 == 0) ++farChecks;
  }
  ASSERT_EQ(bombRuns, 1);
  EXPECT_EQ(markerSetAt, 16u);
  EXPECT_GE(farChecks, 3);
  EXPECT_EQ(g_Players[1].shotsFired, firedBefore + kinds::Projectiles(kinds::kZeppelin));
  // It turned toward the marker and flies east, with its drop done and the marker kept.
  EXPECT_EQ(s.unitWord & 0xE000, 0xA000);
  EXPECT_EQ(s.u.targetX, 0x7FFF);
  EXPECT_GT(s.u.x, kWest + 40);
  EXPECT_LT(s.u.x, 32767 - 46341);  // still beyond the reach of a 32-bit square
}

TEST_F(WorldRulesTest, ComputerChainsRunOnTheirPeriods) {
  // Skill 10: first period 1 s (16 ticks) at t mod 16 = 2p + 1; second 5 s at t mod 80 = 2p.
  MakeComputer(1, 10);
  for (uint32_t t = 16; t < 32; ++t) {
    g_Players[1].taxRate = 99;
    TickAt(t);
    EXPECT_EQ(g_Players[1].taxRate != 99, t % 16 == 3) << t;
  }
  MakeComputer(2, 1);  // 8 s: t mod 128 = 5
  g_Players[2].taxRate = 99;
  TickAt(128 + 4);
  EXPECT_EQ(g_Players[2].taxRate, 99);
  TickAt(128 + 5);
  EXPECT_NE(g_Players[2].taxRate, 99);
  PlacePiece(2, kinds::kTreasury, 20, 20);
  g_Players[2].account = 5000;
  TickAt(15 * 16 + 4 + 1);
  EXPECT_EQ(g_Players[2].account, 5000);
  TickAt(15 * 16 * 2 + 4);
  EXPECT_LT(g_Players[2].account, 5000);
}

TEST_F(WorldRulesTest, MagicChargesAndLearns) {
  PlacePiece(0, kinds::kWizardTower, 10, 10);
  PlayerRecord& r = g_Players[0];
  r.spellItem = 112;
  r.magicCharge = 59;
  r.spellCountdown = 1;
  Magic_Progress(0);
  EXPECT_EQ(r.magicCharge, 60);
  EXPECT_TRUE(r.spellsLearnt & (1u << 2));
  EXPECT_TRUE(Posted(ui.events, kLogSpellLearnt));
  Magic_Progress(0);
  EXPECT_EQ(r.magicCharge, 255);
  EXPECT_EQ(r.spellItem, 0);
  EXPECT_TRUE(Posted(ui.events, kLogMagicCharged));
  EXPECT_EQ(Magic_ChargeLimit(0), 50);
}

TEST_F(WorldRulesTest, HotseatTurnPassesToEveryPlayer) {
  g_Sim.chapter = 5;
  g_Sim.level = 9;
  g_Sim.localPlayer = 0;
  g_LevelRecords[0].localPlayer = 0;
  const int expected[] = {1, 2, 3, 0, 1};
  for (int turn = 0; turn < 5; ++turn) {
    TickAt(static_cast<uint32_t>((turn + 1) * 30 * 16 + 1));
    EXPECT_EQ(g_Sim.localPlayer, expected[turn]) << turn;
    EXPECT_EQ(g_LevelRecords[0].localPlayer, expected[turn]);
  }
  EXPECT_EQ(ui.screens.back(), kScreenBriefing);
  // A missing position is passed over.
  g_LevelRecords[0].platform[2] = 255;
  TickAt(6 * 30 * 16 + 1);
  EXPECT_EQ(g_Sim.localPlayer, 3);
}

TEST_F(WorldRulesTest, FacedPlayerAngleWrapsAroundTheCircle) {
  for (int p = 0; p < 4; ++p) {
    g_Players[p].boxXMin = g_Players[p].boxXMax = 0;
    g_Players[p].boxZMin = g_Players[p].boxZMax = 0;
  }
  g_Players[1].boxZMin = g_Players[1].boxZMax = 4000;
  g_Players[2].boxXMin = g_Players[2].boxXMax = -30000;
  g_Players[3].boxXMin = g_Players[3].boxXMax = 30000;
  const int32_t b = (Math_IntAtan2(0, 1000) + 1024) & 4095;
  SetView(&LocalView::heading, (b - 40) & 4095);
  const uint8_t recordTarget = g_Players[0].targetPlayer;
  View_UpdateFacedPlayer(0);
  EXPECT_EQ(g_FacedView.facedPlayer, 1);
  SetView(&LocalView::heading, (b + 4096 - 200) & 4095);
  View_UpdateFacedPlayer(0);
  EXPECT_EQ(g_FacedView.facedPlayer, 1);
  SetView(&LocalView::heading, (b + 2048) & 4095);
  View_UpdateFacedPlayer(0);
  EXPECT_NE(g_FacedView.facedPlayer, 1);
  // The view keeps its own state: the viewer's player record is not touched.
  EXPECT_EQ(g_Players[0].targetPlayer, recordTarget);
}

}  // namespace

namespace {

TEST_F(WorldRulesTest, ComputerAimsTurnsAndFires) {
  MakeComputer(1, 3);
  for (int i = 0; i < 3; ++i) PlacePiece(1, kinds::kFarmhouse, 2 * i, 0);
  const uint8_t slot = PlaceWeapon(1, kinds::kCatapult, 14, 14);
  const uint8_t farm = PlacePiece(2, kinds::kFarmhouse, 10, 10);
  WeaponSlot& w = g_Players[1].weapons[slot];
  w.w.power = 0;
  w.w.targetInfo[0] = static_cast<uint16_t>((2 << 14) | 0x100 | farm);
  w.w.targetInfo[1] = 255;
  w.w.targetX = static_cast<int16_t>(Castle_BuildingCoord(2, farm, 'x'));
  w.w.targetZ = static_cast<int16_t>(Castle_BuildingCoord(2, farm, 'z'));
  g_WeaponCalibration[0] = {120, 0, 0};
  g_Players[1].gold = 5000;
  PlacePiece(1, kinds::kTreasury, 20, 20);
  g_Players[2].statCastleValue[0] = 100;
  g_Sim.statIndex = 0;
  g_LevelRecords[0].ceaseFire = 0;
  bool aimed = false;
  for (uint32_t t = 16 * 10; t < 16 * 60 && g_Players[1].shotsFired == 0; ++t) {
    TickAt(t);
    g_Sim.statIndex = 0;
    aimed = aimed || w.w.power != 0;
  }
  EXPECT_TRUE(aimed);
  EXPECT_GT(g_Players[1].shotsFired, 0);
  EXPECT_EQ(w.w.orientation, w.w.targetOrientation);
}

// Two peers of one match differ only in their local player and its camera; the shared world,
// and so its hash, must not differ by them.
TEST_F(WorldRulesTest, LocalPlayerAndCameraLeaveTheSharedWorldAlone) {
  const auto play = [this](int local, int faced) {
    LevelRecord record = PlainLevelRecord();
    for (uint8_t& minutes : record.phases) minutes = 240;  // the computers may build and produce
    record.aiNightWork = 1;
    Reset(record);
    g_Sim.gameEnd = 1;  // keeps the victory check out of the way, on both peers alike
    for (int p = 0; p < 4; ++p) {
      PlacePiece(p, kinds::kKeep, 14, 10);
      for (int i = 0; i < 4; ++i) PlacePiece(p, kinds::kFarmhouse, 2 * i, 0);
      PlacePiece(p, kinds::kSmithy, 8, 12);
      PlacePiece(p, kinds::kStonemason, 11, 6);
    }
    MakeComputer(2, 5);
    MakeComputer(3, 9);
    g_Players[2].account = g_Players[3].account = 1500;
    g_Sim.localPlayer = static_cast<uint8_t>(local);
    g_LevelRecords[0].localPlayer = g_LevelRecords[1].localPlayer = static_cast<uint8_t>(local);
    // The viewer's camera looks straight at the faced player's castle.
    const PlayerRecord& a = g_Players[local];
    const PlayerRecord& b = g_Players[faced];
    const int32_t dx = ((b.boxXMin + b.boxXMax) / 2 - (a.boxXMin + a.boxXMax) / 2) / 4;
    const int32_t dz = ((b.boxZMin + b.boxZMax) / 2 - (a.boxZMin + a.boxZMax) / 2) / 4;
    SetView(&LocalView::heading, (Math_IntAtan2(dx, dz) + 1024) & 4095);
    for (uint32_t t = 101; t <= 1700; ++t) {
      g_Sim.tick = t;
      Action_RunTick();
      World_Tick();
    }
    EXPECT_EQ(g_FacedView.facedPlayer, faced) << local;
    return Sim_StateHash();
  };
  const uint64_t first = play(0, 1);
  EXPECT_GT(g_Sim.actionSerial, 0);  // the computers gave orders meanwhile
  EXPECT_EQ(play(1, 2), first);
  EXPECT_EQ(play(1, 3), first);
}

}  // namespace
