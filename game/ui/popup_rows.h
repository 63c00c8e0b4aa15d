// The rows of the in-game popup (screen 1): their widgets down the left edge, the click that
// selects a row, which rows are greyed this frame, the slide in, and their labels.
#pragma once

#include <cstdint>

#include "game/widgets/widget_list.h"

namespace ui {

void Hud_BuildPopupRows();
int Hud_OnPopupRowClick(UiWidget* widget);
void Hud_UpdatePopupRows();
void Hud_DrawShopListLabels();

// The label of a send-gold row: the entry's text, a blank and the player's name, cut from its end
// until fits(text) holds (nothing is left when nothing fits).
template <typename Fits>
void PopupRows_FitLabel(char* text, Fits fits) {
  int n = 0;
  while (text[n] != '\0') ++n;
  while (n > 0 && !fits(text)) text[--n] = '\0';
}

// The screen point of row i's middle as the builder places it (x of the open column).
int32_t PopupRows_RowY(int row);

}  // namespace ui
