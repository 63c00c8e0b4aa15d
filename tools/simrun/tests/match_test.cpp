// The match runner: every match ends with a result within its default limit, and the tally
// counts what the players ordered.
#include "tools/simrun/match.h"

#include <gtest/gtest.h>

#include "game/sim/level_record.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"

namespace {

simrun::MatchOptions Options() {
  simrun::MatchOptions o;
  o.dataDir = ZW_DATA_DIR;
  o.seed = 1234;
  o.quiet = true;
  return o;
}

TEST(MatchRunner, DefaultLimitReachesPastTheTimeLimit) {
  const simrun::MatchOptions o = Options();
  ASSERT_TRUE(simrun::Match_Prepare(o));
  EXPECT_GT(simrun::Match_DefaultTickLimit(),
            static_cast<long>(Level_Current().timeLimit) * 60 * 16);
  // A one-minute level: the time runs out long before anyone wins, and the runner says so.
  for (LevelRecord& r : g_LevelRecords) r.timeLimit = 1;
  const simrun::MatchResult r = simrun::Match_Play(o);
  EXPECT_TRUE(r.timeUp);
  EXPECT_EQ(r.winner, -1);
  EXPECT_GT(r.ticks, 60u * 16);
  EXPECT_LE(r.ticks, 61u * 16 + 96);
}

TEST(MatchRunner, LavaPlantedByASpellIsNotCountedAsBuilt) {
  ASSERT_TRUE(simrun::Match_Prepare(Options()));
  g_Players[0].computerSkill = 0;  // a player who orders nothing
  const int before = simrun::Match_Tally(0).built;
  ASSERT_EQ(Cmd_Build(0, 16, 30, 22, 2), 0);            // as the lava spell of player 2 plants it
  for (int t = 0; t < 3; ++t) simrun::Match_RunTick();  // a crater is complete at once
  EXPECT_GT(Castle_CountObjects(0, 16, 0), 0);
  EXPECT_EQ(simrun::Match_Tally(0).built, before);
}

}  // namespace
