// One hash of the whole simulation: every value the state list (sim_state_list.h) marks shared,
// in its order, each in a fixed byte order. Two worlds that agree on it agree on everything the
// rules read. Per-peer view values (the local player, the faced player, the local player's message
// pacing and the narrator's ticks of the local player) are left out.
#pragma once

#include <cstdint>

uint64_t Sim_StateHash();
