// The game's state does not depend on the effects: a match played with the world's shot,
// impact, fire and spell visuals at zero to three frames a tick has the same state hash (the
// shared generator included) at every tick as the same match in the headless match runner.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/core/game_state.h"
#include "game/core/world_services.h"
#include "game/sim/action_pool.h"
#include "game/sim/burning_spots.h"
#include "game/sim/collision_grid.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/hit_damage.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/shot_context.h"
#include "game/sim/spells.h"
#include "game/sim/state_hash.h"
#include "game/sim/world_hooks.h"
#include "game/sim/world_rules.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/placement_scene.h"
#include "game/world/billboard_pools.h"
#include "game/world/effect_instances.h"
#include "game/world/frame_effects.h"
#include "game/world/particle_animations.h"
#include "game/world/world_install.h"
#include "platform/archive/archive.h"
#include "tools/simrun/match.h"
#include "tools/testkit/sim_snapshot.h"

using namespace world;

namespace {

constexpr int kTicks = 2500;

simrun::MatchOptions Options() {
  simrun::MatchOptions o;
  o.dataDir = ZW_DATA_DIR;
  o.seed = 977;
  o.level = 1;
  o.quiet = true;
  return o;
}

std::vector<uint64_t> Play(int framesMode, int* bursts, int* trails) {
  static const testkit::SimSnapshot start;
  start.Restore();
  std::vector<uint64_t> hashes;
  EXPECT_TRUE(simrun::Match_Prepare(Options()));
  FrameEffects_LevelStart();
  for (int t = 0; t < kTicks; ++t) {
    if (framesMode >= 0) Billboards_StepTick();
    simrun::Match_RunTick();
    hashes.push_back(Sim_StateHash());
    // Mode 1: one frame a tick; mode 3: three; mode 4: from none to three, as frame rates do.
    const int frames = framesMode == 4 ? t % 4 : framesMode < 0 ? 0 : framesMode;
    for (int f = 0; f < frames; ++f) {
      FrameEffects_Prepare();
      if (g_FxInstanceHead > 0) ++*bursts;
      FrameEffects_Finish();
    }
    if (framesMode >= 0) *trails += Billboard_CountActive(g_EffectPool) > 0 ? 1 : 0;
  }
  FrameEffects_LevelEnd();
  return hashes;
}

TEST(EffectsDeterminism, EffectsAtAnyFrameRateLeaveTheStateHashAsTheMatchRunnerHasIt) {
  int bursts = 0, trails = 0;
  World_InstallHooks(nullptr);
  const std::vector<uint64_t> bare = Play(-1, &bursts, &trails);

  ArcContainer* archive = arc_CreateContainerEx("Talvar", 1);
  const std::string cpr = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
  ASSERT_EQ(arc_AppendArchive(archive, cpr.c_str()), 1);
  g_Game.archive = archive;
  ParticleAnimations_Load();
  ASSERT_GE(ParticleAnimations_Count(), 11);
  World_InstallSubsystem();
  for (int mode : {1, 3, 4}) {
    bursts = trails = 0;
    const std::vector<uint64_t> shown = Play(mode, &bursts, &trails);
    ASSERT_EQ(shown.size(), bare.size());
    for (size_t t = 0; t < shown.size(); ++t) {
      ASSERT_EQ(shown[t], bare[t]) << "frames mode " << mode << ", tick " << t;
    }
    // The effects really were at work.
    EXPECT_GT(bursts, 0) << mode;
    EXPECT_GT(trails, 0) << mode;
  }
  World_InstallHooks(nullptr);
  World_Install(nullptr);
  UiWorldNeighbours_Install(nullptr);
  PlacementScene_Install(nullptr);
  ParticleAnimations_Free();
  g_Game.archive = nullptr;
  arc_ReleaseContainer(archive);
}

}  // namespace
