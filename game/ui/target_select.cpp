#include "game/ui/target_select.h"

#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/target_choice.h"

namespace ui {

namespace {

constexpr int kKeepCategory = 16;

// Tries the list entries index + first, + first + step, + first + 2 step (wrapping within 0-2);
// the first valid one becomes the target.
void Choose(int first, int step) {
  const int p = g_Sim.localPlayer & 3;
  const PlayerRecord& r = g_Players[p];
  const int index = r.targetCycle % 3;
  for (int k = 0; k < 3; ++k) {
    const int i = ((index + first + k * step) % 3 + 3) % 3;
    const int t = r.byDirection[i];
    if (Target_IsValid(t)) {
      Cmd_SetTarget(p, t, i);
      return;
    }
  }
}

}  // namespace

bool Target_IsValid(int t) {
  if (t < 0 || t >= kPlayers) return false;
  const int p = g_Sim.localPlayer & 3;
  return Level_Current().platform[t] != 255 && g_Players[t].categories[kKeepCategory][0] != 0 &&
         g_Players[t].team != g_Players[p].team;
}

void Target_Validate() { Choose(0, 1); }
void Target_Next() { Choose(1, 1); }
void Target_Previous() { Choose(-1, -1); }

}  // namespace ui
