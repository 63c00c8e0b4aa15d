// Integer helpers of the simulation: square root, arctangent, sine table lookups and terrain
// heights. No floating point, so every peer computes the same values.
#pragma once

#include <cstdint>

constexpr int kSineEntries = 4096;
constexpr int kTangentEntries = 512;
constexpr int kHeightMapSide = 128;
constexpr int kHeightMapCells = kHeightMapSide * kHeightMapSide;

// sin(a) * 4096 for the 12-bit angles; filled from "Data/sinelist.dat" before a level starts.
extern int16_t g_SineTable[kSineEntries];
// tan(i) * 4096 over the first eighth of the circle; rebuilt at every level start.
extern int16_t g_TangentTable[kTangentEntries];
// The height map the rules sample (128 x 128, row z); the level load installs its own.
extern int16_t* g_HeightMap;
// Points the height map at the built-in flat ground (all heights 0).
void Terrain_UseFlatGround();

inline int32_t Math_Sin(int32_t a) { return g_SineTable[a & 0xFFF]; }
inline int32_t Math_Cos(int32_t a) { return g_SineTable[(a + 1024) & 0xFFF]; }

// Copies a little-endian "Data/sinelist.dat" image; returns 0 when the size is not 8192 bytes.
int SineTable_LoadBytes(const uint8_t* bytes, int32_t size);
void TangentTable_Build();

uint32_t Math_ISqrt(uint32_t value);
// The 12-bit angle of the vector (a, -b) measured from the +a axis; (0, 0) gives 0.
int32_t Math_IntAtan2(int32_t a, int32_t b);
// The height at world point (x, z) of the map (positions are signed 16-bit world values).
int32_t Terrain_HeightAt(int32_t x, int32_t z, const int16_t* map);
