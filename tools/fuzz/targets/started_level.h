// The simulation targets' level: the sample skirmish 8-1 read from the sample set, started as
// the level preparation starts it. A target takes a snapshot once and restores it for every
// input, so an input costs only what it changes, not the whole level start.
#pragma once

#include <cstring>
#include <vector>

#include "game/sim/action_pool.h"
#include "game/sim/collision_grid.h"
#include "game/sim/int_math.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/sim_snapshot.h"
#include "game/sim/sim_state.h"
#include "game/sim/spells.h"
#include "game/sim/world_rules.h"
#include "platform/archive/game_file.h"
#include "tools/fuzz/fuzz_target.h"

namespace zwfuzz {

inline int16_t* FlatMap() {
  static std::vector<int16_t> flat(kHeightMapCells, 0);
  return flat.data();
}

// Reads the sine table, level 8-1 and its platforms into the level preparation's state (before
// the level start). Traps when the sample set is missing: a target without it tests nothing.
inline void PrepareSampleLevel() {
  const Bytes sine = SampleMember("Data/sinelist.dat");
  if (SineTable_LoadBytes(sine.data(), static_cast<int32_t>(sine.size())) != 1) __builtin_trap();
  g_Sim = SimState{};
  g_Sim.chapter = 8;
  g_Sim.level = 1;
  g_Sim.gameType = 1;
  Action_ResetPool();
  Collision_Reset();
  Spell_ResetState();
  if (Level_ReadRecordFile(SampleArchive(), 8, 1, 1, &g_LevelRecords[0]) != kLevelOk)
    __builtin_trap();
  Level_ConvertPersonalities(0);
  g_LevelRecords[1] = g_LevelRecords[0];
  for (int p = 0; p < kPlayers; ++p) {
    if (Platform_ReadFile(SampleArchive(), g_LevelRecords[0].platform[p], g_Platforms[p]) !=
        kLevelOk)
      __builtin_trap();
  }
  Level_BackupRecord();
}

// One tick of the game loop's simulation part.
inline void RunGameTick() {
  Action_RunTick();
  World_Tick();
  ++g_Sim.tick;
  const uint8_t timeOfDay = Level_Current().timeOfDay;
  if (timeOfDay == 0 || timeOfDay == 4) ++g_Sim.dayCounter;
}

// The level start on the installed records and platforms, the castle placement and its tick.
inline void StartInstalledLevel() {
  Rng_Seed(1234);
  Level_Start(FlatMap());
  Players_FillFromLevel();
  Match_PlaceCastles(Level_Current().map);
  Action_RunTick();
  ++g_Sim.tick;
  g_Sim.matchRunning = 1;
}

}  // namespace zwfuzz
