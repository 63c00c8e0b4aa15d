// The castle models kept in step with the game state. Per tick: buildings rise out of the
// ground while they are built, pieces switch to the damage variant their hit points call for
// (with their shadows), flags wave, lava sparks, lights follow the night, fire pots keep their
// glow, markers puff over other players' weapons and the castle effect clouds drift. Per
// frame: the animation clock, the windmill, the mage tower's diamond, the weapons' headings and
// elevations, the walking units between their tick positions and the compass needle.
#pragma once

#include <cstdint>

#include "game/sim/kind_tables.h"

namespace world {

// First damage-variant mesh and variant count of a piece kind 0-33 (count 0: none).
struct DamageVariants {
  int32_t first;
  int32_t count;
};
// One entry per piece kind.
extern const DamageVariants kDamageVariantTable[kinds::kPieceKindCount];

// The mesh a piece shows for its kind, phase, hit points and remaining build share (256ths),
// and whether that is its intact mesh.
struct PieceMesh {
  int32_t mesh;
  bool intact;
  int32_t health;  // 0-256: h of the rules below
};
PieceMesh Model_ConstructionMesh(int kind, int hitPoints, int remaining256);
PieceMesh Model_DamageMesh(int kind, int hitPoints);

// Whether the time of day shows the castle lights.
bool Model_IsNight();

void CastleAnim_Tick();
void CastleAnim_Frame();
// Puts the fire-pot glows on their pots as the camera stands this frame.
void Model_PlaceFirePots();

}  // namespace world
