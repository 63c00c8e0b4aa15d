#include "game/sim/sim_snapshot.h"

#include <cstring>

#include "game/sim/action_pool.h"
#include "game/sim/collision_grid.h"
#include "game/sim/hit_damage.h"
#include "game/sim/int_math.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/spells.h"
#include "game/sim/world_rules.h"

struct SimSnapshotData {
  PlayerRecord players[kPlayers];
  char playerNames[kPlayers][24];
  ActionPoolCopy actions;
  BurnSpotPool burnSpots[2];
  CollisionGrid collision;
  LevelRecord levelRecords[2];
  LevelRecord levelBackup;
  int32_t platforms[4][kPlatformWords];
  WindEntry windTable[256];
  WeaponCalibrationEntry calibration[18];
  int16_t baseWindX, baseWindZ;
  uint8_t windOff;
  uint32_t seed;
  SimState sim;
  WorldRules world;
  SpellState spells;
  ShotContext shotContext;
  ShotSimResult shotSim;
  uint8_t shotSimulationActive;
  CoverQuery coverQuery;
  int16_t* heightMap;
};

SimSnapshot::SimSnapshot() : data_(std::make_unique<SimSnapshotData>()) {}
SimSnapshot::~SimSnapshot() = default;

void SimSnapshot::Take() {
  SimSnapshotData& d = *data_;
  std::memcpy(d.players, g_Players, sizeof d.players);
  std::memcpy(d.playerNames, g_PlayerNames, sizeof d.playerNames);
  Action_SavePool(&d.actions);
  std::memcpy(d.burnSpots, g_BurnSpots, sizeof d.burnSpots);
  d.collision = g_Collision;
  std::memcpy(d.levelRecords, g_LevelRecords, sizeof d.levelRecords);
  d.levelBackup = g_LevelBackup;
  std::memcpy(d.platforms, g_Platforms, sizeof d.platforms);
  std::memcpy(d.windTable, g_WindTable, sizeof d.windTable);
  std::memcpy(d.calibration, g_WeaponCalibration, sizeof d.calibration);
  d.baseWindX = g_BaseWindX;
  d.baseWindZ = g_BaseWindZ;
  d.windOff = g_WindOff;
  d.seed = Rng_GetSeed();
  d.sim = g_Sim;
  d.world = g_World;
  d.spells = g_Spells;
  d.shotContext = g_ShotContext;
  d.shotSim = g_ShotSim;
  d.shotSimulationActive = g_ShotSimulationActive;
  d.coverQuery = g_CoverQuery;
  d.heightMap = g_HeightMap;
}

void SimSnapshot::Restore() const {
  const SimSnapshotData& d = *data_;
  std::memcpy(g_Players, d.players, sizeof d.players);
  std::memcpy(g_PlayerNames, d.playerNames, sizeof d.playerNames);
  Action_RestorePool(d.actions);
  std::memcpy(g_BurnSpots, d.burnSpots, sizeof d.burnSpots);
  g_Collision = d.collision;
  std::memcpy(g_LevelRecords, d.levelRecords, sizeof d.levelRecords);
  g_LevelBackup = d.levelBackup;
  std::memcpy(g_Platforms, d.platforms, sizeof d.platforms);
  std::memcpy(g_WindTable, d.windTable, sizeof d.windTable);
  std::memcpy(g_WeaponCalibration, d.calibration, sizeof d.calibration);
  g_BaseWindX = d.baseWindX;
  g_BaseWindZ = d.baseWindZ;
  g_WindOff = d.windOff;
  Rng_Seed(d.seed);
  g_Sim = d.sim;
  g_World = d.world;
  g_Spells = d.spells;
  g_ShotContext = d.shotContext;
  g_ShotSim = d.shotSim;
  g_ShotSimulationActive = d.shotSimulationActive;
  g_CoverQuery = d.coverQuery;
  g_HeightMap = d.heightMap;
}
