// Scorch marks, landscape decoration sprites and ambient walkers.
#include <gtest/gtest.h>

#include <cstring>

#include "game/sim/int_math.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/sim_state.h"
#include "game/sim/world_hooks.h"
#include "game/world/day_cycle.h"
#include "game/world/landscape_sprites.h"
#include "game/world/level_terrain.h"
#include "game/world/scorch_decals.h"

using namespace world;

namespace {

class Decals : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Sim = SimState{};
    g_Sim.tick = 2000;
    std::memset(g_Players, 0, sizeof g_Players);
    // Castles at (+-20000, +-20000): the nearest owns a mark.
    const int16_t cx[4] = {-20000, 20000, -20000, 20000}, cz[4] = {-20000, -20000, 20000, 20000};
    for (int p = 0; p < 4; ++p) {
      g_Players[p].boxXMin = g_Players[p].boxXMax = cx[p];
      g_Players[p].boxZMin = g_Players[p].boxZMax = cz[p];
    }
    Decal_InitPool();
  }
  static std::vector<const DecalNode*> Nodes(int p) {
    std::vector<const DecalNode*> out;
    for (int16_t n = g_Decals.head[p]; n >= 0; n = g_Decals.nodes[n].next)
      out.push_back(&g_Decals.nodes[n]);
    return out;
  }
};

TEST_F(Decals, AMarkInsideOneHalfOfACellIsOneSquare) {
  // Cell from 0 to 1024; the square 100..300 x 600..800 lies wholly where fx <= fz.
  Decal_StampScorchAt(200, 700, 100);
  const auto n = Nodes(3);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0]->half, 0);
  EXPECT_EQ(n[0]->vertexCount, 4);
  EXPECT_EQ(n[0]->alpha, 255);
  EXPECT_EQ(n[0]->creationTick, 2000);
  EXPECT_EQ(n[0]->cell, 32 * 128 + 32 + 4128);
  const DecalVertex& first = n[0]->vertices[0];  // the walk starts at (x0, z1)
  EXPECT_EQ(first.fx, 100);
  EXPECT_EQ(first.fz, 800);
  EXPECT_FLOAT_EQ(first.u, 0.0f);
  EXPECT_FLOAT_EQ(first.v, 1.0f);
  EXPECT_FLOAT_EQ(n[0]->vertices[2].x, 300 * 0.01953125f);
}

TEST_F(Decals, AMarkOnACellCornerIsCutIntoFourPiecesAlongGridAndDiagonal) {
  Decal_StampScorchAt(1024, 1024, 512);
  const auto n = Nodes(3);
  // Lower-left piece: fx, fz 512..1024 (crossed by the diagonal: both halves); the two side
  // pieces lie each in one half or touch it at a corner; the upper-right piece: 0..512 (both).
  ASSERT_GE(n.size(), 6u);
  ASSERT_LE(n.size(), 8u);
  int corners = 0;
  for (const DecalNode* d : n) {
    EXPECT_LE(d->vertexCount, 5);
    corners += d->vertexCount >= 3 ? 1 : 0;
    for (int i = 0; i < d->vertexCount; ++i) {
      const DecalVertex& v = d->vertices[i];
      EXPECT_EQ(v.fx <= v.fz || d->half == 1, true);
      EXPECT_EQ(v.fx >= v.fz || d->half == 0, true);
    }
  }
  EXPECT_GE(corners, 6);
}

TEST_F(Decals, TheCutFollowsTheDiagonal) {
  // One piece 0..1024 in z and 256..768 in x: the diagonal crosses its lower and upper edges.
  Decal_StampScorchAt(512, 512, 256);  // 256..768 both ways
  const auto n = Nodes(3);
  ASSERT_EQ(n.size(), 2u);
  const DecalNode& h0 = *n[0];
  const DecalNode& h1 = *n[1];
  EXPECT_EQ(h0.half, 0);
  EXPECT_EQ(h1.half, 1);
  // Half 0 (fx <= fz): (256, 768), (256, 256), (768, 768): the triangle above the diagonal.
  ASSERT_EQ(h0.vertexCount, 3);
  EXPECT_EQ(h0.vertices[0].fx, 256);
  EXPECT_EQ(h0.vertices[0].fz, 768);
  EXPECT_EQ(h0.vertices[1].fx, 256);
  EXPECT_EQ(h0.vertices[1].fz, 256);
  EXPECT_EQ(h0.vertices[2].fx, 768);
  EXPECT_EQ(h0.vertices[2].fz, 768);
  ASSERT_EQ(h1.vertexCount, 3);
  EXPECT_EQ(h1.vertices[0].fx, 256);
  EXPECT_EQ(h1.vertices[0].fz, 256);
}

