// The level's terrain data as the presentation keeps it: the grids read from the level files,
// the 256 terrain light maps unpacked from the light picture, the sky colours and the ground
// materials packed into atlases. Every reader checks the size it is given and refuses what
// does not fit, leaving its destination cleared rather than stale.
#pragma once

#include <cstddef>
#include <cstdint>

#include "renderer/include/prs_types.h"

namespace world {

constexpr int kTerrainSide = 128;
constexpr int kTerrainVertices = kTerrainSide * kTerrainSide;
constexpr int kLightMapCount = 256;
constexpr int kLightMapBytes = kTerrainVertices * 3;  // blue, green, red per vertex
constexpr int kLightPictureSide = 2048;
constexpr int kFlagMapSide = 64;
constexpr int kMaxGroundTextures = 128;
constexpr int kGroundTextureFirstId = 1000;
constexpr int kAtlasFirstId = 1200;

// File sizes of the level files.
constexpr int32_t kPlnBytes = 4 + kTerrainVertices * 2 * 2;
constexpr int32_t kAlpBytes = kTerrainVertices;
constexpr int32_t kHimBytes = 256 * 8 * 3;
constexpr int32_t kTreBytes = 3 * 64 * 64;
constexpr int32_t kHmmBytes = kFlagMapSide * kFlagMapSide;

struct TerrainMaterial {
  TextureHandle atlas;
  int32_t column;
  int32_t row;
};

struct LevelTerrain {
  int16_t heights[kTerrainVertices];  // negated on reading: larger lies lower
  uint16_t textureCells[kTerrainVertices];
  uint8_t alpha[kTerrainVertices];
  uint8_t lightMaps[kLightMapCount * kLightMapBytes];
  uint8_t skyColours[kHimBytes];
  uint8_t decorationWeights[kTreBytes];
  uint8_t flagMap[kHmmBytes];
  TerrainMaterial materials[kMaxGroundTextures];
  int materialCount;  // ground textures of the level (ids 1000 .. 1000 + n - 1)
  int atlasWidth;     // W: side of an atlas, or the tile width when no atlas is built
  int tileWidth;      // T
  bool heightsValid;  // the heights of this level were read
};

extern LevelTerrain g_LevelTerrain;

// Clears every grid and material (a level starts from zero, never from the last one).
void LevelTerrain_Clear();

// Each parser takes the whole file and returns 1 when its size is the format's; otherwise
// the destination is cleared and 0 returned.
int Terrain_ParsePln(const uint8_t* bytes, size_t size);
int Terrain_ParseExact(const uint8_t* bytes, size_t size, uint8_t* out, size_t expected);

// Unpacks the 2048 x 2048 light picture: the first row delivered is tile row y = 2047. Pixel
// (x, y) goes to map (x >> 7) + 16 (y >> 7), vertex (y & 127, x & 127); doubled (capped at
// 255) unless the device has the doubling blend. 0 (maps untouched) when the lock does not
// describe a 2048 x 2048 picture of 32-bit pixels.
int Terrain_UnpackLightMaps(const TextureLockInfo& lock, bool doubleBlend);

// Packs ground textures 1000 .. 1000 + count - 1 into atlases (or uses them one by one when
// two do not fit a row) and fills the materials. count is bounded to 128; count 0 or a first
// texture of width 0 builds nothing.
void Terrain_BuildMaterials(int count, int maxTextureSize);

}  // namespace world
