// Direct hits, area damage and its cover, unit hits and the dying zeppelin.
#include <gtest/gtest.h>

#include "game/sim/hit_damage.h"
#include "game/sim/impact_action.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/tests/shot_test_support.h"

namespace {

// Every test starts from a reset shot world without gravity and then either traces a shot or calls
// Hit, which feeds a made-up result straight into Shot_ProcessHit. The shot reaches the simulation
// through the global g_ShotContext, which keeps a pointer to rec_. The record is therefore a
// member and not a local of Hit, so the pointer stays valid after Hit returns.
class HitDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShotWorld();
    Level_Current().gravity = 0;
  }
  // Applies a hit of projectile kind k by the owner byte at (x, y, z) with the result r.
  void Hit(int k, int32_t r, int32_t x, int32_t y, int32_t z, int32_t serial = 77,
           uint8_t owner = 0) {
    // Starts from an empty record, so no field of an earlier hit in the same test carries over.
    rec_ = ProjectileRecord{};
    rec_.kind = static_cast<int16_t>(k);
    rec_.hitX = static_cast<int16_t>(x);
    rec_.hitY = static_cast<int16_t>(y);
    rec_.hitZ = static_cast<int16_t>(z);
    g_ShotContext.record = &rec_;
    // The serial tells shots apart. Calls that leave it at the default 77 count as the same shot,
    // which matters when a piece is hit twice.
    g_ShotContext.serial = serial;
    g_ShotContext.owner = owner;
    // The low three bits of the owner byte are the shooter's number: owner 0 gives player 0, owner
    // 0x14 gives 4, which is none of the four players.
    g_ShotContext.shooter = owner & 7;
    Shot_ProcessHit(r);
  }
  // The result a trace returns for a struck piece: its object id with the kHitObject flag set.
  static int32_t Direct(int p, int piece) {
    return static_cast<int32_t>(PieceObjectId(p, piece) | kHitObject);
  }
  static int Hp(int p, int piece) { return g_Players[p].pieces[piece].hitPoints; }
  ProjectileRecord rec_{};
};

TEST_F(HitDamageTest, TracedShotAtAWallTakesTheDirectDamage) {
  const uint8_t wall = PlacePiece(1, kinds::kSmallWallCross, 10, 10);
  const int32_t x = PieceX(1, wall), z = PieceZ(1, wall);
  // The segment runs 1000 units along x, from 600 before the wall to 400 behind it, at a constant
  // height through the wall's middle.
  ProjectileRecord r = Segment(12, x - 600, -300, z, x + 400, -300, z);
  g_ShotContext.serial = 5;
  g_ShotContext.owner = 0;
  g_ShotContext.carrierId = -1;
  // The trace has to apply the damage itself; no Shot_ProcessHit call follows here.
  const int32_t result = Collision_TraceShot(&r, 0);
  EXPECT_EQ(result, Direct(1, wall));
  EXPECT_EQ(Hp(1, wall),
            kinds::MaxHitPoints(kinds::kSmallWallCross) - Projectile_KindRow(12).directDamage);
  // The wall keeps the serial of the shot that damaged it, which is how a second pass of the same
  // shot is recognised.
  EXPECT_EQ(g_Players[1].pieces[wall].hitWord, 5);
  EXPECT_EQ(g_Players[0].hits, 1);
}

TEST_F(HitDamageTest, DamageEqualToHitPointsDestroys) {
  // Kind 0 does 12 direct damage, so 12 hit points are used up exactly and the piece goes,
  // together with its grid entry. The second wall has 13 and survives with 1. It can be hit under
  // the same serial because that shot has not damaged it yet.
  const uint8_t wall = PlacePiece(1, kinds::kSmallWallCross, 10, 10, 12);
  Hit(0, Direct(1, wall), PieceX(1, wall), -300, PieceZ(1, wall));
  EXPECT_FALSE(Piece_IsActive(1, wall));
  EXPECT_EQ(g_Players[1].pieceGrid[Castle_GridIndex(10, 10)], kNone);
  const uint8_t wall2 = PlacePiece(1, kinds::kSmallWallCross, 12, 10, 13);
  Hit(0, Direct(1, wall2), PieceX(1, wall2), -300, PieceZ(1, wall2));
  EXPECT_TRUE(Piece_IsActive(1, wall2));
  EXPECT_EQ(Hp(1, wall2), 1);
}

