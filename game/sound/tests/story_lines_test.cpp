// The campaign's story lines said by the rules of a real match: a mission played by the headless
// runner's match code, with the sound subsystem installed on the null backend, so the narrator
// reads the records the rules keep, not values set by hand.
#include "game/core/sound_services.h"
#include "game/sim/level_record.h"
#include "game/sound/sound_install.h"
#include "game/sound/tests/sound_test_support.h"
#include "tools/simrun/match.h"
#include "tools/testkit/screen_type.h"
#include "tools/testkit/sim_snapshot.h"

namespace {

constexpr int kCastleFallen = 104;  // "Kampagne/K3061"
constexpr int kLateLine = 105;      // "Kampagne/K3062"

// Mission 3.6 says K3061 at the first survey after tick 9600 that finds the local castle's worth
// below 80, and K3062 at the first from tick 11520 on. The mission is lost with the local keep,
// long before either; with that rule of its level record off, the match plays on while the
// enemies raze the castle. The line's other clause, a "result figure" above 40, is a figure no
// rule keeps, so only the castle's fall says it (see the narrator's story lines).
TEST(StoryLines, MissionThreeSixSaysBothItsLinesInAMatchOfTheRules) {
  static const testkit::SimSnapshot start;
  ArcContainer* archive = soundtest::InstallOnSampleBank();
  simrun::MatchOptions o;
  o.dataDir = ZW_DATA_DIR;
  o.seed = 4321;
  o.chapter = 3;
  o.level = 6;
  o.quiet = true;
  ASSERT_TRUE(simrun::Match_Prepare(o));
  for (LevelRecord& r : g_LevelRecords) r.keepMustStand = 0;
  Sound_ResetEmitters();
  SetScreenTypeForTest(kScreenCastleView);
  AudioNull_ClearLog();
  const int local = g_Sim.localPlayer & 3;
  long fell = -1, fallen = -1, late = -1;
  int openedAtFall = -1;
  for (long t = 0; t < 16000 && (fallen < 0 || late < 0) && g_Sim.gameEnd == 0; ++t) {
    simrun::Match_RunTick();
    // A frame a tick: a line ends on its own and frees the floor.
    Sound_Update();
    snd::Speech_UpdateClip();
    const long tick = static_cast<long>(g_Sim.tick);
    if (fell < 0 && tick >= 9600 && Castle_Worth(local) < 80) fell = tick;
    if (fallen < 0 && snd::g_Narrator.counts[kCastleFallen] > 0) {
      fallen = tick;
      openedAtFall = AudioNull_Count("AIL_open_stream Sound/Speech/Kampagne/K30611.mp3");
    }
    if (late < 0 && snd::g_Narrator.counts[kLateLine] > 0) late = tick;
  }
  const int openedLate = AudioNull_Count("AIL_open_stream Sound/Speech/Kampagne/K30621.mp3");
  const int gameEnd = g_Sim.gameEnd;
  const int saidFallen = snd::g_Narrator.counts[kCastleFallen];
  const int saidLate = snd::g_Narrator.counts[kLateLine];
  Sound_Shutdown();
  Sound_UninstallSubsystem();
  g_Game.archive = nullptr;
  arc_ReleaseContainer(archive);
  start.Restore();

  EXPECT_EQ(gameEnd, 0);
  ASSERT_GE(fell, 9600) << "the castle never fell below 80";
  ASSERT_GE(fallen, fell);
  EXPECT_LE(fallen - fell, 16) << "said at the survey after the fall";
  EXPECT_EQ(openedAtFall, 1);
  ASSERT_GE(late, 11520);
  EXPECT_LE(late - 11520, 16);
  EXPECT_EQ(openedLate, 1);
  EXPECT_EQ(saidFallen, 1);
  EXPECT_EQ(saidLate, 1);
}

}  // namespace
