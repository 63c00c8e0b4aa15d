// The castle models' effects drawn from the billboard pools: one-off billboards come from the
// effect pool, the fire-pot glows from the fire pool.
#pragma once

#include "game/world/castle_effects.h"

namespace world {

// The effects drawn from the pools (lives as long as the program), and their install as the
// castle models' effects.
CastleEffects& CastleEffectPools();
void CastleEffectPools_Install();

}  // namespace world
