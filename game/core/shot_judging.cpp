/*
 * Measures how far a finished shot missed and feeds that back into the weapon that fired it.
 * Shot_JudgeResult finds the weapon through the flight action, takes the recorded flight for a
 * human or a fresh simulation for the computer, then branches on leaving the world, hitting an
 * object or striking ground or water. AngleMiss and Distance2D measure a computer's miss against
 * the point from TargetOf, and Correction packs it into unitWord; a human's shot goes to
 * AverageTarget instead.
 */
#include "game/core/shot_judging.h"

#include <algorithm>
#include <cstdlib>

#include "game/core/action_pool.h"
#include "game/core/computer_opponent.h"
#include "game/core/int_math.h"
#include "game/core/kind_tables.h"
#include "game/core/player_records.h"
#include "game/core/projectile_flight.h"
#include "game/core/shot_context.h"

ShotVerdict g_LastShotVerdict;

namespace {

// Sums in 64 bits because the squares can overflow 32, then caps the sum at 0xFFFFFFFF to fit the
// root's unsigned argument.
int32_t Distance2D(int32_t dx, int32_t dz) {
  const int64_t s = static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dz) * dz;
  return static_cast<int32_t>(Math_ISqrt(s > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(s)));
}

// The bearing difference from the weapon to a and to b, the smaller of its two wrap-around
// forms, as a quarter value clamped to a signed byte.
int AngleMiss(int32_t wx, int32_t wz, int32_t ax, int32_t az, int32_t bx, int32_t bz) {
  const int32_t ba = Math_IntAtan2((ax - wx) / 64, (az - wz) / 64);
  const int32_t bb = Math_IntAtan2((bx - wx) / 64, (bz - wz) / 64);
  const int32_t d1 = ba - bb;
  // Turning both bearings by a quarter moves the wrap point: for 4090 and 10, d1 is 4080 but d2 is
  // 1018 - 1034 = -16, which gives -4.
  const int32_t d2 = ((ba + 1024) & 4095) - ((bb + 1024) & 4095);
  const int32_t d = std::abs(d1) <= std::abs(d2) ? d1 : d2;
  return std::clamp(d / 4, -127, 127);
}

// Angle in the high byte, distance in the low one, both as signed bytes: angle -4 and distance 10
// pack to 0xFC0A.
uint16_t Correction(int angle, int distance) {
  return static_cast<uint16_t>(((angle & 0xFF) << 8) | (distance & 0xFF));
}

struct Target {
  int player;
  int32_t x, y, z;
};

// The point the weapon's target reference names: a castle piece or a weapon of a player.
Target TargetOf(const WeaponSlot& w) {
  // Bits 14-15 hold the player, bit 8 picks castle piece over weapon and the low byte is the
  // index: 0x4105 is piece 5 of player 1.
  const uint16_t ref = w.w.targetInfo[0];
  const int tp = (ref >> 14) & 3;
  const int index = ref & 0xFF;
  Target t{tp, 0, g_Players[tp].baseHeight, 0};
  if (ref & 0x100) {
    t.x = Castle_BuildingCoord(tp, index, 'x');
    t.z = Castle_BuildingCoord(tp, index, 'z');
  } else {
    t.x = Castle_WeaponCoord(tp, index, 'x');
    t.z = Castle_WeaponCoord(tp, index, 'z');
  }
  return t;
}

// Averages a human weapon's target point towards the point where its shot ended.
void AverageTarget(WeaponSlot& w, int projectileKind, int32_t x, int32_t z, ShotVerdict* v) {
  if (projectileKind == 14 || projectileKind == 17) {
    w.w.course = 0;
    return;
  }
  // The counter rises before it serves as the old point's weight, so at n = 3 the result is (3 *
  // old + new) / 4. A targetX of 0x7FFF stays as it is.
  const int n = ++w.w.course;
  if (w.w.targetX != 0x7FFF) {
    w.w.targetX = static_cast<int16_t>((w.w.targetX * n + x) / (n + 1));
    w.w.targetZ = static_cast<int16_t>((w.w.targetZ * n + z) / (n + 1));
  }
  v->averaged = true;
}

}  // namespace

