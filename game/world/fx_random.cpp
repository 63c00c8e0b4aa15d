/*
 * Steps a 32-bit linear congruential state that wraps on overflow and returns bits 16 to 30; both
 * streams start equal, then advance separately.
 */
#include "game/world/fx_random.h"

namespace world {

namespace {
uint32_t g_fxSeed = 0;
uint32_t g_frameSeed = 0;

int32_t Step(uint32_t* state) {
  *state = *state * 214013u + 2531011u;
  return static_cast<int32_t>((*state >> 16) & 0x7FFF);
}
}  // namespace

void FxRng_Seed(uint32_t seed) { g_fxSeed = g_frameSeed = seed; }

int32_t FxRng_Next() { return Step(&g_fxSeed); }

int32_t FxRng_NextPerFrame() { return Step(&g_frameSeed); }

uint32_t FxRng_State() { return g_fxSeed; }

}  // namespace world
