// The game loop: fixed ticks from the game clock, the work of one tick and of one frame, the
// client's pacing behind the released tick, the message pump and the per-frame screen check.
#pragma once

// Takes every pending message; returns 0 when it met the quit message (and sets the quit
// flag), else 1 after switching the floating-point rounding to truncation.
int App_PumpMessages();

// Corrects the current screen type once per frame (the menu's and the game's).
void Screen_CheckCurrent();

// One tick's work (not paused): presentation steps, due actions, world rules, network
// bookkeeping, then the tick counter and the day counter move on.
void Game_RunTick();
// Before every tick, the warm-up tick's too: the view the rules read (g_LocalView) as the
// interface and the camera stand now.
void Game_StampLocalView();
// The warm-up tick before a level's first frame (no network work; the counter stands).
void Game_RunWarmUpTick();
// Runs frames until the quit flag, a game-end state or a lost session ends the game.
void Game_RunLoop();
