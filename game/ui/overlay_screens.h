// The two screens laid over a running match: the help picture over the castle plan and the
// event log, and the view of a player whose castle has fallen, where the camera follows the
// viewed player's castle and a click passes the view on.
#pragma once

#include "game/widgets/widget_list.h"

namespace ui {

void HelpScreen_Build();
int HelpScreen_OnClick(UiWidget* widget);
void HelpScreen_Draw();
void Spectator_Build();
int Spectator_OnClick(UiWidget* widget);
void Spectator_Draw();

// The spectator's text row for a screen width column (0-5).
int Spectator_TextRow(int column);
// The next or previous player that takes part in the level, from the viewed player on; the
// viewed player itself when no other does.
int Spectator_StepPlayer(int from, int direction);

}  // namespace ui
