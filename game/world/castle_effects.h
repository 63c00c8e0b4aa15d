// What the castle models ask of the effect pools: a one-off billboard (dust, smoke, sparks,
// puffs, clouds) and the fire-pot glows that stay on their pots. The pools are kept by the
// particle effects, which install themselves here; until then no billboard is free, so the
// models spawn nothing and draw no numbers for it.
#pragma once

#include <cstdint>

#include "game/sim/seam.h"
#include "game/world/castle_nodes.h"

namespace world {

struct CastleBillboard {
  uint32_t deathTick = 0;
  float position[3] = {0.0f, 0.0f, 0.0f};
  int32_t texture = 0;
  float halfWidth = 0.0f, halfHeight = 0.0f;
  uint32_t colour = 0;  // ARGB
  float velocity[3] = {0.0f, 0.0f, 0.0f};
  float acceleration[3] = {0.0f, 0.0f, 0.0f};
  float sizeChange[2] = {0.0f, 0.0f};
  int32_t alphaChange = 0;  // per tick
  int32_t kind = 0;
  int32_t windFlags = 0;
};

// The models reach the object in force through CastleEffects_Get(), so the seam has no free
// functions; its entries are counted by the seam census like every other seam's.
// clang-format off
#define ZW_CASTLE_EFFECTS(X, ZW_C) \
  /* Whether the effect pool has a billboard free (a spawner draws its numbers only then). */ \
  X(ZW_C, bool, HasFree, (), (), false) \
  X(ZW_C, void, Spawn, (const CastleBillboard& billboard), (billboard), ) \
  /* The colour (R, G, B) of an effect colour table entry. */ \
  X(ZW_C, uint32_t, EffectColour, (int entry), (entry), 0) \
  X(ZW_C, FirePotGlow, FirePotAlloc, (const CastleBillboard& billboard), (billboard), nullptr) \
  /* Moves a glow (camera-space point; null keeps it) and sets its death tick and colour (0 keeps each). */ \
  X(ZW_C, void, FirePotUpdate, (FirePotGlow glow, const float at[3], uint32_t deathTick, uint32_t colour), (glow, at, deathTick, colour), ) \
  X(ZW_C, int32_t, FirePotKind, (FirePotGlow glow), (glow), 0) \
  X(ZW_C, void, FirePotSetKind, (FirePotGlow glow, int32_t kind), (glow, kind), ) \
  X(ZW_C, void, FirePotRetire, (FirePotGlow glow), (glow), )
// clang-format on

class CastleEffects {
 public:
  virtual ~CastleEffects() = default;
  ZW_CASTLE_EFFECTS(ZW_SEAM_METHOD, _)
};

// Makes the given effects those in force (not owned; null: none).
ZW_SEAM_INSTALLER(CastleEffects, ZW_CASTLE_EFFECTS, CastleEffects_Install)
CastleEffects& CastleEffects_Get();

}  // namespace world
