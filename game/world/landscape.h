// The landscape: the sky's colour-gradient dome and the terrain, drawn each frame before any
// object. The terrain is 16 x 16 tiles of 8 x 8 cells, each culled by its box and sent to the
// renderer's indexed vertex buffer with day-cycle colours and atlas texture coordinates.
#pragma once

#include <cstdint>

#include "renderer/include/prs_types.h"

namespace world {

struct TerrainTile {
  int32_t valid;
  BoundingBox box;
};
constexpr int kTerrainTiles = 256;
extern TerrainTile g_TerrainTiles[kTerrainTiles];
// For orientation 0-7 the (u, v) atlas corner of the quad's four corners.
extern const uint8_t kCornerTable[8][4][2];

void Landscape_ClearTiles();
// Marks the tiles whose cells lie in the given cell rectangle (inclusive) for recomputing.
// Nothing calls it in a match: no rule changes a height once the level is loaded (a lava
// crater is a castle piece, not a dent in the ground), so the boxes built at the first frame
// hold. It stays for a height change, should one come.
void Terrain_InvalidateCells(int cellX0, int cellZ0, int cellX1, int cellZ1);
void Terrain_Draw(ObjectHandle camera);
void Terrain_DrawTiles();
void Terrain_ComputeTileBox(int tile, int x0, int z0);
void Terrain_DrawTile(int tile, int x0, int z0, const float* atlasTable, int atlasEntries);
void Sky_DrawGradient(ObjectHandle camera);

}  // namespace world