TEST_F(HitDamageTest, APieceIsDamagedOncePerShot) {
  // Kind 0: direct 12, area 10 over 1024. The directly hit wall takes only the direct damage;
  // its neighbour takes area damage once, however often the shot's hit is processed.
  const uint8_t hitWall = PlacePiece(1, kinds::kSmallWallCross, 10, 10);
  const uint8_t neighbour = PlacePiece(1, kinds::kSmallWallCross, 11, 10);
  const int32_t x = PieceX(1, hitWall), z = PieceZ(1, hitWall);
  Hit(0, Direct(1, hitWall), x, -432, z);
  const int max = kinds::MaxHitPoints(kinds::kSmallWallCross);
  EXPECT_EQ(Hp(1, hitWall), max - 12);
  const int afterFirst = Hp(1, neighbour);
  EXPECT_LT(afterFirst, max);
  // A ground result names no struck piece, so only area damage could apply here. Both walls
  // already took damage from serial 77 and must stay as they are.
  Hit(0, kHitGround, x, -432, z);  // the same serial again
  EXPECT_EQ(Hp(1, neighbour), afterFirst);
  EXPECT_EQ(Hp(1, hitWall), max - 12);
  Hit(0, kHitGround, x, -432, z, 78);  // a new shot
  EXPECT_LT(Hp(1, neighbour), afterFirst);
}

TEST_F(HitDamageTest, AreaDamageFallsOffWithinTheRadius) {
  // Kind 15: area 48 over 1536. Towers (1690 high, 96 hit points) 1, 3 and 6 cells away
  // (256 units a cell), the explosion at the height of their centres.
  struct Case {
    int cells;
    int damage;
  };
  // The damage falls in a straight line with distance: 48 - 8 = 40 at one cell and 48 - 24 = 24 at
  // three. Six cells are 1536 units, the whole radius, which leaves 0.
  const Case cases[] = {{1, 48 - 48 * 256 / 1536}, {3, 48 - 48 * 768 / 1536}, {6, 0}};
  for (const Case& c : cases) {
    // A fresh world for each case, so the tower of the case before is gone.
    ResetShotWorld();
    const uint8_t piece = PlacePiece(1, kinds::kLargeTower, 4 + c.cells, 10);
    int32_t hx, hz;
    Castle_CellToWorld(1, 4, 10, 1, &hx, &hz);
    const int32_t dx = PieceX(1, piece) - hx, dz = PieceZ(1, piece) - hz;
    // Checks that the distance is exactly the given number of cells; otherwise the expected damage
    // below would be worked out for the wrong distance.
    ASSERT_EQ(dx * dx + dz * dz, 256 * c.cells * 256 * c.cells);
    // Height -845 is half of the tower's 1690, so the vertical distance is zero and only the cells
    // count.
    Hit(15, kHitGround, hx, -845, hz);
    EXPECT_EQ(kinds::MaxHitPoints(kinds::kLargeTower) - Hp(1, piece), c.damage) << c.cells;
  }
}

TEST_F(HitDamageTest, WaterAndLeavingDoNoDamage) {
  const uint8_t piece = PlacePiece(1, kinds::kFarmhouse, 10, 10);
  for (int32_t r : {kHitWater, kHitLeftWorld, kHitShield}) {
    // The point is the farmhouse's own position and kind 15 has an area damage of 48 against 12
    // hit points, so a result that was wrongly processed would show at once.
    Hit(15, r, PieceX(1, piece), -155, PieceZ(1, piece));
    EXPECT_EQ(Hp(1, piece), kinds::MaxHitPoints(kinds::kFarmhouse));
  }
}

TEST_F(HitDamageTest, WallBetweenCovers) {
  // Explosion at cell 4, wall at cell 6, target at cell 8 of the same row.
  const uint8_t target = PlacePiece(1, kinds::kFarmhouse, 8, 10);
  PlacePiece(1, kinds::kSmallWallCross, 6, 10);
  int32_t ex, ez;
  Castle_CellToWorld(1, 4, 10, 1, &ex, &ez);
  g_CoverQuery = CoverQuery{ex, ez, PieceX(1, target), PieceZ(1, target), PieceObjectId(1, target)};
  EXPECT_EQ(Shot_IsCovered(), 1);
  // At cell 7 the explosion is already past the wall, on the target's side, so nothing stands
  // between them.
  Castle_CellToWorld(1, 7, 10, 1, &ex, &ez);
  g_CoverQuery.ex = ex;
  g_CoverQuery.ez = ez;
  EXPECT_EQ(Shot_IsCovered(), 0);
}

