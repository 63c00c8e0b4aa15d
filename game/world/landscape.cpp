/*
 * Draws the landscape in two independent parts: a sky dome of colour-blended triangles and a grid
 * of terrain tiles. Terrain_Draw sets the renderer state, then Terrain_DrawTiles prepares the
 * corner template and atlas coordinate table that the tiles share and visits each tile. A tile
 * must pass a bounding-box test before its heights and current light colours are gathered. Boxes,
 * triangle indices and texture corners are cached in file-level arrays, each with its own rule for
 * becoming stale, so drawing a single tile relies on the frame setup before it.
 */
#include "game/world/landscape.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/core/presentation_units.h"
#include "game/world/day_cycle.h"
#include "game/world/level_terrain.h"
#include "game/world/shared_assets.h"
#include "renderer/include/prismara.h"

namespace world {

TerrainTile g_TerrainTiles[kTerrainTiles];

// Corners are listed around the quad, not row by row. Orientations 0 to 3 are the four quarter
// turns, 4 to 7 the same turns mirrored.
const uint8_t kCornerTable[8][4][2] = {
    {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
    {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {{1, 1}, {1, 0}, {0, 0}, {0, 1}},
    {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {1, 1}, {0, 1}, {0, 0}},
    {{1, 1}, {0, 1}, {0, 0}, {1, 0}}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}};

namespace {

// The vertex template of one tile and the triangle list cached for its size.
uint8_t g_Corners[256][3];
// Two triangles for each of 64 quads. Byte indices just suffice: the last corner of the last quad
// is 32 * 7 + 4 * 7 + 3 = 255.
uint8_t g_Triangles[128 * 3];
int g_TriangleW = -1, g_TriangleH = -1;
PolyVertexCOL g_Positions[81];

// Quads along one side of a tile. Starts 0 to 112 give 8; the last tile starts at 120 and gives 7,
// so its far edge reads sample 127 and not 128.
int Extent(int start) { return start + 9 > 127 ? 127 - start : 8; }

// A tile's texture corners and quad materials, built from its cells and kept while the cells,
// the materials and the atlas are as they were: most frames draw every tile unchanged.
struct TileTexturing {
  bool built = false;
  // cells and material are packed w to a row, while corners keeps a fixed 8 quads to a row; the
  // two layouts differ on a 7-wide tile.
  uint16_t cells[64];
  uint8_t corners[256][3];  // position, u and v entries of each quad's four corners
  int16_t material[64];
};
TileTexturing g_TileTexturing[kTerrainTiles];

// What every tile's texturing was built with, besides its own cells.
struct TexturingInputs {
  int atlasEntries = -1;
  int materialCount = -1;
  int32_t place[kMaxGroundTextures][2] = {};
};
TexturingInputs g_TexturingInputs;

void ForgetTexturing() {
  for (TileTexturing& t : g_TileTexturing) t.built = false;
}

// Drops every kept texturing when the level's materials or the atlas changed.
void CheckTexturingInputs(int atlasEntries) {
  const LevelTerrain& lt = g_LevelTerrain;
  // Holds only 32-bit integers, so no padding upsets the memcmp, and the stored -1 values make the
  // first comparison fail. Texture handles are left out because Terrain_DrawTile reads them
  // afresh.
  TexturingInputs now;
  now.atlasEntries = atlasEntries;
  now.materialCount = lt.materialCount;
  for (int m = 0; m < kMaxGroundTextures; ++m) {
    now.place[m][0] = lt.materials[m].column;
    now.place[m][1] = lt.materials[m].row;
  }
  if (std::memcmp(&now, &g_TexturingInputs, sizeof now) != 0) {
    g_TexturingInputs = now;
    ForgetTexturing();
  }
}

// The cells of a tile's w x h quads, row by row.
void ReadCells(int x0, int z0, int w, int h, uint16_t out[64]) {
  const LevelTerrain& lt = g_LevelTerrain;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) out[r * w + c] = lt.textureCells[(z0 + r) * kTerrainSide + x0 + c];
  }
}

// Texture coordinates of each quad from its material's atlas cell and orientation; a cell
// whose material is not one of the level's is left undrawn.
const TileTexturing& Texturing(int tile, int x0, int z0, int w, int h, int atlasEntries) {
  TileTexturing& t = g_TileTexturing[tile];
  uint16_t cells[64];
  ReadCells(x0, z0, w, h, cells);
  const size_t bytes = sizeof(uint16_t) * static_cast<size_t>(w * h);
  if (t.built && std::memcmp(cells, t.cells, bytes) == 0) return t;
  const LevelTerrain& lt = g_LevelTerrain;
  std::memcpy(t.cells, cells, bytes);
  // Brings in the position indices, so Terrain_DrawTiles must have filled g_Corners before a tile
  // is textured.
  std::memcpy(t.corners, g_Corners, sizeof t.corners);
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const uint16_t cell = cells[r * w + c];
      // The low byte is the material and bits 8 to 10 the orientation: 0x0305 is material 5 in
      // orientation 3.
      const int m = cell & 0xFF;
      const int orientation = (cell >> 8) & 7;
      const int q = r * 8 + c;
      t.material[r * w + c] = static_cast<int16_t>(m < lt.materialCount ? m : -1);
      const TerrainMaterial& mat = lt.materials[m < kMaxGroundTextures ? m : 0];
      // Converts the grid's row-by-row corner order to the around-the-quad order of kCornerTable
      // by swapping the last two.
      static const int kCornerOf[4] = {0, 1, 3, 2};
      for (int k = 0; k < 4; ++k) {
        const uint8_t* corner = kCornerTable[orientation][kCornerOf[k]];
        // Each atlas column owns two table entries, its near and its far edge. Column 3 with
        // corner 1 gives entry 7, the far edge of the fourth column.
        int u = corner[0] + 2 * mat.column;
        int v = corner[1] + 2 * mat.row;
        if (u >= atlasEntries) u = atlasEntries - 1;
        if (v >= atlasEntries) v = atlasEntries - 1;
        t.corners[q * 4 + k][1] = static_cast<uint8_t>(u);
        t.corners[q * 4 + k][2] = static_cast<uint8_t>(v);
      }
    }
  }
  t.built = true;
  return t;
}

}  // namespace

