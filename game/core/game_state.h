// Program-wide values of the game program's spine: the quit and menu flags, the state of the
// game that runs, pause, fades and screen timers, the archive container and the level work
// buffers. The simulation's own values are in sim_state.h.
#pragma once

#include <cstdint>

#include "game/sim/sim_state.h"

struct ArcContainer;

struct GameState {
  int32_t quitFlag = 0;
  uint8_t menuFlag = 1;  // run the menu phase at the start of the next pass
  uint8_t pauseFlag = 0;
  uint8_t musicStarted = 0;
  int32_t widgetInput = 1;        // 0 during fades and picture shows
  float fadeTime = 0.0f;          // seconds
  float resultScreenTime = 0.0f;  // seconds; the result and medal screens reset it
  float statisticsTimer = 0.0f;   // set to 10 by the level load
  uint8_t videoIndex = 0;         // the video Movie_Play shows
  uint8_t firstMenuPhaseDone = 0;
  ArcContainer* archive = nullptr;  // the container every game read goes through (may be null)
  uint32_t startupSeed = 0;
  int16_t* levelWork = nullptr;  // 32 KB, only during the level start
  uint8_t* flagMap = nullptr;    // 4096 bytes, only during the level start
  int32_t flagMapReleased = 1;
};

extern GameState g_Game;

// The other rooms change the flags above only through these.
void Game_SetPause(bool paused);
// The menu phase runs at the start of the next pass (a match or the menus go back to it), or
// not (a match starts from the menus).
void Game_ReturnToMenus();
void Game_LeaveMenus();
// Widgets take the mouse, or not (during fades and picture shows).
void Game_SetWidgetInput(bool enabled);
void Game_ChooseVideo(uint8_t index);
void Game_RestartResultTimer();
void Game_CountDownStatistics(float seconds);
