#include "game/world/landscape.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/world/day_cycle.h"
#include "game/world/level_terrain.h"
#include "game/world/shared_assets.h"
#include "game/world/tests/test_renderer.h"

using namespace world;

namespace {

class Landscape : public ::testing::Test {
 protected:
  void SetUp() override {
    LevelTerrain_Clear();
    Landscape_ClearTiles();
    for (int i = 0; i < kTerrainVertices; ++i) g_TerrainColorMap[i] = 0xFF000000u | i;
  }
  // Materials 0..n-1, each its own texture, one tile to a texture.
  void OneTileMaterials(int n) {
    g_LevelTerrain.materialCount = n;
    g_LevelTerrain.atlasWidth = g_LevelTerrain.tileWidth = 64;
    for (int i = 0; i < n; ++i) g_LevelTerrain.materials[i] = {r.NewHandle(), 0, 0};
  }
  TestRenderer r;
};

TEST_F(Landscape, TileBoxCoversItsVertices) {
  g_LevelTerrain.heights[0] = -1024;  // 20 renderer units up
  g_LevelTerrain.heights[8 * 128 + 8] = 512;
  Terrain_ComputeTileBox(0, 0, 0);
  const TerrainTile& t = g_TerrainTiles[0];
  EXPECT_EQ(t.valid, 1);
  EXPECT_FLOAT_EQ(t.box.minX, -1280.0f);
  EXPECT_FLOAT_EQ(t.box.sizeX, 160.0f);
  EXPECT_FLOAT_EQ(t.box.minY, -20.0f);
  EXPECT_FLOAT_EQ(t.box.sizeY, 30.0f);
  Terrain_ComputeTileBox(255, 120, 120);  // the last tile: 7 cells
  EXPECT_FLOAT_EQ(g_TerrainTiles[255].box.sizeZ, 140.0f);
}

TEST_F(Landscape, BoxesAreRecomputedAfterCratersChangeHeights) {
  OneTileMaterials(1);
  Terrain_DrawTiles();
  EXPECT_FLOAT_EQ(g_TerrainTiles[17].box.sizeY, 0.0f);
  g_LevelTerrain.heights[(8 + 3) * 128 + 8 + 3] = 2048;  // a crater in tile (1, 1)
  Terrain_InvalidateCells(11, 11, 11, 11);
  EXPECT_EQ(g_TerrainTiles[17].valid, 0);
  EXPECT_EQ(g_TerrainTiles[0].valid, 1);
  Terrain_DrawTiles();
  EXPECT_FLOAT_EQ(g_TerrainTiles[17].box.sizeY, 40.0f);
}

TEST_F(Landscape, OneTileAtlasUsesTheWholeTexture) {
  OneTileMaterials(1);
  Terrain_DrawTiles();
  ASSERT_EQ(r.buffers.size(), 256u);
  const IndexedBuffer& b = r.buffers[0];
  ASSERT_EQ(b.coords.size(), 2u);
  EXPECT_EQ(b.coords[0], 0.0f);
  EXPECT_EQ(b.coords[1], 1.0f);
  EXPECT_EQ(b.positions.size(), 81u);
  EXPECT_EQ(b.corners.size(), 256u * 3);
  // Quad 0, orientation 0: corners (1,0) (0,0) and then p + 9 takes corner 3 (1,1), p + 10
  // corner 2.
  EXPECT_EQ(b.corners[0], 0);
  EXPECT_EQ(b.corners[1], 1);
  EXPECT_EQ(b.corners[2], 0);
  EXPECT_EQ(b.corners[3 * 2 + 0], 9);
  EXPECT_EQ(b.corners[3 * 2 + 1], 1);
  EXPECT_EQ(b.corners[3 * 2 + 2], 1);
  EXPECT_EQ(b.corners[3 * 3 + 1], 0);
  EXPECT_EQ(b.corners[3 * 3 + 2], 1);
  // One run of 128 triangles on a full tile; the last tile holds 7 x 7 quads.
  EXPECT_EQ(r.runs[0].count, 128);
  EXPECT_EQ(r.runs.back().count, 98);
  EXPECT_EQ(b.positions[80].color, g_TerrainColorMap[8 * 128 + 8]);
}

TEST_F(Landscape, AtlasTableHasTwoEntriesPerColumn) {
  OneTileMaterials(1);
  g_LevelTerrain.atlasWidth = 256;  // k = 3
  g_LevelTerrain.materials[0].column = 2;
  g_LevelTerrain.materials[0].row = 1;
  Terrain_DrawTiles();
  const IndexedBuffer& b = r.buffers[0];
  ASSERT_EQ(b.coords.size(), 6u);
  const float q = 1.0f / (256.0f / 80.0f);
  const float e = q / 64.0f * 8.0f;
  EXPECT_FLOAT_EQ(b.coords[0], e);
  EXPECT_FLOAT_EQ(b.coords[5], 3 * q - e);
  EXPECT_EQ(b.corners[1], 1 + 4);  // u index = corner u + 2 x column
  EXPECT_EQ(b.corners[2], 0 + 2);
  for (size_t i = 0; i < b.corners.size(); i += 3) {
    EXPECT_LT(b.corners[i + 1], 6);
    EXPECT_LT(b.corners[i + 2], 6);
  }
}

TEST_F(Landscape, OrientationsFollowTheCornerTable) {
  OneTileMaterials(1);
  for (int o = 0; o < 8; ++o) g_LevelTerrain.textureCells[o] = static_cast<uint16_t>(o << 8);
  g_LevelTerrain.textureCells[8] = 0xF800;  // orientation bits above the eight rows are masked
  Terrain_DrawTiles();
  const IndexedBuffer& b = r.buffers[0];
  for (int o = 0; o < 8; ++o) {
    const int order[4] = {0, 1, 3, 2};
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(b.corners[(o * 4 + k) * 3 + 1], kCornerTable[o][order[k]][0]) << o << " " << k;
      EXPECT_EQ(b.corners[(o * 4 + k) * 3 + 2], kCornerTable[o][order[k]][1]) << o << " " << k;
    }
  }
}

