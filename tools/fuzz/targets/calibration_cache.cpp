// The weapon calibration depends on the level's gravity alone (it shoots over flat ground in a
// wind it sets itself), and it is most of a level start's time. The simulation targets link
// with --wrap of it, and this cache runs the real calibration once per gravity and replays its
// results afterwards, so a level start per input stays cheap.
#include <array>
#include <cstring>
#include <map>

#include "game/sim/int_math.h"
#include "game/sim/level_record.h"
#include "game/sim/shot_context.h"

// The linker's names for the real function and its stand-in.
extern "C" void __real__Z22Level_CalibrateWeaponsPs(int16_t* flatMap);
extern "C" void __wrap__Z22Level_CalibrateWeaponsPs(int16_t* flatMap);

namespace {

struct Calibrated {
  std::array<WeaponCalibrationEntry, 18> table;
  std::array<WindEntry, 256> wind;
  ShotSimResult lastShot;
};

}  // namespace

void __wrap__Z22Level_CalibrateWeaponsPs(int16_t* flatMap) {
  static std::map<int16_t, Calibrated> cache;
  const int16_t gravity = Level_Current().gravity;
  auto it = cache.find(gravity);
  if (it == cache.end()) {
    __real__Z22Level_CalibrateWeaponsPs(flatMap);
    Calibrated c;
    std::memcpy(c.table.data(), g_WeaponCalibration, sizeof g_WeaponCalibration);
    std::memcpy(c.wind.data(), g_WindTable, sizeof g_WindTable);
    c.lastShot = g_ShotSim;
    cache.emplace(gravity, c);
    return;
  }
  g_HeightMap = flatMap;
  std::memset(flatMap, 0, kHeightMapCells * sizeof(int16_t));
  std::memcpy(g_WeaponCalibration, it->second.table.data(), sizeof g_WeaponCalibration);
  std::memcpy(g_WindTable, it->second.wind.data(), sizeof g_WindTable);
  g_ShotSim = it->second.lastShot;
  g_ShotSimulationActive = 0;
}
