// The one game random generator. Every rule draws from it, so the order of all draws inside a
// tick is part of what network peers must agree on.
#pragma once

#include <cstdint>

void Rng_Seed(uint32_t seed);
uint32_t Rng_GetSeed();
// 0..32767: seed = seed * 214013 + 2531011, bits 16-30 of the new seed.
int32_t Rng_Next();
// A value below bound drawn under mask (the smallest 2^n - 1 at least the bound); 0 for mask 0.
uint32_t Rng_Below(uint32_t mask, uint32_t bound);
