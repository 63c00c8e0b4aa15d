/*
 * Turns weight maps into sprite positions: a layer's weights become running sums, and a random
 * draw is looked up first by column, then by row within it. Both functions work in the caller's
 * table, overwritten for each layer.
 */
#include "game/sim/terrain_scatter.h"

#include "game/sim/int_math.h"
#include "game/sim/random.h"
#include "game/sim/world_hooks.h"

uint32_t Terrain_CumulateWeights(const uint8_t* weights, uint32_t* table) {
  uint32_t sum = 0;
  for (int c = 0; c < 63; ++c) {
    for (int r = 0; r < 63; ++r) {
      sum += weights[r * 64 + c];
      table[r * 64 + c] = sum;
    }
  }
  return sum;
}

void Terrain_ScatterDecorations(const uint8_t* weights, uint32_t* table, int count) {
  if (weights == nullptr || table == nullptr) return;
  const uint32_t saved = Rng_GetSeed();
  // Three layers of at most 1365 give 4095 sprites.
  const int perLayer = count <= 4096 ? count / 3 : 1365;
  for (int layer = 0; layer < 3; ++layer) {
    const uint32_t total = Terrain_CumulateWeights(weights + layer * kScatterLayerBytes, table);
    if (total == 0) continue;
    // Smallest all-ones value not below the total: 1000 gives 1023.
    uint32_t mask = 1;
    while (mask < total) mask = (mask << 1) | 1;
    for (int n = 0; n < perLayer; ++n) {
      const uint32_t r = Rng_Below(mask, total);
      // Row 0 holds each column's sum after its first cell, so the column taken is the one before
      // the first entry that reaches the draw; no match gives column 62.
      int c = 63;
      for (int i = 0; i < 63; ++i) {
        if (r <= table[i]) {
          c = i;
          break;
        }
      }
      // A draw within the first column's first sum would give column -1; it takes column 0.
      const int column = c > 0 ? c - 1 : 0;
      int row = 63;
      for (int i = 0; i < 63; ++i) {
        if (r <= table[i * 64 + column]) {
          row = i;
          break;
        }
      }
      const int32_t x = (column - 32) * 1024 + (Rng_Next() & 1023);
      const int32_t z = (row - 33) * 1024 + (Rng_Next() & 1023);
      LandSprites_Add(x, Terrain_HeightAt(x, z, g_HeightMap), z, layer);
    }
  }
  Rng_Seed(saved);
}
