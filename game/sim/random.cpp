#include "game/sim/random.h"

namespace {
uint32_t g_seed = 0;
}

void Rng_Seed(uint32_t seed) { g_seed = seed; }
uint32_t Rng_GetSeed() { return g_seed; }

int32_t Rng_Next() {
  g_seed = g_seed * 214013u + 2531011u;
  return static_cast<int32_t>((g_seed >> 16) & 0x7FFF);
}

uint32_t Rng_Below(uint32_t mask, uint32_t bound) {
  if (mask == 0) return 0;
  // A bound of 0 can never be met; give 0 instead of drawing for ever.
  if (bound == 0) return 0;
  uint32_t r;
  do {
    r = static_cast<uint32_t>(Rng_Next());
    if (mask > 0x7FFF) r |= static_cast<uint32_t>(Rng_Next()) << 15;
    r &= mask;
  } while (r >= bound);
  return r;
}
