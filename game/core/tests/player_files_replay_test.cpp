// The player's files in the whole program, run as an ordinary user ("nobody"), since root may
// read and write any file: a new player that cannot be saved is told on screen the moment it is
// made, and a profile the game cannot read is told at the start and never replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <pwd.h>
#include <unistd.h>

#include "game/core/tests/replay_run.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/other_user.h"
#include "tools/testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The run folder with the sample data, handed to "nobody"; empty when the test cannot run so.
std::string PrepareForNobody(const testkit::ScratchFolder& dir) {
  const struct passwd* nobody = getpwnam("nobody");
  if (geteuid() != 0 || nobody == nullptr) return "";
  const std::string script = kReplays + "unsaved_player.txt";
  if (!testkit::UserCanReach(nobody->pw_uid, nobody->pw_gid, {ZW_TALVAR_PATH, script})) return "";
  if (!CopySampleData(dir)) return "";
  for (const auto& path : {dir.Path(), dir.Path() / "Data", dir.Path() / "Data" / "Main.cpr"}) {
    if (chown(path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return "";
  }
  return std::to_string(nobody->pw_uid);
}

TEST(ReplayRun, ANewPlayerThatCannotBeSavedIsToldOnScreenWhenItIsSaved) {
  testkit::ScratchFolder dir("Data");
  const std::string nobody = PrepareForNobody(dir);
  if (nobody.empty())
    GTEST_SKIP() << "needs root, a build that \"nobody\" can reach, and the sample data";
  // The Data folder takes no new file for its owner.
  fs::permissions(dir.File("Data"), fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
  const ReplayRun run = RunReplay(dir, kReplays + "unsaved_player.txt", kReplayDeadline, nobody);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end
  // Said once, when the player was made; the quit's save says nothing more.
  const std::string line = "talvar: the player profiles cannot be saved in ";
  const size_t at = run.errors.find(line);
  EXPECT_NE(at, std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find(line, at + 1), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("(Data/Spieler.dat.tmp: Permission denied)"), std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(dir.File("Data/Spieler.dat")));
  EXPECT_TRUE(fs::exists(dir.File("Settings.dat")));
  // The message screen right after OK on the new player: ""Data/Spieler.dat" kann nicht
  // gespeichert werden (keine Schreibberechtigung). Das Spiel läuft weiter."
  testkit::ExpectMatchesGolden(dir.File("unsaved.tga"), std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                               "replay_unsaved_player.tga");
}

TEST(ReplayRun, AnUnreadableProfileIsToldAtTheStartAndNeverReplaced) {
  testkit::ScratchFolder dir("Data");
  const std::string nobody = PrepareForNobody(dir);
  if (nobody.empty())
    GTEST_SKIP() << "needs root, a build that \"nobody\" can reach, and the sample data";
  const std::string profile = dir.File("Data/Spieler.dat");
  const std::string old(4600, 'x');
  testkit::WriteAll(profile, old);
  fs::permissions(profile, fs::perms::none);
  ASSERT_EQ(chown(profile.c_str(), static_cast<uid_t>(std::stoul(nobody)),
                  static_cast<gid_t>(std::stoul(nobody))),
            0);
  const ReplayRun run =
      RunReplay(dir, kReplays + "unreadable_profile.txt", kReplayDeadline, nobody);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("talvar: Data/Spieler.dat in " + fs::canonical(dir.Path()).string() +
                            " cannot be read (Permission denied); it is kept and not saved"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(run.errors.find("cannot be saved"), std::string::npos) << run.errors;
  // The file keeps its bytes and its mode; the settings were saved beside it.
  EXPECT_EQ(testkit::ReadAll(profile), old);
  EXPECT_EQ(fs::status(profile).permissions(), fs::perms::none);
  EXPECT_FALSE(fs::exists(profile + ".tmp"));
  EXPECT_TRUE(fs::exists(dir.File("Settings.dat")));
  // The message screen at the start went away at its OK.
  const std::string told = testkit::ReadAll(dir.File("told.tga"));
  EXPECT_NE(told, "");
  EXPECT_NE(told, testkit::ReadAll(dir.File("after_ok.tga")));
}

}  // namespace
