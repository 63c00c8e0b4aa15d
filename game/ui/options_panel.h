// The in-game options page: the four rows of effect, music and speech volume and the
// commentary level with their bars, and the step buttons' states at the ends of each range.
#pragma once

#include <cstdint>

namespace ui {

// One frame of the options page (screen 21).
void Hud_DrawOptionsPanel();

// The filled width of a bar of the given full width: volumes 0-127, the commentary level 0-4.
int32_t Options_BarFill(int32_t barWidth, int32_t value, int32_t maximum);

}  // namespace ui
