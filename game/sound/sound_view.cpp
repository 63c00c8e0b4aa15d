#include "game/sound/sound_view.h"

#include "game/sim/player_records.h"
#include "game/sim/world_rules.h"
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

void Sound_ReadRules() {
  SoundView& v = g_SoundView;
  // The world levels are the largest over the players: rain, snow, then the four fog levels.
  v.rainLevel = g_World.effectLevels[0];
  v.fogLevel = 0;
  for (int i = 2; i < 6; ++i) {
    if (g_World.effectLevels[i] > v.fogLevel) v.fogLevel = g_World.effectLevels[i];
  }
  for (int p = 0; p < kPlayers; ++p) {
    const PlayerRecord& r = g_Players[p];
    // Timer 1 is the earthquake's, timer 3 the plague's; the spell-effect byte is the shield's
    // fade, 0-10.
    v.earthquakeTimer[p] = static_cast<uint16_t>(r.spellTimers[0] > 0 ? r.spellTimers[0] : 0);
    v.plagueTimer[p] = static_cast<uint16_t>(r.spellTimers[2] > 0 ? r.spellTimers[2] : 0);
    v.shieldStrength[p] = r.spellEffectByte;
  }
}

}  // namespace snd
