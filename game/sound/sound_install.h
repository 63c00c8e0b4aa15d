// The sound system's face: every seam it answers, each header included here, and the install
// call main makes before the game runs.
//   game/core/sound_services.h        Sound_Install: the shell's samples, music and listener
//   game/sim/sound_hooks.h            Sound_InstallHooks: the samples and lines the rules sound
//   game/widgets/interface_neighbours.h  UiSoundNeighbours_Install: the volumes and the speech
//                                     the interface asks for
//   game/widgets/screen_neighbours.h  ScreenSoundNeighbours_Install: the speech the briefing
//                                     screens end
#pragma once

#include "game/core/sound_services.h"
#include "game/sim/sound_hooks.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/screen_neighbours.h"

void Sound_InstallSubsystem();
// Puts the silent defaults back (tests).
void Sound_UninstallSubsystem();
