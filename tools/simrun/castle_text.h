// A castle as a text grid: one character per castle cell (32 columns, 24 rows).
#pragma once

#include <string>

namespace simrun {

// A heading line (gold, counts) and the grid; a weapon or ruin shows over the piece under it.
std::string CastleText(int player);
// The characters and what they stand for.
std::string CastleLegend();

}  // namespace simrun