void Landscape_ClearTiles() {
  for (TerrainTile& t : g_TerrainTiles) t.valid = 0;
}

// No caller in a match: the height map does not change after the level load.
void Terrain_InvalidateCells(int cellX0, int cellZ0, int cellX1, int cellZ1) {
  // The margin of one cell is there because neighbouring tiles share their border samples: a
  // change at column 8 widens to columns 7 to 9 and so marks tiles 0 and 1.
  const int tx0 = std::clamp(std::min(cellX0, cellX1) - 1, 0, 127) / 8;
  const int tx1 = std::clamp(std::max(cellX0, cellX1) + 1, 0, 127) / 8;
  const int tz0 = std::clamp(std::min(cellZ0, cellZ1) - 1, 0, 127) / 8;
  const int tz1 = std::clamp(std::max(cellZ0, cellZ1) + 1, 0, 127) / 8;
  for (int tz = tz0; tz <= tz1; ++tz) {
    for (int tx = tx0; tx <= tx1; ++tx) g_TerrainTiles[tz * 16 + tx].valid = 0;
  }
}

void Terrain_Draw(ObjectHandle camera) {
  prs_SetRenderDest(reinterpret_cast<TextureHandle>(-1));
  prs_3dTrans_FromObject(camera);
  prs_SetZBufferMode(0);
  prs_SetZWrite(1);
  prs_EnableBackfaceCulling(1);
  Terrain_DrawTiles();
}

