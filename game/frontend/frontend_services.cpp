// The core calls these; each forwards to the services in force (the defaults, or what a
// subsystem or a test installed).
#include "game/frontend/frontend_services.h"

namespace {

// Serves every call until something is installed, and again after an install of null.
FrontendServices g_Default;
// Never null: it starts at the defaults and Frontend_Install replaces null with them, which is why
// the forwards below do not test it.
FrontendServices* g_Current = &g_Default;

}  // namespace

// Only the pointer is kept, so the caller's object must stay alive until other services, or null,
// are installed.
void Frontend_Install(FrontendServices* services) { g_Current = services ? services : &g_Default; }

// Each forward looks up the current services at the moment of the call. Installing others between
// a Load and its Free would therefore send the two to different objects, so switch only while no
// screen's art is loaded.
void MainMenu_LoadArt() { g_Current->MainMenu_LoadArt(); }
void MainMenu_FreeArt() { g_Current->MainMenu_FreeArt(); }
void MainMenu_Draw(int brightness) { g_Current->MainMenu_Draw(brightness); }
void Movie_Play() { g_Current->Movie_Play(); }
void WeaponShow_Load() { g_Current->WeaponShow_Load(); }
void WeaponShow_Draw(int brightness) { g_Current->WeaponShow_Draw(brightness); }
void WeaponShow_Free() { g_Current->WeaponShow_Free(); }
void LoadingScreen_Show(int unused) { g_Current->LoadingScreen_Show(unused); }
void ResultScreen_Load() { g_Current->ResultScreen_Load(); }
void ResultScreen_DrawOutcome() { g_Current->ResultScreen_DrawOutcome(); }
void ResultScreen_DrawStats() { g_Current->ResultScreen_DrawStats(); }
void ResultScreen_Free() { g_Current->ResultScreen_Free(); }
void MedalScreen_Load() { g_Current->MedalScreen_Load(); }
void MedalScreen_Draw() { g_Current->MedalScreen_Draw(); }
void MedalScreen_Free() { g_Current->MedalScreen_Free(); }
void Slideshow_ShowStartup() { g_Current->Slideshow_ShowStartup(); }
void Slideshow_ShowIdle() { g_Current->Slideshow_ShowIdle(); }
void Slideshow_ShowExit() { g_Current->Slideshow_ShowExit(); }
void Setup_ApplyDefaultPreset() { g_Current->Setup_ApplyDefaultPreset(); }
void Setup_SaveCustomOptions() { g_Current->Setup_SaveCustomOptions(); }
void Setup_SaveLobbyOptions() { g_Current->Setup_SaveLobbyOptions(); }
void Setup_RestoreLobbyOptions() { g_Current->Setup_RestoreLobbyOptions(); }
// The answer comes back unchanged, so its meaning is set by the services in force.
int Setup_GetGameType() { return g_Current->Setup_GetGameType(); }
int Setup_GetTypeOption(int kind) { return g_Current->Setup_GetTypeOption(kind); }
void Setup_ApplySlotMultipliers() { g_Current->Setup_ApplySlotMultipliers(); }
void Lobby_Free() { g_Current->Lobby_Free(); }
