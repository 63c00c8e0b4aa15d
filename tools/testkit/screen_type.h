// Puts a test on a screen whether or not the interface is installed: sets the interface's own
// screen type and the one the simulation's default switch keeps, which the other rooms read
// when no interface answers.
#pragma once

#include <cstdint>

#include "game/sim/ui_hooks.h"
#include "game/ui/ui_state.h"

inline void SetScreenTypeForTest(int type) {
  ui::ML_MenueTyp = static_cast<uint8_t>(type);
  Ui_SetKeptScreenType(type);
}
