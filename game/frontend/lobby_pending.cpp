/*
 * Empty bodies that let the lobby link and run: callbacks answer 0, drawings draw nothing.
 */
#include "game/frontend/lobby_pending.h"

namespace fe {

int Setup_OnSwitchToggle(UiWidget*) { return 0; }
int Setup_OnCounterMinus(UiWidget*) { return 0; }
int Setup_OnCounterPlus(UiWidget*) { return 0; }
void SetupPanel_DrawMinimapFrame() {}
void SetupPanel_DrawOptionLabels() {}
void SetupPanel_DrawOptionValues() {}

}  // namespace fe
