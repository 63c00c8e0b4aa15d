/*
 * Checks the 4096-entry fog table built by the linear fog settings, and the fog that vertices
 * receive from it in the top byte of their specular colour. An entry of 255 means no fog and 0
 * full fog. The fixture makes a projection with far at 400 current, which fixes the depth that
 * each table index stands for.
 */
#include <gtest/gtest.h>

#include "renderer/core/d3d_batch.h"
#include "renderer/include/prismara.h"
#include "renderer/scene/fog.h"
#include "renderer/scene/projection.h"

namespace {

class FogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    projection_.SetScreenDimensions(640, 480, 1.0f, 400.0f);
    projection_.MakeCurrent();
  }
  // The fog settings are global and would otherwise carry over into later tests.
  void TearDown() override { prs_SetFogLinear(0.0f, 100.0f); }
  prs::CProjection projection_;
};

TEST_F(FogTest, LinearFromZeroToFar) {
  prs_SetFogLinear(0.0f, 400.0f);
  const uint8_t* t = prs::Fog_Table();
  EXPECT_EQ(t[0], 255);
  EXPECT_EQ(t[4095], 1);
  for (int i : {1, 100, 1000, 2048, 3000, 4094}) {
    EXPECT_NEAR(t[i], 255 - (i * 255) / 4096, 1) << i;
  }
  EXPECT_FALSE(prs::Fog_Disabled());
}

TEST_F(FogTest, LinearFromHalfFar) {
  // The start depth falls at index 200 x 4095 / 400 = 2047.5, so the first half of the table stays
  // free of fog.
  prs_SetFogLinear(200.0f, 400.0f);
  const uint8_t* t = prs::Fog_Table();
  for (int i = 0; i <= 2048; ++i) ASSERT_EQ(t[i], 255) << i;
  EXPECT_EQ(t[4095], 1);
}

TEST_F(FogTest, ShortRangeFillsTheRestWithFullFog) {
  // The end depth falls at index 100 x 4095 / 400 = 1023.75; the checks start a few entries beyond
  // it.
  prs_SetFogLinear(0.0f, 100.0f);
  const uint8_t* t = prs::Fog_Table();
  EXPECT_EQ(t[1028], 0);
  for (int i = 1029; i < 4096; ++i) ASSERT_EQ(t[i], 0) << i;
}

TEST_F(FogTest, EndAtOrBeforeStartMeansNoFog) {
  for (float end : {50.0f, 10.0f}) {
    prs_SetFogLinear(50.0f, end);
    const uint8_t* t = prs::Fog_Table();
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(t[i], 255) << end << " " << i;
    EXPECT_TRUE(prs::Fog_Disabled());
  }
  // A start beyond far, or a negative end, switch fog off as well.
  prs_SetFogLinear(500.0f, 600.0f);
  EXPECT_TRUE(prs::Fog_Disabled());
  prs_SetFogLinear(-20.0f, -10.0f);
  EXPECT_TRUE(prs::Fog_Disabled());
}

TEST_F(FogTest, VertexFogFollowsTheTableAndTheSwitch) {
  prs_SetFogLinear(0.0f, 400.0f);
  prs::BatchVertex v[2] = {};
  v[0].z = 0.0f;
  v[1].z = 200.0f;
  prs::Fog_SetVertexFog(v, 2, true);
  EXPECT_EQ(v[0].specular, 0xFF000000u);
  // Depth 200 gives 2047.5, which rounds to entry 2048.
  EXPECT_EQ(v[1].specular >> 24, prs::Fog_Table()[2048]);
  EXPECT_EQ(v[1].specular & 0xFFFFFFu, 0u);
  prs::Fog_SetVertexFog(v, 2, false);
  EXPECT_EQ(v[1].specular, 0xFF000000u);
  // Exponential fog is accepted but not computed: no fog on vertices.
  prs_SetFogExp(0.5f);
  EXPECT_EQ(prs::Fog_Parameters().density, 0.5f);
  prs::Fog_SetVertexFog(v, 2, true);
  EXPECT_EQ(v[1].specular, 0xFF000000u);
}

TEST_F(FogTest, VertexFogIndexRoundsToTheNearestEntry) {
  prs_SetFogLinear(0.0f, 400.0f);
  // far 400: the index is depth x 4095 / 400. Entries 16 and 17 are 255 and 254.
  ASSERT_EQ(prs::Fog_Table()[16], 255);
  ASSERT_EQ(prs::Fog_Table()[17], 254);
  struct Case {
    float t;  // the unrounded index
    uint32_t alpha;
  } cases[] = {{16.4f, 255}, {16.6f, 254}, {17.0f, 254}};
  for (const Case& c : cases) {
    prs::BatchVertex v{};
    // Turns the wanted index back into a depth, the inverse of the lookup.
    v.z = c.t * 400.0f / 4095.0f;
    prs::Fog_SetVertexFog(&v, 1, true);
    EXPECT_EQ(v.specular >> 24, c.alpha) << c.t;
  }
  // A depth past the far plane or behind the camera still indexes inside the table.
  prs::BatchVertex v[2] = {};
  v[0].z = 1.0e9f;
  v[1].z = -50.0f;
  prs::Fog_SetVertexFog(v, 2, true);
  // Only the colour bits are checked; the fog value at these depths is left open.
  EXPECT_EQ(v[0].specular & 0xFFFFFFu, 0u);
}

}  // namespace
