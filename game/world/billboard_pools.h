// The two fixed pools of camera-facing particle quads: the effect pool (smoke, dust, sparks,
// the frames of the particle animations) and the fire pool (the flames of burning ground and
// of the fire pots). Each pool's active list hangs in its particle object, whose sprite drawer
// walks the records in place; the game moves them once per tick.
#pragma once

#include <cstdint>

#include "game/world/day_cycle.h"
#include "renderer/include/prs_scene_types.h"

namespace world {

enum BillboardKind : int32_t {
  kBillboardPlain = 0,
  kBillboardSmallFire = 16,
  kBillboardBigFire = 17,
  kBillboardFrames = 32,
  kBillboardTrail = 40,
  kBillboardColouredTrail = 41,
};

constexpr uint32_t kWindFull = 1;
constexpr uint32_t kWindLight = 2;  // 5 percent of the wind

struct Billboard {
  SpriteEntry sprite;   // what the renderer reads: kind 8, next, centre, sizes, colour, texture, uv
  Billboard* previous;  // while free: the free-list link
  int32_t deathTick;    // retired when the tick counter is not below it
  float velocity[3];
  float acceleration[3];
  float sizeChange[2];
  uint8_t colourChange[4];  // blue, green, red, alpha; each wraps modulo 256
  int32_t kind;             // BillboardKind
  int32_t trailColour;      // kind 41: EffectColorTable index of its puffs
  uint32_t windFlags;
};

inline Billboard* Billboard_Next(const Billboard* b) {
  return reinterpret_cast<Billboard*>(b->sprite.head.next);
}

constexpr int kEffectBillboards = 10000;
constexpr int kFireBillboards = 1000;

struct BillboardPool {
  Billboard* records;
  int size;
  Billboard* freeHead;
  Billboard* activeHead;
};
extern BillboardPool g_EffectPool;
extern BillboardPool g_FirePool;

// 0xAARRGGBB of an effect colour with the alpha; an index outside the table gives white.
uint32_t EffectColour_Argb(int index, uint8_t alpha);

// Both pools free, both active lists empty, and the particle settings of both particle objects
// (when the shared assets made them).
void Billboard_InitPools();
Billboard* Billboard_Alloc();  // null when the pool is exhausted; clears the wind flags only
void Billboard_Activate(Billboard* b);
// Leaves the record's next link as it was, so a walk may retire the current record and go on.
void Billboard_Retire(Billboard* b);
Billboard* FireBillboard_Alloc();
void FireBillboard_Activate(Billboard* b);
void FireBillboard_Retire(Billboard* b);
// Retires every fire billboard whose kind lies in 16..limit (fire-pot flames stay).
void FireBillboard_RetireKinds(int32_t limit);
// Active records of a pool.
int Billboard_CountActive(const BillboardPool& pool);

// The per-tick step: wind, retirement, motion, growth, fading, trail puffs, fire frames.
void Billboards_StepTick();

// The world height under a point of the level's terrain (0 when no level is loaded), with the
// point clamped to the signed 16-bit world range.
int32_t Fx_GroundHeight(int32_t x, int32_t z);
// A renderer-unit coordinate as a signed 16-bit world value: times 51.2 truncated, clamped
// (NaN gives 0), so that points beyond the world edge never wrap round.
int16_t Fx_WorldCoord(float renderUnits);

}  // namespace world
