// Replays of the whole program: the real talvar, headless on the real renderer and the sample
// data, played by a replay script from the title through the menu into a skirmish. It ends with
// exit code 0 after saving the settings and the profile, its grab of the menu matches the golden
// picture, and its hash log holds one line for every tick of the match.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string kReplays = std::string(ZW_TEST_SOURCE_DIR) + "/replays/";

struct ReplayRun {
  int exitCode = -1;
  std::string errors;
  std::string hashLog;
};

// Runs talvar in the folder with the script and a hash log; a program that does not end is
// killed after the deadline, so the test cannot hang.
ReplayRun RunReplay(const testkit::ScratchFolder& dir, const std::string& script, int seconds) {
  const std::string errors = dir.File("talvar.err");
  const std::string command =
      "cd '" + dir.Path().string() +
      "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ZW_REPLAY='" +
      script + "' ZW_HASH_LOG=hashes.txt timeout -k 10 " + std::to_string(seconds) + " '" +
      ZW_TALVAR_PATH + "' >/dev/null 2>'" + errors + "'";
  const int status = std::system(command.c_str());
  ReplayRun run;
  run.exitCode = (status != -1 && (status & 0x7F) == 0) ? ((status >> 8) & 0xFF) : -1;
  run.errors = testkit::ReadAll(errors);
  run.hashLog = testkit::ReadAll(dir.File("hashes.txt"));
  return run;
}

bool CopySampleData(const testkit::ScratchFolder& dir) {
  const fs::path data = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  if (!fs::exists(data)) return false;
  fs::copy_file(data, dir.File("Data/Main.cpr"));
  return true;
}

TEST(ReplayRun, TitleMenuNewPlayerAndASkirmishAreSavedAndGrabbed) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "skirmish.txt", 280);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end

  // The new player is in the saved profile, and the settings were written.
  EXPECT_TRUE(fs::exists(dir.File("Settings.dat")));
  const std::string profile = testkit::ReadAll(dir.File("Data/Spieler.dat"));
  ASSERT_EQ(profile.size(), 4600u);
  EXPECT_NE(profile.find(std::string("tester\0", 7)), std::string::npos);

  testkit::ExpectMatchesGolden(dir.File("menu.tga"), std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                               "replay_skirmish_menu.tga");
  EXPECT_TRUE(fs::exists(dir.File("battle.tga")));

  // One match of the skirmish levels, then a line for each tick up to the quit.
  std::istringstream log(run.hashLog);
  std::string first;
  std::getline(log, first);
  EXPECT_EQ(first.rfind("match 8-", 0), 0u) << first;
  unsigned expected = 0, ticks = 0;
  for (std::string line; std::getline(log, line); ++ticks) {
    unsigned tick = 0;
    char hash[17] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "tick %u %16[0-9a-f]", &tick, hash), 2) << line;
    if (expected != 0) EXPECT_EQ(tick, expected) << "ticks run in order, none left out";
    expected = tick + 1;
  }
  EXPECT_GE(ticks, 28u);
}

TEST(ReplayRun, ABadScriptIsRefusedWithItsLineBeforeTheWindowOpens) {
  testkit::ScratchFolder dir;
  { std::ofstream(dir.File("bad.txt")) << "frame 5 click 5 5\nframe 6 jump\n"; }
  const ReplayRun run = RunReplay(dir, dir.File("bad.txt"), 60);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(
      run.errors.find("talvar: replay " + dir.File("bad.txt") + " line 2: unknown action \"jump\""),
      std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(dir.File("Settings.dat")));  // refused before anything ran
}

}  // namespace
