// The simulation calls these; each forwards to the hooks in force (the defaults, or what the
// interface or a test installed).
#include "game/sim/ui_hooks.h"

uint8_t ML_MenueTyp = kScreenDebug;
UiState g_Ui;

void Ui_KeepScreenType(int type) {
  ML_MenueTyp = static_cast<uint8_t>(type);
  if (Screen_IsGameView(type)) {
    g_Ui.lastGameView = static_cast<uint8_t>(type);
  }
  g_Ui.shotView = 0;
}

ZW_SEAM_DEFINE(UiHooks, ZW_UI_HOOKS, Ui_InstallHooks)
