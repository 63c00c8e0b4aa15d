// Stand-ins for what the lobby uses of the option panel that is not built yet: the switch and
// counter callbacks and the panel's drawing. Each is replaced by its module when it lands.
#pragma once

struct UiWidget;

namespace fe {

int Setup_OnSwitchToggle(UiWidget* widget);
int Setup_OnCounterMinus(UiWidget* widget);
int Setup_OnCounterPlus(UiWidget* widget);
void SetupPanel_DrawMinimapFrame();
void SetupPanel_DrawOptionLabels();
void SetupPanel_DrawOptionValues();

}  // namespace fe
