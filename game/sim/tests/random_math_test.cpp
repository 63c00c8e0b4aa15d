#include <gtest/gtest.h>

#include "game/sim/int_math.h"
#include "game/sim/random.h"
#include "game/sim/tests/sim_test_support.h"

namespace {

TEST(Rng, FirstValuesFromSeedZero) {
  Rng_Seed(0);
  EXPECT_EQ(Rng_Next(), 38);
  EXPECT_EQ(Rng_GetSeed(), 2531011u);
  EXPECT_EQ(Rng_Next(), 7719);
  EXPECT_EQ(Rng_Next(), 21238);
  EXPECT_EQ(Rng_Next(), 2437);
}

TEST(Rng, BelowWithZeroMaskDrawsNothing) {
  Rng_Seed(1234);
  EXPECT_EQ(Rng_Below(0, 99), 0u);
  EXPECT_EQ(Rng_GetSeed(), 1234u);
}

TEST(Rng, BelowStaysUnderTheBound) {
  Rng_Seed(7);
  for (int i = 0; i < 200; ++i) EXPECT_LT(Rng_Below(127, 100), 100u);
  for (int i = 0; i < 50; ++i) EXPECT_LT(Rng_Below(0x1FFFF, 70000), 70000u);
}

TEST(Rng, WideMaskTakesTheFirstDrawInTheLowBits) {
  Rng_Seed(0);
  const uint32_t r = Rng_Below(0x3FFFFFFF, 0x40000000);
  EXPECT_EQ(r, 38u | (7719u << 15));
}

TEST(IntMath, SquareRoot) {
  const struct {
    uint32_t v, root;
  } cases[] = {{0, 0}, {15, 3}, {16, 4}, {17, 4}, {1000000, 1000}, {0xFFFFFFFFu, 65535}};
  for (const auto& c : cases) EXPECT_EQ(Math_ISqrt(c.v), c.root) << c.v;
}

TEST(IntMath, ArcTangentCardinalsAndOctants) {
  LoadTestSineTable();
  EXPECT_EQ(Math_IntAtan2(1000, 0), 0);
  EXPECT_EQ(Math_IntAtan2(0, -1000), 1024);
  EXPECT_EQ(Math_IntAtan2(-1000, 0), 2048);
  EXPECT_EQ(Math_IntAtan2(0, 1000), 3072);
  EXPECT_EQ(Math_IntAtan2(0, 0), 0);
  // The vector (a, -b): (1000, -1000) points at an eighth of a turn.
  EXPECT_NEAR(Math_IntAtan2(1000, -1000), 512, 2);
  EXPECT_NEAR(Math_IntAtan2(-1000, -1000), 1536, 2);
  EXPECT_NEAR(Math_IntAtan2(-1000, 1000), 2560, 2);
  EXPECT_NEAR(Math_IntAtan2(1000, 1000), 3584, 2);
}

TEST(IntMath, TangentTableFromTheSineTable) {
  LoadTestSineTable();
  EXPECT_EQ(g_TangentTable[0], 0);
  EXPECT_NEAR(g_TangentTable[511], 4080, 16);
}

TEST(IntMath, HeightTriangles) {
  static int16_t map[kHeightMapCells];
  const int i = 64 * 128 + 64;  // world (0, 0) lies on map cell (64, 64)
  map[i] = 0;
  map[i + 1] = 1024;    // h10
  map[i + 128] = 2048;  // h01
  map[i + 129] = 3072;  // h11
  // fx > fz: the first triangle, h00 + ((h10 - h00) fx + (h11 - h10) fz) >> 10.
  EXPECT_EQ(Terrain_HeightAt(512, 256, map), (1024 * 512 + 2048 * 256) >> 10);
  // fx = fz: the second triangle, h00 + ((h01 - h00) fz + (h11 - h01) fx) >> 10.
  EXPECT_EQ(Terrain_HeightAt(300, 300, map), (2048 * 300 + 1024 * 300) >> 10);
  EXPECT_EQ(Terrain_HeightAt(0, 0, map), 0);
  // Negative differences shift toward minus infinity.
  map[i + 1] = -1;
  EXPECT_EQ(Terrain_HeightAt(1, 0, map), -1);
  map[i + 1] = 1024;
  // The far corners of the world stay inside the map.
  EXPECT_EQ(Terrain_HeightAt(32767, 32767, map), map[63 * 128 + 63 + 4128]);
  EXPECT_EQ(Terrain_HeightAt(-32768, -32768, map), map[4128]);
}

}  // namespace
