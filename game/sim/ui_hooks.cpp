// The simulation calls these; each forwards to the hooks in force (the defaults, or what the
// interface or a test installed).
#include "game/sim/ui_hooks.h"

namespace {
uint8_t g_keptScreenType = kScreenDebug;
}  // namespace

uint8_t Ui_KeptScreenType() { return g_keptScreenType; }
void Ui_SetKeptScreenType(int type) { g_keptScreenType = static_cast<uint8_t>(type); }

ZW_SEAM_DEFINE(UiHooks, ZW_UI_HOOKS, Ui_InstallHooks)
