// The ground the rules read: heights and terrain flags of the sample levels, read by the
// simulation, and what a missing or damaged file leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/collision_grid.h"
#include "game/sim/level_ground.h"
#include "game/sim/level_load.h"
#include "game/sim/tests/sample_archive_test.h"
#include "game/sim/tests/sim_test_support.h"
#include "platform/archive/archive.h"

namespace {

bool AllZero(const int16_t* h) {
  for (int i = 0; i < kHeightMapCells; ++i) {
    if (h[i] != 0) return false;
  }
  return true;
}

TEST(GroundParse, AcceptsOnlyTheExactSizeAndNegates) {
  std::vector<uint8_t> file(kGroundPlnBytes, 0);
  file[4] = 100;  // height 100 at vertex 0
  file[6] = 0x00;
  file[7] = 0x80;                     // -32768 at vertex 1 stays -32768 (16-bit negation)
  file[4 + 2 * kHeightMapCells] = 7;  // a texture cell, not a height
  std::vector<int16_t> out(kHeightMapCells, 5);
  ASSERT_EQ(Ground_ParseHeights(file.data(), file.size(), out.data()), 1);
  EXPECT_EQ(out[0], -100);
  EXPECT_EQ(out[1], -32768);
  EXPECT_EQ(out[2], 0);

  const size_t bad[] = {0, 4, kGroundPlnBytes - 1, kGroundPlnBytes + 1};
  for (size_t size : bad) {
    std::vector<uint8_t> b(size + 1, 1);
    std::vector<int16_t> keep(kHeightMapCells, 5);
    EXPECT_EQ(Ground_ParseHeights(b.data(), size, keep.data()), 0) << size;
    EXPECT_EQ(keep[0], 5) << size;
  }
  EXPECT_EQ(Ground_ParseHeights(nullptr, kGroundPlnBytes, out.data()), 0);
}

TEST(GroundRead, NoArchiveOrBadMapGivesFlatGroundWithoutWater) {
  const struct {
    int map;
    const char* unread;  // the file a refusal names
  } cases[] = {{-1, "Level/Level-1.pln"}, {0, "Level/Level00.pln"}, {28, "Level/Level28.pln"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Level_ReadGround(nullptr, c.map), 0) << c.map;
    EXPECT_TRUE(AllZero(Ground_Heights())) << c.map;
    EXPECT_EQ(Ground_Flags(), nullptr) << c.map;
    EXPECT_STREQ(Ground_UnreadFile(), c.unread) << c.map;
  }
}

using SampleGroundTest = SampleArchiveTest;

// The sample skirmish maps have hills and a lake; the rules see both once the level is loaded.
TEST_F(SampleGroundTest, SkirmishMapsHaveHillsAndWaterForTheRules) {
  for (int level = 1; level <= 4; ++level) {
    LevelRecord r;
    ASSERT_EQ(Level_ReadRecordFile(container_, 8, level, 1, &r), kLevelOk) << level;
    ASSERT_EQ(Level_ReadGround(container_, r.map), 1) << level;
    EXPECT_STREQ(Ground_UnreadFile(), "") << level;
    EXPECT_FALSE(AllZero(Ground_Heights())) << level;
    const uint8_t* flags = Ground_Flags();
    ASSERT_NE(flags, nullptr) << level;
    int water = 0;
    for (int i = 0; i < kGroundFlagCells; ++i) water += (flags[i] & 0x80) != 0;
    EXPECT_GT(water, 0) << level;

    LevelRecord plain = PlainLevelRecord();
    plain.map = r.map;
    ResetWorld(plain);  // flat ground, no flags
    g_TerrainFlags = nullptr;
    Level_LoadRules(r.map);
    EXPECT_EQ(g_HeightMap, Ground_Heights()) << level;
    EXPECT_EQ(g_TerrainFlags, Ground_Flags()) << level;
  }
}

}  // namespace
