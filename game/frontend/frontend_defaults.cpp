// The front-end's defaults until the front-end screens land: the menu draws nothing and starts
// no game (closing the window ends the program); the screens reset the timers the core reads.
#include "game/core/game_state.h"
#include "game/frontend/frontend_services.h"

void FrontendServices::MainMenu_LoadArt() {}
void FrontendServices::MainMenu_FreeArt() {}
void FrontendServices::MainMenu_Draw(int brightness) {}
void FrontendServices::Movie_Play() {}
void FrontendServices::WeaponShow_Load() { g_Game.videoIndex = 0; }
void FrontendServices::WeaponShow_Draw(int brightness) {}
void FrontendServices::WeaponShow_Free() {}
void FrontendServices::LoadingScreen_Show(int unused) {}
void FrontendServices::ResultScreen_Load() { g_Game.resultScreenTime = 0.0f; }
void FrontendServices::ResultScreen_DrawOutcome() {}
// With no buttons to press, the statistics part goes straight back to the menu.
void FrontendServices::ResultScreen_DrawStats() { g_Game.statisticsTimer = 0.0f; }
void FrontendServices::ResultScreen_Free() {}
void FrontendServices::MedalScreen_Load() { g_Game.resultScreenTime = 0.0f; }
void FrontendServices::MedalScreen_Draw() {}
void FrontendServices::MedalScreen_Free() {}
void FrontendServices::Slideshow_ShowStartup() {}
void FrontendServices::Slideshow_ShowIdle() {}
void FrontendServices::Slideshow_ShowExit() {}
void FrontendServices::Setup_ApplyDefaultPreset() {}
void FrontendServices::Setup_SaveCustomOptions() {}
void FrontendServices::Setup_SaveLobbyOptions() {}
void FrontendServices::Setup_RestoreLobbyOptions() {}
int FrontendServices::Setup_GetGameType() { return 2; }  // the default preset: tactics
int FrontendServices::Setup_GetTypeOption(int kind) { return kind; }
void FrontendServices::Setup_ApplySlotMultipliers() {}
void FrontendServices::Lobby_Free() {}
