/*
 * Plays a recorded order log again with simrun in a shell and compares the hash log it writes with
 * the one talvar left in the same folder. ReadMatches turns each log into a list of matches, which
 * are then paired by position. Talvar's log leads the comparison: its ticks are looked up in
 * simrun's, so extra ticks on simrun's side pass, while extra view lines fail the count.
 */
#include "game/core/tests/simrun_replay_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "tools/testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

struct LoggedMatch {
  std::string line;
  std::map<unsigned, std::string> ticks;
  std::map<unsigned, std::string> views;  // a lesson's "view <n> <values>" lines, by tick
};

// The "match" lines and their "tick <n> <hash>" and "view <n> <values>" lines; other lines are
// skipped.
std::vector<LoggedMatch> ReadMatches(const std::string& text, const std::string& name) {
  std::vector<LoggedMatch> matches;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("match ", 0) == 0) {
      matches.push_back({line, {}, {}});
      continue;
    }
    if (line.rfind("view ", 0) == 0) {
      unsigned tick = 0;
      int used = 0;
      // %n stores how many characters were read and does not count in sscanf's result, hence the
      // 1. For "view 12 3 4" used is 8, so the values kept are "3 4". A line before the first
      // match has no match to belong to and is reported as well.
      if (std::sscanf(line.c_str(), "view %u %n", &tick, &used) != 1 || matches.empty()) {
        ADD_FAILURE() << name << ": malformed line \"" << line << "\"";
        continue;
      }
      matches.back().views[tick] = line.substr(static_cast<size_t>(used));
      continue;
    }
    if (line.rfind("tick ", 0) != 0) continue;
    unsigned tick = 0;
    char hash[17] = {};
    // At most 16 hex digits fit beside the terminator. A hash that starts with anything but a
    // lower-case hex digit leaves the result at 1, and the line counts as malformed.
    if (std::sscanf(line.c_str(), "tick %u %16[0-9a-f]", &tick, hash) != 2 || matches.empty()) {
      ADD_FAILURE() << name << ": malformed line \"" << line << "\"";
      continue;
    }
    matches.back().ticks[tick] = hash;
  }
  return matches;
}

}  // namespace

size_t ExpectSimrunPlaysTheSame(const std::string& runFolder, const std::string& orderLog,
                                const std::string& hashLog) {
  const fs::path dir(runFolder);
  const fs::path simrunLog = dir / "simrun_hashes.txt";
  const fs::path output = dir / "simrun.out";
  const std::string command =
      "'" + std::string(ZW_SIMRUN_PATH) + "' replay '" + (dir / orderLog).string() + "' --data '" +
      dir.string() + "' --hash-log '" + simrunLog.string() + "' >'" + output.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  // Read before the status is judged, so that the failure message can show simrun's output and
  // errors.
  const std::string said = testkit::ReadAll(output.string());
  EXPECT_EQ(status, 0) << "simrun replay failed:\n" << said;
  if (status != 0) return 0;

  const std::vector<LoggedMatch> game =
      ReadMatches(testkit::ReadAll((dir / hashLog).string()), "talvar's hash log");
  const std::vector<LoggedMatch> headless =
      ReadMatches(testkit::ReadAll(simrunLog.string()), "simrun's hash log");
  EXPECT_FALSE(game.empty()) << "talvar logged no match";
  EXPECT_EQ(headless.size(), game.size()) << "the matches of talvar and simrun:\n" << said;
  size_t compared = 0;
  for (size_t m = 0; m < game.size() && m < headless.size(); ++m) {
    EXPECT_EQ(headless[m].line, game[m].line) << "match " << m + 1;
    for (const auto& [tick, hash] : game[m].ticks) {
      const auto other = headless[m].ticks.find(tick);
      if (other == headless[m].ticks.end()) {
        ADD_FAILURE() << game[m].line << ": simrun did not reach tick " << tick << "\n" << said;
        break;
      }
      if (other->second != hash) {
        // The first tick that differs tells where; the later ones follow from it.
        ADD_FAILURE() << game[m].line << ": tick " << tick << " talvar " << hash << ", simrun "
                      << other->second << "\n"
                      << said;
        break;
      }
      // Only equal ticks count, and both breaks skip this: with ticks 10, 20 and 30 and a
      // difference at 20 the match adds 1.
      ++compared;
    }
    // The view the rules read, stamped by the game's shell and by simrun from the order log.
    EXPECT_EQ(headless[m].views.size(), game[m].views.size()) << game[m].line << ": view lines";
    // With equal counts, finding each of talvar's ticks here proves that both logs hold the same
    // set.
    for (const auto& [tick, values] : game[m].views) {
      const auto other = headless[m].views.find(tick);
      if (other == headless[m].views.end() || other->second != values) {
        ADD_FAILURE() << game[m].line << ": the view before tick " << tick << " talvar " << values
                      << ", simrun " << (other == headless[m].views.end() ? "none" : other->second);
        break;
      }
    }
  }
  return compared;
}
