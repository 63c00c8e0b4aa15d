// Destruction effects and consequences, the n-th piece searches, burning spots and impacts.
#include <gtest/gtest.h>

#include "game/sim/destruction.h"
#include "game/sim/hit_damage.h"
#include "game/sim/impact_action.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/tests/rules_test_support.h"
#include "game/sim/tests/shot_test_support.h"
#include "game/sim/ui_hooks.h"

namespace {

// Places finished pieces and weapons directly, destroys or burns them, and checks what follows for
// the castles, the gold and the queued impacts. Destruction acts at once, but the bursts it causes
// are queued as impact actions and need a tick to land. The burning tests step the fire themselves
// through Fire_UpdateSpots instead of running the clock. The global shot context tells the
// simulation who is to be credited or struck back, so tests that depend on it set it first.
class DestructionTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetShotWorld(); }
  static int Hp(int p, int piece) { return g_Players[p].pieces[piece].hitPoints; }
  // Copies the parameters out of the action's raw bytes, which avoids reading that storage through
  // a pointer of another type.
  static ImpactParams ImpactOf(int16_t i) {
    ImpactParams p;
    std::memcpy(&p, g_Actions.records[i].p.raw, sizeof p);
    return p;
  }
};

TEST_F(DestructionTest, LavaCraterBurstsOneTickLater) {
  const uint8_t crater = PlacePiece(1, kinds::kLavaCrater, 10, 10);
  const uint8_t tower = PlacePiece(1, kinds::kLargeTower, 14, 10);  // 4 cells (1024 units) away
  // Read before the destruction, while the slot still describes a standing piece.
  const int32_t x = PieceX(1, crater), z = PieceZ(1, crater);
  Piece_Destroy(1, crater, 0);
  std::vector<int16_t> impacts = ActionsOfType(kActImpact);
  ASSERT_EQ(impacts.size(), 1u);
  const ImpactParams p = ImpactOf(impacts[0]);
  EXPECT_EQ(p.kind, 20);
  EXPECT_EQ(p.result, kHitGround | (1 << 16));
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.z, z);
  EXPECT_EQ(g_Actions.records[impacts[0]].startTick, static_cast<int32_t>(g_Sim.tick) + 1);
  RunTicks(1);
  // Kind 20: area 48 over 1536 at the tower's centre 1024 away horizontally, 845 up.
  EXPECT_LT(Hp(1, tower), kinds::MaxHitPoints(kinds::kLargeTower));
  EXPECT_EQ(Projectile_KindRow(20).areaRadius, 1536);
}

TEST_F(DestructionTest, PowderFactoryBurstsWithKind22) {
  const uint8_t factory = PlacePiece(1, kinds::kPowderFactory, 10, 10);
  Piece_Destroy(1, factory, 0);
  const std::vector<int16_t> impacts = ActionsOfType(kActImpact);
  ASSERT_EQ(impacts.size(), 1u);
  EXPECT_EQ(ImpactOf(impacts[0]).kind, 22);
  // Without a ruin nothing bursts.
  Action_ResetPool();
  // The pool was emptied just before, so the first factory's burst cannot be counted again.
  const uint8_t second = PlacePiece(1, kinds::kPowderFactory, 14, 10);
  Piece_Destroy(1, second, 1);
  EXPECT_TRUE(ActionsOfType(kActImpact).empty());
}

TEST_F(DestructionTest, StatueKillStrikesTheAttackersCastle) {
  const uint8_t statue = PlacePiece(0, kinds::kStatue, 10, 10);
  // The attacker, player 1, owns one building of the strike kinds.
  const uint8_t farm = PlacePiece(1, kinds::kFarmhouse, 4, 4);
  const uint8_t wall = PlacePiece(1, kinds::kSmallWallCross, 8, 4);
  // Piece_Destroy is called without a shot, so the context is filled in by hand to name player 1
  // as the attacker.
  g_ShotContext.owner = 1;
  g_ShotContext.shooter = 1;
  Piece_Destroy(0, statue, 0);
  EXPECT_EQ(g_Players[1].spellTimers[3], 4);
  // Five strikes of 10 on the only candidate (12 hit points): destroyed by the second.
  EXPECT_FALSE(Piece_IsActive(1, farm));
  // The wall is not among the strike kinds and stays whole, even after the farm is gone and
  // strikes are left over.
  EXPECT_EQ(Hp(1, wall), kinds::MaxHitPoints(kinds::kSmallWallCross));
  EXPECT_FALSE(ActionsOfType(kActImpact).empty());  // the visual impacts at the struck piece
}

