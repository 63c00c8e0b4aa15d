// The weapon calibration of the level start: for every weapon kind the power that carries a
// shot 40960 units over flat ground, and the drift a side wind gives that shot.
#include <cstring>

#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/shot_context.h"

void Level_CalibrateWeapons(int16_t* flatMap) {
  // Calibration shoots over flat ground; the level load installs the level's own map later.
  g_HeightMap = flatMap;
  std::memset(flatMap, 0, kHeightMapCells * sizeof(int16_t));
  for (WindEntry& w : g_WindTable) w = {0, 0};
  int32_t elevation[kinds::kTurretKindCount];
  for (int k = kinds::kFirstWeapon; k <= kinds::kLastWeapon; ++k) {
    int32_t e = IsRocketWeapon(k) ? 770 : 418;
    const int32_t low = kinds::ElevationLow(k) * 11;
    const int32_t high = kinds::ElevationHigh(k) * 11;
    if (e < low) e = low;
    if (e > high) e = high;
    elevation[kinds::WeaponIndex(k)] = e;
    int32_t p = 10, pPrev = 6, dPrev = 7000, bestErr = 50000, bestPower = 10;
    for (int iter = 0; iter < 10; ++iter) {
      Shot_Simulate(k, p, 0, -10, -31200, 0, e);
      // A shot that ends where it started (d = 0) is treated like one that left the world.
      int32_t d = g_ShotSim.result == 0x40000000 ? 1 : g_ShotSim.hitZ + 31200;
      if (d == 0) d = 1;
      const int32_t err = d > 40960 ? d - 40960 : 40960 - d;
      if (err < bestErr) {
        bestErr = err;
        bestPower = p;
      }
      int64_t np;
      if (d == 1) {
        np = (pPrev + p) / 2;
      } else {
        if (d == dPrev || iter == 0) {
          np = int64_t{p} * 39000 / d;
        } else {
          np = p + int64_t{p - pPrev} * (40960 - d) / (d - dPrev);
        }
        pPrev = p;
        dPrev = d;
      }
      // The power is a 16-bit value: a wild step wraps in that range and is then held inside
      // 1..127, so no gravity can carry the search to powers a launch cannot compute with.
      int32_t capped = static_cast<int16_t>(np);
      if (capped > 127) capped = 127;
      if (capped < 1) capped = 1;
      p = capped;
    }
    g_WeaponCalibration[kinds::WeaponIndex(k)].power = static_cast<uint8_t>(bestPower);
  }
  for (WindEntry& w : g_WindTable) w = {512, 0};
  for (int k = kinds::kFirstWeapon; k <= kinds::kLastWeapon; ++k) {
    const int i = kinds::WeaponIndex(k);
    Shot_Simulate(k, g_WeaponCalibration[i].power, 0, -10, -31200, 0, elevation[i]);
    g_WeaponCalibration[i].drift = static_cast<int16_t>(
        Math_IntAtan2(g_ShotSim.hitX >> 4, (g_ShotSim.hitZ + 31200) >> 4) - 3072);
  }
  // The caller frees the buffer after the level start, before the level's own ground is
  // installed: until then the ground stays flat without pointing into it.
  Terrain_UseFlatGround();
}
