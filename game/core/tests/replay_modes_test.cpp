// Replays of whole matches of the menu's modes: the real talvar, headless on the sample data,
// played by a script from the title through the menu and a set-up screen into a match that the
// rules end with a result (brought about by the player's own input, or by the computers'),
// through the result and statistics screens and back to the menu, where the window is closed.
// Each run ends with exit code 0, every script line played, the settings and the profile saved,
// and a hash log line for every tick of the match up to the victory check that ended it; a row
// may also name its result line and the grabs it compares with golden pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/core/tests/grab_views.h"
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
  // The grabs compared with their golden pictures, "replay_<name>_<grab>".
  std::vector<std::string> goldens;
  // The hash log's result line; empty: any well-formed one.
  const char* result;
  // The speech and the talking heads' clips are copied beside the archive.
  bool speech;
  // The map the match was played on, as its order log's level record holds it; -1: any.
  int map = -1;
  // The grabs of the castle view that show the player's castle whole (checked with the view
  // log's camera against the castle of the logged match at the grab's tick).
  std::vector<std::string> castleViews = {};
  // The grabs of a briefing's view, turning around the castle, that show all of it but the
  // weapons' stands (its weapons stand outside its east wall).
  std::vector<std::string> briefingViews = {};
};

std::ostream& operator<<(std::ostream& out, const ModeReplay& r) { return out << r.name; }

class ReplayModes : public ::testing::TestWithParam<ModeReplay> {};

TEST_P(ReplayModes, TheMatchIsPlayedToItsResultAndTheProgramEndsBackInTheMenu) {
  const ModeReplay& mode = GetParam();
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  if (mode.speech) {
    ASSERT_TRUE(CopySampleSpeech(dir));
  }
  const ReplayRun run = RunReplay(dir, kReplays + mode.script, kReplayDeadline);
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
  if (*mode.result != '\0') {
    EXPECT_EQ(log.result, mode.result);
  }
  EXPECT_EQ(log.ticks.begin()->first, 1u);
  EXPECT_EQ(log.ticks.size(), last);
  // simrun, given the match's orders, plays every logged tick to the same state.
  EXPECT_GE(ExpectSimrunPlaysTheSame(dir.Path().string()), log.ticks.size());
  if (mode.map >= 0) {
    // The level record's first byte is its map number.
    const std::string orders = testkit::ReadAll(dir.File(kReplayOrderLog));
    const size_t record = orders.find("\nrecord 0 ");
    ASSERT_NE(record, std::string::npos);
    EXPECT_EQ(std::stoi(orders.substr(record + 10, 2), nullptr, 16), mode.map);
  }

  // The result and statistics screens were shown, and the menu after them.
  for (const std::string& grab : mode.grabs) {
    EXPECT_TRUE(fs::exists(dir.File(grab))) << grab;
  }
  for (const std::string& grab : mode.castleViews) {
    EXPECT_GT(ExpectCastleWholeInGrab(dir.Path().string(), grab), 0);
  }
  for (const std::string& grab : mode.briefingViews) {
    EXPECT_GT(ExpectCastleWholeInGrab(dir.Path().string(), grab, 0,
                                      testkit::CastleCells::kButWeaponStands),
              0);
  }
  for (const std::string& grab : mode.goldens) {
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
     {},
     "",
     false},
    // The scenario set-up with the computer player on the player's own team: nobody stands
    // against the player, and the victory check of the first tick gives the win. The match's
    // first view shows the castle. The win raises a medal grade: the medal screen follows.
    {"scenario",
     "scenario.txt",
     "match 8-5 ",
     {"tester"},
     1,
     {"scenario_setup.tga", "battle.tga", "result.tga", "statistics.tga", "medal.tga",
      "back_in_menu.tga"},
     {},
     "",
     false,
     -1,
     {"battle.tga"}},
    // The first mission of the first chapter, with its spoken briefing: the castles play for a
    // while, then the player demolishes the windmill the mission says must stand, and the next
    // victory check loses it. Only the player's outcome is decided (-1); the enemy's stays 0,
    // and the absent players are out. The castle stands in the first grab, the view turning
    // around it during the briefing, all of it but the stands of the weapons outside its east
    // wall, which lie nearest the camera there; and whole in the castle view the closed
    // briefing leaves.
    {"campaign",
     "campaign.txt",
     "match 1-1 ",
     {"tester"},
     641,
     {"briefing.tga", "castle_view.tga", "battle.tga", "demolished.tga", "result.tga",
      "statistics.tga", "back_in_menu.tga"},
     {"briefing.tga", "battle.tga", "result.tga"},
     "result -1 0 -1 -1",
     true,
     -1,
     {"castle_view.tga"},
     {"briefing.tga"}},
    // A skirmish on 8-1, the scenario page's arcade mode, against three computers of level 10.
    // The player gives no order; the computers shoot at its castle, whose four weapons stand in
    // the open outside its east wall. They are gone before its keep falls (with the seed of
    // these frames, and with each of 300 seeds other frames before the start would give), and
    // in arcade skirmishes a castle without weapons is out: the victory check of tick 1441 ends
    // the match. The human player 1 lost; the computers 0, 2 and 3 are still in play. A lost
    // match raises no medal: the picture after the statistics follows. (The scenario row's win
    // shows the medal screen.)
    {"skirmish",
     "skirmish_three.txt",
     "match 8-1 ",
     {"tester"},
     1441,
     {"setup.tga", "battle.tga", "match_end.tga", "result.tga", "statistics.tga", "picture.tga",
      "scenario_page.tga", "back_in_menu.tga"},
     {"setup.tga", "battle.tga", "match_end.tga", "result.tga", "statistics.tga",
      "scenario_page.tga", "back_in_menu.tga"},
     "result 0 -1 0 0",
     false},
    // The scenario set-up's map list, its row 8 chosen: a desert map of its own terrain. The
    // arcade match against the set-up's computer opponent: the player scraps its four weapons
    // and is out at the victory check of tick 32, played alike by simrun. The local player 1
    // loses; the computer 2 stays undecided, the absent players are out.
    {"scenario_map",
     "scenario_map.txt",
     "match 8-5 ",
     {"tester"},
     33,
     {"map_list.tga", "scenario_setup.tga", "battle.tga", "scrapped.tga", "result.tga",
      "statistics.tga", "back_in_menu.tga"},
     {},
     "result -1 -1 0 -1",
     false,
     8},
};

