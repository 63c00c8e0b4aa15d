// Collision shapes, the collision grid and the shot trace.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/sim/collision_shapes.h"
#include "game/sim/hit_damage.h"
#include "game/sim/tests/shot_test_support.h"

namespace {

// An axis-aligned box with both ends of each axis included, tagged with its shape number. The same
// type holds the expected row of the table and the box that Span measures, so the two compare
// field by field.
struct Extent {
  int shape;
  int x0, x1, y0, y1, z0, z1;
};
// The box every shape spans at rotation 0.
constexpr Extent kShapeBoxes[] = {
    {0, -181, 181, -291, 0, -219, 219},   {1, -160, 160, -217, 0, -198, 215},
    {2, -323, 323, -1356, 0, -281, 281},  {3, -281, 281, -864, 0, -281, 281},
    {4, -228, 223, -375, 0, -216, 216},   {5, -160, 160, -294, 0, -186, 267},
    {6, -135, 135, -26, 5, -137, 137},    {7, -505, 505, -1259, 29, -464, 335},
    {8, -140, 140, -1078, 0, -140, 140},  {9, -131, 131, -480, 0, -131, 131},
    {10, -140, 140, -1078, 0, -140, 140}, {11, -140, 140, -479, 0, -140, 140},
    {12, -140, 140, -1078, 0, -140, 140}, {13, -140, 140, -468, 0, -140, 140},
    {14, -140, 140, -1078, 0, -140, 140}, {15, -140, 140, -467, 0, -140, 140},
    {16, -140, 140, -805, 0, -140, 140},  {17, -140, 140, -457, 0, -140, 140},
    {18, -140, 140, -805, 0, -139, 139},  {19, -140, 140, -447, 0, -139, 139},
    {20, -140, 140, -805, 0, -140, 140},  {21, -140, 140, -441, 0, -140, 140},
    {22, -140, 140, -805, 0, -112, 112},  {23, -140, 140, -414, 0, -112, 112},
    {24, -246, 247, -111, 0, -246, 247},  {25, -520, 437, -1342, 0, -381, 594},
    {26, -417, 437, -936, 0, -381, 490},  {27, -202, 194, -305, 8, -212, 216},
    {28, -228, 228, -166, 0, -228, 228},  {29, -248, 250, -877, 4, -248, 249},
    {30, -241, 241, -363, 0, -219, 223},  {31, -90, 90, -136, 0, -90, 90},
    {32, -143, 143, -532, 4, -123, 124},  {33, -27, 27, -3, 26, -27, 27},
    {34, -210, 210, -341, 8, -269, 270},  {35, -137, 143, -246, 18, -145, 145},
    {36, -140, 140, -1325, 0, -140, 140}, {37, -140, 140, -565, 0, -140, 140},
    {38, -140, 140, -1000, 0, -140, 140}, {39, -140, 140, -535, 0, -140, 140},
    {40, -251, 252, -912, 0, -220, 222},  {41, -178, 179, -420, -1, -384, 370},
};

// Follows the shape's chain of polygons through next until a negative index and widens the box
// over each polygon's corners. A shape without polygons would come back as the inverted starting
// box, which matches no table row.
Extent Span(int shape, int rotation) {
  // The box starts inside out, each minimum at 1048576 and each maximum at its negative, so the
  // first corner sets both ends of each axis. The largest coordinate in the table is 1356 in size,
  // far inside these limits.
  Extent e{shape, 1 << 20, -(1 << 20), 1 << 20, -(1 << 20), 1 << 20, -(1 << 20)};
  for (int16_t q = Shape_FirstPolygon(shape, rotation); q >= 0; q = Shape_Polygon(q).next) {
    const ShapePolygon& p = Shape_Polygon(q);
    // Only the first p.corners entries of the corner arrays belong to the polygon, so the loop
    // must not run over the whole arrays.
    for (int c = 0; c < p.corners; ++c) {
      e.x0 = std::min<int>(e.x0, p.cx[c]);
      e.x1 = std::max<int>(e.x1, p.cx[c]);
      e.y0 = std::min<int>(e.y0, p.cy[c]);
      e.y1 = std::max<int>(e.y1, p.cy[c]);
      e.z0 = std::min<int>(e.z0, p.cz[c]);
      e.z1 = std::max<int>(e.z1, p.cz[c]);
    }
  }
  return e;
}

TEST(CollisionShapes, PolygonsSpanTheShapeBoxes) {
  // Stops the build when the number of rows differs from the number of shapes. It checks the count
  // only: a shape number entered twice would still compile.
  static_assert(std::size(kShapeBoxes) == kShapeCount);
  for (const Extent& want : kShapeBoxes) {
    const Extent got = Span(want.shape, 0);
    EXPECT_EQ(got.x0, want.x0) << "shape " << want.shape;
    EXPECT_EQ(got.x1, want.x1) << "shape " << want.shape;
    EXPECT_EQ(got.y0, want.y0) << "shape " << want.shape;
    EXPECT_EQ(got.y1, want.y1) << "shape " << want.shape;
    EXPECT_EQ(got.z0, want.z0) << "shape " << want.shape;
    EXPECT_EQ(got.z1, want.z1) << "shape " << want.shape;
  }
}

TEST(CollisionShapes, QuarterTurnTakesXToMinusZ) {
  // Shape 25 is far from symmetric: one turn maps (x, z) to (z, -x).
  const Extent r0 = Span(25, 0);
  // Shape 25 spans x -520..437 and z -381..594, so after one turn x must span -381..594 and z
  // -437..520. Negating an axis swaps its ends, which is why the new z minimum comes from the old
  // x maximum.
  const Extent r1 = Span(25, 1);
  EXPECT_EQ(r1.x0, r0.z0);
  EXPECT_EQ(r1.x1, r0.z1);
  EXPECT_EQ(r1.z0, -r0.x1);
  EXPECT_EQ(r1.z1, -r0.x0);
  EXPECT_EQ(r1.y0, r0.y0);
}

// Checks the plane equation as well as the corners: a point p on a face satisfies n·p + d = 0,
// with the normal scaled to a length of 16384.
TEST(CollisionShapes, WallFacesAsGiven) {
  struct Face {
    int shape;
    int16_t nx, ny, nz;
    int32_t at;  // the plane's coordinate along its normal
  };
  const Face faces[] = {{16, 0, -16384, 0, -793}, {16, -16384, 0, 0, -128},
                        {16, 16384, 0, 0, 127},   {16, 0, 0, -16384, -128},
                        {16, 0, 0, 16384, 128},   {17, 0, -16384, 0, -445},
                        {17, -16384, 0, 0, -127}, {17, 16384, 0, 0, 128}};
  for (const Face& f : faces) {
    bool found = false;
    // The search goes on after a match, so if several polygons of a shape share a normal, each of
    // them must lie in the listed plane.
    for (int16_t q = Shape_FirstPolygon(f.shape, 0); q >= 0; q = Shape_Polygon(q).next) {
      const ShapePlane& p = Shape_Polygon(q).face;
      if (p.nx == f.nx && p.ny == f.ny && p.nz == f.nz) {
        found = true;
        // Each listed normal has one non-zero component, so the sign of the sum tells which way
        // along its axis the face looks.
        const int32_t sign = (f.nx + f.ny + f.nz) > 0 ? 1 : -1;
        // For the first row the normal is -16384 along y and the plane lies at y = -793, so d =
        // 16384 * -793 = -12992512, and -16384 * -793 + d gives 0.
        EXPECT_EQ(p.d, -sign * 16384 * f.at) << "shape " << f.shape;
      }
    }
    EXPECT_TRUE(found) << "shape " << f.shape;
  }
  // Heights grow towards negative y. The flat top of shape 16 lies at -793 while its highest
  // corners reach -805, so face and box have to be checked separately.
  EXPECT_EQ(Span(16, 0).y0, -805);
  EXPECT_EQ(Span(17, 0).y0, -457);
}

TEST(CollisionShapes, ChoiceByHitPoints) {
  // The step lies between 10 and 9 hit points: the result changes from shape 16, 805 high, to
  // shape 17, only 457 high.
  EXPECT_EQ(Collision_ShapeFor(0, 10, true), 16);
  EXPECT_EQ(Collision_ShapeFor(0, 9, true), 17);
  EXPECT_EQ(Collision_ShapeFor(29, 79, true), 26);
  // 50 hit points do not guarantee a shape; callers must be ready for kNoShape.
  EXPECT_EQ(Collision_ShapeFor(14, 50, true), kNoShape);
  EXPECT_EQ(Collision_ShapeFor(33, 0, false), 41);
}

class CollisionGridTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetShotWorld(); }
  // Counts a cell's entries by walking its chain of node indices up to the first negative one. An
  // object that reaches several cells is counted once in each of them.
  static int EntriesIn(int cell) {
    int n = 0;
    for (int16_t i = g_Collision.cells[cell].head; i >= 0; i = g_Collision.nodes[i].next) ++n;
    return n;
  }
};

