// The in-game interface's face: every seam it answers, each header included here, and the one
// install call main makes before the game runs.
//   game/core/ui_services.h           Ui_Install: the shell's input, frame and ticker calls
//   game/sim/ui_hooks.h               Ui_InstallHooks: the screen switch, the popup and cursor
//                                     refresh and the event log the rules call
//   game/widgets/frame_ui_services.h  Frame_InstallUi: what the battlefield frame draws of the
//                                     interface and the view state it follows
//   game/widgets/frontend_ui_services.h  FrontendUi_Install: the popup and the screen switch
//                                     the front end reaches
//   game/core/ui_services.h           UiRead_Install: what the other rooms read of the interface
//   game/widgets/screen_table.h       Ui_InstallScreens: the rows of the interface's screens
#pragma once

#include "game/core/ui_services.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/frame_ui_services.h"
#include "game/widgets/frontend_ui_services.h"
#include "game/widgets/screen_table.h"

void Ui_InstallSubsystem();
// The interface's reads alone, for a run that drives the interface's screens without its other
// seams (part of Ui_InstallSubsystem).
void Ui_InstallRead();
// The interface's rows of the screen table alone, for a run that drives the screen switch
// without its other seams (part of Ui_InstallSubsystem).
void Ui_InstallScreens();
