// Replays of whole matches of the menu's modes: the real talvar, headless on the sample data,
// played by a script from the title through the menu and a set-up screen into a match that the
// rules end with a result (brought about by the player's own input, or by the computers'),
// through the result and statistics screens and back to the menu, where the window is closed.
// Each run ends with exit code 0, every script line played, the settings and the profile saved,
// and a hash log line for every tick of the match up to the victory check that ended it; a row
// may also name its result line and the grabs it compares with golden pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/tests/replay_run.h"
#include "game/core/tests/simrun_replay_check.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct ModeReplay {
  const char* name;
  const char* script;
  const char* match;  // the start of the hash log's match line
  std::vector<std::string> players;
  // The match's last tick: the one whose victory check ended it. The first tick is the warm-up
  // tick of the level preparation, where a match can already be decided.
  unsigned lastTick;
  std::vector<std::string> grabs;
  // The hash log's result line; empty checks only that there is one.
  std::string result;
  // Whether every grab is compared with its golden picture, "replay_<name>_<grab>".
  bool goldenGrabs;
};

std::ostream& operator<<(std::ostream& out, const ModeReplay& r) { return out << r.name; }

class ReplayModes : public ::testing::TestWithParam<ModeReplay> {};

TEST_P(ReplayModes, TheMatchIsPlayedToItsResultAndTheProgramEndsBackInTheMenu) {
  const ModeReplay& mode = GetParam();
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + mode.script, 1500);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");  // every line played, nothing refused

  // The settings and the profile were saved, with every player the script made.
  EXPECT_TRUE(fs::exists(dir.File("Settings.dat")));
  const std::string profile = testkit::ReadAll(dir.File("Data/Spieler.dat"));
  ASSERT_EQ(profile.size(), 4600u);
  for (const std::string& name : mode.players) {
    EXPECT_NE(profile.find(name + std::string(1, '\0')), std::string::npos) << name;
  }

  // One match of the mode's level, a line for every tick, and no tick after the check that
  // decided it: the rules ended the match, nobody left it.
  const HashLog log = ReadHashLog(run.hashLog);
  EXPECT_EQ(log.match.rfind(mode.match, 0), 0u) << log.match;
  ASSERT_FALSE(log.ticks.empty());
  const unsigned last = log.ticks.rbegin()->first;
  EXPECT_EQ(last, mode.lastTick);
  EXPECT_NE(log.result, "");  // the result screens followed
  if (!mode.result.empty()) {
    EXPECT_EQ(log.result, mode.result);
  }
  {
    EXPECT_EQ(log.ticks.begin()->first, 1u);
    EXPECT_EQ(log.ticks.size(), last);
    // simrun, given the match's orders, plays every logged tick to the same state.
    EXPECT_GE(ExpectSimrunPlaysTheSame(dir.Path().string()), log.ticks.size());
  }

  // The result and statistics screens were shown, and the menu after them.
  for (const std::string& grab : mode.grabs) {
    EXPECT_TRUE(fs::exists(dir.File(grab))) << grab;
  }
  for (const std::string& grab : mode.goldenGrabs ? mode.grabs : std::vector<std::string>{}) {
    SCOPED_TRACE(grab);
    testkit::ExpectMatchesGolden(dir.File(grab), std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                                 std::string("replay_") + mode.name + "_" + grab);
  }
}

const ModeReplay kModeReplays[] = {
    // Two players at one machine in an arcade match: the first scraps its weapons in its turn
    // and is out at the next victory check.
    {"hotseat",
     "hotseat.txt",
     "match 5-9 ",
     {"tester", "second"},
     33,
     {"hotseat_setup.tga", "briefing.tga", "scrapped.tga", "result.tga", "statistics.tga",
      "back_in_menu.tga"},
     "",
     false},
    // The scenario set-up with the computer player on the player's own team: nobody stands
    // against the player, and the victory check of the first tick gives the win.
    {"scenario",
     "scenario.txt",
     "match 8-5 ",
     {"tester"},
     1,
     {"scenario_setup.tga", "result.tga", "statistics.tga", "back_in_menu.tga"},
     "",
     false},
    // A skirmish on 8-1, the scenario page's arcade mode, against three computers of level 10.
    // The player gives no order; the computers shoot its castle down, and the shot that takes
    // its keep (at tick 1663 with the seed of these frames) loses the match for its shooter's
    // team: in arcade skirmishes the castle whose keep falls wins. The human player 1 wins, the
    // computers 0, 2 and 3 lose.
    {"skirmish",
     "skirmish_three.txt",
     "match 8-1 ",
     {"tester"},
     1663,
     {"setup.tga", "battle.tga", "match_end.tga", "result.tga", "statistics.tga",
      "scenario_page.tga", "back_in_menu.tga"},
     "result -1 1 -1 -1",
     true},
};

INSTANTIATE_TEST_SUITE_P(EveryMode, ReplayModes, ::testing::ValuesIn(kModeReplays),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