void Terrain_DrawTiles() {
  // Quad (r, c) of a tile uses positions p, p + 1, p + 9, p + 10 of the 9 x 9 grid.
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const int q = (r * 8 + c) * 4;
      const int p = 9 * r + c;
      const int positions[4] = {p, p + 1, p + 9, p + 10};
      for (int k = 0; k < 4; ++k) {
        g_Corners[q + k][0] = static_cast<uint8_t>(positions[k]);
        g_Corners[q + k][1] = 0;
        g_Corners[q + k][2] = 0;
      }
    }
  }
  const LevelTerrain& t = g_LevelTerrain;
  // Kept from frame to frame: its capacity stays, so the steady frame allocates nothing here.
  static std::vector<float> atlas;
  atlas.clear();
  // A texture that fills the atlas needs only its two edges; the same branch keeps a zero tile
  // width out of the division below.
  if (t.atlasWidth == t.tileWidth || t.tileWidth <= 0) {
    atlas = {0.0f, 1.0f};
  } else {
    const int n = std::max(t.atlasWidth / (t.tileWidth + 16), 1);
    // Each cell is tileWidth + 16 wide, and e pulls both edges inwards so that filtering does not
    // pick up the neighbouring cell. An atlas of 1024 with 112-wide tiles has q = 0.125 and e of
    // about 0.0089, so the first pair is 0.0089 and 0.1161.
    const float q =
        1.0f / (static_cast<float>(t.atlasWidth) / static_cast<float>(t.tileWidth + 16));
    const float e = q / static_cast<float>(t.tileWidth) * 8.0f;
    for (int k = 0; k < n; ++k) {
      atlas.push_back(static_cast<float>(k) * q + e);
      atlas.push_back(static_cast<float>(k + 1) * q - e);
    }
  }
  g_TriangleW = g_TriangleH = -1;
  CheckTexturingInputs(static_cast<int>(atlas.size()));
  for (int tz = 0; tz < 16; ++tz) {
    for (int tx = 0; tx < 16; ++tx) {
      Terrain_DrawTile(tz * 16 + tx, 8 * tx, 8 * tz, atlas.data(), static_cast<int>(atlas.size()));
    }
  }
}

void Terrain_ComputeTileBox(int tile, int x0, int z0) {
  const int w = Extent(x0), h = Extent(z0);
  const int16_t* heights = g_LevelTerrain.heights;
  float mn[3] = {100000.0f, 100000.0f, 100000.0f};
  float mx[3] = {-100000.0f, -100000.0f, -100000.0f};
  // Both ends are included, since 8 quads need 9 samples. Samples are 20 renderer units apart,
  // with column 64 at zero.
  for (int row = z0; row <= z0 + h; ++row) {
    for (int col = x0; col <= x0 + w; ++col) {
      const float p[3] = {static_cast<float>(col * 20 - 1280),
                          static_cast<float>(heights[row * kTerrainSide + col]) * kRenderPerWorld,
                          static_cast<float>(row * 20 - 1280)};
      for (int a = 0; a < 3; ++a) {
        mn[a] = std::min(mn[a], p[a]);
        mx[a] = std::max(mx[a], p[a]);
      }
    }
  }
  TerrainTile& t = g_TerrainTiles[tile];
  t.box = {mn[0], mn[1], mn[2], mx[0] - mn[0], mx[1] - mn[1], mx[2] - mn[2]};
  t.valid = 1;
}

