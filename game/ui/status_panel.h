// The castle status panel of the castle view, the popup screen and the game-info page: the tax
// rate, the crest, the health of the selected piece and of the weapon on it, the progress of
// research or magic in the selected building, the enemy plan of the target; and the states of
// the four context buttons and the two tax buttons.
#pragma once

#include <cstdint>

namespace ui {

// The widget ids of the castle screens' tax buttons.
constexpr int32_t kTaxDownButton = 1001;
constexpr int32_t kTaxUpButton = 1002;

// Tax-down is Disabled at 0, tax-up from 80 on; a Disabled one becomes Normal otherwise.
void Hud_UpdateTaxButtons(int rate);

// The percentage a health bar shows (hp * 100 / max, at least 1), and the weapon's (the upper
// half of its host's health: hp * 200 / max - 100, at least 1).
int32_t Hud_PiecePercent(int32_t hp, int32_t max);
int32_t Hud_WeaponPercent(int32_t hp, int32_t max);

void Hud_DrawStatusPanel();

}  // namespace ui
