// The front end's face: every seam it answers, each header included here, and the one install
// call main makes before the game runs.
//   game/core/frontend_services.h     Frontend_Install: the menu frame, the picture shows, the
//                                     result and medal screens, the set-up presets
//   game/sim/frontend_hooks.h         Frontend_InstallHooks: the set-up values the rules read
//   game/widgets/interface_neighbours.h  UiFrontendNeighbours_Install: the front end's set-up
//                                     screens' state and free steps, the options popup and the
//                                     lobby messages
//   game/widgets/screen_table.h       Frontend_InstallScreens: the rows of the menu screens
#pragma once

#include "game/core/frontend_services.h"
#include "game/sim/frontend_hooks.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/screen_table.h"

void Frontend_InstallSubsystem();
// The front end's rows of the screen table alone, for a run that switches to its screens
// without its other seams (part of Frontend_InstallSubsystem).
void Frontend_InstallScreens();
