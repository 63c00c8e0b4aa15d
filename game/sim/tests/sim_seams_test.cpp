// The simulation keeps its own state whatever a subsystem behind a seam does: a presentation
// that draws nothing still leaves the same burning spot, generator and records behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/burning_spots.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/tests/sim_test_support.h"
#include "game/sim/world_hooks.h"

namespace {

// Records the fires it is asked for and draws nothing.
class FlameRecorder : public WorldHooks {
 public:
  std::vector<std::vector<int>> fires;
  int Fire_Start(int worldX, int worldZ, int big) override {
    fires.push_back({worldX, worldZ, big});
    return 7;
  }
};

TEST(SimSeams, AFireLaysItsSpotAndDrawsItsFlamesWhateverThePresentation) {
  for (const bool withPresentation : {false, true}) {
    SCOPED_TRACE(withPresentation ? "recording presentation" : "defaults");
    ResetWorld();
    FlameRecorder recorder;
    if (withPresentation) World_InstallHooks(&recorder);
    Rng_Seed(99);
    const int result = Fire_Ignite(3000, -2000, 1);
    World_InstallHooks(nullptr);

    EXPECT_EQ(result, withPresentation ? 7 : 0);
    const BurnSpotPool& pool = g_BurnSpots[0];
    EXPECT_EQ(pool.count, 1);
    ASSERT_LT(pool.activeHead, kBurnSpots);
    EXPECT_EQ(pool.spots[pool.activeHead].x, 3000);
    EXPECT_EQ(pool.spots[pool.activeHead].z, -2000);
    EXPECT_EQ(pool.spots[pool.activeHead].ticksLeft, kBurnTicksBig);
    // Two draws per flame, kept for the presentation's flames.
    Rng_Seed(99);
    for (const auto& flame : g_FireFlameDraws) {
      EXPECT_EQ(flame[0], Rng_Next());
      EXPECT_EQ(flame[1], Rng_Next());
    }
    const uint32_t after = Rng_GetSeed();
    Rng_Seed(99);
    for (int i = 0; i < 2 * kFireFlames; ++i) Rng_Next();
    EXPECT_EQ(after, Rng_GetSeed());
    if (withPresentation) {
      EXPECT_EQ(recorder.fires, (std::vector<std::vector<int>>{{3000, -2000, 1}}));
    }
  }
}

}  // namespace