TEST_F(Decals, APieceCrossingTheDiagonalOnTwoEdgesHasFiveVertices) {
  Decal_StampScorchAt(400, 500, 200);  // 200..600 x 300..700
  const auto n = Nodes(3);
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0]->vertexCount + n[1]->vertexCount, 4 + 2 * 2);
  EXPECT_EQ(std::max(n[0]->vertexCount, n[1]->vertexCount), 5);
}

TEST_F(Decals, MarksBeyondTheWorldEdgeAreNotStamped) {
  Decal_StampScorchAt(32700, 0, 100);
  Decal_StampScorchAt(0, -32700, 100);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(Decal_Count(p), 0);
  Decal_StampScorchAt(32667, 0, 100);  // just inside
  EXPECT_GT(Decal_Count(1) + Decal_Count(3), 0);
}

TEST_F(Decals, MarksFadeAfter960TicksAndGoAt1216) {
  Decal_StampScorchAt(200, 700, 100);
  g_Sim.tick = 2000 + 960;
  Decal_AgeAll();
  EXPECT_EQ(Nodes(3)[0]->alpha, 255);
  g_Sim.tick = 2000 + 961;
  Decal_AgeAll();
  EXPECT_EQ(Nodes(3)[0]->alpha, 254);
  for (uint32_t t = 2000 + 962; t <= 2000 + 1215; ++t) {
    g_Sim.tick = t;
    Decal_AgeAll();
  }
  ASSERT_EQ(Decal_Count(3), 1);
  EXPECT_EQ(Nodes(3)[0]->alpha, 0);
  g_Sim.tick = 2000 + 1216;
  Decal_AgeAll();
  EXPECT_EQ(Decal_Count(3), 0);
}

TEST_F(Decals, AgeingStopsAtTheFirstYoungMark) {
  Decal_StampScorchAt(200, 700, 100);
  g_Sim.tick = 2500;
  Decal_StampScorchAt(200, 700, 100);
  g_Sim.tick = 3000;  // the first is 1000 ticks old, the second 500
  Decal_AgeAll();
  const auto n = Nodes(3);
  EXPECT_EQ(n[0]->alpha, 254);
  EXPECT_EQ(n[1]->alpha, 255);
}

TEST_F(Decals, AFullPoolRecyclesTheOldestMark) {
  // Each of these marks lies in one half of one cell: one node a mark.
  for (int i = 0; i < kDecalNodes; ++i) {
    g_Sim.tick = 100 + static_cast<uint32_t>(i);
    Decal_StampScorchAt(i % 2 ? 200 : -19968, 900, 100);  // players 3 and 2 alternately
  }
  EXPECT_EQ(Decal_Count(2), kDecalNodes / 2);
  EXPECT_EQ(Decal_Count(3), kDecalNodes / 2);
  g_Sim.tick = 5000;
  Decal_StampScorchAt(19656, -20604, 100);  // player 1
  EXPECT_EQ(Decal_Count(1), 1);
  EXPECT_EQ(Decal_Count(2), kDecalNodes / 2 - 1);  // player 2 held the oldest
  EXPECT_EQ(Decal_Count(3), kDecalNodes / 2);
  EXPECT_EQ(g_Decals.nodes[g_Decals.head[2]].creationTick, 102);
}

TEST_F(Decals, HeightsAreInterpolatedOnTheNodesHalf) {
  std::vector<int16_t> h(kTerrainVertices, 0);
  DecalNode d{};
  d.cell = 5000;
  h[5000] = 0;
  h[5001] = 1024;  // next in x
  h[5128] = 2048;  // next in z
  h[5129] = 4096;
  DecalVertex v{};
  v.fx = 512;
  v.fz = 256;
  d.half = 1;
  EXPECT_EQ(Decal_VertexHeight(d, v, h.data()), 512 + (3072 * 256 >> 10));
  d.half = 0;
  EXPECT_EQ(Decal_VertexHeight(d, v, h.data()), 512 + (2048 * 512 >> 10));
  d.cell = kTerrainVertices - 1;  // a stray cell index reads nothing outside the map
  EXPECT_EQ(Decal_VertexHeight(d, v, h.data()), 0);
}

class LandSpritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LandSprites_Reset();
    g_LevelTerrain.heightsValid = false;
  }
};

