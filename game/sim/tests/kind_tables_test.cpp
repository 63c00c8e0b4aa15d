/*
 * Pins the constant tables behind the kinds:: readers, which give prices, hit points, footprints
 * and weapon data by kind number. Selected rows are compared field by field, and a checksum over
 * the whole tables catches a change in the entries that no row names. Other tests check that the
 * predicates that sort kinds into groups agree with the table columns and with plain number
 * ranges. The last concern is reads outside the tables, which must give fixed fallback values. The
 * tests share no state and can run in any order.
 */
#include "game/sim/kind_tables.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// One expected row. The rows are filled by position, so the order of these fields must match the
// columns written in the test.
struct PieceRow {
  int kind, price, buildTime, hitPoints, footprint, category, top;
};

TEST(KindTables, PieceRowsMatchTheTable) {
  const PieceRow rows[] = {
      {kinds::kSmallWallCross, 100, 10, 40, 1, 0, 751},
      {kinds::kLargeWallCross, 100, 15, 60, 1, 1, 1023},
      {kinds::kSmallTower, 500, 18, 72, 1, 2, 945},
      {kinds::kLargeTower, 500, 24, 96, 1, 3, 1266},
      {kinds::kThirdTower, 1200, 24, 128, 2, 4, 945},
      {kinds::kCastleGate, 150, 0, 96, 2, 17, 0},
      {kinds::kSuperweapon, 5000, 90, 96, 3, 15, 0},
      {kinds::kFarmhouse, 500, 9, 12, 2, 5, 0},
      {kinds::kWindmill, 400, 30, 24, 4, 11, 0},
      {kinds::kKeep, 2000, 50, 200, 4, 16, 0},
      {kinds::kThrowerPlatform, 0, 0, 60, 3, 17, 0},
      {kinds::kZeppelinShape, 0, 0, 12, 4, 17, 0},
  };
  for (const PieceRow& r : rows) {
    // Adds the kind to each failure message, since the checks below look alike for every row.
    SCOPED_TRACE(r.kind);
    EXPECT_EQ(kinds::Price(r.kind), r.price);
    EXPECT_EQ(kinds::BuildTime(r.kind), r.buildTime);
    EXPECT_EQ(kinds::MaxHitPoints(r.kind), r.hitPoints);
    EXPECT_EQ(kinds::Footprint(r.kind), r.footprint);
    EXPECT_EQ(kinds::CountCategory(r.kind), r.category);
    EXPECT_EQ(kinds::TopHeight(r.kind), r.top);
  }
}

// Filled by position like PieceRow; swapping two fields here would silently compare the wrong
// columns.
struct WeaponRow {
  int kind, price, footprint, shotCost, reload, fireDelay, projectiles, mount, barrel, low, high,
      powder;
};

TEST(KindTables, WeaponRowsMatchTheTable) {
  const WeaponRow rows[] = {
      {kinds::kCatapult, 600, 3, 35, 18, 3, 1, -130, -20, 38, 38, 0},
      {kinds::kTrebuchet, 850, 3, 150, 18, 3, 5, -600, -32, 38, 38, 0},
      {kinds::kNoModel39, 1500, 3, 10, 14, 255, 1, -50, 0, 20, 40, 0},
      {kinds::kBallista, 400, 1, 15, 15, 3, 1, -70, 0, 5, 65, 0},
      {kinds::kAtlanticBallista, 850, 3, 200, 18, 3, 4, -150, 260, 20, 20, 0},
      {kinds::kCannon, 750, 1, 60, 22, 0, 1, -60, 40, 22, 22, 1},
      {kinds::kHoellenorgel, 850, 3, 220, 22, 0, 5, -80, 80, 22, 22, 5},
      {kinds::kRocketLauncher, 800, 1, 100, 30, 1, 1, -110, 25, 68, 68, 1},
      {kinds::kZeppelin, 700, 4, 150, 1, 0, 1, -3484, 0, 0, 0, 0},
      {kinds::kCarrier, 0, 4, 0, 1, 0, 1, -3800, 0, 0, 0, 0},
  };
  for (const WeaponRow& r : rows) {
    SCOPED_TRACE(r.kind);
    EXPECT_EQ(kinds::Price(r.kind), r.price);
    EXPECT_EQ(kinds::Footprint(r.kind), r.footprint);
    EXPECT_EQ(kinds::ShotCost(r.kind), r.shotCost);
    EXPECT_EQ(kinds::Reload(r.kind), r.reload);
    EXPECT_EQ(kinds::FireDelay(r.kind), r.fireDelay);
    EXPECT_EQ(kinds::Projectiles(r.kind), r.projectiles);
    EXPECT_EQ(kinds::MountHeight(r.kind), r.mount);
    EXPECT_EQ(kinds::Barrel(r.kind), r.barrel);
    EXPECT_EQ(kinds::ElevationLow(r.kind), r.low);
    EXPECT_EQ(kinds::ElevationHigh(r.kind), r.high);
    EXPECT_EQ(kinds::PowderUse(r.kind), r.powder);
  }
}

