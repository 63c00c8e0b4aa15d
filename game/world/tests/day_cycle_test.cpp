/*
 * Checks how the level's time-of-day mode and the simulation's day counter turn into terrain, sky,
 * star, shadow, daylight and effect colours. The fixture resets the shared globals, a test plants
 * a few bytes in the light maps, shading table or player records, and DayCycle_Update recomputes
 * the output tables that the assertions read. Most cases go through Run, which holds the shading
 * phase still; the phase test calls the update itself so that time passes. The Colour test needs
 * no fixture, since it works on plain values.
 */
#include "game/world/day_cycle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/world/shared_assets.h"

using namespace world;

namespace {

class DayCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    LevelTerrain_Clear();
    std::memcpy(g_ShadingTable, kDefaultShadingTable, sizeof g_ShadingTable);
    // The update reads and rewrites this state, so a phase left by one test would shift the
    // colours of the next.
    g_DayCycle = {0, 512, 0, 255, 0};
    std::memset(g_Players, 0, sizeof g_Players);
    Level_Current().timeOfDay = 0;
    g_Sim.dayCounter = 0;
    StarField_Build();
  }
  // Setting lastDrawnDay to the same day makes the elapsed time zero, so a test can jump to any
  // day without moving the shading phase on.
  void Run(int mode, uint32_t day) {
    Level_Current().timeOfDay = static_cast<uint8_t>(mode);
    g_Sim.dayCounter = day;
    g_DayCycle.lastDrawnDay = static_cast<int32_t>(day);
    DayCycle_Update();
  }
};

TEST(Colour, BrightenSaturatesAndKeepsAlpha) {
  EXPECT_EQ(Colour_Brighten(0x80FF0010u, 20), 0x80FF1424u);
  EXPECT_EQ(Colour_Brighten(0xFFEBEBEBu, 20), 0xFFFFFFFFu);  // 235 + 20 = 255 is above 254
  EXPECT_EQ(Colour_Brighten(0x01020304u, 0), 0x01020304u);
}

TEST_F(DayCycle, ShadingFileIsReadColumnByColumn) {
  std::string text;
  // The column is the outer loop: the text holds eight rows of column 0, then eight of column 1.
  // Row 3 of column 5 thus gives 05 03, then 300 = 0x12C cut to 2C, and -1 cut to FF.
  for (int column = 0; column < 9; ++column) {
    for (int row = 0; row < 8; ++row) {
      text += std::to_string(column) + " " + std::to_string(row) + " 300 -1\n";
    }
  }
  Shading_Parse(text);
  EXPECT_EQ(g_ShadingTable[3].colours[5], 0x05032CFFu);  // 300 and -1 keep their low bytes
  EXPECT_EQ(g_ShadingTable[0].colours[0], 0x00002CFFu);
  EXPECT_EQ(g_ShadingTable[7].length, 768u);  // lengths are not in the file
}

TEST_F(DayCycle, ShortShadingTextKeepsTheRemainingColours) {
  Shading_Parse("1 2 3 4   x5y 6 7");  // one colour, then a partial one
  EXPECT_EQ(g_ShadingTable[0].colours[0], 0x01020304u);
  // The second colour in reading order is row 1 of column 0; with three of its four numbers
  // present it must stay at its default.
  EXPECT_EQ(g_ShadingTable[1].colours[0], kDefaultShadingTable[1].colours[0]);
}

TEST_F(DayCycle, DoublingSaturatesColumnsTwoAndFour) {
  Shading_DoubleLightColumns();
  EXPECT_EQ(g_ShadingTable[1].colours[2], 0x00BEBEBEu);
  EXPECT_EQ(g_ShadingTable[1].colours[4], 0xFFFEFEFEu);
  Shading_DoubleLightColumns();
  // The second doubling takes 0xFE to 508, which is capped at 255 in each byte, alpha included,
  // rather than wrapping.
  EXPECT_EQ(g_ShadingTable[1].colours[4], 0xFFFFFFFFu);
  EXPECT_EQ(g_ShadingTable[1].colours[3], kDefaultShadingTable[1].colours[3]);
}

