// Speed of the simulation: a four-computer match on one core, one traced shot segment and one
// computer aiming step, all on the sample skirmish level.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "game/sim/collision_grid.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "tools/bench/bench_main.h"
#include "tools/simrun/match.h"

namespace {

simrun::MatchOptions Options() {
  simrun::MatchOptions o;
  o.dataDir = SIMRUN_DATA_DIR;
  if (const char* d = std::getenv("ZW_BENCH_DATA")) o.dataDir = d;
  o.seed = 1234;
  return o;
}

bool Prepare(benchmark::State& state) {
  if (simrun::Match_Prepare(Options())) return true;
  state.SkipWithError("the sample data could not be loaded");
  return false;
}

bool MatchOver() {
  int keeps = 0;
  for (int p = 0; p < kPlayers; ++p) keeps += Castle_CountObjects(p, kinds::kKeep, 0) > 0 ? 1 : 0;
  return keeps <= 1;
}

// Ticks per second of the running match; a finished match is set up again untimed.
void BM_MatchTicks(benchmark::State& state) {
  if (!Prepare(state)) return;
  int64_t ticks = 0;
  for (auto _ : state) {
    simrun::Match_RunTick();
    g_Sim.gameEnd = 0;  // the runner keeps watching while castles fight on
    ++ticks;
    if (MatchOver()) {
      state.PauseTiming();
      simrun::Match_Prepare(Options());
      state.ResumeTiming();
    }
  }
  state.counters["ticks/s"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchTicks);

// The first 20,000 ticks of the match, set-up included.
void BM_Match20000(benchmark::State& state) {
  simrun::MatchOptions o = Options();
  o.tickLimit = 20000;
  int64_t ticks = 0;
  for (auto _ : state) {
    if (!simrun::Match_Prepare(o)) {
      state.SkipWithError("the sample data could not be loaded");
      return;
    }
    const simrun::MatchResult r = simrun::Match_Play(o);
    benchmark::DoNotOptimize(r.hash);
    ticks += r.ticks;
  }
  state.counters["ticks/s"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Match20000)->Unit(benchmark::kMillisecond);

// One tick's segment of a shot descending onto player 1's keep, traced against the objects
// (the aiming simulation's flag keeps the hit from changing the castle).
void BM_CollisionTraceShot(benchmark::State& state) {
  if (!Prepare(state)) return;
  const uint8_t keep = Castle_FirstPieceOfKind(1, kinds::kKeep);
  const int32_t kx = Castle_BuildingCoord(1, keep, 'x');
  const int32_t kz = Castle_BuildingCoord(1, keep, 'z');
  const int32_t ky = g_Players[1].baseHeight;
  ProjectileRecord r{};
  r.kind = 0;
  g_ShotSimulationActive = 1;
  for (auto _ : state) {
    r.prevX = static_cast<int16_t>(kx - 180);
    r.prevY = static_cast<int16_t>(ky - 900);
    r.prevZ = static_cast<int16_t>(kz - 120);
    r.x = static_cast<int16_t>(kx);
    r.y = static_cast<int16_t>(ky - 300);
    r.z = static_cast<int16_t>(kz);
    benchmark::DoNotOptimize(Collision_TraceShot(&r, 0));
  }
  g_ShotSimulationActive = 0;
}
BENCHMARK(BM_CollisionTraceShot);

// A weapon of player 2 with an assigned target: the aiming of the world rules' step, and the
// shot preparation (a simulated shot, then the aim).
uint8_t AimedWeapon(benchmark::State& state) {
  if (!Prepare(state)) return kNone;
  for (int t = 0; t < 2000; ++t) simrun::Match_RunTick();
  const PlayerRecord& r = g_Players[2];
  for (uint8_t i = r.weaponHead, guard = 0; i < kWeaponSlots && guard < kWeaponSlots;
       i = r.weapons[i].next, ++guard) {
    const int k = PlacementKind(r.weapons[i].placement);
    if (kinds::IsWeapon(k) && !kinds::AimsByElevation(k) &&
        (r.weapons[i].w.targetInfo[0] & 0xFF) != 0xFF)
      return i;
  }
  state.SkipWithError("no weapon of player 2 has a target");
  return kNone;
}

void BM_AiAim(benchmark::State& state) {
  const uint8_t slot = AimedWeapon(state);
  if (slot == kNone) return;
  for (auto _ : state) {
    AI_Aim(2, slot);
    benchmark::DoNotOptimize(g_Players[2].weapons[slot].w.targetOrientation);
  }
}
BENCHMARK(BM_AiAim);

void BM_AiPrepareShot(benchmark::State& state) {
  const uint8_t slot = AimedWeapon(state);
  if (slot == kNone) return;
  const WeaponSlot saved = g_Players[2].weapons[slot];
  for (auto _ : state) {
    g_Players[2].weapons[slot] = saved;
    AI_PrepareShot(2, slot);
    benchmark::DoNotOptimize(g_Players[2].weapons[slot].w.targetOrientation);
  }
}
BENCHMARK(BM_AiPrepareShot);

}  // namespace

ZW_BENCH_MAIN(
    "sim_bench",
    "Speed of the simulation on one core, on the sample skirmish level: ticks of a\n"
    "four-computer match, its first 20,000 ticks, one traced shot segment and the computer's\n"
    "aiming. ZW_BENCH_DATA names another data folder.")
