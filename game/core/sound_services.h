// What the program shell asks of the sound system: its life, the per-frame update, music and
// volumes; the presentation calls the crank of a thrower being wound up, lightning strikes and
// spell rings through it too. What the simulation asks of it (effect sounds, speech, the
// narrator) is in game/sim/sound_hooks.h. Without the sound system the defaults are silent.
#pragma once

#include "game/sim/seam.h"
#include "game/sim/sound_hooks.h"
#include "renderer/include/prs_types.h"

// clang-format off
#define ZW_SOUND_SERVICES(X, ZW_C) \
  X(ZW_C, void, Sound_Init, (), (), ) \
  X(ZW_C, void, Sound_Shutdown, (), (), ) \
  X(ZW_C, void, Sound_Update, (), (), ) \
  X(ZW_C, void, Sound_ResetEmitters, (), (), ) \
  X(ZW_C, void, Sound_StopAll, (), (), ) \
  X(ZW_C, void, Music_Open, (int track), (track), ) /* 0-27 level by map number, 28 menu, 29 fanfare */ \
  X(ZW_C, void, Music_Play, (), (), ) \
  X(ZW_C, void, Music_Close, (), (), ) \
  X(ZW_C, void, Music_SetVolume, (int volume), (volume), ) /* 0-255 */ \
  X(ZW_C, void, Speech_SetVolume, (int volume), (volume), ) \
  X(ZW_C, void, Speech_SetHeadResources, (TextureHandle texture, TextureHandle mask), (texture, mask), ) /* null, null before the level frees them */ \
  X(ZW_C, void, Sound_PlayTension, (int player, int slot), (player, slot), ) /* the firing animation winds a thrower up */ \
  X(ZW_C, void, Sound_PlayLightning, (int x, int y, int z), (x, y, z), ) /* a bolt strikes; world units */ \
  X(ZW_C, void, Sound_PlaySpellCast, (float x, float y, float z), (x, y, z), ) /* a spell ring starts; renderer units */
// clang-format on

class SoundServices {
 public:
  virtual ~SoundServices() = default;
  ZW_SOUND_SERVICES(ZW_SEAM_METHOD, _)
};

// Makes the given services those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(SoundServices, ZW_SOUND_SERVICES, Sound_Install)

ZW_SOUND_SERVICES(ZW_SEAM_CALL, _)
