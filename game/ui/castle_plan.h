// The bottom bar of the game screens with the local player's castle plan (pieces coloured by
// health, weapons, the pulsing build-cursor frame), and the message bar with the newest event
// message fading out and, while paused or switched on, the history of the last messages.
#pragma once

#include <cstdint>

namespace ui {

void Hud_DrawCastlePlan();
void Hud_DrawEventLog();

// Top-left corner of the left (0) or right (1) plan square.
void Hud_PlanSquare(int side, int32_t* x, int32_t* y);
// The piece at a cell of a player's piece grid, or -1 (no piece: empty, reserved or no index).
int Hud_PieceAt(int player, int x, int z);
// Health of the piece under a weapon's cell on the 0-255 scale, or -1 when it stands on none.
int32_t Hud_WeaponHostHealth(int player, int slot);
// The pulse grey of the cursor frame at the clock (127-255).
uint32_t Hud_CursorPulseGrey(float clock);
// Alpha of the newest event message at the tick (negative: gone).
int32_t Hud_MessageAlpha(uint32_t tick, int32_t messageTick);

}  // namespace ui
