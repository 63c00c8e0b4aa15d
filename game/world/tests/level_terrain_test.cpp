/*
 * Checks how a level's terrain files and ground textures become the global g_LevelTerrain. Byte
 * buffers built here go through the parsers, made-up locked pictures through the light map
 * unpacking, and fake textures through the atlas builder, whose renderer calls are recorded as
 * text and compared. The terrain is global and outlives a test, so tests that depend on its
 * earlier contents clear or fill it first.
 */
#include "game/world/level_terrain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/tests/test_renderer.h"

using namespace world;

namespace {

// Builds a file image: four filler bytes, then all heights, then all texture cells, each 16 bits
// with the low byte first. Height 300 (0x012C) is stored as 2C 01.
std::vector<uint8_t> PlnBytes(int16_t height, uint16_t cell) {
  std::vector<uint8_t> b(4, 0xEE);
  for (int i = 0; i < kTerrainVertices; ++i) {
    b.push_back(static_cast<uint8_t>(height));
    b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(height) >> 8));
  }
  for (int i = 0; i < kTerrainVertices; ++i) {
    b.push_back(static_cast<uint8_t>(cell));
    b.push_back(static_cast<uint8_t>(cell >> 8));
  }
  return b;
}

// Only heights change sign; the texture cell next to them must come through as it is.
TEST(LevelFiles, HeightsAreNegatedOnlyWhenRead) {
  LevelTerrain_Clear();
  const auto bytes = PlnBytes(300, 0x0305);
  ASSERT_EQ(Terrain_ParsePln(bytes.data(), bytes.size()), 1);
  EXPECT_EQ(g_LevelTerrain.heights[777], -300);
  EXPECT_EQ(g_LevelTerrain.textureCells[777], 0x0305);
  EXPECT_TRUE(g_LevelTerrain.heightsValid);
}

// The size must match exactly, and a refused file clears what an earlier one left.
TEST(LevelFiles, WrongSizesAreRefusedAndLeaveNothingStale) {
  const auto good = PlnBytes(-32768, 1);
  struct Case {
    const char* what;
    size_t size;
  } cases[] = {{"empty", 0}, {"short by one", good.size() - 1}, {"header only", 4}};
  for (const Case& c : cases) {
    // A good file is loaded before each case, so that the zeros below can only come from the
    // refusal.
    ASSERT_EQ(Terrain_ParsePln(good.data(), good.size()), 1);
    EXPECT_EQ(g_LevelTerrain.heights[0], -32768);  // -(-32768) wraps in 16 bits
    EXPECT_EQ(Terrain_ParsePln(good.data(), c.size), 0) << c.what;
    EXPECT_EQ(g_LevelTerrain.heights[0], 0) << c.what;
    EXPECT_EQ(g_LevelTerrain.textureCells[0], 0) << c.what;
    EXPECT_FALSE(g_LevelTerrain.heightsValid);
  }
  auto longer = good;
  longer.push_back(0);
  EXPECT_EQ(Terrain_ParsePln(longer.data(), longer.size()), 0);
  // A null pointer is refused even with the right size.
  EXPECT_EQ(Terrain_ParsePln(nullptr, kPlnBytes), 0);

  std::vector<uint8_t> flags(kHmmBytes + 1, 0x80);
  EXPECT_EQ(Terrain_ParseExact(flags.data(), flags.size(), g_LevelTerrain.flagMap, kHmmBytes), 0);
  EXPECT_EQ(g_LevelTerrain.flagMap[0], 0);
  EXPECT_EQ(Terrain_ParseExact(flags.data(), kHmmBytes, g_LevelTerrain.flagMap, kHmmBytes), 1);
  EXPECT_EQ(g_LevelTerrain.flagMap[kHmmBytes - 1], 0x80);
}

// A square 32-bit picture in the form of a locked texture. `lock` points into `pixels`, so a copy
// would still point at the original's memory.
struct Picture {
  std::vector<uint8_t> pixels;
  TextureLockInfo lock{};
  Picture(int side, int pitch) : pixels(static_cast<size_t>(pitch) * side) {
    lock = {pixels.data(), nullptr, side, side, pitch, 4, PRS_PIXEL_ARGB8888};
  }
  // Writes the low byte first: 0x102030 is stored as 30 20 10. The fourth byte stays 0.
  void Set(int row, int x, uint32_t bgr) {
    uint8_t* p = pixels.data() + static_cast<size_t>(row) * lock.pitch + x * 4;
    p[0] = bgr & 0xFF;
    p[1] = (bgr >> 8) & 0xFF;
    p[2] = (bgr >> 16) & 0xFF;
  }
};

