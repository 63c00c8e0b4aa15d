#include "game/sim/shot_result.h"

#include "game/sim/sound_hooks.h"

void Shot_JudgeResult(int flightAction) {
  // The corrections are written here before the comment once the judgement lands.
  Comment_ShotResult(flightAction);
}