TEST_F(CollisionGridTest, InsertReachesNeighbourCells) {
  // Kind 29 (half-extent 511) near the south-west corner of cell (40, 40) reaches 4 cells.
  const int32_t x = 40 * 1024 - 32768 + 100, z = 40 * 1024 - 32768 + 100;
  ASSERT_TRUE(Collision_Insert(x, 0, z, 29, 0, 7));
  EXPECT_EQ(EntriesIn(40 * 64 + 40), 1);
  EXPECT_EQ(EntriesIn(40 * 64 + 39), 1);
  EXPECT_EQ(EntriesIn(39 * 64 + 40), 1);
  EXPECT_EQ(EntriesIn(39 * 64 + 39), 1);
  // The diagonal neighbour holds no more than the object's edge, yet its top is raised as well.
  EXPECT_EQ(g_Collision.cells[39 * 64 + 39].top, 1030);
  // The removal gets the same position, kind and id as the insertion, and the entries in the
  // neighbour cells go along with the one in the middle cell.
  Collision_Remove(x, 0, z, 29, 0, 7);
  EXPECT_EQ(EntriesIn(40 * 64 + 40), 0);
  EXPECT_EQ(EntriesIn(39 * 64 + 39), 0);
  EXPECT_EQ(g_Collision.cells[39 * 64 + 39].top, 1030);  // never lowered by a removal
  Collision_Reset();
  EXPECT_EQ(g_Collision.cells[39 * 64 + 39].top, 0);
}

