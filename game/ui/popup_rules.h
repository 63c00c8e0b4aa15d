// Which rows of the open popup are shown and which are greyed: the local player's castle,
// money, research, spells, limits and time in a match, the profiles in the main menu.
#pragma once

#include <cstdint>

namespace ui {

void Popup_Rebuild(int32_t force);
// Removes a row by index; a row at or past the row count drops the last row.
void Popup_RemoveRow(int row);

}  // namespace ui