TEST_F(DestructionTest, StatueDestroyedByNoPlayerStrikesNobody) {
  const uint8_t statue = PlacePiece(0, kinds::kStatue, 10, 10);
  const uint8_t farm = PlacePiece(1, kinds::kFarmhouse, 4, 4);
  // Players are numbered 0 to 3, so shooter 4 stands for nobody.
  g_ShotContext.owner = 0x14;
  g_ShotContext.shooter = 4;
  Piece_Destroy(0, statue, 0);
  EXPECT_TRUE(Piece_IsActive(1, farm));
}

TEST_F(DestructionTest, TreasuryLoss) {
  struct Case {
    int32_t gold;
    int32_t after;
  };
  // Half of the gold above 2000 is lost: (5000 - 2000) / 2 = 1500. At 2000 or below nothing is
  // taken, and the 1000 row makes sure that a negative excess does not add gold.
  const Case cases[] = {{5000, 5000 - 1500}, {2000, 2000}, {1000, 1000}};
  for (const Case& c : cases) {
    // Each case needs a fresh world, because the treasury of the last one has been destroyed.
    ResetShotWorld();
    const uint8_t treasury = PlacePiece(0, kinds::kTreasury, 10, 10);
    g_Players[0].gold = c.gold;
    Piece_Destroy(0, treasury, 0);
    EXPECT_EQ(g_Players[0].gold, c.after) << c.gold;
  }
}

// For a computer player, purse and account count as one sum of 6000, of which (6000 - 2000) / 2 =
// 2000 is lost. Only the total of 4000 is checked, since the split between the two can change.
TEST_F(DestructionTest, ComputerTreasuryMovesGoldToTheAccount) {
  g_Players[0].computerSkill = 5;
  g_Players[0].gold = 3000;
  g_Players[0].account = 3000;
  const uint8_t treasury = PlacePiece(0, kinds::kTreasury, 10, 10);
  Piece_Destroy(0, treasury, 0);
  // The loss leaves the account (the budgets then share it out again).
  EXPECT_EQ(g_Players[0].gold + g_Players[0].account, 6000 - (6000 - 2000) / 2);
}

TEST_F(DestructionTest, FarmhouseTakesItsPeople) {
  const uint8_t farm = PlacePiece(0, kinds::kFarmhouse, 10, 10);
  // The second farmhouse changes the divisor. With one alone, 30 / (1 + 1) = 15 people would
  // leave.
  PlacePiece(0, kinds::kFarmhouse, 14, 10);
  g_Players[0].population = 30;
  Piece_Destroy(0, farm, 0);
  // Two farmhouses with the lost one: 30 / (2 + 1) people go; the capacity counts both.
  EXPECT_EQ(g_Players[0].population, 20);
  EXPECT_EQ(g_Players[0].peopleLost, 10);
  EXPECT_EQ(g_Players[0].populationCap, 20);
}

TEST_F(DestructionTest, HeavyWeaponTakesItsPlatformWithoutRuin) {
  const uint8_t slot = PlaceWeapon(0, kinds::kTrebuchet, 10, 10);  // 3 x 3 on a platform of kind 17
  // The platform has to be looked up first, because it is gone once the weapon is destroyed.
  const uint8_t platform = g_Players[0].pieceGrid[Castle_GridIndex(10, 10)];
  ASSERT_LT(platform, kPieceSlots);
  const int ruins = g_Players[0].ruinCount;
  Weapon_Destroy(0, slot);
  EXPECT_FALSE(Piece_IsActive(0, platform));
  EXPECT_EQ(g_Players[0].ruinCount, ruins);
}

// The selection stores a slot number without a player, so the same number in another castle must
// not clear it.
TEST_F(DestructionTest, SelectionClearedOnlyForTheLocalPlayersOwnPiece) {
  const uint8_t own = PlacePiece(0, kinds::kFarmhouse, 10, 10);
  const uint8_t foreign = PlacePiece(1, kinds::kFarmhouse, 4, 4);
  SetView(&LocalView::selectedPiece, foreign);  // the same slot number in the local castle
  ASSERT_EQ(g_Sim.localPlayer, 0);
  Piece_Destroy(1, foreign, 0);
  EXPECT_EQ(g_LocalView.selectedPiece, foreign);
  SetView(&LocalView::selectedPiece, own);
  Piece_Destroy(0, own, 0);
  EXPECT_EQ(g_LocalView.selectedPiece, kNone);
}

