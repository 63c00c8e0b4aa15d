/*
 * Checks the weather readings, the rain and snow fields, the sun glow and its sine table, and that
 * the sky pictures are in the game archive. The drawing tests set the renderer's projection, run
 * Setup on a projector with an unturned camera, and then count the polygons, flakes or sprite
 * quads recorded by TestRenderer. For the fields, Init allocates the particles and SetWind then
 * chooses direction, speed and the active share, which Draw uses. Recorded lists keep growing
 * until a test clears them.
 */
#include "game/world/sky_weather.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "game/sim/random.h"
#include "game/sim/spells.h"
#include "game/sim/world_rules.h"
#include "game/world/tests/test_renderer.h"
#include "platform/archive/archive.h"

using namespace world;

namespace {

// An unturned camera at height y: the scene pass leaves its world position at -y.
SceneObject Camera(float y) {
  SceneObject o;
  std::memset(&o, 0, sizeof o);
  o.localMatrix[0][0] = o.localMatrix[1][1] = o.localMatrix[2][2] = 1.0f;
  o.worldMatrix[0][0] = o.worldMatrix[1][1] = o.worldMatrix[2][2] = 1.0f;
  o.worldPosition[1] = -y;
  return o;
}

// Describes a 640 by 480 screen with its centre at 320, 240. It must run before CProjector::Setup,
// which takes its copy of the projection at that moment.
void Project(TestRenderer& r) {
  r.projection.zoomX = 320.0f;
  r.projection.zoomY = 240.0f;
  r.projection.originX = 320.0f;
  r.projection.originY = 240.0f;
}

TEST(Weather, LevelsAndTheNearestCastlesSnowCounterComeFromTheRules) {
  // The six levels are rain, snow and then four fog levels, so the fog pointer starts at the third
  // byte, 30.
  const uint8_t levels[6] = {10, 20, 30, 40, 50, 60};
  std::memcpy(g_World.effectLevels, levels, sizeof levels);
  g_Spells.iceCount[1] = 2;
  const WeatherView near1 = Weather_Read(1);
  EXPECT_EQ(near1.rainLevel, 10);
  EXPECT_EQ(near1.snowLevel, 20);
  EXPECT_EQ(near1.snowCounter, 2);
  EXPECT_EQ(Weather_Read(0).snowCounter, 0);
  // No nearest castle (or a bad index): no snow counter.
  EXPECT_EQ(Weather_Read(-1).snowCounter, 0);
  EXPECT_EQ(Weather_Read(4).snowCounter, 0);
  const uint8_t* fog = Weather_FogLevels();
  EXPECT_EQ(fog[0], 30);
  EXPECT_EQ(fog[3], 60);
  // The rules and spell counters are globals, so they are zeroed again for the tests that follow.
  std::memset(g_World.effectLevels, 0, sizeof g_World.effectLevels);
  g_Spells.iceCount[1] = 0;
}

TEST(RainField, LevelsGiveTheirShareOfStreaks) {
  CRainField rain;
  rain.Init(100);
  EXPECT_EQ(rain.activeCount, 99);  // Init's level 255
  struct Case {
    // The active count is level * 100 / 256 rounded down: level 2 gives 200 / 256 = 0, level 3
    // gives 1 and 255 gives 99. Only 256 reaches all 100, and larger levels are held there.
    int level, active;
  } cases[] = {{0, 0}, {2, 0}, {3, 1}, {128, 50}, {255, 99}, {256, 100}, {1000, 100}};
  for (const Case& c : cases) {
    rain.SetWind(0.0f, -1.0f, 0.0f, 25.0f, c.level);
    EXPECT_EQ(rain.activeCount, c.active) << c.level;
  }
  // The direction is stored at unit length: (3, 0, 4) has length 5, which gives 0.6 and 0.8.
  rain.SetWind(3.0f, 0.0f, 4.0f, 25.0f, 10);
  EXPECT_FLOAT_EQ(rain.direction[0], 0.6f);
  EXPECT_FLOAT_EQ(rain.direction[2], 0.8f);
  rain.SetWind(0.0f, 0.0f, 0.0f, 25.0f, 10);  // no direction: no division by zero
  EXPECT_EQ(rain.direction[1], 0.0f);
}

TEST(RainField, CrossingAWholePhaseShufflesOnce) {
  TestRenderer r;
  Project(r);
  SceneObject cam = Camera(-50.0f);
  CProjector p;
  p.Setup(&cam);
  CRainField rain;
  rain.Init(100);
  rain.SetWind(0.0f, -1.0f, 0.0f, 25.0f, 255);
  // Shuffles are counted from here, so any made during Init don't matter.
  const int start = rain.shuffles;
  rain.Draw(&p, 0.01f);  // phase 0.25: no whole number crossed
  EXPECT_EQ(rain.shuffles, start);
  EXPECT_EQ(r.polygons.size(), 99u);
  // The phase advances by speed times seconds: 25 * 0.1 = 2.5 on top of 0.25. However many whole
  // numbers one frame crosses, it shuffles only once.
  rain.Draw(&p, 0.1f);  // 0.25 -> 2.75: two crossings, one shuffle
  EXPECT_EQ(rain.shuffles, start + 1);
  for (const auto& t : r.polygons) {
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].color, rain.colourB);
    EXPECT_EQ(t[2].color, rain.colourA);
  }
  rain.SetWind(0.0f, -1.0f, 0.0f, 25.0f, 0);
  r.polygons.clear();
  rain.Draw(&p, 0.01f);
  EXPECT_TRUE(r.polygons.empty());
}