TEST_F(CollisionGridTest, FullPoolRefusesWholeObjects) {
  int inserted = 0;
  // Kind 0 stands in the middle of a cell here, so each insertion takes one node. The x position
  // repeats after 60 columns, from -32256 to 28160, which keeps it in the world while each object
  // still has its own id.
  while (Collision_Insert(512 - 32768 + 1024 * (inserted % 60), 0, 512, 0, 0, 100 + inserted))
    ++inserted;
  EXPECT_EQ(inserted, kCollisionNodes);
  EXPECT_EQ(g_Collision.freeHead, -1);
  // The loop ends at the first insertion that fails, so exactly one refusal has been counted by
  // now.
  EXPECT_EQ(g_Collision.refused, 1);
  // An object of four cells is refused whole when fewer nodes are free.
  Collision_Remove(512 - 32768, 0, 512, 0, 0, 100);
  EXPECT_FALSE(Collision_Insert(40 * 1024 - 32768 + 100, 0, 40 * 1024 - 32768 + 100, 29, 0, 9));
  // An empty cell here shows that the refused insertion left no partial set of links behind.
  EXPECT_EQ(EntriesIn(40 * 64 + 40), 0);
}

TEST_F(CollisionGridTest, RemovingAnAbsentEntryChangesNothing) {
  ASSERT_TRUE(Collision_Insert(0, 0, 0, 0, 0, 5));
  // Position 0 falls into cell (0 + 32768) / 1024 = 32 on both axes. Id 6 is looked up in the
  // right cell, where only id 5 is linked, and that entry must survive.
  EXPECT_FALSE(Collision_UnlinkEntry(32 * 64 + 32, 6));
  EXPECT_EQ(EntriesIn(32 * 64 + 32), 1);
}

