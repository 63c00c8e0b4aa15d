// A second match in one run of the whole program: back from the first match through the menus,
// the next level start opens with the start message again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/tests/replay_run.h"
#include "game/core/tests/simrun_replay_check.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"

namespace {

// Near-white pixels in x 200-440, y 210-270 of a 640 x 480 grab: the two centred lines of the
// start message stand there (white letters), the castle view's stone and sky are greyer.
int WhiteInMessageWindow(const std::string& grab) {
  int w = 0, h = 0;
  const std::vector<uint32_t> px = testkit::TgaPixels(grab, &w, &h);
  if (w != 640 || h != 480) return -1;
  int n = 0;
  for (int y = 210; y < 270; ++y) {
    for (int x = 200; x < 440; ++x) {
      const uint32_t c = px[static_cast<size_t>(y) * w + x];
      if (((c >> 16) & 0xFF) >= 240 && ((c >> 8) & 0xFF) >= 240 && (c & 0xFF) >= 240) ++n;
    }
  }
  return n;
}

// The "match" lines of a hash log and the last tick logged before the next one.
struct Match {
  std::string line;
  unsigned lastTick = 0;
};
std::vector<Match> Matches(const std::string& log) {
  std::vector<Match> matches;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    unsigned tick = 0;
    if (line.rfind("match ", 0) == 0) {
      matches.push_back({line, 0});
    } else if (!matches.empty() && std::sscanf(line.c_str(), "tick %u", &tick) == 1) {
      matches.back().lastTick = tick;
    }
  }
  return matches;
}

TEST(SecondMatch, TheNextMatchOfARunOpensWithTheStartMessageAgain) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "second_match.txt", kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end

  // Two skirmish matches, the first left before the second's grab of tick 60 could play in it.
  const std::vector<Match> matches = Matches(run.hashLog);
  ASSERT_EQ(matches.size(), 2u) << run.hashLog.substr(0, 400);
  for (const Match& m : matches) EXPECT_EQ(m.line.rfind("match 8-", 0), 0u) << m.line;
  EXPECT_LT(matches[0].lastTick, 60u);
  EXPECT_GE(matches[1].lastTick, 260u);

  const int first = WhiteInMessageWindow(dir.File("first_start.tga"));
  const int second = WhiteInMessageWindow(dir.File("second_start.tga"));
  const int later = WhiteInMessageWindow(dir.File("second_later.tga"));
  ASSERT_GE(later, 0) << "the grabs are 640 x 480";
  EXPECT_GT(first, later + 150) << "the first match opens with its message";
  EXPECT_GT(second, later + 150) << "the second match opens with its message too";
  // The same two lines in both: their white letters differ little however the view behind them.
  EXPECT_LT(std::abs(first - second), first / 4);

  // Between the two matches the program was back on the scenario page.
  testkit::ExpectMatchesGolden(dir.File("between.tga"), std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                               "replay_back_in_menu.tga");
  // simrun plays both logged matches alike.
  EXPECT_GE(ExpectSimrunPlaysTheSame(dir.Path().string()), 280u);
}

}  // namespace
