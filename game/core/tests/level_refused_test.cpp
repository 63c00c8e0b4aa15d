// A level whose files cannot be read is refused by the real program: the menu comes back with a
// message naming the file, no tick of the match runs, and nothing of the player's is lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/core/tests/replay_run.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"
#include "tools/testkit/zip_members.h"

namespace fs = std::filesystem;

namespace {

struct RefusedCase {
  const char* name;
  const char* dropped;  // the members of the sample data left out: a prefix
  const char* named;    // the file the message names
};

class LevelRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(LevelRefused, TheLevelIsRefusedWithAMessageAndTheMenuComesBack) {
  const RefusedCase& c = GetParam();
  const fs::path sample = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  if (!fs::exists(sample)) GTEST_SKIP() << "no sample data";
  testkit::ScratchFolder dir("Data");
  const std::string prefix = c.dropped;
  ASSERT_GT(testkit::ZipCopyWithout(
                sample.string(), dir.File("Data/Main.cpr"),
                [&](const std::string& member) { return member.rfind(prefix, 0) == 0; }),
            0);

  const ReplayRun run = RunReplay(dir, kReplays + "level_refused.txt", kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end
  const std::string message = std::string("Die Karte kann nicht geladen werden: ") + c.named +
                              " fehlt oder ist besch\xC3\xA4"
                              "digt.";
  EXPECT_NE(run.errors.find("talvar: " + message + "\n"), std::string::npos) << run.errors;

  // No match started: nothing in the hash log, not even a warm-up tick, and no match in the
  // order log (which has only its heading).
  EXPECT_EQ(run.hashLog, "");
  const std::string orders = testkit::ReadAll(dir.File("orders.txt"));
  EXPECT_EQ(orders.find("match "), std::string::npos) << orders;
  EXPECT_EQ(orders.find("tick"), std::string::npos) << orders;

  // The new player made in the menu and the settings were saved.
  EXPECT_TRUE(fs::exists(dir.File("Settings.dat")));
  const std::string profile = testkit::ReadAll(dir.File("Data/Spieler.dat"));
  ASSERT_EQ(profile.size(), 4600u);
  EXPECT_NE(profile.find(std::string("tester\0", 7)), std::string::npos);

  // The message screen was up in the menu (800 x 600), and its OK button led back to the main
  // menu's scenario page: the message's box in the middle is gone there.
  int w = 0, h = 0, w2 = 0, h2 = 0;
  const auto refused = testkit::TgaPixels(dir.File("refused.tga"), &w, &h);
  const auto menu = testkit::TgaPixels(dir.File("back_in_menu.tga"), &w2, &h2);
  ASSERT_EQ(w, 800);
  ASSERT_EQ(h, 600);
  ASSERT_EQ(w2, 800);
  ASSERT_EQ(h2, 600);
  int differing = 0;
  for (int y = 240; y < 330; ++y)
    for (int x = 220; x < 580; ++x)
      differing += refused[static_cast<size_t>(y * w + x)] != menu[static_cast<size_t>(y * w + x)];
  EXPECT_GT(differing, 360 * 90 / 4);
}

INSTANTIATE_TEST_SUITE_P(
    EveryUnreadableGround, LevelRefused,
    ::testing::Values(RefusedCase{"MapFilesMissing", "Level/Level00.", "Level/Level00.pln"},
                      RefusedCase{"WaterMapMissing", "Level/Level00.hmm", "Level/Level00.hmm"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

}  // namespace
