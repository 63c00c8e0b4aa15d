#include "game/sound/sound_view.h"

#include <algorithm>

#include "game/sim/int_math.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/world_rules.h"
#include "game/sound/event_sounds.h"
#include "game/widgets/sound_scene_services.h"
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
  // The map takes signed 16-bit positions; a camera beyond them reads the edge.
  const auto world16 = [](float r) {
    return std::clamp(static_cast<int32_t>(r * 51.2f), int32_t{-32768}, int32_t{32767});
  };
  v.groundBelowCamera = g_HeightMap != nullptr ? Terrain_HeightAt(world16(v.camera[0]),
                                                                  world16(v.camera[2]), g_HeightMap)
                                               : 0;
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
    v.alarmCountdown[p] = g_Sim.superweaponCountdown[p];
  }
}

}  // namespace snd
