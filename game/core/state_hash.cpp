/*
 * Folds the simulation's global state into one 64-bit number, so that two runs can be compared.
 * Sim_StateHash feeds a single Fnv64 with the globals in a fixed order; changing that order or a
 * record's layout changes the hash.
 */
#include "game/core/state_hash.h"

#include <cstddef>

#include "game/core/action_pool.h"
#include "game/core/collision_grid.h"
#include "game/core/level_record.h"
#include "game/core/player_records.h"
#include "game/core/random.h"
#include "game/core/sim_state.h"

namespace {

// FNV-1a: each byte is xored in before the multiply, so the order of the bytes counts.
struct Fnv64 {
  uint64_t h = 14695981039346656037ull;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  }
  template <typename T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};

}  // namespace

uint64_t Sim_StateHash() {
  Fnv64 f;
  f.Bytes(g_Players, sizeof g_Players);
  f.Bytes(g_PlayerNames, sizeof g_PlayerNames);
  f.Value(g_Actions.activeHead);
  f.Value(g_Actions.freeHead);
  f.Bytes(g_Actions.records, sizeof g_Actions.records);
  f.Bytes(g_BurnSpots, sizeof g_BurnSpots);
  f.Bytes(&g_Collision, sizeof g_Collision);
  f.Bytes(g_LevelRecords, sizeof g_LevelRecords);
  f.Bytes(g_Platforms, sizeof g_Platforms);
  f.Bytes(g_WindTable, sizeof g_WindTable);
  f.Bytes(g_WeaponCalibration, sizeof g_WeaponCalibration);
  f.Value(Rng_GetSeed());
  // g_Sim goes in field by field, unlike the tables above; a new field that the rules read has to
  // be added here.
  f.Value(g_Sim.tick);
  f.Value(g_Sim.dayCounter);
  f.Value(g_Sim.night);
  f.Value(g_Sim.actionSerial);
  f.Value(g_Sim.superweaponCountdown);
  return f.h;
}
