/*
 * Holds the one shared g_Game object and the one-line setters that write its fields directly, with
 * no checks.
 */
#include "game/core/game_state.h"

#include "game/core/world_services.h"

GameState g_Game;

void Game_SetPause(bool paused) { g_Game.pauseFlag = paused ? 1 : 0; }
void Game_ReturnToMenus() { g_Game.menuFlag = 1; }
void Game_LeaveMenus() { g_Game.menuFlag = 0; }
void Game_SetWidgetInput(bool enabled) { g_Game.widgetInput = enabled ? 1 : 0; }
void Game_ChooseVideo(uint8_t index) { g_Game.videoIndex = index; }
void Game_RestartResultTimer() { g_Game.resultScreenTime = 0.0f; }
// Nothing clamps the timer here: 10 less 10.5 leaves -0.5.
void Game_CountDownStatistics(float seconds) { g_Game.statisticsTimer -= seconds; }

void Assets_EmptyHook() {}