TEST_F(Landscape, QuadsOfUnknownMaterialsAreLeftOutAndRunsSplitByTexture) {
  OneTileMaterials(2);
  g_LevelTerrain.textureCells[0 * 128 + 3] = 1;    // quad 3: material 1
  g_LevelTerrain.textureCells[0 * 128 + 4] = 200;  // quad 4: no such material
  g_LevelTerrain.textureCells[0 * 128 + 5] = 2;    // quad 5: material 2 of 2: none
  Terrain_DrawTiles();
  ASSERT_GE(r.runs.size(), 3u);
  EXPECT_EQ(r.runs[0].texture, g_LevelTerrain.materials[0].atlas);
  EXPECT_EQ(r.runs[0].firstIndex, 0);
  EXPECT_EQ(r.runs[0].count, 6);
  EXPECT_EQ(r.runs[1].texture, g_LevelTerrain.materials[1].atlas);
  EXPECT_EQ(r.runs[1].firstIndex, 18);
  EXPECT_EQ(r.runs[1].count, 2);
  EXPECT_EQ(r.runs[2].firstIndex, 36);  // quads 4 and 5 are skipped
  EXPECT_EQ(r.runs[2].count, 2 * (64 - 6));
}

// Tiles keep their texturing from frame to frame; a change of cells, of a material's atlas
// cell or of the level's materials shows in the next frame.
TEST_F(Landscape, KeptTexturingFollowsCellAndMaterialChanges) {
  OneTileMaterials(2);
  g_LevelTerrain.atlasWidth = 256;  // three atlas columns
  auto frame = [&] {
    r.buffers.clear();
    r.runs.clear();
    Terrain_DrawTiles();
    return r.buffers.empty() ? IndexedBuffer{} : r.buffers[0];
  };
  IndexedBuffer b = frame();
  ASSERT_EQ(b.corners.size(), 256u * 3);
  EXPECT_EQ(b.corners[1], kCornerTable[0][0][0]);
  g_LevelTerrain.textureCells[0] = 3 << 8;  // quad 0 turned to orientation 3
  b = frame();
  EXPECT_EQ(b.corners[1], kCornerTable[3][0][0]);
  EXPECT_EQ(b.corners[2], kCornerTable[3][0][1]);
  g_LevelTerrain.materials[0].column = 2;
  b = frame();
  EXPECT_EQ(b.corners[1], kCornerTable[3][0][0] + 4);
  g_LevelTerrain.textureCells[1] = 1;  // quad 1: the second material
  frame();
  ASSERT_GE(r.runs.size(), 3u);
  EXPECT_EQ(r.runs[1].texture, g_LevelTerrain.materials[1].atlas);
  g_LevelTerrain.materialCount = 1;  // the second material is gone: quad 1 is left out
  frame();
  ASSERT_GE(r.runs.size(), 2u);
  EXPECT_EQ(r.runs[0].count, 2);
  EXPECT_EQ(r.runs[1].firstIndex, 12);
}

