/*
 * Turns a finished flight action into a verdict and passes it to the narrator. Judge goes from the
 * action to its player, weapon slot and flight record and returns at the first step that does not
 * fit, leaving the remaining fields at their defaults. A computer player's shot ends at the aim
 * correction; a human's updates the weapon's target point and, on ground or water, is measured
 * against the enemy platform.
 */
#include "game/sim/shot_result.h"

#include "game/sim/action_pool.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_flight.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/sound_hooks.h"

namespace {

int32_t Distance2D(int32_t dx, int32_t dz) {
  // The 64-bit sum is capped at 0xFFFFFFFF before the root, so distant points cannot wrap to a
  // short distance.
  const int64_t s = static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dz) * dz;
  return static_cast<int32_t>(
      Math_ISqrt(s > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(s)));
}

// Averages a human weapon's target point towards the point where its shot ended.
void AverageTarget(WeaponSlot& w, int projectileKind, int32_t x, int32_t z, ShotVerdict* v) {
  if (IsRocketProjectile(projectileKind)) {
    w.w.course = 0;
    return;
  }
  // n includes this shot: with n = 3, a target at 1000 and an end at 1400 give (3000 + 1400) / 4 =
  // 1100.
  const int n = ++w.w.course;
  if (w.w.targetX != 0x7FFF) {
    w.w.targetX = static_cast<int16_t>((w.w.targetX * n + x) / (n + 1));
    w.w.targetZ = static_cast<int16_t>((w.w.targetZ * n + z) / (n + 1));
  }
  v->averaged = true;
}

}  // namespace

namespace {

ShotVerdict Judge(int action) {
  ShotVerdict v;
  v.action = action;
  if (action < 0 || action >= kActionPoolSize) return v;
  const TimedAction& a = g_Actions.records[action];
  const int p = a.owner & 7;
  if (p >= kPlayers || a.slot >= kWeaponSlots) return v;
  PlayerRecord& r = g_Players[p];
  WeaponSlot& w = r.weapons[a.slot];
  const int kind = PlacementKind(w.placement);
  if (!kinds::IsWeapon(kind)) return v;
  v.player = p;
  v.weaponKind = kind;
  v.human = r.computerSkill == 0;
  if (!v.human) {
    // The computer's miss correction: its current aim simulated again and judged against
    // its target, by the one rule its aiming uses (and only for players whose aiming reads it).
    if (AI_PreparesShots(p)) AI_UpdateMissCorrection(p, a.slot);
    return v;
  }
  const ProjectileRecord shot = Flight_Record(a);
  const int32_t result = shot.result;
  // Results -1 and -2 have this bit set as well, so they also use the last position, not the hit
  // point.
  v.leftWorld = result == 0 || (result & kHitLeftWorld) != 0;
  if (v.leftWorld) {
    AverageTarget(w, shot.kind, shot.x, shot.z, &v);
    return v;
  }
  AverageTarget(w, shot.kind, shot.hitX, shot.hitZ, &v);
  if ((result & kHitObject) != 0) {
    return v;
  }
  v.groundOrWater = true;
  const int32_t wx = Castle_WeaponCoord(p, a.slot, 'x');
  const int32_t wz = Castle_WeaponCoord(p, a.slot, 'z');
  const int enemy = r.targetPlayer & 3;
  const PlayerRecord& e = g_Players[enemy];
  v.targetPlayer = enemy;
  v.targetHasPlatform = e.boxXMax > e.boxXMin;
  const int32_t centre =
      Distance2D(((e.boxXMin + e.boxXMax) >> 1) - wx, ((e.boxZMin + e.boxZMax) >> 1) - wz);
  const int32_t hitDistance = Distance2D(shot.hitX - wx, shot.hitZ - wz);
  // Positive when the shot fell short: 2560 to the centre and 2048 to the hit give 512 / 128 = 4.
  v.quarterDistance = (centre - hitDistance) / 128;
  return v;
}

}  // namespace

void Shot_JudgeResult(int flightAction) {
  const ShotVerdict verdict = Judge(flightAction);
  Comment_ShotResult(verdict);
}
