// The network session's face: every seam it answers, each header included here, and the one
// install call main makes before the game runs.
//   game/core/session_services.h      Session_Install: the shell's session start, poll and end
//   game/sim/session_hooks.h          Session_InstallHooks: the events and turns of the rules
//   game/widgets/interface_neighbours.h  UiSessionNeighbours_Install: the client start, quit,
//                                     pause and chat the interface sends
//   game/widgets/frontend_session_services.h  FrontendSession_Install: the lobby's and the
//                                     browser's session calls
//   game/widgets/frontend_neighbours.h  FrontendSessionNeighbours_Install: the match figures
//                                     and the host's back-to-menu message
//   game/session/net_session.h        Net_SetUiHooks: the ticker, pause and lobby lines it
//                                     hands to the interface and the front end
#pragma once

#include "game/core/session_services.h"
#include "game/session/net_session.h"
#include "game/sim/session_hooks.h"
#include "game/widgets/frontend_neighbours.h"
#include "game/widgets/frontend_session_services.h"
#include "game/widgets/interface_neighbours.h"

void Session_InstallSubsystem();
