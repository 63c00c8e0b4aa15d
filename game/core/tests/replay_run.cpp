/*
 * Runs talvar through a shell inside a scratch folder and turns the files it leaves there into
 * values the tests can check. The sample data is copied in first, then RunReplay blocks until the
 * program ends or is stopped, and ReadHashLog parses the hash text it returns. ReadHashLog reports
 * malformed lines as test expectations and reads on, so one run can show several faults.
 */
#include "game/core/tests/replay_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

const std::string kReplays = std::string(ZW_TEST_SOURCE_DIR) + "/replays/";

std::string StoppedAtDeadline(int seconds) {
  return "\n[talvar did not end and was stopped at its deadline of " + std::to_string(seconds) +
         " s: a hang, or a machine too loaded to finish in time]\n";
}

ReplayRun RunReplay(const testkit::ScratchFolder& dir, const std::string& script, int seconds,
                    const std::string& asUser) {
  const std::string errors = dir.File("talvar.err");
  // setpriv stands after timeout, so only talvar changes user and timeout keeps the right to stop
  // it. With -k 10 a talvar that ignores the first signal is killed ten seconds later.
  const std::string command =
      "cd '" + dir.Path().string() +
      "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ZW_REPLAY='" +
      script +
      "' ZW_HASH_LOG=hashes.txt ZW_ORDER_LOG=orders.txt ZW_FX_LOG=fx.txt ZW_VIEW_LOG=views.txt "
      "timeout -k 10 " +
      std::to_string(seconds) + " " +
      (asUser.empty() ? std::string()
                      : "setpriv --reuid=" + asUser + " --regid=" + asUser + " --clear-groups ") +
      "'" + ZW_TALVAR_PATH + "' >/dev/null 2>'" + errors + "'";
  const int status = std::system(command.c_str());
  ReplayRun run;
  // The low seven bits are zero after a normal exit and the code sits in the next byte: 0x7C00
  // gives 124. A shell that failed to start or died by a signal gives -1.
  run.exitCode = (status != -1 && (status & 0x7F) == 0) ? ((status >> 8) & 0xFF) : -1;
  run.errors = testkit::ReadAll(errors);
  // timeout answers 124 when it stopped the program, and 137 (128 + 9) when it had to kill it.
  if (run.exitCode == 124 || run.exitCode == 137) run.errors += StoppedAtDeadline(seconds);
  run.hashLog = testkit::ReadAll(dir.File("hashes.txt"));
  return run;
}

HashLog ReadHashLog(const std::string& text) {
  HashLog log;
  std::istringstream in(text);
  std::getline(in, log.match);
  // Zero until the first tick line, whose number is therefore accepted as it stands.
  unsigned expected = 0;
  for (std::string line; std::getline(in, line);) {
    EXPECT_EQ(log.result, "") << "nothing follows the result: " << line;
    if (line.rfind("result ", 0) == 0) {
      int o[4] = {};
      char end = 0;
      // The trailing %c would make the count 5 if anything followed the fourth number.
      EXPECT_EQ(std::sscanf(line.c_str(), "result %d %d %d %d%c", &o[0], &o[1], &o[2], &o[3], &end),
                4)
          << line;
      for (int v : o) EXPECT_TRUE(v >= -1 && v <= 1) << line;
      log.result = line;
      continue;
    }
    unsigned tick = 0;
    if (line.rfind("view ", 0) == 0) {
      // The view the next tick reads, logged before it runs.
      EXPECT_EQ(std::sscanf(line.c_str(), "view %u", &tick), 1) << line;
      // After tick 7 expected is 8, so only view 7 fits here.
      EXPECT_EQ(tick + 1, expected) << "a view line follows the line of its tick: " << line;
      ++log.views;
      continue;
    }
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

bool CopySampleSpeech(const testkit::ScratchFolder& dir) {
  for (const char* folder : {"Sound", "Videos"}) {
    const fs::path from = fs::path(ZW_DATA_DIR) / folder;
    // When Videos is missing, Sound has already been copied.
    if (!fs::is_directory(from)) return false;
    fs::copy(from, dir.Path() / folder, fs::copy_options::recursive);
  }
  return true;
}
