// The program shell calls these; each forwards to the services in force (the defaults, or what
// the front-end or a test installed).
#include "game/core/frontend_services.h"

#include "game/core/game_state.h"

void Frontend_EndStatistics() { g_Game.statisticsTimer = 0.0f; }

ZW_SEAM_DEFINE(FrontendServices, ZW_FRONTEND_SERVICES, Frontend_Install)
