// Milliseconds a frame of the whole battlefield frame: the orbit view of skirmish 8-1 with its
// four castles, and the same in the middle of a siege, drawn by the real renderer library on a
// headless screen. Each row gives the wall milliseconds of a frame (wall_ms), the CPU
// milliseconds of the game's thread (game_cpu_ms, also the CPU column), the CPU milliseconds of
// the device's worker threads (device_cpu_ms) and the device's share of the frame's CPU
// (device_share). Quote figures from the release preset, on one core:
//   ZW_DEVICE_THREADS=1 taskset -c 3 build/release/bin/world_bench
// or with every thread; tools/bench/side_by_side.py runs two builds in turn for a fair ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "game/core/settings_file.h"
#include "game/sim/ui_hooks.h"
#include "game/world/tests/battlefield_fixture.h"
#include "platform/window/clock.h"
#include "tools/bench/bench_main.h"
#include "tools/testkit/screen_type.h"

namespace {

constexpr uint32_t kSeed = 1234;

// The castles stand as the computers built them in their first ten seconds; a siege adds shots
// in flight, fires and weather (battlefield fixture). The camera orbits at the tests' view.
void OrbitFrame(benchmark::State& state, bool siege) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int depth = static_cast<int>(state.range(2));
  g_Settings.screenDepth = depth;  // the level loads the art of the screen's depth
  worldtest::Battlefield field;
  std::string why;
  if (!field.Open(width, height, &why, depth) || !field.PrepareMatch(kSeed, true, &why)) {
    state.SkipWithError(("the battlefield could not be set up: " + why).c_str());
    return;
  }
  for (int t = 0; t < 160; ++t) field.Tick();
  if (siege) field.Siege();
  SetScreenTypeForTest(kScreenCastleView);
  field.Orbit(0.55f, 0.6f, 420.0f);
  field.Settle();
  // The process's CPU time less the game thread's is what the device's workers used.
  const double wall0 = win_RealSeconds(), thread0 = win_ThreadCpuSeconds();
  const std::clock_t process0 = std::clock();
  for (auto _ : state) field.Frame(0.0f);
  const double frames =
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const double wallMs = (win_RealSeconds() - wall0) * 1000.0 / frames;
  const double gameMs = (win_ThreadCpuSeconds() - thread0) * 1000.0 / frames;
  const double processMs =
      static_cast<double>(std::clock() - process0) * 1000.0 / CLOCKS_PER_SEC / frames;
  const double deviceMs = std::max(processMs - gameMs, 0.0);
  state.counters["wall_ms"] = wallMs;
  state.counters["game_cpu_ms"] = gameMs;
  state.counters["device_cpu_ms"] = deviceMs;
  state.counters["device_share"] = gameMs + deviceMs > 0.0 ? deviceMs / (gameMs + deviceMs) : 0.0;
  const worldtest::SiegeCounts c = worldtest::Battlefield::CountSiege();
  SetScreenTypeForTest(0);
  state.counters["shots"] = c.shots;
  state.counters["flames"] = c.flames;
  state.counters["smoke"] = c.smoke;
  state.counters["rain"] = c.rain;
  state.counters["snow"] = c.snow;
  state.SetLabel(std::to_string(width) + " x " + std::to_string(height) + " x " +
                 std::to_string(depth));
}

void BM_OrbitFrame(benchmark::State& state) { OrbitFrame(state, false); }
BENCHMARK(BM_OrbitFrame)
    ->Args({800, 600, 16})
    ->Args({1024, 768, 16})
    ->Args({800, 600, 32})
    ->Args({1024, 768, 32})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The battle: the same view with a volley of shots in the air, a big fire in every castle, and
// rain, snow and fog falling.
void BM_SiegeFrame(benchmark::State& state) { OrbitFrame(state, true); }
BENCHMARK(BM_SiegeFrame)
    ->Args({800, 600, 16})
    ->Args({1024, 768, 16})
    ->Args({800, 600, 32})
    ->Args({1024, 768, 32})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

ZW_BENCH_MAIN(
    "world_bench",
    "Milliseconds of the whole battlefield frame: the orbit view of skirmish 8-1 and the same\n"
    "in a siege, each row with the wall ms, the game thread's CPU ms, the device's CPU ms and\n"
    "its share. ZW_DEVICE_THREADS sets the device's threads.")