TEST_F(DestructionTest, FindNthWalksCyclically) {
  const uint8_t a = PlacePiece(0, kinds::kFarmhouse, 2, 2);
  PlacePiece(0, kinds::kSmallWallCross, 6, 2);  // a wall: not in the mask
  const uint8_t b = PlacePiece(0, kinds::kStonemason, 8, 2);
  // The list runs newest first: b, wall, a.
  EXPECT_EQ(Piece_FindNth(0, 0, kMaskBuildings), b);
  EXPECT_EQ(Piece_FindNth(0, 1, kMaskBuildings), a);
  // Only two pieces match the mask, so index 2 wraps round to the first.
  EXPECT_EQ(Piece_FindNth(0, 2, kMaskBuildings), b);
  // A negative index gives 0 and not kNone, so callers cannot tell it from slot 0.
  EXPECT_EQ(Piece_FindNth(0, -1, kMaskBuildings), 0);
  EXPECT_EQ(Piece_FindNth(1, 0, kMaskBuildings), kNone);
  const uint8_t w = PlaceWeapon(0, kinds::kCannon, 12, 12);
  // With a single match, every step of the walk comes back to the same weapon.
  EXPECT_EQ(Weapon_FindNth(0, 3, kMaskStrikeWeapons), w);
  // Weapon masks count their bits from kind 34. The only weapon does not match this one, and
  // without a match the answer is kNone.
  EXPECT_EQ(Weapon_FindNth(0, 0, 1u << (52 - 34)), kNone);
}

class BurningTest : public DestructionTest {};

// A small spot lives 600 ticks and burns when the ticks left are a multiple of 64. 600 - 24 = 576
// = 9 * 64, so the 24th update is the first to do damage, and the next comes 64 updates later at
// 512.
TEST_F(BurningTest, BurnDamageEvery64Ticks) {
  struct Case {
    int kind;
    int damage;
  };
  // Damage depends on the kind of piece. The small wall, kind 0, does not burn at all.
  const Case cases[] = {{18, 3}, {23, 2}, {20, 1}, {0, 0}};
  for (const Case& c : cases) {
    ResetShotWorld();
    const uint8_t piece = PlacePiece(1, c.kind, 10, 10);
    Fire_LaySpot(PieceX(1, piece) + 100, PieceZ(1, piece), 0);
    const int max = kinds::MaxHitPoints(c.kind);
    for (int t = 0; t < 23; ++t) Fire_UpdateSpots();
    EXPECT_EQ(Hp(1, piece), max) << c.kind;
    Fire_UpdateSpots();  // ticks left 576, the first multiple of 64
    EXPECT_EQ(max - Hp(1, piece), c.damage) << c.kind;
    for (int t = 0; t < 63; ++t) Fire_UpdateSpots();
    EXPECT_EQ(max - Hp(1, piece), c.damage) << c.kind;
    Fire_UpdateSpots();  // 512
    EXPECT_EQ(max - Hp(1, piece), 2 * c.damage) << c.kind;
  }
}

TEST_F(BurningTest, FireRadii) {
  // Damage within 460, nothing from 460 on (the spread test reaches 520).
  struct Case {
    int offset;
    bool damaged;
  };
  const Case cases[] = {{459, true}, {460, false}, {519, false}};
  for (const Case& c : cases) {
    ResetShotWorld();
    const uint8_t piece = PlacePiece(1, kinds::kFarmhouse, 10, 10);
    Fire_LaySpot(PieceX(1, piece) + c.offset, PieceZ(1, piece), 0);
    // 24 updates reach the first damage step, so a piece still whole after them was out of range.
    for (int t = 0; t < 24; ++t) Fire_UpdateSpots();
    EXPECT_EQ(Hp(1, piece) < kinds::MaxHitPoints(kinds::kFarmhouse), c.damaged) << c.offset;
  }
}

TEST_F(BurningTest, SpotLifetimeAndExtinguishing) {
  const uint8_t small = Fire_LaySpot(0, 0, 0);
  const uint8_t big = Fire_LaySpot(100, 0, 1);
  EXPECT_EQ(g_BurnSpots[0].count, 2);
  // The whole life of a small spot. The big one laid at the same time outlasts it.
  for (int t = 0; t < 600; ++t) Fire_UpdateSpots();
  EXPECT_EQ(g_BurnSpots[0].count, 1);
  EXPECT_EQ(g_BurnSpots[0].activeHead, big);
  // The argument picks the size to put out. No small spot is left, so the big one must stay.
  Fire_ExtinguishSpots(0);
  EXPECT_EQ(g_BurnSpots[0].count, 1);
  Fire_ExtinguishSpots(1);
  EXPECT_EQ(g_BurnSpots[0].count, 0);
  (void)small;
}

