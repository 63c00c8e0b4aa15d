// The real program with the real renderer library, headless: it binds every export, opens its
// window, runs its menu and, when its window is closed, ends with exit code 0 after saving.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string errors;
};

// Starts talvar in the folder and closes its window once it has run past the title into the
// menu: a replay script's quit, as a click on the window's close box, on the replay's stepped
// clock, so that a busy machine changes nothing but how long it takes. A program that does not
// end is stopped at a deadline against hangs, and then says so.
ProgramRun RunTalvar(const testkit::ScratchFolder& dir) {
  const std::string errors = dir.File("talvar.err");
  const std::string script = dir.File("close.txt");
  { std::ofstream(script) << "frame 5 click 5 5 right\nframe 41 quit\n"; }
  constexpr int kDeadline = 1500;
  const std::string command =
      "cd '" + dir.Path().string() +
      "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ZW_REPLAY='" +
      script + "' timeout -k 30 " + std::to_string(kDeadline) + " '" + ZW_TALVAR_PATH +
      "' >/dev/null 2>'" + errors + "'";
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.exitCode = (status != -1 && (status & 0x7F) == 0) ? ((status >> 8) & 0xFF) : -1;
  run.errors = testkit::ReadAll(errors);
  if (run.exitCode == 124 || run.exitCode == 137) {
    run.errors += "[talvar did not end and was stopped at its deadline of " +
                  std::to_string(kDeadline) + " s: a hang, or a machine too loaded]";
  }
  return run;
}

TEST(ProgramRun, StartsHeadlessOnTheSampleDataAndEndsCleanlyWhenClosed) {
  const fs::path data = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  ASSERT_TRUE(fs::exists(data)) << "no sample data at " << data;
  testkit::ScratchFolder dir("Data");
  fs::copy_file(data, dir.File("Data/Main.cpr"));

  const ProgramRun run = RunTalvar(dir);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // No message box: every export was bound and the screen opened.
  EXPECT_EQ(run.errors.find("Missing Dll Entry"), std::string::npos) << run.errors;
  EXPECT_TRUE(fs::exists(dir.File("Settings.dat")));
  ASSERT_TRUE(fs::exists(dir.File("Data/Spieler.dat")));
  EXPECT_EQ(fs::file_size(dir.File("Data/Spieler.dat")), 4600u);
}

// Without its data the game says which file, where and why in a box (on standard error when
// headless) and ends at once with exit code 1, saving nothing.
TEST(ProgramRun, WithoutReadableDataItSaysWhichFileWhereAndWhyAndEnds) {
  struct Case {
    const char* name;
    const char* content;  // of Data/Main.cpr; null: no file
    const char* reason;
  };
  const Case cases[] = {
      {"missing", nullptr, "the file is missing"},
      {"damaged", "PK\x03\x04 not a container", "it is damaged or not an archive"},
      {"empty", "", "it is damaged or not an archive"},
  };
  for (const Case& c : cases) {
    testkit::ScratchFolder dir("Data");
    if (c.content != nullptr)
      std::ofstream(dir.File("Data/Main.cpr"), std::ios::binary) << c.content;
    const ProgramRun run = RunTalvar(dir);
    EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.errors;
    EXPECT_NE(run.errors.find("Data/Main.cpr in " + fs::canonical(dir.Path()).string() +
                              " cannot be read: " + c.reason),
              std::string::npos)
        << c.name << ": " << run.errors;
    EXPECT_FALSE(fs::exists(dir.File("Settings.dat"))) << c.name;
    EXPECT_FALSE(fs::exists(dir.File("Data/Spieler.dat"))) << c.name;
  }
}

// Settings and profiles that cannot be written are named once each, with the folder and the
// reason, and the game runs on to its normal end.
TEST(ProgramRun, FilesThatCannotBeSavedAreNamedOnceAndTheGameRunsOn) {
  const fs::path data = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  ASSERT_TRUE(fs::exists(data)) << "no sample data at " << data;
  testkit::ScratchFolder dir("Data");
  fs::copy_file(data, dir.File("Data/Main.cpr"));
  // A folder holds each temporary name, so the writes fail even for root.
  fs::create_directory(dir.File("Settings.dat.tmp"));
  fs::create_directory(dir.File("Data/Spieler.dat.tmp"));

  const ProgramRun run = RunTalvar(dir);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::string folder = fs::canonical(dir.Path()).string();
  for (const std::string& line :
       {"talvar: the settings cannot be saved in " + folder + " (Settings.dat.tmp: Is a directory)",
        "talvar: the player profiles cannot be saved in " + folder +
            " (Data/Spieler.dat.tmp: Is a directory)"}) {
    const size_t at = run.errors.find(line);
    EXPECT_NE(at, std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find(line, at + 1), std::string::npos) << "said twice: " << run.errors;
  }
  EXPECT_FALSE(fs::exists(dir.File("Settings.dat")));
}

}  // namespace
