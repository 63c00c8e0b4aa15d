/*
 * Checks the magic shield domes by capturing each triangle they submit and then counting,
 * comparing and measuring the captures. The fixture fills the sine table, clears the player
 * records and replaces one renderer slot with a recorder; a test then sets a player's shield byte
 * and strength, calls Shield_DrawDomes and reads the list. The list only grows, so a test has to
 * clear it between draws it wants to look at separately. The point and alpha helpers are also
 * checked directly.
 */
#include "game/world/shield_domes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/sim/int_math.h"
#include "game/sim/player_records.h"
#include "game/world/castle_nodes.h"
#include "game/world/level_assets.h"
#include "game/world/tests/test_renderer.h"
#include "tools/datakit/sine_list.h"

using namespace world;

namespace {

struct Triangle {
  TextureHandle texture;
  PolyVertexCOLUV v[3];
};
// The renderer slot takes a lambda without captures, which can't reach the fixture, so the
// recorder finds the current test's list through this pointer.
std::vector<Triangle>* g_Triangles = nullptr;

class ShieldDomes : public ::testing::Test {
 protected:
  void SetUp() override {
    const datakit::Bytes sine = datakit::MakeSineList();
    SineTable_LoadBytes(sine.data(), static_cast<int32_t>(sine.size()));
    std::memset(g_Players, 0, sizeof g_Players);
    saved = g_LevelHandles;
    for (TextureHandle& t : g_LevelHandles.shields) t = r.NewHandle();
    g_Triangles = &triangles;
    // Set in SetUp, after the fixture's TestRenderer member has been constructed. The recorder
    // stores the source texture current at the time of the draw along with at most three vertices.
    g_RendererSlots.prs_3dPoly_COLUV = [](const PolyVertexCOLUV* v, int n) {
      Triangle t{TestRenderer::Current().source, {}};
      for (int i = 0; i < 3 && i < n; ++i) t.v[i] = v[i];
      g_Triangles->push_back(t);
      return 1;
    };
    g_AnimClock = 0.0f;
  }
  void TearDown() override {
    g_LevelHandles = saved;
    std::memset(g_Players, 0, sizeof g_Players);
  }
  TestRenderer r;
  std::vector<Triangle> triangles;
  LevelHandles saved;
};

TEST_F(ShieldDomes, StrengthGivesTheBandsAndBothWindingsOfTwoLayers) {
  PlayerRecord& p = g_Players[2];
  p.magicShield = 1;
  p.boxXMin = 0, p.boxXMax = 1024, p.boxZMin = 2048, p.boxZMax = 3072, p.baseHeight = -512;
  struct Case {
    int strength, bands;
  };
  // Each strength point adds one band up to ten, so 12 draws the same as 10.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{10, 10}, Case{12, 10}}) {
    triangles.clear();
    p.spellEffectByte = static_cast<uint8_t>(c.strength);
    Shield_DrawDomes(nullptr);
    // 32 quads of two triangles a band, two windings, two layers.
    EXPECT_EQ(triangles.size(), static_cast<size_t>(c.bands * 32 * 2 * 2 * 2)) << c.strength;
  }
  // The reversed pass draws each triangle backwards.
  const Triangle& first = triangles[0];
  // The list still holds the ten-band draw of strength 12. A band is 32 * 2 = 64 triangles, so the
  // reversed winding starts at 10 * 64 = 640 and the second layer at 10 * 128 = 1280.
  const Triangle& back = triangles[10 * 64];
  EXPECT_FLOAT_EQ(first.v[0].x, back.v[2].x);
  EXPECT_FLOAT_EQ(first.v[2].y, back.v[0].y);
  EXPECT_EQ(first.texture, g_LevelHandles.shields[0]);
  EXPECT_EQ(triangles[10 * 128].texture, g_LevelHandles.shields[1]);
  // Bit 0 clear: the third and fourth textures.
  triangles.clear();
  p.magicShield = 2;
  Shield_DrawDomes(nullptr);
  EXPECT_EQ(triangles.front().texture, g_LevelHandles.shields[2]);
  EXPECT_EQ(triangles.back().texture, g_LevelHandles.shields[3]);
  // No shield byte: nothing.
  triangles.clear();
  p.magicShield = 0;
  Shield_DrawDomes(nullptr);
  EXPECT_TRUE(triangles.empty());
}

TEST_F(ShieldDomes, RingsRunFromBelowTheFloorToTheTop) {
  const float c[3] = {10.0f, -10.0f, 50.0f};
  float p[3];
  Shield_DomePoint(c, -2, 0, p);
  EXPECT_GT(p[1], c[1]);  // y grows downward: below the floor
  // Step 8 of 32 is a quarter turn, so at floor level the whole radius of 117.2 falls on x.
  Shield_DomePoint(c, 0, 8, p);
  EXPECT_NEAR(p[0], c[0] + 117.2f, 1e-3f);
  EXPECT_NEAR(p[1], c[1], 1e-4f);
  // Ring 8 is the top: the circle shrinks to a point above the centre, whatever the step. From
  // ring -2 to ring 8 there are ten bands, which is the limit on strength.
  Shield_DomePoint(c, 8, 5, p);
  EXPECT_NEAR(p[1], c[1] - 117.2f, 1e-3f);
  EXPECT_NEAR(p[0], c[0], 1e-3f);
  // Strengths 1 and 2 draw bands between rings -2 and 0 only: no point above the floor.
  g_Players[0].magicShield = 1;
  g_Players[0].spellEffectByte = 2;
  Shield_DrawDomes(nullptr);
  for (const Triangle& t : triangles)
    for (const PolyVertexCOLUV& v : t.v) EXPECT_GE(v.y, -1e-3f);
  // The third band is the first to rise above ring 0. With the base height at zero, that shows as
  // negative y.
  g_Players[0].spellEffectByte = 3;
  triangles.clear();
  Shield_DrawDomes(nullptr);
  float highest = 0.0f;
  for (const Triangle& t : triangles)
    for (const PolyVertexCOLUV& v : t.v) highest = std::min(highest, v.y);
  EXPECT_LT(highest, -1.0f);
}

TEST_F(ShieldDomes, LayersPulseInTheirRanges) {
  int lo1 = 999, hi1 = -999, lo2 = 999, hi2 = -999;
  for (int i = 0; i < 1000; ++i) {
    // The clock covers 0 to 1.998 seconds, two pulses of layer 1. Layer 2 is given twice the time
    // because its pulse takes two seconds, so both layers reach their extremes.
    const float clock = static_cast<float>(i) * 0.002f;
    lo1 = std::min(lo1, Shield_LayerAlpha(1, clock));
    hi1 = std::max(hi1, Shield_LayerAlpha(1, clock));
    lo2 = std::min(lo2, Shield_LayerAlpha(2, clock * 2.0f));
    hi2 = std::max(hi2, Shield_LayerAlpha(2, clock * 2.0f));
  }
  EXPECT_EQ(lo1, 16);
  EXPECT_EQ(hi1, 80);
  EXPECT_EQ(lo2, 68);
  EXPECT_EQ(hi2, 132);
  // Layer 1 runs one pulse a second: the same alpha a second later.
  EXPECT_EQ(Shield_LayerAlpha(1, 0.3f), Shield_LayerAlpha(1, 1.3f));
  EXPECT_EQ(Shield_LayerAlpha(2, 0.3f), Shield_LayerAlpha(2, 2.3f));
}

}  // namespace
