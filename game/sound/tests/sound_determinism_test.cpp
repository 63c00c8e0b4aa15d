// The game's state does not depend on the sound subsystem: a match played with the real sound
// subsystem on the null backend, at changing frame rates, has the same state hash at every tick
// as the same match in the headless match runner.
#include <cstring>
#include <vector>

#include "game/sim/collision_grid.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/hit_damage.h"
#include "game/sim/level_record.h"
#include "game/sim/random.h"
#include "game/sim/shot_context.h"
#include "game/sim/spells.h"
#include "game/sim/world_rules.h"

#include "game/core/sound_services.h"
#include "game/sim/state_hash.h"
#include "game/sound/sound_install.h"
#include "game/sound/tests/sound_test_support.h"
#include "tools/simrun/match.h"
#include "tools/testkit/screen_type.h"
#include "tools/testkit/sim_snapshot.h"

namespace {

constexpr int kTicks = 3000;

simrun::MatchOptions Options() {
  simrun::MatchOptions o;
  o.dataDir = ZW_DATA_DIR;
  o.seed = 4321;
  o.level = 1;
  o.quiet = true;
  return o;
}

const testkit::SimSnapshot& StartState() {
  static const testkit::SimSnapshot start;
  return start;
}

std::vector<uint64_t> RunSilent() {
  StartState().Restore();
  Sound_UninstallSubsystem();
  std::vector<uint64_t> hashes;
  EXPECT_TRUE(simrun::Match_Prepare(Options()));
  for (int t = 0; t < kTicks; ++t) {
    simrun::Match_RunTick();
    hashes.push_back(Sim_StateHash());
  }
  return hashes;
}

TEST(SoundDeterminism, RealSoundSubsystemLeavesTheStateHashAsTheMatchRunnerHasIt) {
  StartState();
  const std::vector<uint64_t> silent = RunSilent();

  ArcContainer* archive = soundtest::InstallOnSampleBank();
  StartState().Restore();
  ASSERT_TRUE(simrun::Match_Prepare(Options()));
  Sound_ResetEmitters();
  SetScreenTypeForTest(
      kScreenAiming);  // the local player's aiming remarks and weapon sounds take part
  AudioNull_ClearLog();
  for (int t = 0; t < kTicks; ++t) {
    simrun::Match_RunTick();
    // Frames per tick vary from none to three, as frame rates do.
    for (int frame = 0; frame < t % 4; ++frame) {
      Sound_Update();
      snd::Speech_UpdateClip();
    }
    ASSERT_EQ(Sim_StateHash(), silent[static_cast<size_t>(t)]) << "tick " << t;
  }
  // The subsystem really was at work.
  EXPECT_GT(AudioNull_Count("AIL_start_3D_sample"), 0);
  EXPECT_GT(AudioNull_Count("AIL_open_stream Sound/Speech/"), 0);
  Sound_Shutdown();
  Sound_UninstallSubsystem();
  g_Game.archive = nullptr;
  arc_ReleaseContainer(archive);
}

}  // namespace
