// The controls of the set-up record's rule options: a minus and a plus repeat button for each
// counter, a toggle button for each switch but one. Their callbacks step the counters within
// their limits (at most once per 200 ms while held), keep the switches' coupling rules, and give
// every switch control the look of its switch.
#pragma once

#include <cstdint>

struct UiWidget;

namespace fe {

// Source y of a switch control's picture on the main menu's sheet.
constexpr int32_t kSwitchOnSourceY = 0;
constexpr int32_t kSwitchOffSourceY = 66;
// Two steps of one held counter button lie at least this far apart on the frame clock.
constexpr uint32_t kCounterRepeatMs = 200;

// The switch that control id 1000 + k changes (k 0-14), -1 outside the ids.
int SwitchOfControl(int32_t id);
// The counter that the minus (2000 + i) or plus (2010 + i) control changes, -1 outside the ids.
int CounterOfControl(int32_t id);

// Press callbacks of the plus and minus repeat buttons.
int Setup_OnCounterPlus(UiWidget* widget);
int Setup_OnCounterMinus(UiWidget* widget);
// Click callback of the switch controls.
int Setup_OnSwitchToggle(UiWidget* widget);
// Disables each minus and plus button at its counter's limit and enables it again off it.
void Setup_UpdateCounterButtons();
// Gives every switch control the look of its switch.
void Setup_ShowSwitches();

}  // namespace fe