TEST(KindTables, ResearchSpellsAndSpareEntries) {
  EXPECT_EQ(kinds::Price(90), 400);
  EXPECT_EQ(kinds::BuildTime(90), 35);
  EXPECT_EQ(kinds::Price(94), 4000);
  EXPECT_EQ(kinds::BuildTime(94), 150);
  EXPECT_EQ(kinds::Price(109), 1500);
  EXPECT_EQ(kinds::Price(110), 300);
  EXPECT_EQ(kinds::SpellCharge(110), 100);
  EXPECT_EQ(kinds::Price(122), 700);
  EXPECT_EQ(kinds::SpellCharge(125), 200);
  // Kind 0 is a piece and still reads 50, so a charge other than zero does not show that a kind is
  // a spell.
  EXPECT_EQ(kinds::SpellCharge(0), 50);
  EXPECT_EQ(kinds::Price(55), 600);
  EXPECT_EQ(kinds::Price(57), 800);
  EXPECT_EQ(kinds::BuildTime(53), 10);
  // The shot cost of kind 46 is entry 76, of kind 53 entry 83.
  EXPECT_EQ(kinds::Price(76), 60);
  // Shot costs sit 30 entries after their kind in the price table: 46 + 30 = 76 and 53 + 30 = 83.
  // Changing a price at such an entry changes a shot cost too.
  EXPECT_EQ(kinds::Price(83), 0);
}

// The groups the rules test kinds by agree with the table: walls and towers carry weapons on
// their tops, the walls are counted in their two families, and the auxiliary pieces have no
// price and are never counted.
TEST(KindTables, PieceGroupsAgreeWithTheTable) {
  for (int k = 0; k < kinds::kPieceKindCount; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(kinds::IsPiece(k));
    // A top height of zero marks a piece that is neither wall nor tower, so a new wall or tower
    // needs a height in the table.
    EXPECT_EQ(kinds::IsWallOrTower(k), kinds::TopHeight(k) != 0);
    EXPECT_EQ(kinds::IsWallOrTower(k), kinds::IsWall(k) || kinds::IsTower(k));
    EXPECT_EQ(kinds::IsSmallWall(k), kinds::CountCategory(k) == 0);
    EXPECT_EQ(kinds::IsLargeWall(k), kinds::CountCategory(k) == 1);
    // This holds in one direction only. The castle gate is in category 17 as well but costs 150,
    // so the category alone does not make a piece auxiliary.
    if (kinds::IsAuxiliary(k)) {
      EXPECT_EQ(kinds::Price(k), 0);
      EXPECT_EQ(kinds::CountCategory(k), 17);
    }
  }
  EXPECT_FALSE(kinds::IsPiece(-1));
  EXPECT_FALSE(kinds::IsPiece(kinds::kCatapult));
  // The keep is kind 29 and takes bit 29 of the mask.
  EXPECT_EQ(kinds::PieceBit(kinds::kKeep), 1u << 29);
  // The platforms are the auxiliary pieces a weapon orders under itself.
  EXPECT_EQ(kinds::Footprint(kinds::kThrowerPlatform), kinds::Footprint(kinds::kCatapult));
  EXPECT_EQ(kinds::Footprint(kinds::kHeavyPlatform), kinds::Footprint(kinds::kTrebuchet));
}

TEST(KindTables, OutOfRangeReadsAreHarmless) {
  EXPECT_EQ(kinds::Price(-1), 0);
  EXPECT_EQ(kinds::Price(130), 0);
  EXPECT_EQ(kinds::MaxHitPoints(200), 0);
  // The fallback is not zero everywhere: a footprint reads as 1 and a count category as 17, the
  // one for pieces that are not counted.
  EXPECT_EQ(kinds::Footprint(63), 1);
  EXPECT_EQ(kinds::CountCategory(kinds::kNoModel40), 17);
  // Kind 33 is just below the first weapon, 34, and so has no reload time.
  EXPECT_EQ(kinds::Reload(33), 0);
}

// Pinned from the tables as published; any change of a value changes it.
TEST(KindTables, WholeTablesChecksum) { EXPECT_EQ(kinds::TablesChecksum(), 1072484976u); }

}  // namespace

namespace {

// The named kind sets are the sets the rules name by number.
TEST(KindTables, NamedKindSetsAreTheRulesSets) {
  // The expected sets are written as plain numbers, so they do not lean on the named constants
  // they are meant to check.
  auto in = [](int k, std::initializer_list<int> set) {
    for (int s : set)
      if (s == k) return true;
    return false;
  };
  // Runs two past the kind count, so the predicates are also tried on numbers that are no kind.
  for (int k = 0; k < kinds::kKindCount + 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(kinds::IsWeaponOrUnit(k), k >= 34 && k <= 53);
    EXPECT_EQ(kinds::IsWeapon(k), k >= 34 && k <= 51);
    EXPECT_EQ(kinds::IsUnit(k), in(k, {52, 53}));
    EXPECT_EQ(kinds::IsThrower(k), k >= 34 && k <= 38);
    EXPECT_EQ(kinds::AimsByElevation(k), in(k, {43, 44}));
    EXPECT_EQ(kinds::HasFirePot(k), in(k, {35, 37}));
    EXPECT_EQ(kinds::IsHeavyWeapon(k), in(k, {38, 45, 49, 50}));
  }
  EXPECT_EQ(kinds::WeaponBit(kinds::kCatapult), 1u);
  // Weapon bits count from kind 34, so the carrier, kind 53, has bit 53 - 34 = 19.
  EXPECT_EQ(kinds::WeaponBit(kinds::kCarrier), 1u << 19);
  EXPECT_EQ(kinds::kWeaponKindCount, 20);
  // The 20 kinds from 34 to 53 without the two units, 52 and 53.
  EXPECT_EQ(kinds::kTurretKindCount, 18);
}

}  // namespace
