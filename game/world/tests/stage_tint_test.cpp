// The sky's stage through the installed world subsystem: each frame of a running match gives
// it the horizon's colour of the hour.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/world/day_cycle.h"
#include "game/world/shared_assets.h"
#include "game/world/tests/battlefield_fixture.h"

using namespace world;

namespace {

TEST(StageTint, EveryFrameGivesTheStageTheHorizonsColourOfTheHour) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(1234, 0, &why)) << why;
  const ObjectHandle stage = g_SceneRoots.stageObject;
  ASSERT_TRUE(stage) << "the map's stage is loaded";
  ASSERT_TRUE(stage->colorTable) << "the sample stage has a colour table";
  uint32_t seen[2] = {};
  for (int round = 0; round < 2; ++round) {
    for (int t = 0; t < (round == 0 ? 1 : 600); ++t) field.Tick();
    field.Frame(0.05f);
    EXPECT_EQ(stage->colorTable[0], g_TerrainColorMap[0] | 0xFF000000u) << "round " << round;
    seen[round] = stage->colorTable[0];
  }
  EXPECT_NE(seen[0], 0xFF808080u) << "the stored colour was replaced";
}

}  // namespace
