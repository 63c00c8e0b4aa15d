// The castle models' effects drawn from the billboard pools: one-off billboards come from the
// effect pool, the fire-pot glows from the fire pool.
#pragma once

#include "game/world/castle_effects.h"

namespace world {

// The effects to install with `CastleEffects_Install` (lives as long as the program).
CastleEffects& CastleEffectPools();

}  // namespace world