TEST_F(HitDamageTest, WallInTheExplosionsCellCoversFromItsFarHalfOnly) {
  const uint8_t target = PlacePiece(1, kinds::kFarmhouse, 8, 10);
  PlacePiece(1, kinds::kSmallWallCross, 6, 10);
  // Castle-local points in cell 6: fraction 64 (away from the target) and 192 (towards it).
  auto world = [](int32_t a, int32_t b, int32_t* x, int32_t* z) {
    // Turns a castle-local point into world units from three cell corners: the origin plus a share
    // of each cell edge. Working from the edges keeps it right for whatever rotation the castle
    // has. A cell is 256 units, hence the division.
    int32_t x0, z0, x1, z1;
    Castle_CellToWorld(1, 0, 0, 0, &x0, &z0);  // the castle's origin corner
    Castle_CellToWorld(1, 1, 0, 0, &x1, &z1);  // one cell along the castle's x
    int32_t x2, z2;
    Castle_CellToWorld(1, 0, 1, 0, &x2, &z2);  // one cell along the castle's z
    *x = x0 + ((x1 - x0) * a + (x2 - x0) * b) / 256;
    *z = z0 + ((z1 - z0) * a + (z2 - z0) * b) / 256;
  };
  int32_t x, z;
  // 6 * 256 + 64 = 1600 lies before the middle of cell 6 (1664), so the wall still stands between
  // the point and cell 8.
  world(6 * 256 + 64, 10 * 256 + 128, &x, &z);
  g_CoverQuery = CoverQuery{x, z, PieceX(1, target), PieceZ(1, target), PieceObjectId(1, target)};
  EXPECT_EQ(Shot_IsCovered(), 1);
  // 6 * 256 + 192 = 1728 is past the middle, on the target's side of the wall.
  world(6 * 256 + 192, 10 * 256 + 128, &x, &z);
  g_CoverQuery.ex = x;
  g_CoverQuery.ez = z;
  EXPECT_EQ(Shot_IsCovered(), 0);
}

TEST_F(HitDamageTest, CoveredPieceTakesNoAreaDamage) {
  const uint8_t target = PlacePiece(1, kinds::kFarmhouse, 8, 10);
  PlacePiece(1, kinds::kLargeWallCross, 6, 10);
  int32_t ex, ez;
  // The explosion is about three cells from the target, well within the radius of 1536, so only
  // the wall at cell 6 can explain the untouched hit points.
  Castle_CellToWorld(1, 5, 10, 1, &ex, &ez);
  Hit(15, kHitGround, ex, -155, ez);
  EXPECT_EQ(Hp(1, target), kinds::MaxHitPoints(kinds::kFarmhouse));
}

TEST_F(HitDamageTest, UnitHitCounts) {
  struct Case {
    int kind;
    int hitsToDestroy;  // 0: never
  };
  const Case cases[] = {{10, 1}, {9, 3}, {12, 0}};
  for (const Case& c : cases) {
    ResetShotWorld();
    const uint8_t unit = PlaceUnit(1, kinds::kCarrier, 2000, -3000, 2000);
    const int32_t r = static_cast<int32_t>(UnitObjectId(1, unit) | kHitObject);
    int hits = 0;
    // The limit of five ends the loop for a kind that never destroys the carrier. Each hit gets
    // its own serial, so it counts as a new shot.
    while (Weapon_IsActive(1, unit) && hits < 5) {
      Hit(c.kind, r, 2000, -3000, 2000, 100 + hits);
      ++hits;
    }
    EXPECT_EQ(Weapon_IsActive(1, unit) ? 0 : hits, c.hitsToDestroy) << c.kind;
  }
}