TEST(SnowField, FlakesDriftAndNeverShowBelowTheGround) {
  TestRenderer r;
  Project(r);
  CSnowField snow;
  snow.Init(25);
  // 10 * 25 / 256 is below 1, so a fresh snow field shows nothing until SetWind raises the level;
  // 255 then gives 24 of the 25 flakes.
  EXPECT_EQ(snow.activeCount, 0);  // Init's level 10
  snow.SetWind(0.0f, -1.0f, 0.0f, 5.0f, 255);
  EXPECT_EQ(snow.activeCount, 24);
  // Y grows downward, so -100 is above the ground and the 1000 used further down is below it.
  SceneObject above = Camera(-100.0f);
  CProjector p;
  p.Setup(&above);
  snow.Draw(&p, 0.0f);
  EXPECT_GT(snow.drawn, 0);
  EXPECT_EQ(static_cast<int>(r.flakes.size()), snow.drawn);
  // A camera deep below the ground plane sees only cells below it: no flake is drawn.
  SceneObject below = Camera(1000.0f);
  p.Setup(&below);
  snow.Draw(&p, 0.0f);
  EXPECT_EQ(snow.drawn, 0);
  // Drift: falling (velocity y = -5 x speed) moves a flake's y word by the step.
  const int32_t y = snow.flakes[0].y;
  snow.Drift(0.5f);
  // Repeats the drift in 16.16 fixed point, at 256 / 12 units per world unit. The step is
  // negative, so subtracting it raises the y word. The sum is done unsigned because the word may
  // wrap round, and signed overflow would be undefined.
  const float step = -5.0f * snow.speeds[0] * (256.0f / 12.0f) * 0.5f * 65536.0f;
  EXPECT_EQ(static_cast<uint32_t>(snow.flakes[0].y),
            static_cast<uint32_t>(y) - (static_cast<uint32_t>(static_cast<int32_t>(step)) << 8));
  snow.SetWind(0.0f, -1.0f, 0.0f, 5.0f, 0);
  snow.Draw(&p, 0.1f);
  EXPECT_EQ(snow.drawn, 0);
}

TEST(SkyFields, TheirRandomNumbersNeverTouchTheGameGenerator) {
  Rng_Seed(99);
  CRainField rain;
  rain.Init(100);
  CSnowField snow;
  snow.Init(25);
  // Init and Shuffle both pick random positions. An unchanged seed shows that they take no numbers
  // from the generator the simulation depends on.
  rain.Shuffle();
  EXPECT_EQ(Rng_GetSeed(), 99u);
}

