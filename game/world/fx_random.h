// The presentation's own random generator. Draws that only serve the picture (camera shake and
// the like) come from here, never from the game generator: frame counts differ between peers,
// so a shared draw per frame would part their worlds.
#pragma once

#include <cstdint>

void FxRng_Seed(uint32_t seed);
// 0..32767, the same formula as the game generator over a state of its own.
int32_t FxRng_Next();
