// The judging of a finished shot: the computer opponent's miss correction of the weapon that
// fired it, and a human weapon's shot counter and averaged target point. These are rule state,
// written here identically on every peer and in the headless match runner; the narrator only
// reads the verdict for its remarks.
#pragma once

#include <cstdint>

struct ShotVerdict {
  int32_t action = -1;     // the flight action judged
  int player = -1;         // the firing weapon's owner
  int weaponKind = 0;
  bool human = false;
  bool leftWorld = false;
  bool averaged = false;   // a human weapon's target point was averaged
  bool groundOrWater = false;
  bool targetHasPlatform = false;
  int targetPlayer = 0;
  int32_t quarterDistance = 0;  // (distance to the enemy centre - distance to the hit) / 128
};

// The verdict of the last judged shot (scratch output, not simulation state).
extern ShotVerdict g_LastShotVerdict;

// Judges the shot of a finished flight action and fills g_LastShotVerdict.
void Shot_JudgeResult(int flightAction);