TEST_F(DayCycle, TerrainBlendsTwoLightMaps) {
  // Map 5 and 6, vertex 0: blue 0 -> 64, with alpha from the alpha map.
  g_LevelTerrain.lightMaps[5 * kLightMapBytes] = 0;
  // Halfway gives blue (0 + 64) / 2 = 0x20 and red (200 + 100) / 2 = 0x96. In mode 4 a step lasts
  // 4 counts instead of 32, so count 22 is the same point.
  g_LevelTerrain.lightMaps[6 * kLightMapBytes] = 64;
  g_LevelTerrain.lightMaps[5 * kLightMapBytes + 2] = 200;  // red
  g_LevelTerrain.lightMaps[6 * kLightMapBytes + 2] = 100;
  g_LevelTerrain.alpha[0] = 0x7F;
  Run(0, 5 * 32 + 16);  // step 5, halfway
  EXPECT_EQ(g_TerrainColorMap[0], 0x7F960020u);
  Run(4, 5 * 4 + 2);  // eight times as fast: step 5, halfway
  EXPECT_EQ(g_TerrainColorMap[0], 0x7F960020u);
}

TEST_F(DayCycle, StepTwoFiftyFiveBlendsTowardsStepZero) {
  g_LevelTerrain.lightMaps[255 * kLightMapBytes + 1] = 0;
  g_LevelTerrain.lightMaps[0 * kLightMapBytes + 1] = 32;
  // Count 8191 is 31/32 of the way from step 255 to step 0: 32 x 31 / 32 = 31. Reading a map 256
  // instead of wrapping would leave the light maps.
  Run(0, 255 * 32 + 31);
  EXPECT_EQ((g_TerrainColorMap[0] >> 8) & 0xFF, 31u);
}

TEST_F(DayCycle, SkyColoursComeFromTheStep) {
  uint8_t* sky = g_LevelTerrain.skyColours;
  sky[(240 * 8 + 7) * 3 + 0] = 0x12;
  sky[(240 * 8 + 7) * 3 + 1] = 0x34;
  sky[(240 * 8 + 7) * 3 + 2] = 0x56;
  // Mode 1 takes step 240 whatever the counter says; 12345 / 32 would be step 129 after wrapping.
  Run(1, 12345);
  EXPECT_EQ(g_SkyColours[7], 0xFF123456u);
}

TEST_F(DayCycle, StarsFollowTheTimeOfDay) {
  // In mode 0 the stars fade in over steps 144 to 168 and out over 216 to 240. Step 144 is already
  // shown at level 0, so the hidden flag and the level are checked apart.
  struct Case {
    int mode;
    int step;
    bool shown;
    uint32_t level;
  } cases[] = {{0, 143, false, 0},  {0, 144, true, 0},   {0, 167, true, 245}, {0, 168, true, 255},
               {0, 216, true, 255}, {0, 217, true, 245}, {0, 239, true, 10},  {0, 240, false, 0},
               {3, 0, true, 255},   {1, 180, false, 0},  {2, 180, false, 0},  {4, 170, true, 255}};
  SceneObject field;
  std::memset(&field, 0, sizeof field);
  g_SceneRoots.starField = &field;
  for (const Case& c : cases) {
    Run(c.mode, static_cast<uint32_t>(c.step) << 5);
    EXPECT_EQ((field.flags & PRS_OBJ_HIDDEN) == 0, c.shown) << c.mode << " " << c.step;
    EXPECT_EQ(g_StarField[1].color, c.level * 0x01010101u) << c.mode << " " << c.step;
    EXPECT_EQ(g_StarField[0].color, 0xFFFFFFFFu);  // the moon keeps its colour
  }
  // The field is a local, so the shared pointer must be cleared before it goes out of scope.
  g_SceneRoots.starField = nullptr;
}

TEST_F(DayCycle, PhaseAdvancesAcrossSeveralPhases) {
  Level_Current().timeOfDay = 0;
  g_DayCycle.lastDrawnDay = 0;
  // The 3684 elapsed counts use up phase 0 (512) and phase 1 (3072), leaving 100 spent in phase 2,
  // so one update must step through several phases.
  g_Sim.dayCounter = 512 + 3072 + 100;  // beyond phases 0 and 1
  DayCycle_Update();
  EXPECT_EQ(g_DayCycle.shadingPhase, 2);
  EXPECT_EQ(g_DayCycle.phaseTimeLeft, 512 - 100);
}

TEST_F(DayCycle, FixedModesSetTheirPhase) {
  const int expected[3][2] = {{7, 512}, {1, 2048}, {5, 768}};
  for (int mode = 1; mode <= 3; ++mode) {
    Run(mode, 777);
    EXPECT_EQ(g_DayCycle.shadingPhase, expected[mode - 1][0]);
    EXPECT_EQ(g_DayCycle.phaseTimeLeft, expected[mode - 1][1]);
  }
}