void Terrain_DrawTile(int tile, int x0, int z0, const float* atlasTable, int atlasEntries) {
  TerrainTile& t = g_TerrainTiles[tile];
  if (!t.valid) Terrain_ComputeTileBox(tile, x0, z0);
  if (prs_IsBBoxVisible(&t.box) == 0) return;
  const int w = Extent(x0), h = Extent(z0);
  if (w != g_TriangleW || h != g_TriangleH) {
    int n = 0;
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) {
        // b steps by 32 per row even for a 7-wide tile, matching the corner template, yet the
        // triangles are written without gaps. Quad (1, 2) has b = 40 and gives 43, 41, 40 and 42,
        // 43, 40.
        const int b = 32 * r + 4 * c;
        const int indices[6] = {b + 3, b + 1, b, b + 2, b + 3, b};
        for (int i : indices) g_Triangles[n++] = static_cast<uint8_t>(i);
      }
    }
    g_TriangleW = w;
    g_TriangleH = h;
  }
  const LevelTerrain& lt = g_LevelTerrain;
  // The buffer always holds 81 positions. On a 7-wide tile the ninth column repeats the eighth,
  // and no triangle uses it.
  for (int r = 0; r < 9; ++r) {
    const int row = z0 + std::min(r, h);
    for (int c = 0; c < 9; ++c) {
      const int col = x0 + std::min(c, w);
      const int i = row * kTerrainSide + col;
      g_Positions[r * 9 + c] = {static_cast<float>(col * 20 - 1280),
                                static_cast<float>(lt.heights[i]) * kRenderPerWorld,
                                static_cast<float>(row * 20 - 1280), g_TerrainColorMap[i]};
    }
  }
  const TileTexturing& tex = Texturing(tile, x0, z0, w, h, atlasEntries);
  const int16_t* material = tex.material;
  prs_SetIndexedVertexBuffer(g_Positions, 81, atlasTable, atlasEntries, &tex.corners[0][0], 256,
                             &t.box);
  // Runs of quads that share a texture are drawn with one call.
  auto textureOf = [&](int quad) -> TextureHandle {
    const int m = material[quad];
    return m < 0 ? nullptr : lt.materials[m].atlas;
  };
  const int quads = w * h;
  TextureHandle current = textureOf(0);
  if (current) prs_SetRenderSource(current);
  int runStart = 0;
  for (int q = 0; q < quads; ++q) {
    const TextureHandle tex = textureOf(q);
    // A quad without a texture ends a run and starts an undrawn one. With textures A, A, none, B
    // the loop draws quads 0 and 1 as four triangles, skips quad 2 and leaves B to the call after
    // the loop.
    if (tex == current) continue;
    if (current && q > runStart)
      prs_DrawIndexedTriangleListVB(&g_Triangles[runStart * 6], (q - runStart) * 2);
    current = tex;
    runStart = q;
    if (current) prs_SetRenderSource(current);
  }
  if (current && quads > runStart) {
    prs_DrawIndexedTriangleListVB(&g_Triangles[runStart * 6], (quads - runStart) * 2);
  }
}

void Sky_DrawGradient(ObjectHandle camera) {
  prs_SetZBufferMode(1);
  prs_SetZWrite(0);
  prs_SetBlendMode(1);
  prs_Begin3D();
  prs_SetRenderDest(reinterpret_cast<TextureHandle>(-1));
  prs_3dTrans_FromObject(camera);
  for (int r = 0; r < 8; ++r) {
    // Ring r has colour 8 - r at its lower edge and 7 - r at its upper, so neighbouring rings
    // agree where they meet. Ring 0 would need entry 8 and uses 7 instead, which gives it a single
    // colour.
    const uint32_t lower = r == 0 ? g_SkyColours[7] : g_SkyColours[8 - r];
    const uint32_t upper = g_SkyColours[7 - r];
    for (int k = 1; k <= 32; ++k) {
      const float* a0 = g_SkyDome[r][k - 1];
      const float* b0 = g_SkyDome[r][k % 32];
      const float* a1 = g_SkyDome[r + 1][k - 1];
      const float* b1 = g_SkyDome[r + 1][k % 32];
      const PolyVertexCOL first[3] = {
          {a0[0], a0[1], a0[2], lower}, {a1[0], a1[1], a1[2], upper}, {b1[0], b1[1], b1[2], upper}};
      const PolyVertexCOL second[3] = {
          {a0[0], a0[1], a0[2], lower}, {b1[0], b1[1], b1[2], upper}, {b0[0], b0[1], b0[2], lower}};
      prs_3dPoly_COL(first, 3);
      prs_3dPoly_COL(second, 3);
    }
  }
  prs_Finish3D();
}

}  // namespace world
