// One hash of the whole simulation: the four player records and names, the action pool, the
// burning spots, the collision grid and its node pool, the level records and tables, the wind, the
// world-rule, statistics and spell values, the generator and the clock, each field in a fixed
// byte order. Two worlds that agree on it agree on everything the rules read. Per-peer view
// values (the local player, the faced player, the local player's message pacing and the
// narrator's ticks of the local player) are left out.
#pragma once

#include <cstdint>

uint64_t Sim_StateHash();
