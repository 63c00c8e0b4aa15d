// Burning spots: patches of burning ground that damage and set fire to the castle pieces around
// them over time. A pool of 50, kept beside the player records.
#pragma once

#include <cstdint>

constexpr int kBurnSpots = 50;
constexpr int kBurnTicksSmall = 600;
constexpr int kBurnTicksBig = 1200;

// 255 when every spot burns.
uint8_t Fire_AllocSpot();
void Fire_AddSpot(uint8_t spot);
void Fire_FreeSpot(uint8_t spot);
// The rule part of starting a fire: a spot of the size at the point, when one is free.
uint8_t Fire_LaySpot(int32_t x, int32_t z, int big);
// Starting a fire: the two offset draws per flame that every peer makes alike (kept for the
// presentation's flames), the burning spot, then the presentation's flames. Returns what the
// presentation returns.
constexpr int kFireFlames = 20;
extern int32_t g_FireFlameDraws[kFireFlames][2];
int Fire_Ignite(int32_t x, int32_t z, int big);
void Fire_UpdateSpots();
void Fire_ExtinguishSpots(int maxSize);
void Fire_DamageArea(int32_t x, int32_t z, int spread, int size);
// Burn damage every 64 ticks of a piece kind (0: does not burn).
int Fire_BurnDamage(int kind);
