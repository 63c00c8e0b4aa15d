// The visuals of burning ground (flames and smoke), the icicles of a spell, a lightning bolt
// striking a castle piece, and the shrinking ring of light over a piece when a spell is cast.
#pragma once

#include <cstdint>

#include "game/sim/kind_tables.h"

struct BurnSpot;

namespace world {

// The 20 flames of a new fire around (x, z) in world units, placed by the offset draws the
// simulation made for it (g_FireFlameDraws). Returns 0.
int Fire_StartFlames(int32_t x, int32_t z, int big);
// One tick of a burning spot's smoke.
void Fire_EmitSmokeOf(const BurnSpot& spot);
// Puts out the flames of small fires (limit 0) or of all fires (1). Returns 0.
int Fire_EndFlames(int limit);

void Fx_SpawnIcicleAt(int player, int32_t x, int32_t z);
void Fx_SpawnLightningAt(int player, int piece);

struct SpellRing {
  float timer;  // seconds; -1 while the ring is off
  float x, y, z;
};
extern SpellRing g_SpellRings[4];
// One entry per piece kind.
extern const float kPieceTopHeight[kinds::kPieceKindCount];

// A castle piece's anchor (renderer units) for a footprint kind.
void Castle_PieceAnchor(int player, int piece, int footprintKind, float* x, float* z);
void SpellRings_Reset();
void SpellRing_StartAt(int player, int piece);
void SpellRing_DrawAll();

}  // namespace world