TEST_F(HitDamageTest, DyingZeppelinDropsItsBomb) {
  // The fixture turns gravity off; the bomb needs it to come down.
  Level_Current().gravity = 4;
  const uint8_t zeppelin = PlaceUnit(1, kinds::kZeppelin, 2000, -3000, 2000);
  g_Players[1].weapons[zeppelin].unitWord = 0x1000;  // armed
  Hit(10, static_cast<int32_t>(UnitObjectId(1, zeppelin) | kHitObject), 2000, -3000, 2000, 9, 0);
  EXPECT_FALSE(Weapon_IsActive(1, zeppelin));
  std::vector<int16_t> flights = ActionsOfType(kActProjectileFlight);
  ASSERT_EQ(flights.size(), 1u);
  const ProjectileRecord bomb = Flight_Record(g_Actions.records[flights[0]]);
  EXPECT_EQ(bomb.kind, 23);
  // The bomb starts 200 units below the zeppelin, as heights are negative upwards: -3000 + 200 =
  // -2800.
  EXPECT_EQ(bomb.y, -2800);
  // It falls to the ground and explodes there.
  for (int i = 0; i < 400 && ActionsOfType(kActImpact).empty(); ++i) RunTicks(1);
  const std::vector<int16_t> impacts = ActionsOfType(kActImpact);
  // Also fails when the loop above ran through its 400 ticks without an impact.
  ASSERT_EQ(impacts.size(), 1u);
  ImpactParams p;
  std::memcpy(&p, g_Actions.records[impacts[0]].p.raw, sizeof p);
  EXPECT_EQ(p.kind, 23);
  EXPECT_EQ(p.result, kHitGround);
}

TEST_F(HitDamageTest, PlatformsCollapseBelowHalf) {
  const uint8_t platform = PlacePiece(1, kinds::kThrowerPlatform, 10, 10);
  const int max = kinds::MaxHitPoints(kinds::kThrowerPlatform);
  const int d = Projectile_KindRow(11).directDamage;
  // The hit must not use up all hit points by itself, or the test would show plain destruction and
  // not the collapse.
  ASSERT_LT(d, max);
  Hit(11, Direct(1, platform), PieceX(1, platform), -100, PieceZ(1, platform));
  // With 60 hit points the limit is 30: a platform left with exactly 30 stands, one left with 29
  // collapses.
  EXPECT_EQ(Piece_IsActive(1, platform), max - d >= max / 2);
}

TEST_F(HitDamageTest, NoPlayerShooterKeepsNoStatistics) {
  const uint8_t wall = PlacePiece(1, kinds::kSmallWallCross, 10, 10);
  for (int p = 0; p < 4; ++p) g_Players[p].hits = 0;
  // Owner 0x14 gives shooter 4, so the wall is damaged but no player's hit count may move.
  Hit(0, Direct(1, wall), PieceX(1, wall), -300, PieceZ(1, wall), 3, 0x14);
  EXPECT_LT(Hp(1, wall), kinds::MaxHitPoints(kinds::kSmallWallCross));
  for (int p = 0; p < 4; ++p) EXPECT_EQ(g_Players[p].hits, 0);
}

TEST_F(HitDamageTest, GoldSpellPaysTheShooter) {
  const uint8_t wall = PlacePiece(1, kinds::kSmallWallCross, 10, 10);
  g_Players[0].researchScript = 1;
  const int32_t gold = g_Players[0].gold;
  // The count is set for player 1, who owns the wall, and the gold goes to player 0, who fired.
  g_Spells.goldSpellCount[1] = 1;
  Hit(12, Direct(1, wall), PieceX(1, wall), -300, PieceZ(1, wall));
  // The pay is a quarter of the price share of the damage, and each division drops its remainder.
  // With a price of 100 and 40 hit points it is 100 * 16 / 40 = 40, then 10.
  EXPECT_EQ(g_Players[0].gold - gold,
            (kinds::Price(0) * 16 / kinds::MaxHitPoints(kinds::kSmallWallCross)) / 4);
}

TEST_F(HitDamageTest, ProcessingIsOffDuringTheSimulation) {
  const uint8_t wall = PlacePiece(1, kinds::kSmallWallCross, 10, 10);
  g_ShotSimulationActive = 1;
  Hit(0, Direct(1, wall), PieceX(1, wall), -300, PieceZ(1, wall));
  // The flag is global and has to be cleared again, or later tests would process no hits.
  g_ShotSimulationActive = 0;
  EXPECT_EQ(Hp(1, wall), kinds::MaxHitPoints(kinds::kSmallWallCross));
}

}  // namespace
