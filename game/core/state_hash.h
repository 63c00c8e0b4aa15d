// One hash of the whole simulation: the four player records and names, the action pool, the
// burning spots, the collision grid, the level records and tables, the generator and the clock. Two worlds that
// agree on it agree on everything the rules read.
#pragma once

#include <cstdint>

uint64_t Sim_StateHash();
