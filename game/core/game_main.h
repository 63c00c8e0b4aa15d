// The game program's main routine: start-up in a fixed order, the outer loop of menu phase,
// level preparation, game loop and end of game, and the exit sequence or the short shutdown.
#pragma once

#include "game/core/renderer_binding.h"

class CInputWnd;

constexpr int kLanSearchPort = 4883;
constexpr int kGamePort = 4882;
constexpr int kLevelWorkBytes = 32768;
constexpr int kFlagMapBytes = 4096;

void App_SetNetworkDefaults();

// Runs the whole program on the caller's thread with the given window. Returns 1 after the
// exit sequence, 0 when start-up failed or a screen could not be opened. The renderer library
// is looked for under the given name (tests pass a library of their own).
int Game_Main(CInputWnd& window, const char* rendererLibrary = kRendererLibraryName);

// The campaign tables: the intro video of a level (0 none) and whether it has a second level
// record part. Out-of-table chapters and levels have neither.
int Game_IntroVideo(int chapter, int level);
bool Game_HasSecondPart(int chapter, int level);
