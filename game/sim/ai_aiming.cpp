// The computer opponent's aiming: a first shot laid from geometry and wind, later shots
// corrected by the miss of a simulated shot, ballistas leading zeppelins; and the one-step
// turning of every weapon toward its target orientation.
#include <cstdlib>

#include "game/sim/computer_opponent.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"

namespace {

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

int32_t Ground(int32_t x, int32_t z) {
  return g_HeightMap != nullptr ? Terrain_HeightAt(x, z, g_HeightMap) : 0;
}

// Exact up to 65535 either way; callers scale coordinates down first, and Distance caps the sum so
// the root still fits.
uint32_t Square(int32_t v) { return static_cast<uint32_t>(static_cast<int64_t>(v) * v); }
int32_t Distance(int32_t dx, int32_t dz) {
  const uint64_t s = static_cast<uint64_t>(Square(dx)) + Square(dz);
  return static_cast<int32_t>(Math_ISqrt(s > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(s)));
}

// The smaller of the two wrap forms of a bearing difference.
int32_t BearingDifference(int32_t a, int32_t b) {
  // One form wraps at 0, the other a quarter turn away. For 4090 and 10 they give 4080 and -16,
  // and -16 is returned.
  const int32_t d1 = a - b;
  const int32_t d2 = ((a + 1024) & 4095) - ((b + 1024) & 4095);
  return std::abs(d1) <= std::abs(d2) ? d1 : d2;
}

// Bits 14 and 15 name the player, bit 8 chooses building over weapon and the low byte is the
// index: 0x4103 is building 3 of player 1.
void TargetCoord(uint16_t word, int32_t* x, int32_t* z) {
  const int q = (word >> 14) & 3, low = word & 0xFF;
  if (word & 0x100) {
    *x = Castle_BuildingCoord(q, low, 'x');
    *z = Castle_BuildingCoord(q, low, 'z');
  } else {
    *x = Castle_WeaponCoord(q, low, 'x');
    *z = Castle_WeaponCoord(q, low, 'z');
  }
}

int32_t Drift(int kind) {
  return kinds::IsWeapon(kind) ? g_WeaponCalibration[kinds::WeaponIndex(kind)].drift : 0;
}
int32_t CalibratedPower(int kind) {
  return kinds::IsWeapon(kind) ? g_WeaponCalibration[kinds::WeaponIndex(kind)].power : 0;
}

// power + (P x along) / 160, rounded away from zero past the threshold, kept in 0..255.
int32_t CorrectedPower(int32_t last, int32_t P, int32_t along, int32_t threshold) {
  // With last 100, P 100 and threshold 60, an along of 10 gives 6 remainder 40 and so 106; an
  // along of -11 gives -6 remainder -140 and so 93.
  int32_t power = last + (P * along) / 160;
  if (std::abs((P * along) % 160) > threshold) power += along < 0 ? -1 : 1;
  return Clamp(power, 0, 255);
}

}  // namespace

// A full turn is 4096 units or 720 half degrees. 4095 * 16 / 91 is exactly 720, which the modulo
// brings back to 0.
int AI_AngleToHalfDegrees(int32_t angle) {
  return static_cast<int>(((angle & 4095) * 16 / 91) % 720);
}
// Truncation loses a little on the way back: 1024 becomes 180 half degrees, and 180 becomes 1023.
int32_t AI_HalfDegreesToAngle(int halfDegrees) { return (halfDegrees * 91) / 16; }