void Shot_JudgeResult(int action) {
  ShotVerdict v;
  v.action = action;
  // Stored before the checks, so an early return leaves a fresh verdict and not the previous
  // shot's.
  g_LastShotVerdict = v;
  if (action < 0 || action >= kActionPoolSize) return;
  const TimedAction& a = g_Actions.records[action];
  const int p = a.owner & 7;
  if (p >= kPlayers || a.slot >= kWeaponSlots) return;
  PlayerRecord& r = g_Players[p];
  WeaponSlot& w = r.weapons[a.slot];
  const int kind = PlacementKind(w.placement);
  if (kind < 34 || kind > 51) return;
  v.player = p;
  v.weaponKind = kind;
  v.human = r.computerSkill == 0;
  const int32_t wx = Castle_WeaponCoord(p, a.slot, 'x');
  const int32_t wy = Castle_WeaponCoord(p, a.slot, 'y');
  const int32_t wz = Castle_WeaponCoord(p, a.slot, 'z');

  ProjectileRecord shot = Flight_Record(a);
  if (!v.human) {
    // The computer judges the shot its current aim would fire now.
    const int32_t heading = (r.rotation * 1024 - AI_HalfDegreesToAngle(w.w.orientation & 0x3FF)) & 4095;
    const int32_t elevation = ((w.w.orientation >> 10) + 5) * 11;
    Shot_Simulate(kind, w.w.power, wx, wy, wz, heading, elevation);
    shot = g_ShotSim;
  }
  const int32_t result = shot.result;
  v.leftWorld = result == 0 || (result & kHitLeftWorld) != 0;
  const Target t = TargetOf(w);
  const int32_t targetDistance = Distance2D(t.x - wx, t.z - wz);

  if (v.leftWorld) {
    if (v.human) {
      AverageTarget(w, shot.kind, shot.x, shot.z, &v);
    } else {
      const int angle = AngleMiss(wx, wz, t.x, t.z, shot.x, shot.z);
      const int32_t shotDistance = Distance2D(shot.x - wx, shot.z - wz);
      const int32_t height = t.y - shot.y;
      // With target distance 10000, shot distance 8720 and height 640, d is 1280 + 1280 = 2560;
      // the next line turns it to -2560, stored as -20.
      int32_t d = (targetDistance - shotDistance) + 2 * height;
      if (shotDistance < targetDistance && shot.y < t.y) d = -d;  // short, and above the base
      w.unitWord = Correction(angle, std::clamp(d / 128, -128, 127));
    }
    g_LastShotVerdict = v;
    return;
  }

  if (v.human) AverageTarget(w, shot.kind, shot.hitX, shot.hitZ, &v);
  if ((result & kHitObject) != 0) {
    const int owner = (result >> 16) & 3;
    const bool piece = ((result >> 20) & 0xF) == 1;
    const int slot = result & 0xFFFF;
    // Only another player's castle piece counts; its price is added to unitWord, whereas a
    // computer's miss overwrites the word.
    if (owner != p && piece && slot < kPieceSlots) {
      w.unitWord = static_cast<uint16_t>(w.unitWord + kinds::Price(PlacementKind(g_Players[owner].pieces[slot].placement)));
    }
    g_LastShotVerdict = v;
    return;
  }
  v.groundOrWater = true;
  const int32_t hitDistance = Distance2D(shot.hitX - wx, shot.hitZ - wz);
  if (v.human) {
    const int enemy = r.targetPlayer & 3;
    const PlayerRecord& e = g_Players[enemy];
    v.targetPlayer = enemy;
    v.targetHasPlatform = e.boxXMax > e.boxXMin;
    const int32_t centre = Distance2D(((e.boxXMin + e.boxXMax) >> 1) - wx, ((e.boxZMin + e.boxZMax) >> 1) - wz);
    v.quarterDistance = (centre - hitDistance) / 128;
  } else {
    const int angle = AngleMiss(wx, wz, t.x, t.z, shot.hitX, shot.hitZ);
    const int32_t height = t.y - shot.hitY;
    // Steps of 32 here, finer than the 128 for shots that left the world: 1280 short gives 40, and
    // a height of 256 then adds 2.
    int32_t d = (targetDistance - hitDistance) / 32;
    if (d <= 0 && height > 0) {
      d += height / 256;
    } else if (d > 0 && height >= -63) {
      d += height / 128;
    }
    w.unitWord = Correction(angle, std::clamp(d, -127, 127));
  }
  g_LastShotVerdict = v;
}
