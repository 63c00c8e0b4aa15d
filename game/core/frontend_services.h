// What the program shell asks of the front-end screens: the main menu, videos, the weapon
// picture, the loading, result and medal screens, the slide shows and the match set-up store.
// What the simulation asks of it is in game/sim/frontend_hooks.h. Without the front-end the
// menu draws nothing and starts no game (closing the window ends the program).
#pragma once

#include "game/sim/frontend_hooks.h"
#include "game/sim/seam.h"
#include "game/sim/ui_hooks.h"

// The default statistics part: with no buttons to press, it goes straight back to the menu.
void Frontend_EndStatistics();

// clang-format off
#define ZW_FRONTEND_SERVICES(X, ZW_C) \
  X(ZW_C, void, MainMenu_LoadArt, (), (), ) \
  X(ZW_C, void, MainMenu_FreeArt, (), (), ) \
  X(ZW_C, void, MainMenu_Draw, (int brightness), (brightness), ) \
  X(ZW_C, void, Movie_Play, (), (), ) \
  /* Why the last film did not show, for the player; null when it played. */ \
  X(ZW_C, const char*, Movie_Unavailable, (), (), nullptr) \
  X(ZW_C, void, WeaponShow_Load, (), (), ) \
  X(ZW_C, void, WeaponShow_Draw, (int brightness), (brightness), ) \
  X(ZW_C, void, WeaponShow_Free, (), (), ) \
  X(ZW_C, void, LoadingScreen_Show, (int unused), (unused), ) \
  X(ZW_C, void, ResultScreen_Load, (), (), ) \
  X(ZW_C, void, ResultScreen_DrawOutcome, (), (), ) \
  X(ZW_C, void, ResultScreen_DrawStats, (), (), Frontend_EndStatistics()) \
  X(ZW_C, void, ResultScreen_Free, (), (), ) \
  X(ZW_C, void, MedalScreen_Load, (), (), ) \
  X(ZW_C, void, MedalScreen_Draw, (), (), ) \
  X(ZW_C, void, MedalScreen_Free, (), (), ) \
  X(ZW_C, void, Slideshow_ShowStartup, (), (), ) \
  X(ZW_C, void, Slideshow_ShowIdle, (), (), ) \
  X(ZW_C, void, Slideshow_ShowExit, (), (), ) \
  /* Match set-up. */ \
  X(ZW_C, void, Setup_ApplyDefaultPreset, (), (), ) \
  X(ZW_C, void, Setup_SaveCustomOptions, (), (), ) \
  X(ZW_C, void, Setup_SaveLobbyOptions, (), (), ) \
  X(ZW_C, void, Setup_RestoreLobbyOptions, (), (), ) \
  X(ZW_C, void, Lobby_Free, (), (), ) \
  /* The message screen with a text in a box of the given size; without the front end only the screen changes. */ \
  X(ZW_C, void, MessageScreen_Open, (const char* text, int width, int height), (text, width, height), Screen_SetType(kScreenMessage)) \
  /* The games the open LAN browser lists, for a replay waiting on them (0 when closed). */ \
  X(ZW_C, int, LanBrowser_GamesListed, (), (), 0)
// clang-format on

class FrontendServices {
 public:
  virtual ~FrontendServices() = default;
  ZW_FRONTEND_SERVICES(ZW_SEAM_METHOD, _)
};

// Makes the given services those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(FrontendServices, ZW_FRONTEND_SERVICES, Frontend_Install)

ZW_FRONTEND_SERVICES(ZW_SEAM_CALL, _)
