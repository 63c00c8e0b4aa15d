// Test support: the simulation's state as the process began, to put back before each match a
// determinism test plays, so two matches in one process start alike (the match runner prepares a
// match as a fresh program does, and state it does not prepare keeps what a former match left).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/sim/action_pool.h"
#include "game/sim/burning_spots.h"
#include "game/sim/collision_grid.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/hit_damage.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/spells.h"
#include "game/sim/world_rules.h"

namespace testkit {

class SimSnapshot {
 public:
  SimSnapshot() {
    Add(g_Players);
    Add(g_PlayerNames);
    Add(g_Actions);
    Add(g_BurnSpots);
    Add(g_Collision);
    Add(g_LevelRecords);
    Add(g_LevelBackup);
    Add(g_Platforms);
    Add(g_WindTable);
    Add(g_WeaponCalibration);
    Add(g_BaseWindX);
    Add(g_BaseWindZ);
    Add(g_WindOff);
    Add(g_Sim);
    Add(g_World);
    Add(g_Spells);
    Add(g_ShotContext);
    Add(g_ShotSim);
    Add(g_ShotSimulationActive);
    Add(g_CoverQuery);
    seed_ = Rng_GetSeed();
  }
  void Restore() const {
    for (const Entry& e : entries_) std::memcpy(e.at, e.bytes.data(), e.bytes.size());
    Rng_Seed(seed_);
  }

 private:
  struct Entry {
    void* at;
    std::vector<unsigned char> bytes;
  };
  template <typename T>
  void Add(T& value) {
    const auto* b = reinterpret_cast<const unsigned char*>(&value);
    entries_.push_back({&value, std::vector<unsigned char>(b, b + sizeof(T))});
  }
  std::vector<Entry> entries_;
  uint32_t seed_ = 0;
};

}  // namespace testkit