INSTANTIATE_TEST_SUITE_P(EveryMode, ReplayModes, ::testing::ValuesIn(kModeReplays),
                         [](const auto& info) { return std::string(info.param.name); });

// How often a text holds a piece of text.
size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// The first tutorial lesson, from the root menu's tutorial, walked step by step by the script's
// mouse and keys to its end: the continue of its last page starts the second lesson, whose page
// quits to the menu. The lessons have no result screens. Every lesson step moves on by the view
// the rules read inside a tick, stamped before every tick from the interface and the camera; the
// order log carries its values, so simrun stamps the same view and plays both lessons alike.
TEST(ReplayTutorial, TheFirstLessonIsPlayedToItsEndAndTheProgramEndsBackInTheMenu) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "tutorial_lesson.txt", kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");  // every line played, nothing refused

  EXPECT_TRUE(fs::exists(dir.File("Settings.dat")));
  const std::string profile = testkit::ReadAll(dir.File("Data/Spieler.dat"));
  ASSERT_EQ(profile.size(), 4600u);
  EXPECT_NE(profile.find(std::string("tester\0", 7)), std::string::npos);

  // The first lesson, a line for every tick up to the continue of its last page, then the
  // second lesson, which only that continue at the lesson's end starts.
  const size_t second = run.hashLog.find("match 6-2 ");
  ASSERT_NE(second, std::string::npos) << "the second lesson did not start";
  const HashLog first = ReadHashLog(run.hashLog.substr(0, second));
  const HashLog next = ReadHashLog(run.hashLog.substr(second));
  EXPECT_EQ(first.match.rfind("match 6-1 ", 0), 0u) << first.match;
  ASSERT_FALSE(first.ticks.empty());
  EXPECT_EQ(first.ticks.begin()->first, 1u);
  // The catapult falls at tick 1271, the check of tick 1280 ends the lesson's last step.
  EXPECT_GE(first.ticks.rbegin()->first, 1281u);
  EXPECT_EQ(first.ticks.size(), first.ticks.rbegin()->first);
  EXPECT_EQ(first.result, "");
  EXPECT_FALSE(next.ticks.empty());
  EXPECT_EQ(next.result, "");
  EXPECT_EQ(Count(run.hashLog, "match "), 2u);

  // The four shots of the weapon, and the interface values the lesson read.
  const std::string orders = testkit::ReadAll(dir.File(kReplayOrderLog));
  EXPECT_EQ(Count(orders, " 0 fire 11\n"), 4u);
  EXPECT_GE(Count(orders, " 0 interface "), 8u);
  // The view before every tick of both lessons but their warm-up ticks.
  EXPECT_EQ(first.views, first.ticks.size() - 1);
  EXPECT_EQ(next.views, next.ticks.size() - 1);
  // simrun, given the orders and those values, stamps the same view before every tick and
  // plays both lessons to the same states.
  EXPECT_GE(ExpectSimrunPlaysTheSame(dir.Path().string()), first.ticks.size() + next.ticks.size());

  // The second lesson stays at day: the ground of the castle's two courtyards and beyond its
  // north wall in its first view is lit: about 60, where the light of the night gives 15.
  int w = 0, h = 0;
  const std::vector<uint32_t> lesson2 = testkit::TgaPixels(dir.File("lesson2.tga"), &w, &h);
  for (const auto& [x, y] : {std::pair<int, int>{200, 228}, {440, 220}, {420, 85}}) {
    SCOPED_TRACE("the ground at " + std::to_string(x) + ", " + std::to_string(y));
    EXPECT_GT(testkit::WindowBrightness(lesson2, w, x, y, 15), 40.0);
  }

  // Every grab is the same picture on every run: the menus (the title and the menu as in the
  // skirmish replay) and the lesson's views, pages and the second lesson's start.
  for (const auto& [grab, golden] : {std::pair<const char*, const char*>{"title", "replay_title"},
                                     {"menu", "replay_menu"},
                                     {"lessons", "replay_lessons"},
                                     {"lesson_view", "replay_lesson_view"},
                                     {"aiming", "replay_lesson_aiming"},
                                     {"last_page", "replay_lesson_last_page"},
                                     {"lesson2", "replay_lesson2"},
                                     {"back_in_menu", "replay_lesson_back_in_menu"}}) {
    SCOPED_TRACE(grab);
    testkit::ExpectMatchesGolden(dir.File(std::string(grab) + ".tga"),
                                 std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                                 std::string(golden) + ".tga");
  }
}

}  // namespace