// Sets the power and target orientation, leaving the turning to Weapon_TurnStep. Elevation weapons
// lead a zeppelin. The others correct their last shot when the target word or its player is
// unchanged, a last power is stored and the player's shots are prepared; otherwise they aim afresh
// from distance, height and wind.
void AI_Aim(int player, int weaponSlot) {
  const int p = player & 3;
  if (weaponSlot < 0 || weaponSlot >= kWeaponSlots) return;
  PlayerRecord& r = g_Players[p];
  WeaponSlot& w = r.weapons[weaponSlot];
  const int k = PlacementKind(w.placement);
  if (!kinds::IsWeapon(k)) return;  // the units have no turret
  const uint16_t A = w.w.targetInfo[0];
  const uint16_t B = w.w.targetInfo[1];
  const int L = r.computerSkill;
  const int n = g_Sim.night ? 1 : 0;
  // Higher skill lowers e0 and night raises it by one. Skill 3 by day with calmSpells 0 gives 4,
  // so e is 16 and, for non-negative draws, fa and fb lie between 84 and 115 percent.
  const int e0 = Level_Current().calmSpells != 0 ? 7 - 2 * L / 3 + n : 6 - (2 * L / 3 - n);
  const int e = e0 * e0;
  int32_t fa = 100, fb = 100, eh = 0;
  // Zero would make the modulo divide by zero. The three draws come in a fixed order, which
  // decides which number each error gets.
  if (e > 0) {
    fa = 100 + Rng_Next() % (2 * e) - e;
    fb = 100 + Rng_Next() % (2 * e) - e;
    eh = Rng_Next() % (2 * e) - e;
  }
  int32_t vx, vz;
  Wind_Current(&vx, &vz);
  const int32_t rot = r.rotation * 1024;
  const int32_t D = Drift(k), P = CalibratedPower(k);
  const int32_t wx = Castle_WeaponCoord(p, weaponSlot, 'x');
  const int32_t wy = Castle_WeaponCoord(p, weaponSlot, 'y');
  const int32_t wz = Castle_WeaponCoord(p, weaponSlot, 'z');
  int32_t heading;

  if (kinds::AimsByElevation(k)) {
    const int ep = (A >> 14) & 3, es = A & 0xFF;
    if (es >= kWeaponSlots) return;
    const WeaponSlot& zs = g_Players[ep].weapons[es];
    if (PlacementKind(zs.placement) != kinds::kZeppelin) return;
    int32_t x = zs.u.x, y = zs.u.y, z = zs.u.z;
    if (zs.u.x != zs.u.prevX || zs.u.z != zs.u.prevZ) {
      const int32_t h = zs.unitWord & 0xFFF;
      x += (Math_Cos(h) * 40) >> 8;
      z += (Math_Sin(h) * 40) >> 8;
      y = Ground(x, z) - 3584;
    }
    const int32_t dx = (x - wx) >> 4, dz = (z - wz) >> 4;
    const int32_t H = Math_IntAtan2(dx, dz) + 1024 + eh;
    const int32_t a = Math_IntAtan2(Distance(dx, dz), (y - wy) >> 4);
    w.w.power = 127;
    const int32_t cross = Wind_CrossTerm((rot + H) & 4095, vx, vz) * fb / 100;
    // One step is 11 angle units and is stored less 5: E 20 is kept as 15, which
    // AI_UpdateMissCorrection turns back into 20 * 11 = 220.
    int32_t E = (a + 33) / 11;
    if (y - wy > 0) E = 0;
    E = Clamp(E, kinds::ElevationLow(k), kinds::ElevationHigh(k));
    const int32_t angle = ((D * cross) >> 9) + rot - H;
    w.w.targetOrientation = static_cast<uint16_t>(((E - 5) << 10) + AI_AngleToHalfDegrees(angle));
    return;
  }

  int32_t lwx = w.w.fireState[0], lwz = w.w.fireState[1];
  const bool samePlayer = ((A >> 14) & 3) == ((B >> 14) & 3);
  // A correction needs a measured miss: a weapon whose shots are never prepared aims afresh.
  if ((A == B || samePlayer) && w.w.power2 != 0 && AI_PreparesShots(p)) {
    const int32_t lastHeading = AI_HalfDegreesToAngle(w.w.orientation2 & 0x3FF);
    if (A == B) {
      int32_t tx, tz;
      TargetCoord(A, &tx, &tz);
      if (tx != w.w.targetX || tz != w.w.targetZ) {
        w.w.targetInfo[1] = static_cast<uint16_t>(B | 0xFF);
        return;
      }
      // Both misses are signed bytes: range in the low one, a quarter of the bearing in the high
      // one. Half the range miss is corrected, and a bearing miss of 5 turns the heading by -20
      // plus the random error.
      const int32_t distMiss = static_cast<int8_t>(w.unitWord & 0xFF);
      const int32_t angleMiss = static_cast<int8_t>(w.unitWord >> 8);
      const int32_t d = (distMiss / 2) * fa / 100;
      const int32_t c = eh - 4 * angleMiss;
      const int32_t g = (rot + c) & 4095;
      // The last shot already allowed for the wind stored with it, so just the change since then
      // is added.
      const int32_t cross = Wind_CrossTerm(g, vx, vz) * fb / 100 - Wind_CrossTerm(g, lwx, lwz);
      const int32_t along =
          d + ((Wind_AlongTerm(g, vx, vz) * fa / 100 - Wind_AlongTerm(g, lwx, lwz)) >> 3);
      w.w.power = static_cast<uint8_t>(CorrectedPower(w.w.power2, P, along, 60));
      heading = lastHeading + c - ((D * cross) >> 9);
    } else if ((A & 0xFF) != (B & 0xFF)) {
      // A new target at the same player is treated as a miss: the bearing and range from the old
      // target to the new one go into unitWord in the same packed form and drive the same
      // correction.
      int32_t ax, az, bx, bz;
      TargetCoord(A, &ax, &az);
      TargetCoord(B, &bx, &bz);
      const int32_t Wx = wx / 128, Wz = wz / 128;
      const int32_t dax = (ax / 128 - Wx) * fa / 100, daz = (az / 128 - Wz) * fb / 100;
      const int32_t dbx = bx / 128 - Wx, dbz = bz / 128 - Wz;
      const int32_t bA = Math_IntAtan2(dax / 4, daz / 4), bB = Math_IntAtan2(dbx / 4, dbz / 4);
      const int32_t a = Clamp(BearingDifference(bA, bB) / 4, -127, 127);
      const int32_t rr = Clamp(Distance(dax, daz) - Distance(dbx, dbz), -127, 127);
      w.unitWord =
          static_cast<uint16_t>((static_cast<uint16_t>(a) << 8) | static_cast<uint8_t>(rr));
      const int32_t c = -4 * a;
      const int32_t g = (rot + c) & 4095;
      const int32_t cross = Wind_CrossTerm(g, vx, vz) * fb / 100 - Wind_CrossTerm(g, lwx, lwz);
      const int32_t along =
          rr / 2 + ((Wind_AlongTerm(g, vx, vz) * fa / 100 - Wind_AlongTerm(g, lwx, lwz)) >> 3);
      w.w.power = static_cast<uint8_t>(CorrectedPower(w.w.power2, P, along, 80));
      heading = lastHeading + c - ((D * cross) >> 9);
    } else {
      return;
    }
  } else {
    const int tp = (A >> 14) & 3;
    int32_t tx, tz;
    TargetCoord(A, &tx, &tz);
    const int32_t dx = (tx - wx) >> 8, dz = (tz - wz) >> 8;
    int32_t R = ((Distance(dx, dz) + ((r.baseHeight - g_Players[tp].baseHeight) >> 8)) * fa) / 100;
    int32_t H = Math_IntAtan2(dx, dz) + eh + 1024;
    const int32_t g = (rot + H) & 4095;
    const int32_t cross = Wind_CrossTerm(g, vx, vz) * fb / 100;
    R += (Wind_AlongTerm(g, vx, vz) * fa / 100) >> 3;
    H -= (D * cross) >> 9;
    // R 51 with P 100 gives 31 remainder 140 and is raised to 32; a negative range gives no power.
    int32_t power = (P * R) / 160;
    if (std::abs((P * R) % 160) > 80) power += 1;
    if (R < 0) power = 0;
    w.w.power = static_cast<uint8_t>(Clamp(power, 0, 255));
    heading = rot - H;
  }
  w.w.targetOrientation = static_cast<uint16_t>((w.w.targetOrientation & 0xFC00) |
                                                AI_AngleToHalfDegrees(heading & 4095));
}

