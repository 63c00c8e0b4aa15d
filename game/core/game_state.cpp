#include "game/core/game_state.h"

#include "game/core/world_services.h"

GameState g_Game;

void Assets_EmptyHook() {}
