// The judgement of a finished shot: a computer player's aim corrections (the weapon's
// aim-correction word, which the aiming reads) and a human player's shot counter and averaged
// target point are rule state, so the simulation writes them here, identically on every peer and
// in the headless match runner; the narrator only reads the verdict for its remarks.
#pragma once

#include <cstdint>

struct ShotVerdict {
  int32_t action = -1;  // the flight action judged
  int player = -1;      // the firing weapon's owner
  int weaponKind = 0;
  bool human = false;
  bool leftWorld = false;
  bool averaged = false;  // a human weapon's target point was averaged
  bool groundOrWater = false;
  bool targetHasPlatform = false;
  int targetPlayer = 0;
  int32_t quarterDistance = 0;  // (distance to the enemy centre - distance to the hit) / 128
};

// Judges the shot of a finished flight action, then hands the verdict to the narrator for its
// comment (Comment_ShotResult).
void Shot_JudgeResult(int flightAction);