TEST(SkyGlow, EdgeFadeByScreenPositionAndByDistance) {
  CSkyGlow g;
  g.projection.originX = 320.0f;
  g.projection.originY = 240.0f;
  g.edgeWidth = 100;
  // Bit 4 fades by the distance to the screen edge and bit 8 by the distance from the centre; with
  // neither set the result stays at 256.
  g.flags = 4;
  EXPECT_EQ(g.EdgeFade(0.0f, 0.0f), 256);             // the centre: far from every edge
  // Screen x is 320 - 270 = 50, half of the edge width of 100, so the fade is 50 * 256 / 100 =
  // 128.
  EXPECT_EQ(g.EdgeFade(-320.0f + 50.0f, 0.0f), 128);  // 50 pixels from the left edge
  EXPECT_EQ(g.EdgeFade(-400.0f, 0.0f), 0);            // off the screen
  g.flags = 8;
  // The limit is a squared distance: 160000 is 400 * 400, so the fade reaches 0 exactly 400 pixels
  // out.
  g.fadeDistance = 160000;
  EXPECT_EQ(g.EdgeFade(0.0f, 0.0f), 255);
  EXPECT_EQ(g.EdgeFade(400.0f, 0.0f), 0);
  // Squaring 1e20 goes past the largest float, and the result must still be 0 and not a wrapped
  // integer.
  EXPECT_EQ(g.EdgeFade(1e20f, 1e20f), 0);  // no overflow far away
  g.flags = 0;
  EXPECT_EQ(g.EdgeFade(5000.0f, 0.0f), 256);
}

TEST(SkyGlow, ASunBehindTheCameraDrawsNothing) {
  TestRenderer r;
  Project(r);
  TextureHandle t = r.NewHandle();
  for (int id : {201, 202, 203, 204, 213}) r.textures[id] = t;
  SceneObject cam = Camera(0.0f);
  CProjector p;
  p.Setup(&cam);
  CSkyGlow g;
  g.projector = &p;
  g.flags = 0x11;
  g.DrawSprite(0.0f, 0.0f, -100.0f, 213, 0xFFFFFFFFu);
  g.DrawGlow(0.0f, 0.0f, -100.0f, 0xFFFFFFFFu);
  EXPECT_TRUE(r.spriteQuads.empty());
  g.DrawSprite(0.0f, 0.0f, 100.0f, 213, 0xFFFFFFFFu);
  EXPECT_EQ(r.spriteQuads.size(), 4u);  // one sprite, mirrored into four quarters
  EXPECT_EQ(r.spriteQuads[0][0].color, 0xFFFFFFFFu);
  // Emptied so that the next count covers the glow alone: 14 sprites of four mirrored quarters
  // make 56 quads.
  r.spriteQuads.clear();
  g.flags = 0x17;  // glow with the lens flare
  g.DrawGlow(0.0f, 0.0f, 100.0f, 0xFFFFFFFFu);
  EXPECT_EQ(r.spriteQuads.size(), 14u * 4u);
}

TEST(GlowSineTable, QuarterTurnsAndTheCosineOffset) {
  GlowSineTable_Init();
  EXPECT_EQ(g_GlowSineTable[0], 0);
  EXPECT_EQ(g_GlowSineTable[1024], 32767);
  EXPECT_EQ(g_GlowSineTable[3072], -32767);
  // A full turn is 4096 entries, and the table runs a quarter turn further. Adding 1024 to an
  // angle therefore gives its cosine without wrapping the index; the last entry, 5119, repeats
  // entry 1023.
  EXPECT_EQ(g_GlowSineTable[4096 + 1024 - 1], g_GlowSineTable[1023]);
}

TEST(SkyTextures, TheSampleSetHoldsEveryPicture) {
  ArcContainer* c = arc_CreateContainerEx("Talvar", 1);
  const std::string cpr = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
  ASSERT_EQ(arc_AppendArchive(c, cpr.c_str()), 1);
  for (const char* name :
       {"images/Special/ref1.tga", "images/Special/ref2.tga", "images/Special/ref3.tga",
        "images/Special/ref4.tga", "images/Special/flocke2.tga", "images/Special/blitzstroke.bmp",
        "images/Special/rauch.tga", "images/Special/sonne.bmp"}) {
    // Opens each picture by name in the archive just appended. A member that was found is released
    // before the container it came from.
    ArcMember* f = arc_CreateFile(c, name);
    EXPECT_NE(f, nullptr) << name;
    if (f) arc_ReleaseFile(f);
  }
  arc_ReleaseContainer(c);
}

}  // namespace
