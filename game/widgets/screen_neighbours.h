// What the briefing, tutorial, help and spectator screens ask of their neighbours: the speech
// that a briefing starts and its buttons end, the interface fonts the level loads, the
// animation clock that makes the tutorial button pulse, and the level's help picture and coats
// of arms. Until those neighbours land, the speech stays untouched, the menu fonts stand in
// for the level's, the clock stands still and there are no level pictures.
#pragma once

#include <cstdint>

#include "game/sim/seam.h"
#include "renderer/include/prs_types.h"

FontHandle Ui_MenuPlainFont();
FontHandle Ui_MenuOutlinedFont();

// clang-format off
#define ZW_SCREEN_SOUND_NEIGHBOURS(X, ZW_C) \
  /* Sound: end the narrator's clip and the speech stream. */ \
  X(ZW_C, void, Speech_CloseClip, (), (), ) \
  X(ZW_C, void, Speech_Stop, (), (), )

#define ZW_SCREEN_WORLD_NEIGHBOURS(X, ZW_C) \
  /* World presentation: the interface fonts of the level (plain and outlined). */ \
  X(ZW_C, FontHandle, UiFont_Plain, (), (), Ui_MenuPlainFont()) \
  X(ZW_C, FontHandle, UiFont_Outlined, (), (), Ui_MenuOutlinedFont()) \
  /* The animation clock (seconds, wrapping at 256). */ \
  X(ZW_C, float, AnimClock_Seconds, (), (), 0.0f) \
  /* The level's help picture (640 x 480) and a player's coat of arms (64 x 64); null when not loaded. */ \
  X(ZW_C, TextureHandle, Level_HelpPicture, (), (), nullptr) \
  X(ZW_C, TextureHandle, Level_CoatOfArms, (int player), (player), nullptr)
// clang-format on

// One seam per neighbour, so that each installs its own part without replacing the other's.
class ScreenSoundNeighbours {
 public:
  virtual ~ScreenSoundNeighbours() = default;
  ZW_SCREEN_SOUND_NEIGHBOURS(ZW_SEAM_METHOD, _)
};
class ScreenWorldNeighbours {
 public:
  virtual ~ScreenWorldNeighbours() = default;
  ZW_SCREEN_WORLD_NEIGHBOURS(ZW_SEAM_METHOD, _)
};

// Makes the given part those in force (not owned; null restores its defaults).
ZW_SEAM_INSTALLER(ScreenSoundNeighbours, ZW_SCREEN_SOUND_NEIGHBOURS, ScreenSoundNeighbours_Install)
ZW_SEAM_INSTALLER(ScreenWorldNeighbours, ZW_SCREEN_WORLD_NEIGHBOURS, ScreenWorldNeighbours_Install)

// Both at once, for tests that stand in for both neighbours with one object.
class ScreenNeighbours : public ScreenSoundNeighbours, public ScreenWorldNeighbours {};
void ScreenNeighbours_Install(ScreenNeighbours* neighbours);

ZW_SCREEN_SOUND_NEIGHBOURS(ZW_SEAM_CALL, _)
ZW_SCREEN_WORLD_NEIGHBOURS(ZW_SEAM_CALL, _)
