/*
 * Turns the raw bytes of the level files into the grids of g_LevelTerrain and packs the ground
 * textures into atlases. The parsers accept a file by its exact size and otherwise zero their
 * destination. Light maps come from a locked picture, and materials from textures that must
 * already be loaded under their ids. Everything is written to the one global record, which
 * LevelTerrain_Clear resets as a whole.
 */
#include "game/world/level_terrain.h"

#include <algorithm>
#include <cstring>

#include "game/sim/level_ground.h"
#include "renderer/include/prismara.h"

namespace world {

LevelTerrain g_LevelTerrain;

void LevelTerrain_Clear() { std::memset(&g_LevelTerrain, 0, sizeof g_LevelTerrain); }

int Terrain_ParsePln(const uint8_t* bytes, size_t size) {
  LevelTerrain& t = g_LevelTerrain;
  if (bytes == nullptr || size != static_cast<size_t>(kPlnBytes)) {
    std::memset(t.heights, 0, sizeof t.heights);
    std::memset(t.textureCells, 0, sizeof t.textureCells);
    t.heightsValid = false;
    return 0;
  }
  Ground_ParseHeights(bytes, size, t.heights);
  // The texture cells follow the 4-byte head and 16384 two-byte heights, so they start at byte
  // 32772. They are put together byte by byte, low byte first, which works at any alignment.
  const uint8_t* p = bytes + 4 + kTerrainVertices * 2;
  for (int i = 0; i < kTerrainVertices; ++i, p += 2) {
    t.textureCells[i] = static_cast<uint16_t>(p[0] | p[1] << 8);
  }
  t.heightsValid = true;
  return 1;
}

int Terrain_ParseExact(const uint8_t* bytes, size_t size, uint8_t* out, size_t expected) {
  if (bytes == nullptr || size != expected) {
    std::memset(out, 0, expected);
    return 0;
  }
  std::memcpy(out, bytes, expected);
  return 1;
}

int Terrain_UnpackLightMaps(const TextureLockInfo& lock, bool doubleBlend) {
  if (lock.pixels == nullptr || lock.width != kLightPictureSide ||
      lock.height != kLightPictureSide || lock.pitch < kLightPictureSide * 4) {
    return 0;
  }
  uint8_t* maps = g_LevelTerrain.lightMaps;
  for (int row = 0; row < kLightPictureSide; ++row) {
    const uint8_t* src = lock.pixels + static_cast<size_t>(row) * static_cast<size_t>(lock.pitch);
    const int y = kLightPictureSide - 1 - row;
    for (int x = 0; x < kLightPictureSide; ++x, src += 4) {
      // The picture holds 16 x 16 maps of 128 x 128. Pixel x = 130 in the first row has y = 2047:
      // map 1 + 16 * 15 = 241, vertex row 127, column 2, so byte (127 * 128 + 2) * 3 = 48774 of
      // that map.
      const int map = (x >> 7) + 16 * (y >> 7);
      const size_t at = static_cast<size_t>(map) * kLightMapBytes +
                        static_cast<size_t>(((y & 127) * 128 + (x & 127)) * 3);
      for (int c = 0; c < 3; ++c) {
        int v = src[c];
        // 100 becomes 200, while 200 is capped at 255 instead of wrapping.
        if (!doubleBlend) v = std::min(v * 2, 255);
        maps[at + c] = static_cast<uint8_t>(v);
      }
    }
  }
  return 1;
}

namespace {

// Widens a tile by 8 pixels on every side by stretching its edge rows and corner pixels.
void StretchTileBorders(int w, int x, int y) {
  prs_StretchBitmapRect(0, 0, x, y - 8, w, 1, w, 8);
  prs_StretchBitmapRect(0, w - 1, x, y + w, w, 1, w, 8);
  prs_StretchBitmapRect(0, 0, x - 8, y, 1, w, 8, w);
  prs_StretchBitmapRect(w - 1, 0, x + w, y, 1, w, 8, w);
  prs_StretchBitmapRect(0, 0, x - 8, y - 8, 1, 1, 8, 8);
  prs_StretchBitmapRect(w - 1, 0, x + w, y - 8, 1, 1, 8, 8);
  prs_StretchBitmapRect(0, w - 1, x - 8, y + w, 1, 1, 8, 8);
  prs_StretchBitmapRect(w - 1, w - 1, x + w, y + w, 1, 1, 8, 8);
}

}  // namespace

void Terrain_BuildMaterials(int count, int maxTextureSize) {
  LevelTerrain& t = g_LevelTerrain;
  std::memset(t.materials, 0, sizeof t.materials);
  t.materialCount = 0;
  t.atlasWidth = 0;
  t.tileWidth = 0;
  const int n = std::clamp(count, 0, kMaxGroundTextures);
  if (n == 0) return;
  TextureInfo info{};
  prs_GetTextureInfo(prs_GetTexture(kGroundTextureFirstId), &info);
  const int w = info.width;
  if (w <= 0) return;
  const int W = std::min(maxTextureSize, 1024);
  // Each tile takes 16 extra pixels for its borders. With W = 1024 and w = 256, k is 1024 / 272 =
  // 3, so an atlas holds 9 tiles and 20 textures need 19 / 9 + 1 = 3 atlases.
  const int k = W / (w + 16);
  t.materialCount = n;
  t.tileWidth = w;
  // Here the materials point at the ground textures themselves, so these must stay loaded.
  if (k <= 1) {
    t.atlasWidth = w;
    for (int i = 0; i < n; ++i) t.materials[i] = {prs_GetTexture(kGroundTextureFirstId + i), 0, 0};
    return;
  }
  t.atlasWidth = W;
  prs_Set2dClippingMode(0);
  const int atlases = (n - 1) / (k * k) + 1;
  int i = 0;
  for (int a = 0; a < atlases && i < n; ++a) {
    TextureHandle atlas = prs_CreateTexture(W, W, 0x4000018, kAtlasFirstId + a);
    prs_SetMaxMipMapCount(atlas, 3);
    prs_SetRenderDest(atlas);
    for (int r = 0; r < k && i < n; ++r) {
      for (int c = 0; c < k && i < n; ++c, ++i) {
        const int x = 8 + c * (w + 16);
        const int y = 8 + r * (w + 16);
        TextureHandle source = prs_GetTexture(kGroundTextureFirstId + i);
        prs_SetRenderSource(source);
        prs_DrawBitmapRect(0, 0, x, y, w, w);
        StretchTileBorders(w, x, y);
        // The tile now lives in the atlas, so its source is released at once.
        prs_FreeTexture(source);
        t.materials[i] = {atlas, c, r};
      }
    }
    prs_SetMaxMipMapCount(atlas, 3);
  }
}

}  // namespace world
