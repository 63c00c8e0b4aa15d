// The scatter of landscape decoration at level load: sprites placed by the weight layers of the
// level's ".tre" file. It draws from the game generator and gives the seed back afterwards.
#pragma once

#include <cstdint>

constexpr int kScatterLayerBytes = 4096;  // 64 x 64 weights, row z, column x

// Running sums over columns 0-62 (rows 0-62 each), not reset between columns; the table has
// rows of 64 values. Returns the total.
uint32_t Terrain_CumulateWeights(const uint8_t* weights, uint32_t* table);
// weights: three layers of 4096 bytes; table: 4096 values of scratch.
void Terrain_ScatterDecorations(const uint8_t* weights, uint32_t* table, int count);