// Adds flat ground at height 0 to the empty collision grid, so a test that changes neither knows
// that anything below y = 0 is under the ground.
class TraceTest : public CollisionGridTest {
 protected:
  void SetUp() override {
    // The world is reset first and the height map installed afterwards, so the flat map is the one
    // in force when the test starts.
    CollisionGridTest::SetUp();
    std::memset(map_, 0, sizeof map_);
    g_HeightMap = map_;
  }
  int16_t map_[kHeightMapCells];
};

TEST_F(TraceTest, GroundContactWindow) {
  struct Case {
    int32_t y;
    int32_t result;
  };
  // Ground contact covers depths from 0 to 8191 below the surface. One unit above it and a depth
  // of 8192 both count as no hit.
  const Case cases[] = {{-1, 0}, {0, kHitGround}, {8191, kHitGround}, {8192, 0}};
  for (const Case& c : cases) {
    // Start and end are the same point, so the result depends on the depth test alone and not on
    // any crossing.
    ProjectileRecord r = Segment(0, 100, c.y, 100, 100, c.y, 100);
    EXPECT_EQ(Collision_TraceShot(&r, 1), c.result) << "y " << c.y;
    if (c.result != 0) {
      // The hit keeps the shot's own height: at y = 8191 hitY is 8191, not the ground's 0.
      EXPECT_EQ(r.hitY, c.y);
    }
  }
}

TEST_F(TraceTest, CrossingIsInterpolatedAcrossCells) {
  // The shot sinks 400 over 4000 in x and reaches y = 0 after 300 / 400 of the way, at x = -3000 +
  // 3000 = 0, several cells from its start. The slope is 1 in 10, so an error of 12 in x is about
  // 1 in height.
  ProjectileRecord r = Segment(0, -3000, -300, 100, 1000, 100, 100);
  EXPECT_EQ(Collision_TraceShot(&r, 1), kHitGround);
  EXPECT_NEAR(r.hitX, 0, 12);
  EXPECT_NEAR(r.hitY, 0, 2);
  EXPECT_EQ(r.hitZ, 100);
}

TEST_F(TraceTest, WaterByTheFlagMap) {
  // g_TerrainFlags keeps pointing here after the test body ends, so the array is static. Its
  // contents would also outlive the test, hence the clearing below.
  static uint8_t flags[64 * 64];
  std::memset(flags, 0, sizeof flags);
  // The shot crosses the surface at x = z = 300, and (300 + 32768) / 1024 is 32 on both axes. With
  // this flag set, the same flat ground reports water instead of ground.
  flags[32 * 64 + 32] = 0x80;
  g_TerrainFlags = flags;
  ProjectileRecord r = Segment(0, 300, -100, 300, 300, 100, 300);
  EXPECT_EQ(Collision_TraceShot(&r, 0), kHitWater);
  EXPECT_EQ(r.hitY, 0);
}