TEST_F(LandSpritesTest, AddingChainsTheSpritesAndRefusesThe4097th) {
  EXPECT_EQ(g_LandSprites.count, 0);
  for (int i = 0; i < kLandSprites; ++i) ASSERT_EQ(LandSprites_AddAt(i, 0, 0, i % 3), 0);
  EXPECT_EQ(LandSprites_AddAt(0, 0, 0, 0), -1);
  EXPECT_EQ(g_LandSprites.count, kLandSprites);
  EXPECT_EQ(g_LandSprites.sprites[0].head.next, &g_LandSprites.sprites[1].head);
  EXPECT_EQ(g_LandSprites.sprites[kLandSprites - 1].head.next, nullptr);
  const LandSprite& s = g_LandSprites.sprites[1];
  EXPECT_FLOAT_EQ(s.centre[1], -300 * 0.01953125f + 0.1f);
  EXPECT_FLOAT_EQ(s.halfWidth, 2.9296875f);
  EXPECT_EQ(s.textureIndex, 1);
  EXPECT_EQ(s.head.kind, PRS_NODE_SPRITE);
}

TEST_F(LandSpritesTest, DamageOnlyEverDarkensAndSkipsTheBoxBorder) {
  LandSprites_AddAt(512, 0, 512, 1);
  LandSprites_AddAt(1024, 0, 512, 0);  // on the box's x border for a hit at 512 radius 0..
  LandSprites_DamageAt(512, 512, 400, 1);
  EXPECT_EQ(g_LandSprites.sprites[0].textureIndex, 4);
  LandSprites_DamageAt(512, 512, 400, 2);
  EXPECT_EQ(g_LandSprites.sprites[0].textureIndex, 7);
  LandSprites_DamageAt(512, 512, 400, 1);
  EXPECT_EQ(g_LandSprites.sprites[0].textureIndex, 7);
  // Box for (512, 512, 400): x from 0 to 1024 exclusive: the sprite at x 1024 is outside.
  LandSprites_DamageAt(512, 512, 1000, 2);
  EXPECT_EQ(g_LandSprites.sprites[1].textureIndex, 6);
}

TEST_F(LandSpritesTest, ResettlingPutsTheSpriteOnTheNewGroundButNotOnTheBoxBorder) {
  LandSprites_AddAt(512, 1000, 512, 2);
  LandSprites_AddAt(1024, 1000, 512, 0);  // the box of (512, 512, 400) runs 0..1024
  const float before = g_LandSprites.sprites[1].centre[1];
  LandSprites_ResettleAt(512, 512, 400);
  EXPECT_FLOAT_EQ(g_LandSprites.sprites[0].centre[1], -3.80625f);  // flat ground: height 0
  EXPECT_FLOAT_EQ(g_LandSprites.sprites[1].centre[1], before);
}

TEST_F(LandSpritesTest, SpritesTakeTheLightOfTheirCell) {
  LandSprites_AddAt(-32768 + 5 * 1024 + 10, 0, -32768 + 7 * 1024 + 10, 0);
  g_TerrainColorMap[(7 + 32) * kTerrainSide + 5 + 32] = 0xFF123456u;
  LandSprites_ApplyColours();
  EXPECT_EQ(g_LandSprites.sprites[0].color, 0xFF123456u);
}

TEST(Walkers, SpawnTowardARandomPointAndTurnToTheTarget) {
  std::memset(g_Walkers, 0, sizeof g_Walkers);
  std::memset(g_Players, 0, sizeof g_Players);
  const uint32_t seed = Rng_GetSeed();
  Walker_SpawnGroupAt(1, 0, 255, 3);
  EXPECT_EQ(Rng_GetSeed(), seed);  // the rules' generator is untouched
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g_Walkers[i].flags, 1 * 8 + 2);
    EXPECT_GE(g_Walkers[i].targetX, g_Walkers[i].x - 768);
    EXPECT_LT(g_Walkers[i].targetX, g_Walkers[i].x + 768);
  }
  EXPECT_EQ(g_Walkers[3].flags, 0);
  g_Walkers[0].x = 0;
  g_Walkers[0].z = 0;
  g_Walkers[0].targetX = 0;
  g_Walkers[0].targetZ = 100;
  EXPECT_EQ(Walker_TurnToTargetAt(0), (Math_IntAtan2(0, 100) + 1024) & 0xFFF);
  for (Walker& w : g_Walkers) w.flags = 2;
  const Walker before = g_Walkers[254];
  Walker_SpawnGroupAt(0, 0, 255, 2);  // all 255 in use: none added
  EXPECT_EQ(std::memcmp(&before, &g_Walkers[254], sizeof before), 0);
  std::memset(g_Walkers, 0, sizeof g_Walkers);
}

}  // namespace