TEST_F(Landscape, HiddenTilesAreNotSent) {
  OneTileMaterials(1);
  r.boxVisible = 0;
  Terrain_DrawTiles();
  EXPECT_TRUE(r.buffers.empty());
  EXPECT_EQ(g_TerrainTiles[3].valid, 1);
}

TEST_F(Landscape, DrawSetsItsStates) {
  OneTileMaterials(1);
  Terrain_Draw(nullptr);
  EXPECT_EQ(r.calls[0], "prs_SetRenderDest -1");
  EXPECT_EQ(r.calls[1], "prs_3dTrans_FromObject");
  EXPECT_EQ(r.calls[2], "prs_SetZBufferMode 0");
  EXPECT_EQ(r.calls[3], "prs_SetZWrite 1");
  EXPECT_EQ(r.calls[4], "prs_EnableBackfaceCulling 1");
}

TEST_F(Landscape, SkyGradientShadesFromHorizonToZenith) {
  SkyDome_Compute();
  for (int k = 0; k < 8; ++k) g_SkyColours[k] = 0xFF000000u | k;
  Sky_DrawGradient(nullptr);
  ASSERT_EQ(r.polygons.size(), 8u * 32 * 2);
  EXPECT_EQ(r.calls.front(), "prs_SetZBufferMode 1");
  EXPECT_EQ(r.calls.back(), "prs_Finish3D");
  // Band 0: both rings entry 7.
  for (const auto& v : r.polygons[0]) EXPECT_EQ(v.color & 0xFF, 7u);
  // Band 3: ring 3 entry 5, ring 4 entry 4.
  const auto& t = r.polygons[3 * 64];
  EXPECT_EQ(t[0].color & 0xFF, 5u);
  EXPECT_EQ(t[1].color & 0xFF, 4u);
  // The last band reaches the zenith, entry 0.
  EXPECT_EQ(r.polygons.back()[1].color & 0xFF, 0u);
  EXPECT_FLOAT_EQ(r.polygons.back()[1].y, 650.0f - 6000.0f);
}

TEST(SkyDome, RingsAndPoints) {
  SkyDome_Compute();
  EXPECT_FLOAT_EQ(g_SkyDome[0][5][0], 0.0f);  // ring 0 is a point
  EXPECT_FLOAT_EQ(g_SkyDome[0][5][1], 650.0f + 1680.0f);
  EXPECT_FLOAT_EQ(g_SkyDome[1][0][2], 6000.0f);  // horizon ring, k = 0 on +z
  EXPECT_NEAR(g_SkyDome[1][8][0], 6000.0f, 0.01f);
  EXPECT_FLOAT_EQ(g_SkyDome[8][3][1], -5350.0f);
}

}  // namespace
