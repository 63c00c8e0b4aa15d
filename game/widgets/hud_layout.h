// The head-up display's shared conventions: the layout index that picks one value of every
// six-column layout table by screen width, the half width, the player colours, and the level's
// HUD fonts, dial, crests and health colour ramps that its loader fills.
#pragma once

#include <cstdint>

#include "renderer/include/prs_types.h"

namespace widgets {

constexpr int kLayouts = 6;
using LayoutTable = int32_t[kLayouts];

// 0-5 for widths 640, 800, 1024, 1280, 1600, 2048; any other width 0.
int Hud_LayoutIndex();
// The table's value for the current width.
int32_t Hud_Pick(const LayoutTable& table);
// Screen size; an unlisted width has 480 lines.
int32_t Hud_Width();
int32_t Hud_Height();
// 320, 400, 512, 640, 800, 1024 by layout index.
int32_t Hud_HalfWidth();
// Height of the bottom bar: 140 below 1024, else 224.
int32_t Hud_BarHeight();
// Castle-plan cell: 3 pixels with the small art, 5 with the large.
int32_t Hud_PlanCell();

// First and second colour of a player's colour row (by the level's colour entry, held to the
// table).
uint32_t Hud_PlayerColour(int player);
uint32_t Hud_PlayerColour2(int player);
uint32_t Hud_ColourRow(int row, int entry);

// A colour of three health ramps read back to back, counted from the start of ramp r (0-2) and
// held inside them: 1 the piece ramp, 2 the weapon ramp, and 0 the one before the piece ramp.
// The shared gradients hold only the two, so ramp 0 repeats the weapon ramp.
uint32_t Hud_Ramp(int ramp, int index);
inline uint32_t Hud_PieceRamp(int index) { return Hud_Ramp(1, index); }
inline uint32_t Hud_WeaponRamp(int index) { return Hud_Ramp(2, index); }

// The level's font: 0 the HUD text, 1 the large, 2 the small, 3 the numbers; unchanged while
// none is loaded.
void Hud_SetFont(int font);

// The 16.16 health of an object on the 0-255 scale: hp * 255 / max, at least 1 (1 when max is 0).
int32_t Hud_Health255(int32_t hp, int32_t max);

// The match rules the panels share.
// Arcade match of chapter 7 or 8 (free shots, no repair); the wider arcade test of reload,
// repair and colours is the simulation's Rules_IsArcadeVariant().
bool Hud_ArcadeChapter78();
bool Hud_HasFinishedBuilding(int player, int kind);
int32_t Hud_ShownGold(int player);
bool Hud_NightLocked();

}  // namespace widgets
