// Shared set-up of the simulation tests: the sine table from the data kit's writer and a world
// reset to a plain level (four human players, nothing placed).
#pragma once

#include <cstring>

#include "game/sim/action_pool.h"
#include "game/sim/collision_grid.h"
#include "game/sim/int_math.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/sim_state.h"
#include "tools/datakit/sine_list.h"

inline void LoadTestSineTable() {
  const datakit::Bytes bytes = datakit::MakeSineList();
  SineTable_LoadBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
  TangentTable_Build();
}

// A level record that every validator accepts: map 8, local player 0, all human.
inline LevelRecord PlainLevelRecord() {
  LevelRecord r;
  std::memset(&r, 0, sizeof r);
  r.map = 8;
  r.pieceLimit = 199;
  for (int p = 0; p < 4; ++p) {
    r.startGold[p] = 10000;
    r.platform[p] = 254;
    r.buildable[p] = 0xFFFFFFFFu;
    r.weaponKinds[p] = 0xFFFFFu;
  }
  return r;
}

// Resets the simulation to a started, running match at tick 100 on flat ground.
inline void ResetWorld(const LevelRecord& record = PlainLevelRecord()) {
  static int16_t flat[kHeightMapCells];
  LoadTestSineTable();
  std::memset(flat, 0, sizeof flat);
  g_HeightMap = flat;
  g_Sim = SimState{};
  g_Sim.chapter = 1;
  g_Sim.level = 1;
  Action_ResetPool();
  Collision_Reset();
  g_LevelRecords[0] = record;
  g_LevelRecords[1] = record;
  Rng_Seed(0);
  Players_FillFromLevel();
  for (int p = 0; p < 4; ++p) g_Platforms[p][0] = kPlatformEnd;
  Match_PlaceCastles(record.map);
  g_Sim.tick = 100;
  g_Sim.matchRunning = 1;
}

// Runs the dispatcher for ticks T+1 .. T+n, as the game loop does.
inline void RunTicks(int n) {
  for (int i = 0; i < n; ++i) {
    ++g_Sim.tick;
    Action_RunTick();
  }
}
