// What the game core asks of the front-end screens: the main menu, videos, the weapon picture,
// the loading, result and medal screens, the slide shows and the match set-up store. The calls
// forward to the services in force; until the front-end itself lands, the defaults do the least
// the core relies on. Tests install recording fakes.
#pragma once

#include <cstdint>

class FrontendServices {
 public:
  virtual ~FrontendServices() = default;

  virtual void MainMenu_LoadArt();
  virtual void MainMenu_FreeArt();
  virtual void MainMenu_Draw(int brightness);
  virtual void Movie_Play();
  virtual void WeaponShow_Load();
  virtual void WeaponShow_Draw(int brightness);
  virtual void WeaponShow_Free();
  virtual void LoadingScreen_Show(int unused);
  virtual void ResultScreen_Load();
  virtual void ResultScreen_DrawOutcome();
  virtual void ResultScreen_DrawStats();
  virtual void ResultScreen_Free();
  virtual void MedalScreen_Load();
  virtual void MedalScreen_Draw();
  virtual void MedalScreen_Free();
  virtual void Slideshow_ShowStartup();
  virtual void Slideshow_ShowIdle();
  virtual void Slideshow_ShowExit();

  // Match set-up.
  virtual void Setup_ApplyDefaultPreset();
  virtual void Setup_SaveCustomOptions();
  virtual void Setup_SaveLobbyOptions();
  virtual void Setup_RestoreLobbyOptions();
  virtual int Setup_GetGameType();  // 0 arcade, 1 quick, 2 tactics, 3 strategy
  virtual int Setup_GetTypeOption(int kind);
  virtual void Setup_ApplySlotMultipliers();
  virtual void Lobby_Free();
};

// Makes the given services those in force (not owned; null restores the defaults).
void Frontend_Install(FrontendServices* services);

void MainMenu_LoadArt();
void MainMenu_FreeArt();
void MainMenu_Draw(int brightness);
void Movie_Play();
void WeaponShow_Load();
void WeaponShow_Draw(int brightness);
void WeaponShow_Free();
void LoadingScreen_Show(int unused);
void ResultScreen_Load();
void ResultScreen_DrawOutcome();
void ResultScreen_DrawStats();
void ResultScreen_Free();
void MedalScreen_Load();
void MedalScreen_Draw();
void MedalScreen_Free();
void Slideshow_ShowStartup();
void Slideshow_ShowIdle();
void Slideshow_ShowExit();
void Setup_ApplyDefaultPreset();
void Setup_SaveCustomOptions();
void Setup_SaveLobbyOptions();
void Setup_RestoreLobbyOptions();
int Setup_GetGameType();
int Setup_GetTypeOption(int kind);
void Setup_ApplySlotMultipliers();
void Lobby_Free();
