// The front end's face: every seam it answers, each header included here, and the one install
// call main makes before the game runs.
//   game/core/frontend_services.h     Frontend_Install: the menu frame, the picture shows, the
//                                     result and medal screens, the set-up presets
//   game/sim/frontend_hooks.h         Frontend_InstallHooks: the set-up values the rules read
//   game/widgets/interface_neighbours.h  UiFrontendNeighbours_Install: the front end's screens'
//                                     build, free and draw steps, the options popup and the
//                                     lobby messages
#pragma once

#include "game/core/frontend_services.h"
#include "game/sim/frontend_hooks.h"
#include "game/widgets/interface_neighbours.h"

void Frontend_InstallSubsystem();
