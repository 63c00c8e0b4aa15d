// The spells: their timing, shields, wind, strikes and plantings.
#include <gtest/gtest.h>

#include <array>

#include "game/sim/player_commands.h"
#include "game/sim/tests/shot_test_support.h"

namespace {

// Casts spells by way of the fire action and checks their effects at ticks counted from the
// spell's start. Cast queues the order and returns the start tick, RunUntil moves the simulation
// there, and the tests then read players, wind, level values or queued actions. Each player gets a
// team of their own, so the other three castles count as opponents unless a test changes the
// teams.
class SpellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShotWorld();
    for (int p = 0; p < 4; ++p) g_Players[p].team = static_cast<uint8_t>(p);
  }
  // Orders the spell on the next tick (the fire action of a cast); returns the tick it starts.
  int32_t Cast(int caster, int target, int kind, const std::array<uint8_t, 24>& bytes = {},
               uint16_t random = 0) {
    // For a cast the slot argument carries the spell's kind instead of a weapon slot.
    const int16_t i = Action_New(kActFire, static_cast<uint8_t>(caster), static_cast<uint8_t>(kind),
                                 g_Sim.tick + 1, g_Sim.tick + 1);
    TimedAction& a = g_Actions.records[i];
    // Subtype 1 marks the fire action as a cast, so its parameters are read as p.spell.
    a.subtype = 1;
    a.p.spell.target = static_cast<uint8_t>(target);
    a.p.spell.count = 1;
    a.p.spell.random = random;
    std::memcpy(a.p.spell.bytes, bytes.data(), 24);
    Action_Insert(i);
    // The order runs on the next tick and the spell starts 64 later: cast at tick 100, it starts
    // at 165.
    return static_cast<int32_t>(g_Sim.tick) + 1 + 64;
  }
  // Runs nothing when the tick has already passed, as time only goes forward.
  static void RunUntil(int32_t tick) {
    while (static_cast<int32_t>(g_Sim.tick) < tick) RunTicks(1);
  }
};

TEST_F(SpellTest, StartsSixtyFourTicksAfterTheOrder) {
  const int32_t start = Cast(0, 1, 110);
  RunTicks(1);
  const std::vector<int16_t> spells = ActionsOfType(kActSpell);
  ASSERT_EQ(spells.size(), 1u);
  const TimedAction& a = g_Actions.records[spells[0]];
  EXPECT_EQ(a.startTick, start);
  EXPECT_EQ(a.endTick, start + 16 * 40);
  EXPECT_EQ(a.owner, 0x18);
  EXPECT_EQ(a.slot, 110);
  EXPECT_EQ(g_Players[0].magicShield, 0);
  RunUntil(start);
  EXPECT_EQ(g_Players[0].magicShield, 1);
  EXPECT_EQ(g_Players[0].spellsInEffect, 1);
  // The effect is already gone on the end tick itself, 640 ticks after the start.
  RunUntil(start + 16 * 40);
  EXPECT_EQ(g_Players[0].magicShield, 0);
  EXPECT_EQ(g_Players[0].spellsInEffect, 0);
}

TEST_F(SpellTest, SpellCostIsCharged) {
  const int32_t gold = g_Players[0].gold;
  RunUntil(Cast(0, 1, 112));
  EXPECT_EQ(g_Players[0].gold, gold - kinds::Price(112));
  EXPECT_EQ(g_Players[0].goldOnSpells, kinds::Price(112));
}

TEST_F(SpellTest, WindReturnsOnlyWhenTheSecondCalmEnds) {
  const int32_t first = Cast(0, 1, 113);
  RunTicks(100);
  const int32_t second = Cast(1, 0, 113);
  // The tick is already 200 while the first calm began at 165, so nothing runs here; the second
  // begins at 265.
  RunUntil(first);
  EXPECT_EQ(g_WindOff, 1);
  EXPECT_EQ(Level_Current().calmSpells, 1);
  RunUntil(second);
  EXPECT_EQ(Level_Current().calmSpells, 2);
  // The first calm ends at 805 and the second lasts until 905, so the wind must stay off in
  // between.
  RunUntil(first + 16 * 40);
  EXPECT_EQ(g_WindOff, 1);
  RunUntil(second + 16 * 40);
  EXPECT_EQ(g_WindOff, 0);
  EXPECT_EQ(Level_Current().spellFlag, 1);
}

TEST_F(SpellTest, StormTurnsAtSixtyThree) {
  std::array<uint8_t, 24> b{};
  b[0] = 64;  // the start angle
  b[1] = 10;
  const int32_t start = Cast(0, 1, 116, b);
  RunUntil(start);
  // The sine table's values have 12 fraction bits, so the shift brings the product back to a
  // strength of at most 175.
  EXPECT_EQ(g_BaseWindX, (Math_Cos(64) * 175) >> 12);
  EXPECT_EQ(g_BaseWindZ, (Math_Sin(64) * 175) >> 12);
  EXPECT_EQ(Level_Current().windStrength, 7);
  RunUntil(start + 63);
  EXPECT_EQ(g_BaseWindX, 175);  // angle 0 at t = 63
  EXPECT_EQ(g_BaseWindZ, 0);
  RunUntil(start + 127);
  // Bytes 0 and 1 form the word 64 + 2560 = 2624; less 1396 this gives 1228. The factor is 1 at t
  // = 127 and was 0 at t = 63.
  const int32_t a = (((64 | (10 << 8)) - 1396) * 1) & 4095;
  EXPECT_EQ(g_BaseWindX, (Math_Cos(a) * 175) >> 12);
  // The wind is already still 32 ticks before the spell ends.
  RunUntil(start + 16 * 40 - 32);
  EXPECT_EQ(g_BaseWindX, 0);
  EXPECT_EQ(Level_Current().windStrength, g_LevelBackup.windStrength);
}

