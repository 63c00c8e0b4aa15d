// Replays of the whole program: the real talvar, headless on the real renderer and the sample
// data, played by a replay script from the title through the menu into a skirmish, out of it
// through the result and statistics and back to the menu. It ends with exit code 0 after saving
// the settings and the profile, its grab of the title matches the golden picture, and its hash
// log holds one line for every tick of the match.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

// The hash log's match line and its tick hashes; a malformed line fails the test.
struct HashLog {
  std::string match;
  std::map<unsigned, std::string> ticks;
};
HashLog ReadHashLog(const std::string& text) {
  HashLog log;
  std::istringstream in(text);
  std::getline(in, log.match);
  unsigned expected = 0;
  for (std::string line; std::getline(in, line);) {
    unsigned tick = 0;
    char hash[17] = {};
    EXPECT_EQ(std::sscanf(line.c_str(), "tick %u %16[0-9a-f]", &tick, hash), 2) << line;
    if (expected != 0) {
      EXPECT_EQ(tick, expected) << "ticks run in order, none left out";
    }
    expected = tick + 1;
    log.ticks[tick] = hash;
  }
  return log;
}

bool CopySampleData(const testkit::ScratchFolder& dir) {
  const fs::path data = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  if (!fs::exists(data)) return false;
  fs::copy_file(data, dir.File("Data/Main.cpr"));
  return true;
}

TEST(ReplayRun, TitleMenuNewPlayerASkirmishAndBackToTheMenu) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "skirmish.txt", 800);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end

  // The new player is in the saved profile, and the settings were written.
  EXPECT_TRUE(fs::exists(dir.File("Settings.dat")));
  const std::string profile = testkit::ReadAll(dir.File("Data/Spieler.dat"));
  ASSERT_EQ(profile.size(), 4600u);
  EXPECT_NE(profile.find(std::string("tester\0", 7)), std::string::npos);

  // Every grab is the same on every run, however busy the machine and however many threads
  // the device draws with.
  for (const char* grab : {"title", "menu", "battle", "statistics", "back_in_menu"}) {
    SCOPED_TRACE(grab);
    testkit::ExpectMatchesGolden(dir.File(std::string(grab) + ".tga"),
                                 std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                                 std::string("replay_") + grab + ".tga");
  }

  // One match of the skirmish levels, then a line for each tick until it was left.
  const HashLog log = ReadHashLog(run.hashLog);
  EXPECT_EQ(log.match.rfind("match 8-", 0), 0u) << log.match;
  EXPECT_GE(log.ticks.size(), 22u);
}

// Two programs on loopback, each played by its script: the host opens a lobby, the client finds
// it in the LAN browser and joins, each writes a chat line, the client gets ready, the host gets
// ready and starts, and both play the match up to tick 48, where both close their windows.
struct LanRun {
  fs::path host, client;
  HashLog hostLog, clientLog;
};
void RunLanMatch(const testkit::ScratchFolder& dir, LanRun* run) {
  const fs::path data = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  if (!fs::exists(data)) GTEST_SKIP() << "no sample data";
  run->host = dir.Path() / "host";
  run->client = dir.Path() / "client";
  for (const fs::path& p : {run->host, run->client}) {
    fs::create_directories(p / "Data");
    fs::copy_file(data, p / "Data" / "Main.cpr");
  }
  // Both at once, each with a deadline; a port of its own, so no other test can answer.
  auto peer = [&](const fs::path& folder, const std::string& script) {
    return "(cd '" + folder.string() + "' && ZW_REPLAY='" + kReplays + script +
           "' ZW_HASH_LOG=hashes.txt timeout -k 10 800 '" + ZW_TALVAR_PATH +
           "' >/dev/null 2>talvar.err; echo $? > exit.txt) &";
  };
  const std::string command =
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ZW_NET_PORT=24890; "
      "export SDL_VIDEODRIVER SDL_AUDIODRIVER ALSOFT_DRIVERS ZW_NET_PORT; " +
      peer(run->host, "lan_host.txt") + " " + peer(run->client, "lan_client.txt") + " wait";
  ASSERT_EQ(std::system(command.c_str()), 0);
  run->hostLog = ReadHashLog(testkit::ReadAll((run->host / "hashes.txt").string()));
  run->clientLog = ReadHashLog(testkit::ReadAll((run->client / "hashes.txt").string()));
}

TEST(ReplayRun, ALanMatchOfTwoProgramsIsHostedFoundJoinedChattedAndPlayedAlike) {
  testkit::ScratchFolder dir;
  LanRun run;
  RunLanMatch(dir, &run);
  if (HasFatalFailure() || IsSkipped()) return;
  for (const fs::path& p : {run.host, run.client}) {
    const std::string errors = testkit::ReadAll((p / "talvar.err").string());
    EXPECT_EQ(testkit::ReadAll((p / "exit.txt").string()), "0\n") << p << ": " << errors;
    EXPECT_EQ(errors, "") << p;  // every script line played
    EXPECT_TRUE(fs::exists(p / "Settings.dat")) << p;
    EXPECT_TRUE(fs::exists(p / "battle.tga")) << p;
  }
  // The same network level and seed on both, and every tick up to the close logged.
  EXPECT_EQ(run.hostLog.match.rfind("match 7-", 0), 0u) << run.hostLog.match;
  EXPECT_EQ(run.hostLog.match, run.clientLog.match);
  EXPECT_GE(run.hostLog.ticks.size(), 45u);
  EXPECT_GE(run.clientLog.ticks.size(), 45u);
  // Both programs play the same match: the same state hash at every tick both logged.
  size_t compared = 0;
  for (const auto& [tick, hash] : run.hostLog.ticks) {
    const auto other = run.clientLog.ticks.find(tick);
    if (other == run.clientLog.ticks.end()) continue;
    EXPECT_EQ(other->second, hash) << "tick " << tick;
    ++compared;
  }
  EXPECT_GE(compared, 45u);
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