TEST_F(DayCycle, DaylightBlendsFromThePhaseTowardsTheNext) {
  // A phase starts with its own colours (u = 255) and ends with the next one's (u = 0).
  g_DayCycle.shadingPhase = 0;
  g_DayCycle.phaseTimeLeft = 512;
  Run(0, 0);
  EXPECT_EQ(g_Daylight.sunGlow, 0xFFDFAF7Fu);
  g_DayCycle.shadingPhase = 0;
  g_DayCycle.phaseTimeLeft = 0;
  Run(0, 0);
  EXPECT_EQ(g_Daylight.sunGlow, 0xFFEFEFEFu);
  EXPECT_EQ(g_Daylight.ambient, 0xFF5F5F5Fu);  // column 2, alpha forced
  EXPECT_EQ(g_Daylight.cloudAmbient, 0xFFA0A0A0u);
}

TEST_F(DayCycle, ShadowBaseAlphaFollowsTheDayCounter) {
  // The alpha is half the distance to the nearer end of the range 0 to 4095, capped at 255: 4000
  // gives 95 / 2 = 47. It is 0 in the second half, and the counter wraps at 8192.
  const int cases[][2] = {{0, 0},    {511, 255}, {512, 255}, {3583, 255},     {3584, 255},
                          {4095, 0}, {4000, 47}, {5000, 0},  {8192 + 100, 50}};
  for (const auto& c : cases) {
    Run(2, static_cast<uint32_t>(c[0]));
    EXPECT_EQ(g_DayCycle.shadowBaseAlpha, c[1]) << c[0];
  }
}

TEST_F(DayCycle, EffectColoursAreTinted) {
  // Giving each row the same tint makes the result independent of the phase and its blend.
  for (ShadingRow& row : g_ShadingTable) row.colours[8] = 0xFF8040C0u;
  Run(1, 0);
  EXPECT_EQ(g_EffectColorTable[0].r, (255 * 0x80) >> 8);
  EXPECT_EQ(g_EffectColorTable[0].g, (180 * 0x40) >> 8);
  EXPECT_EQ(g_EffectColorTable[0].b, (60 * 0xC0) >> 8);
  EXPECT_EQ(g_EffectColorTable[19].r, 255);  // never tinted
}

TEST_F(DayCycle, CastleHitLightsTheGroundAroundIt) {
  std::memset(g_PlateauLightMap, 255, sizeof g_PlateauLightMap);
  g_Players[0].boxXMin = 0;
  g_Players[0].boxXMax = 2048;
  g_Players[0].boxZMin = 0;
  g_Players[0].boxZMax = 2048;
  // World coordinate 0 lies at map index 64, so the box centre (1024, 1024) is at 65 and the lit
  // patch starts five cells before it, at 60.
  const int first = (1 + 59) * kTerrainSide + (1 + 59);
  for (int n : {12, 8, 4}) {
    g_Players[0].castleHit = static_cast<uint8_t>(n);
    Run(2, 0);
    EXPECT_EQ(g_TerrainColorMap[first] & 0xFFFFFF, 0x777777u) << n;  // (255 x 120) >> 8 = 119
    EXPECT_EQ(g_TerrainColorMap[first - 1] & 0xFFFFFF, 0u);
  }
  // These counts leave a remainder of 1 when divided by 4, and the patch stays dark. The other
  // players' castleHit of 0 lights nothing either, although 12, 8 and 4 do.
  for (int n : {9, 5, 1}) {
    g_Players[0].castleHit = static_cast<uint8_t>(n);
    Run(2, 0);
    EXPECT_EQ(g_TerrainColorMap[first] & 0xFFFFFF, 0u) << n;
  }
}

TEST_F(DayCycle, FlagMapViewPaintsWater) {
  g_DayCycle.flagMapView = 1;
  // The flag map is 64 cells wide and sits 32 cells in from the edges of the 128-wide colour map,
  // so row 3, column 4 lands at row 35, column 36.
  g_LevelTerrain.flagMap[3 * 64 + 4] = 0x80;
  Run(0, 0);
  EXPECT_EQ(g_TerrainColorMap[0], 0xFF808080u);
  EXPECT_EQ(g_TerrainColorMap[(32 + 3) * 128 + 32 + 4], 0xFF0000FFu);
}

}  // namespace