TEST_F(SpellTest, LightningStrikesAtTheirOffsets) {
  // Strike 0 at offset 0 never comes; strikes 1-4 at offsets 5-8 hit the only building.
  const uint8_t farm = PlacePiece(1, kinds::kTreasury, 10, 10);  // a treasury, 48 hit points
  std::array<uint8_t, 24> b{};
  b[0] = 64;  // & 63 = 0
  b[1] = 5;
  b[2] = 6;
  b[3] = 7;
  b[4] = 8;
  const int32_t start = Cast(0, 1, 115, b);
  RunUntil(start + 7);
  // The strikes at offsets 5, 6 and 7 have come by now and took 10 points each.
  EXPECT_EQ(g_Players[1].pieces[farm].hitPoints, 48 - 30);
  RunUntil(start + 16 * 6);
  EXPECT_EQ(g_Players[1].pieces[farm].hitPoints, 48 - 40);
}

TEST_F(SpellTest, LavaPassesByAffectedPlayers) {
  struct Case {
    int affected;
    int perPlayer;
  };
  const Case cases[] = {{1, 6}, {3, 4}};
  for (const Case& c : cases) {
    ResetShotWorld();
    // The players not affected share team 0 with the caster: with one affected, players 0 to 2 are
    // allies and only player 3 is hit.
    for (int p = 0; p < 4; ++p)
      g_Players[p].team = static_cast<uint8_t>(p <= 3 - c.affected ? 0 : p);
    std::array<uint8_t, 24> b{};
    // Gives 3, 10, 17 and so on up to 164, 24 different values that fit into a byte.
    for (int i = 0; i < 24; ++i) b[i] = static_cast<uint8_t>(3 + i * 7);
    const int32_t start = Cast(0, 1, 125, b);
    RunUntil(start);
    int orders[4] = {0, 0, 0, 0};
    for (int16_t i : ActionsOfType(kActBuild)) {
      const TimedAction& a = g_Actions.records[i];
      if (a.p.build.kind == 16) ++orders[a.p.build.player & 3];
    }
    for (int p = 0; p < 4; ++p) {
      // One affected player gets all 6 orders, while three get 4 each, 12 in total.
      EXPECT_EQ(orders[p], p > 3 - c.affected ? c.perPlayer : 0) << c.affected << " player " << p;
    }
  }
}

TEST_F(SpellTest, LightningOnAWeaponsPlatform) {
  const uint8_t slot =
      PlaceWeapon(1, kinds::kCatapult, 10, 10);  // on a platform of kind 17 (96 hit points)
  const uint8_t platform = g_Players[1].pieceGrid[Castle_GridIndex(10, 10)];
  RunUntil(Cast(0, 1, 114) + 32);
  // 59 points remain, still above half of 96, so the weapon stays; the second cast leaves 22.
  EXPECT_EQ(g_Players[1].pieces[platform].hitPoints, 96 - 37);
  EXPECT_TRUE(Weapon_IsActive(1, slot));
  RunUntil(Cast(0, 1, 114) + 32);
  EXPECT_EQ(g_Players[1].pieces[platform].hitPoints, 96 - 74);
  EXPECT_FALSE(Weapon_IsActive(1, slot));  // below half: the weapon falls
}

TEST_F(SpellTest, DrainTakesPeople) {
  for (int i = 0; i < 4; ++i) PlacePiece(1, kinds::kFarmhouse, 2 + 3 * i, 2);  // room for 40 people
  g_Players[1].population = 40;
  const int32_t start = Cast(0, 1, 119);
  // 96 ticks of 8 units make 768, enough for ten people at 76 units each.
  RunUntil(start + 16 * 6);
  // v = 40 x 25 / 100 = 10, one person every 6 x 128 / 10 = 76 units of 8 per tick.
  EXPECT_LT(g_Players[1].population, 40);
  EXPECT_EQ(40 - g_Players[1].population, static_cast<int>(g_Players[1].peopleLost));
}

TEST_F(SpellTest, IceImpactsAtEightyTicks) {
  const int32_t start = Cast(0, 1, 124);
  RunUntil(start + 80);
  int ice = 0;
  for (int16_t i : ActionsOfType(kActImpact)) {
    // The first parameter byte tells the ice impacts from others in the list.
    if (g_Actions.records[i].p.raw[0] == 21) ++ice;
  }
  EXPECT_EQ(ice, 12 * 3);  // three affected castles
}

}  // namespace
