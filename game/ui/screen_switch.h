// The screen switch: the one routine that changes the current screen type, with the old
// screen's leave step and the new screen's build step.
#pragma once

#include <cstdint>

namespace ui {

// The aiming view's timers that every switch turns off (seconds, -1 off).
struct AimingViewTimers {
  float aimIndicatorTime = -1.0f;
  float weaponViewTime = -1.0f;
};
extern AimingViewTimers g_AimingView;

void Screen_SetType(uint8_t type);
// The game view the switch last left; 2 (the castle view) before any was left.
uint8_t Screen_LastGameView();
// Whether a build step is running (a switch asked for inside one waits for its end).
bool Screen_InBuildStep();

}  // namespace ui