// Three bytes a vertex, 128 x 128 vertices a map, the maps one after another.
const uint8_t* Vertex(int map, int row, int col) {
  return g_LevelTerrain.lightMaps + map * kLightMapBytes + (row * 128 + col) * 3;
}

// The picture is 16 x 16 maps of 128 pixels, stored bottom up: y = 2047 - row, map = y / 128 * 16
// + x / 128, and the remainders give the vertex. The bytes keep their order, so 0x30 comes first.
TEST(LightMaps, FirstRowDeliveredIsTheTopOfTheTileGrid) {
  LevelTerrain_Clear();
  Picture p(2048, 2048 * 4 + 64);     // a pitch wider than the row is followed
  p.Set(0, 0, 0x102030);              // y = 2047: map 240, vertex (127, 0)
  p.Set(2047, 5, 0x405060);           // y = 0: map 0, vertex (0, 5)
  p.Set(2047 - 130, 1030, 0x708090);  // y = 130, x = 1030: map 8 + 16, vertex (2, 6)
  ASSERT_EQ(Terrain_UnpackLightMaps(p.lock, true), 1);
  EXPECT_EQ(Vertex(240, 127, 0)[0], 0x30);
  EXPECT_EQ(Vertex(240, 127, 0)[2], 0x10);
  EXPECT_EQ(Vertex(0, 0, 5)[1], 0x50);
  EXPECT_EQ(Vertex(24, 2, 6)[0], 0x90);
}

// Doubling stops at the top of the byte: 0x10 gives 0x20 and 0x20 gives 0x40, but 0x9F would give
// 0x13E and is held at 0xFF.
TEST(LightMaps, ColoursAreDoubledWithoutTheDoublingBlend) {
  LevelTerrain_Clear();
  Picture p(2048, 2048 * 4);
  p.Set(2047, 0, 0x9F2010);
  ASSERT_EQ(Terrain_UnpackLightMaps(p.lock, false), 1);
  EXPECT_EQ(Vertex(0, 0, 0)[0], 0x20);
  EXPECT_EQ(Vertex(0, 0, 0)[1], 0x40);
  EXPECT_EQ(Vertex(0, 0, 0)[2], 0xFF);
}

TEST(LightMaps, OtherSizesAndShortPitchesAreSkipped) {
  LevelTerrain_Clear();
  // A marker that must survive all three refusals, since a skipped picture leaves the old light
  // maps alone.
  g_LevelTerrain.lightMaps[0] = 7;
  Picture small(1024, 1024 * 4);
  EXPECT_EQ(Terrain_UnpackLightMaps(small.lock, true), 0);
  Picture narrow(2048, 2048 * 4);
  narrow.lock.pitch = 2048 * 2;  // 16-bit pixels
  EXPECT_EQ(Terrain_UnpackLightMaps(narrow.lock, true), 0);
  narrow.lock.pixels = nullptr;
  narrow.lock.pitch = 2048 * 4;
  EXPECT_EQ(Terrain_UnpackLightMaps(narrow.lock, true), 0);
  EXPECT_EQ(g_LevelTerrain.lightMaps[0], 7);
}

class Atlas : public ::testing::Test {
 protected:
  // Registers `count` square-tile textures under consecutive ids from kGroundTextureFirstId, where
  // the builder looks them up.
  void Ground(int count, int width) {
    for (int i = 0; i < count; ++i) {
      TextureHandle t = r.NewHandle();
      r.textures[kGroundTextureFirstId + i] = t;
      r.widths[t] = width;
    }
  }
  TestRenderer r;
};

