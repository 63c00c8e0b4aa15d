#include "game/core/game_state.h"

GameState g_Game;

void Assets_EmptyHook() {}
