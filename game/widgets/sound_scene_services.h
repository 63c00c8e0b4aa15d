// What the sound asks of the world presentation: the main world, which holds the game camera
// and so places the 3D listener. Until the presentation installs its part, there is no world
// and the listener stays where it was.
#pragma once

#include "game/sim/seam.h"
#include "renderer/include/prs_types.h"

// clang-format off
#define ZW_SOUND_SCENE_SERVICES(X, ZW_C) \
  X(ZW_C, WorldHandle, Scene_MainWorld, (), (), nullptr)
// clang-format on

class SoundSceneServices {
 public:
  virtual ~SoundSceneServices() = default;
  ZW_SOUND_SCENE_SERVICES(ZW_SEAM_METHOD, _)
};

// Makes the given services those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(SoundSceneServices, ZW_SOUND_SCENE_SERVICES, Sound_InstallScene)

ZW_SOUND_SCENE_SERVICES(ZW_SEAM_CALL, _)
