// What the castle models ask of the effect pools: a one-off billboard (dust, smoke, sparks,
// puffs, clouds) and the fire-pot glows that stay on their pots. The pools are kept by the
// particle effects, which install themselves here; until then no billboard is free, so the
// models spawn nothing and draw no numbers for it.
#pragma once

#include <cstdint>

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

class CastleEffects {
 public:
  virtual ~CastleEffects() = default;
  // Whether the effect pool has a billboard free (a spawner draws its numbers only then).
  virtual bool HasFree() { return false; }
  virtual void Spawn(const CastleBillboard&) {}
  // The colour (R, G, B) of an effect colour table entry.
  virtual uint32_t EffectColour(int) { return 0; }
  virtual FirePotGlow FirePotAlloc(const CastleBillboard&) { return nullptr; }
  // Moves a glow (camera-space point; null keeps it) and sets its death tick and colour (0
  // keeps each).
  virtual void FirePotUpdate(FirePotGlow, const float[3], uint32_t, uint32_t) {}
  virtual int32_t FirePotKind(FirePotGlow) { return 0; }
  virtual void FirePotSetKind(FirePotGlow, int32_t) {}
  virtual void FirePotRetire(FirePotGlow) {}
};

// Makes the given effects those in force (not owned; null: none).
void CastleEffects_Install(CastleEffects* effects);
CastleEffects& CastleEffects_Get();

}  // namespace world
