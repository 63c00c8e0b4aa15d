#include "game/world/fx_random.h"

namespace {
uint32_t g_fxSeed = 0;
}

void FxRng_Seed(uint32_t seed) { g_fxSeed = seed; }

int32_t FxRng_Next() {
  g_fxSeed = g_fxSeed * 214013u + 2531011u;
  return static_cast<int32_t>((g_fxSeed >> 16) & 0x7FFF);
}
