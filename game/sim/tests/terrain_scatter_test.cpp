/*
 * Checks that cell weights become a table of running sums and that the scatter places sprites from
 * such weights. A recorder installed as the world hooks collects each sprite the scatter adds, so
 * positions and layers can be examined after the call.
 */
#include "game/sim/terrain_scatter.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/sim/random.h"
#include "game/sim/tests/sim_test_support.h"
#include "game/sim/world_hooks.h"

namespace {

struct SpriteRecorder : WorldHooks {
  struct Sprite {
    int x, y, z, layer;
  };
  std::vector<Sprite> sprites;
  int LandSprites_Add(int x, int height, int z, int layer) override {
    sprites.push_back({x, height, z, layer});
    return static_cast<int>(sprites.size()) - 1;
  }
};

TEST(TerrainScatter, RunningSumsOverColumns) {
  std::vector<uint8_t> w(kScatterLayerBytes, 0);
  std::vector<uint32_t> table(4096, 0);
  w[0 * 64 + 0] = 2;
  w[5 * 64 + 0] = 3;
  w[0 * 64 + 1] = 4;
  w[63 * 64 + 0] = 100;  // row 63 and column 63 take no part
  w[0 * 64 + 63] = 100;
  // The sum runs down a column before it moves to the next: 2 at row 0, 5 from row 5 to row 62,
  // then 5 + 4 = 9 at row 0 of column 1.
  EXPECT_EQ(Terrain_CumulateWeights(w.data(), table.data()), 9u);
  EXPECT_EQ(table[0], 2u);
  EXPECT_EQ(table[5 * 64], 5u);
  EXPECT_EQ(table[62 * 64], 5u);
  EXPECT_EQ(table[1], 9u);
}

TEST(TerrainScatter, PlacesOnWeightedCellsAndKeepsTheSeed) {
  LoadTestSineTable();
  SpriteRecorder recorder;
  World_InstallHooks(&recorder);
  std::vector<uint8_t> w(3 * kScatterLayerBytes, 0);
  w[10 * 64 + 20] = 255;                    // layer 0: one cell, row 10 column 20
  w[kScatterLayerBytes + 40 * 64 + 3] = 1;  // layer 1: one cell
  std::vector<uint32_t> table(4096, 0);
  Rng_Seed(4242);
  Terrain_ScatterDecorations(w.data(), table.data(), 30);
  // The recorder lives in this stack frame, so it is unhooked before the fatal assertion below can
  // leave the test.
  World_InstallHooks(nullptr);
  EXPECT_EQ(Rng_GetSeed(), 4242u);
  ASSERT_EQ(recorder.sprites.size(), 20u);  // 10 per layer with weights, none for the empty one
  for (const auto& s : recorder.sprites) {
    EXPECT_LT(s.layer, 2);
    EXPECT_GE(s.x, -32 * 1024);
    EXPECT_LT(s.x, 32 * 1024);
    EXPECT_GE(s.z, -33 * 1024);
    EXPECT_LT(s.z, 31 * 1024);
  }
}

}  // namespace
