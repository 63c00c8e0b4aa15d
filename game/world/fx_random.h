// The presentation's own random generator. Draws that only serve the picture (camera shake and
// the like) come from here, never from the game generator: frame counts differ between peers,
// so a shared draw per frame would part their worlds.
#pragma once

#include <cstdint>

namespace world {

// Starts both streams from the seed.
void FxRng_Seed(uint32_t seed);
// 0..32767, the same formula as the game generator over a state of its own. The effects draw
// from it in the game's ticks, so every peer draws the same bursts, smoke and ruins.
int32_t FxRng_Next();
// The same over a second state, for draws that go with the frames (the rain's streaks, the
// camera's shake): a peer that draws more frames than another leaves the effects' stream where
// the other has it.
int32_t FxRng_NextPerFrame();
// Where the effects' stream stands: after a tick, the same on every peer of a match.
uint32_t FxRng_State();

}  // namespace world