TEST_F(BurningTest, FullPoolRefusesNewSpots) {
  // Fills every slot, asserting each step, so the refusal below can only come from the full pool.
  for (int i = 0; i < kBurnSpots; ++i) ASSERT_NE(Fire_LaySpot(i * 10, 0, 0), kNone);
  EXPECT_EQ(Fire_LaySpot(0, 0, 0), kNone);
  EXPECT_EQ(g_BurnSpots[0].count, kBurnSpots);
}

TEST_F(BurningTest, SpotAtTheReferencePointNeverSpreads) {
  const uint8_t piece = PlacePiece(1, kinds::kFarmhouse, 10, 10);
  Fire_LaySpot(PieceX(1, piece), PieceZ(1, piece), 0);
  for (int t = 0; t < 1200; ++t) {
    // The clock is moved by hand, because Fire_UpdateSpots is called directly and not through
    // RunTicks.
    g_Sim.tick = 1000 + t;
    Fire_UpdateSpots();
  }
  // The only spot has burnt out after 600 updates. A higher count would mean that it had spread.
  EXPECT_LE(g_BurnSpots[0].count, 0);
}

TEST_F(BurningTest, BurnedPieceIsCreditedToNobody) {
  // Placed with 2 hit points, so the first burn of 3 destroys it.
  const uint8_t farm = PlacePiece(1, kinds::kFarmhouse, 10, 10, 2);
  // Player 0 is left in the context as the last shooter. Without care the burnt farm would be
  // credited to that player.
  g_ShotContext.owner = 0;
  g_ShotContext.shooter = 0;
  const int hits = g_Players[0].hits;
  Fire_LaySpot(PieceX(1, farm) + 50, PieceZ(1, farm), 0);
  for (int t = 0; t < 24; ++t) Fire_UpdateSpots();
  EXPECT_FALSE(Piece_IsActive(1, farm));
  EXPECT_EQ(g_Players[0].hits, hits);
  EXPECT_EQ(g_ShotContext.owner, 0);  // the context is restored
}

class ImpactTest : public DestructionTest {};

TEST_F(ImpactTest, BurningGroundByKind) {
  struct Case {
    int kind;
    int32_t result;
    int spots;
    int size;
  };
  // Ground hits of kinds 1, 10 and 15 leave a small spot and kind 3 a big one, while kind 0 leaves
  // none. Water and shield prevent the fire even for kinds that would burn.
  const Case cases[] = {{1, kHitGround, 1, 0},  {3, kHitGround, 1, 1}, {10, kHitGround, 1, 0},
                        {15, kHitGround, 1, 0}, {0, kHitGround, 0, 0}, {1, kHitWater, 0, 0},
                        {3, kHitShield, 0, 0}};
  for (const Case& c : cases) {
    ResetShotWorld();
    Impact_Create(g_Sim.tick + 1, 0x14, 0, c.kind, c.result, 500, 0, 500);
    RunTicks(1);
    EXPECT_EQ(g_BurnSpots[0].count, c.spots) << c.kind;
    // The list head is a valid index only while the list has a spot.
    if (c.spots) {
      EXPECT_EQ(g_BurnSpots[0].spots[g_BurnSpots[0].activeHead].size, c.size);
    }
  }
}

// Impacts with 0x24 in the owner place carry session commands, and the next argument picks the
// subtype. Subtypes 3 and 2 each remove one of the two spots here, and 6 sets the platform value
// of the player given as kind.
TEST_F(ImpactTest, SessionSubtypes) {
  Fire_LaySpot(0, 0, 0);
  Fire_LaySpot(0, 0, 1);
  Impact_Create(g_Sim.tick + 1, 0x24, 3, 0, 0, 0, 0, 0);
  RunTicks(1);
  EXPECT_EQ(g_BurnSpots[0].count, 1);
  Impact_Create(g_Sim.tick + 1, 0x24, 2, 0, 0, 0, 0, 0);
  RunTicks(1);
  EXPECT_EQ(g_BurnSpots[0].count, 0);
  Impact_Create(g_Sim.tick + 1, 0x24, 6, 2, 0, 0, 0, 0);
  Impact_Create(g_Sim.tick + 1, 0x24, 6, 9, 0, 0, 0, 0);  // no such player: ignored
  RunTicks(1);
  EXPECT_EQ(Level_Current().platform[2], 255);
  // The neighbouring entry keeps 254, so neither the valid command nor the ignored one wrote to
  // another player.
  EXPECT_EQ(Level_Current().platform[1], 254);
}

}  // namespace