TEST_F(TraceTest, WorldEdge) {
  // At y = -500 the shot stays above the flat ground, so only the edge can end it. x = 31743 is
  // the last position inside; 31744 leaves the world, and the hit is clipped back to 31743.
  ProjectileRecord r = Segment(0, 31000, -500, 0, 31743, -500, 0);
  EXPECT_EQ(Collision_TraceShot(&r, 1), 0);
  r = Segment(0, 31000, -500, 0, 31744, -500, 0);
  EXPECT_EQ(Collision_TraceShot(&r, 1), kHitLeftWorld);
  EXPECT_EQ(r.hitX, 31743);
  // A position that wrapped around is unwrapped and clipped at the far edge.
  r = Segment(0, 32000 - 65536, -500, 0, 32000, -500, 0);
  // In 16 bits -33536 reads as 32000. From -32000 the step is therefore 1536 to the west and not
  // 64000 to the east, and the shot leaves at the western edge, -32768.
  r.prevX = -32000;
  r.x = 32000;
  EXPECT_EQ(Collision_TraceShot(&r, 1), kHitLeftWorld);
  EXPECT_EQ(r.hitX, -32768);
}

TEST_F(TraceTest, ObjectNearerThanGroundWins) {
  const int32_t x = 5000, z = 5000;
  ASSERT_TRUE(Collision_Insert(x, 0, z, 0, 0, PieceObjectId(1, 3)));
  // A shot coming down at 45 degrees that meets the wall's west face before the ground.
  ProjectileRecord r = Segment(0, x - 700, -600, z, x + 100, 200, z);
  const int32_t hit = Collision_TraceShot(&r, 2);
  // The result for an object is its id combined with the kHitObject flag, which lets the caller
  // recover what was struck.
  EXPECT_EQ(hit, static_cast<int32_t>(PieceObjectId(1, 3) | kHitObject));
  EXPECT_NEAR(r.hitX, x - 128, 1);
  // Terrain-only tracing never meets it.
  r = Segment(0, x - 700, -600, z, x + 100, 200, z);
  EXPECT_EQ(Collision_TraceShot(&r, 1), kHitGround);
}

TEST_F(TraceTest, TheFiringPlatformIsNeverHit) {
  const int32_t x = 5000, z = 5000;
  const uint32_t id = PieceObjectId(0, 3);
  ASSERT_TRUE(Collision_Insert(x, 0, z, 31, 0, id));
  // While carrierId names an object, the trace passes through it. The same shot is repeated with
  // -1 to show that the object does lie in its path.
  g_ShotContext.carrierId = static_cast<int32_t>(id);
  ProjectileRecord r = Segment(0, x - 400, -60, z, x + 400, -60, z);
  EXPECT_EQ(Collision_TraceShot(&r, 2), 0);
  g_ShotContext.carrierId = -1;
  r = Segment(0, x - 400, -60, z, x + 400, -60, z);
  EXPECT_EQ(Collision_TraceShot(&r, 2), static_cast<int32_t>(id | kHitObject));
}

TEST_F(TraceTest, ShieldRadius) {
  PlayerRecord& p1 = g_Players[1];
  p1.magicShield = 1;
  const int32_t cx = (p1.boxXMin + p1.boxXMax) >> 1, cz = (p1.boxZMin + p1.boxZMax) >> 1;
  const int32_t cy = p1.baseHeight;
  struct Case {
    int32_t distance;
    int32_t result;
  };
  // The shield reaches 6000 from the centre. The first shot flies from 6180 to 5980 and crosses
  // that limit; the second flies from 6220 to 6020 and stays outside.
  const Case cases[] = {{5980, kHitShield}, {6020, 0}};
  for (const Case& c : cases) {
    ProjectileRecord r =
        Segment(0, cx + c.distance + 200, cy - 9000, cz, cx + c.distance, cy - 9000, cz);
    // Replaces the heights passed to Segment: at 16 above the centre the flight is practically
    // level with it, so the horizontal distance decides.
    r.prevY = r.y = static_cast<int16_t>(cy - 16);
    EXPECT_EQ(Collision_TraceShot(&r, 0), c.result) << c.distance;
    if (c.result == kHitShield) {
      EXPECT_NEAR(r.hitX - cx, 6000, 16);
    }
  }
  // Class 1 projectiles pass a class-0 shield; class 2 are never turned.
  ProjectileRecord r = Segment(12, cx + 100, cy - 1000, cz, cx, cy - 1000, cz);
  EXPECT_EQ(Collision_TraceShot(&r, 0), 0);
  // A shot exactly at the centre is turned from the shield's top.
  r = Segment(0, cx + 100, cy - 100, cz, cx, cy + 4, cz);
  EXPECT_EQ(Collision_TraceShot(&r, 0), kHitShield);
  EXPECT_EQ(r.hitY, cy - 6000);
}

}  // namespace

