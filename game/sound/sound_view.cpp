#include "game/sound/sound_view.h"

#include "game/sound/event_sounds.h"
#include "game/sound/sound_scene_services.h"
#include "renderer/include/prs_scene_types.h"

namespace snd {

void Sound_ReadCamera() {
  const WorldHandle world = Scene_MainWorld();
  if (world == nullptr) return;
  SoundView& v = g_SoundView;
  for (int i = 0; i < 3; ++i) {
    v.camera[i] = world->translation[i];
    for (int j = 0; j < 3; ++j) v.rotation[i][j] = world->worldMatrix[i][j];
  }
}

}  // namespace snd