bool AI_PreparesShots(int player) { return g_Players[player & 3].computerSkill > 4; }

// Records target, orientation, power and wind as the last shot before anything is aimed.
// AI_UpdateMissCorrection then simulates that shot, and since both target words are now equal
// AI_Aim corrects by the miss, provided the stored power is not zero and the skill is above 4.
void AI_PrepareShot(int player, int weaponSlot) {
  const int p = player & 3;
  if (weaponSlot < 0 || weaponSlot >= kWeaponSlots) return;
  PlayerRecord& r = g_Players[p];
  WeaponSlot& w = r.weapons[weaponSlot];
  const int k = PlacementKind(w.placement);
  if (!kinds::IsWeapon(k)) return;
  w.w.targetInfo[1] = w.w.targetInfo[0];
  w.w.orientation2 = w.w.orientation;
  w.w.power2 = w.w.power;
  int32_t vx, vz;
  Wind_Current(&vx, &vz);
  w.w.fireState[0] = static_cast<int16_t>(vx);
  w.w.fireState[1] = static_cast<int16_t>(vz);
  AI_UpdateMissCorrection(p, weaponSlot);
  AI_Aim(p, weaponSlot);
}

void AI_UpdateMissCorrection(int player, int weaponSlot) {
  const int p = player & 3;
  if (weaponSlot < 0 || weaponSlot >= kWeaponSlots) return;
  PlayerRecord& r = g_Players[p];
  WeaponSlot& w = r.weapons[weaponSlot];
  const int k = PlacementKind(w.placement);
  if (!kinds::IsWeapon(k)) return;
  const int32_t wx = Castle_WeaponCoord(p, weaponSlot, 'x');
  const int32_t wy = Castle_WeaponCoord(p, weaponSlot, 'y');
  const int32_t wz = Castle_WeaponCoord(p, weaponSlot, 'z');
  // Undoes the stored form, which is the castle's rotation minus the world heading.
  const int32_t heading =
      (r.rotation * 1024 - AI_HalfDegreesToAngle(w.w.orientation & 0x3FF)) & 4095;
  const int32_t elevation = ((w.w.orientation >> 10) + 5) * 11;
  Shot_Simulate(k, w.w.power, wx, wy, wz, heading, elevation);
  const uint16_t B = w.w.targetInfo[1];
  const int tp = (B >> 14) & 3;
  const int32_t hy = g_ShotSim.hitY - g_Players[tp].baseHeight;
  // For a shot that left the world, the simulation's last position is compared with the weapon's
  // stored target position instead of a hit point.
  const bool leftWorld = g_ShotSim.result == 0 || (g_ShotSim.result & kHitLeftWorld) != 0;
  int32_t angleMiss, distMiss;
  if (!leftWorld) {
    int32_t tx, tz;
    TargetCoord(B, &tx, &tz);
    const int32_t Wx = wx / 4, Wz = wz / 4, Tx = tx / 4, Tz = tz / 4;
    const int32_t Ix = g_ShotSim.hitX / 4, Iz = g_ShotSim.hitZ / 4;
    const int32_t bT = Math_IntAtan2((Tx - Wx) >> 6, (Tz - Wz) >> 6);
    const int32_t bI = Math_IntAtan2((Ix - Wx) >> 6, (Iz - Wz) >> 6);
    angleMiss = Clamp(BearingDifference(bT, bI) / 4, -127, 127);
    // Positive when the shot fell short, which pushes the next power up. Height shifts it: hy 256
    // adds 2 to a short shot and 1 to a long one.
    int32_t rr = (Distance(Tx - Wx, Tz - Wz) - Distance(Ix - Wx, Iz - Wz)) >> 5;
    if (rr > 0 && hy > -64) {
      rr += hy >> 7;
    } else if (rr <= 0 && hy > 0) {
      rr += hy >> 8;
    }
    distMiss = Clamp(rr, -127, 127);
  } else {
    const int32_t Wx = wx / 128, Wz = wz / 128, Tx = w.w.targetX / 128, Tz = w.w.targetZ / 128;
    const int32_t Ix = g_ShotSim.x / 128, Iz = g_ShotSim.z / 128;
    const int32_t bT = Math_IntAtan2(Tx - Wx, Tz - Wz);
    const int32_t bI = Math_IntAtan2(Ix - Wx, Iz - Wz);
    angleMiss = Clamp(BearingDifference(bT, bI) / 4, -127, 127);
    int32_t rr = Distance(Tx - Wx, Tz - Wz) - Distance(Ix - Wx, Iz - Wz);
    rr += (rr <= 0 && hy > 0) ? -(hy >> 6) : (hy >> 6);
    distMiss = Clamp(rr, -128, 127);
  }
  // The cast to a byte keeps a negative range miss from spilling into the bearing byte: bearing -3
  // and range 20 pack as 0xFD14.
  w.unitWord = static_cast<uint16_t>((static_cast<uint16_t>(angleMiss) << 8) |
                                     static_cast<uint8_t>(distMiss));
}

// Moves by at most one elevation step and one half degree a call.
void Weapon_TurnStep(int player, int weaponSlot) {
  const int p = player & 3;
  if (weaponSlot < 0 || weaponSlot >= kWeaponSlots) return;
  WeaponSlot& w = g_Players[p].weapons[weaponSlot];
  int elevation = w.w.orientation >> 10;
  const int wantedElevation = w.w.targetOrientation >> 10;
  if (elevation < wantedElevation) {
    ++elevation;
  } else if (elevation > wantedElevation) {
    --elevation;
  }
  Sound_UpdateTurnLoop(p, weaponSlot);
  int heading = w.w.orientation & 0x3FF;
  const int wanted = w.w.targetOrientation & 0x3FF;
  if (heading < wanted) {
    // Takes the shorter way round: from 10 to 700 the difference is 690, so it steps down through
    // 0 to 719. A half turn of exactly 360 goes straight to the target without crossing 0.
    heading += wanted - heading < 361 ? 1 : -1;
  } else if (heading > wanted) {
    heading += heading - wanted > 360 ? 1 : -1;
  }
  heading = (heading + 720) % 720;
  w.w.orientation = static_cast<uint16_t>((elevation << 10) | heading);
}