namespace {

// The walk over the triangles agrees with a fine sampling of the segment on hilly ground.
TEST_F(TraceTest, WalkAgreesWithSamplingOnHills) {
  // A fixed seed gives the same hills and the same 400 shots on each run, so a failing shot number
  // can be reproduced.
  uint32_t seed = 12345;
  // A linear congruential generator that relies on unsigned wraparound. The low eight bits are
  // dropped because they repeat after short periods; the result lies in 0..range - 1.
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
  };
  for (int i = 0; i < kHeightMapCells; ++i) map_[i] = static_cast<int16_t>(next(2001) - 1000);
  int crossings = 0;
  for (int shot = 0; shot < 400; ++shot) {
    // Starts lie within 20000 of the middle and ends at most 3000 further on each axis, so no shot
    // reaches the world's edge at 31743 and only the ground can stop it.
    const int32_t x0 = next(40000) - 20000, z0 = next(40000) - 20000;
    const int32_t x1 = x0 + next(6001) - 3000, z1 = z0 + next(6001) - 3000;
    // Starts 1 to 1500 above the local ground, so a hit always needs a crossing along the way.
    const int32_t y0 = Terrain_GroundAt(x0, z0) - 1 - next(1500);
    const int32_t y1 = next(4001) - 2500;
    ProjectileRecord r = Segment(0, x0, y0, z0, x1, y1, z1);
    const int32_t result = Collision_TraceShot(&r, 1);
    // First sampled point under the ground, and how deep the segment goes at most.
    const int steps = 4000;
    int found = -1;
    int32_t deepest = -1;
    for (int s = 1; s <= steps; ++s) {
      const int32_t x = x0 + (x1 - x0) * s / steps, y = y0 + (y1 - y0) * s / steps,
                    z = z0 + (z1 - z0) * s / steps;
      const int32_t d = y - Terrain_GroundAt(x, z);
      // The same depth window of 0 to 8191 that the trace uses for ground contact.
      if (d >= 0 && d < 8192) {
        if (found < 0) found = s;
        deepest = std::max(deepest, d);
      }
    }
    // A segment that only grazes the ground by rounding may go either way.
    if (found < 0 || deepest < 4) {
      if (result != 0) {
        EXPECT_EQ(result, kHitGround) << "shot " << shot;
        EXPECT_NEAR(r.hitY, Terrain_GroundAt(r.hitX, r.hitZ), 12) << "shot " << shot;
      }
      continue;
    }
    ++crossings;
    // Stops the test here, because the hit position compared below means nothing without a hit.
    ASSERT_EQ(result, kHitGround) << "shot " << shot;
    const int32_t sx = x0 + (x1 - x0) * found / steps, sz = z0 + (z1 - z0) * found / steps;
    EXPECT_NEAR(r.hitX, sx, 8) << "shot " << shot;
    EXPECT_NEAR(r.hitZ, sz, 8) << "shot " << shot;
    EXPECT_NEAR(r.hitY, Terrain_GroundAt(r.hitX, r.hitZ), 12) << "shot " << shot;
  }
  // Keeps the test from passing on shots that all miss: more than 50 must have gone clearly under
  // the ground.
  EXPECT_GT(crossings, 50);
}

}  // namespace
