/*
 * Defines the shared screen type and interface values at their starting state.
 */
#include "game/ui/ui_state.h"

namespace ui {

uint8_t ML_MenueTyp = kScreenDebug;
UiState g_Ui;

}  // namespace ui