// Each tile takes 64 + 2 x 8 = 80 pixels with its border, so 256 / 80 gives 3 columns and 3 rows.
// Tile 8 lands at column 8 % 3 = 2, row 8 / 3 = 2. Every tile costs one draw and eight stretches
// (four edges, four corners), hence 72, and its source texture is freed afterwards.
TEST_F(Atlas, NineTilesFitAnAtlasOf256) {
  Ground(9, 64);
  Terrain_BuildMaterials(9, 256);
  EXPECT_EQ(r.Count("prs_CreateTexture"), 1);
  EXPECT_EQ(r.calls[1], "prs_CreateTexture 256 256 67108888 1200");
  EXPECT_EQ(g_LevelTerrain.atlasWidth, 256);
  EXPECT_EQ(g_LevelTerrain.tileWidth, 64);
  EXPECT_EQ(g_LevelTerrain.materials[8].column, 2);
  EXPECT_EQ(g_LevelTerrain.materials[8].row, 2);
  EXPECT_EQ(g_LevelTerrain.materials[4].atlas, r.textures[1200]);
  EXPECT_EQ(r.Count("prs_DrawBitmapRect"), 9);
  EXPECT_EQ(r.Count("prs_StretchBitmapRect"), 72);
  EXPECT_EQ(r.Count("prs_FreeTexture"), 9);
  // Tile (1, 0) sits at x 8 + 80, y 8, its edges stretched out by 8 pixels.
  bool found = false;
  for (size_t i = 0; i < r.calls.size(); ++i) {
    if (r.calls[i] == "prs_DrawBitmapRect 0 0 88 8 64 64") {
      found = true;
      // The tile's top row, 64 x 1, is pulled up to 64 x 8 above it. The bottom row, source y 63,
      // goes to y 8 + 64 = 72, and the last stretch blows the corner pixel up to 8 x 8 at x 88 +
      // 64 = 152.
      EXPECT_EQ(r.calls[i + 1], "prs_StretchBitmapRect 0 0 88 0 64 1 64 8");
      EXPECT_EQ(r.calls[i + 2], "prs_StretchBitmapRect 0 63 88 72 64 1 64 8");
      EXPECT_EQ(r.calls[i + 8], "prs_StretchBitmapRect 63 63 152 72 1 1 8 8");
    }
  }
  EXPECT_TRUE(found);
}

// The tenth tile opens a second atlas, id 1201, at column 0; the places left in it are not drawn.
TEST_F(Atlas, TheLoopStopsAfterTheLastTileInsideAnAtlas) {
  Ground(10, 64);
  Terrain_BuildMaterials(10, 256);
  EXPECT_EQ(r.Count("prs_CreateTexture"), 2);
  EXPECT_EQ(r.Count("prs_DrawBitmapRect"), 10);
  EXPECT_EQ(g_LevelTerrain.materials[9].atlas, r.textures[1201]);
  EXPECT_EQ(g_LevelTerrain.materials[9].column, 0);
}

TEST_F(Atlas, LargeMaximumIsClampedTo1024) {
  Ground(2, 64);
  Terrain_BuildMaterials(2, 4096);
  EXPECT_EQ(g_LevelTerrain.atlasWidth, 1024);
}

// With its border a tile needs 272 pixels, more than the 256 allowed. Each material then keeps its
// own ground texture, and equal atlas and tile widths mark this case.
TEST_F(Atlas, TilesTooLargeForTwoUseTheirOwnTextures) {
  Ground(3, 256);
  Terrain_BuildMaterials(3, 256);
  EXPECT_EQ(r.Count("prs_CreateTexture"), 0);
  EXPECT_EQ(g_LevelTerrain.atlasWidth, 256);
  EXPECT_EQ(g_LevelTerrain.tileWidth, 256);
  EXPECT_EQ(g_LevelTerrain.materials[2].atlas, r.textures[1002]);
}

TEST_F(Atlas, EmptyOrHostileCountsBuildNothingOrAtMost128) {
  Ground(1, 64);
  Terrain_BuildMaterials(0, 256);
  EXPECT_EQ(g_LevelTerrain.materialCount, 0);
  EXPECT_EQ(r.Count("prs_CreateTexture"), 0);
  Terrain_BuildMaterials(-5, 256);
  EXPECT_EQ(g_LevelTerrain.materialCount, 0);

  TestRenderer zero;  // a first texture of width 0
  // The handle is given no width, so the fake renderer reports 0 and the builder has no tile size
  // to divide by.
  zero.textures[kGroundTextureFirstId] = zero.NewHandle();
  Terrain_BuildMaterials(4, 256);
  EXPECT_EQ(g_LevelTerrain.materialCount, 0);
  EXPECT_EQ(zero.Count("prs_CreateTexture"), 0);
}

// At 1024 an atlas holds 12 x 12 = 144 tiles, so the limit here is the number of materials, not
// the room.
TEST_F(Atlas, CountAbove128IsBounded) {
  Ground(kMaxGroundTextures, 64);
  Terrain_BuildMaterials(5000, 1024);
  EXPECT_EQ(g_LevelTerrain.materialCount, kMaxGroundTextures);
  EXPECT_EQ(r.Count("prs_DrawBitmapRect"), kMaxGroundTextures);
}

}  // namespace
