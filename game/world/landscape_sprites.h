// Trees and bushes on the landscape (camera-facing sprites in the renderer's sprite layout,
// chained into the landscape sprite object's list and tinted by their terrain cell's light),
// and the ambient walkers among a castle's buildings.
#pragma once

#include <cstdint>

#include "game/sim/world_hooks.h"
#include "renderer/include/prs_scene_types.h"

namespace world {

using LandSprite = SpriteEntry;
constexpr int kLandSprites = 4096;

struct LandSpriteStore {
  LandSprite sprites[kLandSprites];
  const uint32_t* colourSource[kLandSprites];  // the cell's terrain colour, or null
  int count;
};
extern LandSpriteStore g_LandSprites;

// Before the level's scatter: no sprites, the object hidden with an empty list.
void LandSprites_Reset();
int LandSprites_AddAt(int32_t x, int32_t height, int32_t z, int kind);  // 0, or -1 when full
// Seats the sprites in the box around (x, z) on the ground again. Nothing calls it in a match:
// no rule changes a height once the level is loaded (a lava crater is a castle piece), so the
// sprites stay where the scatter put them.
void LandSprites_ResettleAt(int32_t x, int32_t z, int32_t halfSize);
void LandSprites_DamageAt(int32_t x, int32_t z, int32_t radius, int state);
// Every frame after the day cycle: each sprite takes its cell's colour.
void LandSprites_ApplyColours();

// Ambient walkers (the records of world_hooks.h); their random targets come from the
// presentation's generator, since nothing of the rules reads them.
// An ambient walker (kWalkerCount records, cleared at level start).
struct Walker {
  int16_t x;
  int16_t z;
  int16_t targetX;
  int16_t targetZ;
  int16_t heading;  // 12-bit angle
  uint8_t flags;    // kind in bits 0-2 (0 none)
  uint8_t owner;
};
static_assert(sizeof(Walker) == 12);
extern Walker g_Walkers[kWalkerCount];

void Walker_SpawnGroupAt(int player, int fromPiece, int toPiece, int count);
int Walker_TurnToTargetAt(int walker);
// Turns every live walker towards its target.
void Walker_TurnAllAt();
void Walker_ClearAllAt();

}  // namespace world
