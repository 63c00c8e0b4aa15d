// What the start finds of a player's file: its bytes, or why it may not be replaced, and the
// copy a damaged one leaves beside itself.
#include "platform/archive/kept_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/archive/file_replace.h"
#include "tools/testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using P = fs::perms;

// Each case builds its own scratch folder, reads the name Spieler.dat from it and compares the
// whole result, so a state is checked together with its error, its bytes and the right to save.
TEST(KeptFile, ReadsWhatTheStartFinds) {
  struct Case {
    const char* name;
    void (*make)(const testkit::ScratchFolder& d);
    KeptFileState state;
    int error;
    // A read-only file still delivers its bytes ("abc") although it may not be saved; an
    // unreadable one gives an empty string.
    const char* bytes;
    bool overLimit;
    // True for missing and readable files, even one cut at the limit; false where the old file
    // could not be read or is write-protected.
    bool maySave;
  };
  const Case cases[] = {
      {"missing", [](const testkit::ScratchFolder&) {}, KeptFileState::kMissing, 0, "", false,
       true},
      {"read",
       [](const testkit::ScratchFolder& d) { testkit::WriteAll(d.File("Spieler.dat"), "abc"); },
       KeptFileState::kRead, 0, "abc", false, true},
      {"found in another case",
       [](const testkit::ScratchFolder& d) { testkit::WriteAll(d.File("SPIELER.DAT"), "abc"); },
       KeptFileState::kRead, 0, "abc", false, true},
      {"over the limit",
       [](const testkit::ScratchFolder& d) { testkit::WriteAll(d.File("Spieler.dat"), "abcdefg"); },
       KeptFileState::kRead, 0, "abcdef", true, true},
      {"unreadable",
       [](const testkit::ScratchFolder& d) {
         testkit::WriteAll(d.File("Spieler.dat"), "abc");
         // An injected open error works for root too, whom mode bits would not stop from reading.
         File_SetOpenFaultForTest("Spieler.dat", EACCES);
       },
       KeptFileState::kUnreadable, EACCES, "", false, false},
      {"read-only 0444",
       [](const testkit::ScratchFolder& d) {
         testkit::WriteAll(d.File("Spieler.dat"), "abc");
         fs::permissions(d.File("Spieler.dat"), P::owner_read | P::group_read | P::others_read);
       },
       KeptFileState::kReadOnly, EACCES, "abc", false, false},
      {"a folder of the name",
       [](const testkit::ScratchFolder& d) { fs::create_directory(d.File("Spieler.dat")); },
       KeptFileState::kUnreadable, EISDIR, "", false, false},
      {"linked",
       [](const testkit::ScratchFolder& d) {
         testkit::WriteAll(d.File("elsewhere"), "abc");
         // The relative target is resolved from the link's own folder, so this reaches the file
         // written just above.
         fs::create_symlink("elsewhere", d.File("Spieler.dat"));
       },
       KeptFileState::kRead, 0, "abc", false, true},
      {"linked to nothing",
       [](const testkit::ScratchFolder& d) {
         // A dangling link counts as a missing file with error 0, not as an unreadable one, so
         // saving stays allowed.
         fs::create_symlink("nothing", d.File("Spieler.dat"));
       },
       KeptFileState::kMissing, 0, "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::ScratchFolder dir;
    c.make(dir);
    // The limit of 6 bytes lets "abc" through whole, while the seven bytes of "abcdefg" come back
    // as "abcdef" with overLimit set.
    const KeptFile file = KeptFile_Read(dir.File("Spieler.dat"), 6);
    // The fault is set by file name and the next cases read the same name, so it has to be gone
    // before they run.
    File_ClearOpenFaultsForTest();
    EXPECT_EQ(file.state, c.state);
    EXPECT_EQ(file.error, c.error);
    EXPECT_EQ(file.bytes, c.bytes);
    EXPECT_EQ(file.overLimit, c.overLimit);
    EXPECT_EQ(KeptFile_MaySave(file), c.maySave);
  }
}

TEST(KeptFile, ADamagedFileIsCopiedBesideItselfNeverOverAnOlderCopy) {
  testkit::ScratchFolder dir;
  const std::string path = dir.File("Spieler.dat");
  testkit::WriteAll(path, "damaged bytes, more than read");
  // An explicit mode makes the later check on the copy independent of the umask.
  fs::permissions(path, P::owner_read | P::owner_write);
  // Takes the first copy name, which forces the new copy on to the suffix .2.
  testkit::WriteAll(path + ".beschaedigt", "an older copy");

  // Only 7 of the 29 bytes are read, so a copy made from file.bytes would hold just "damaged" and
  // fail the comparison below.
  KeptFile file = KeptFile_Read(path, 7);
  ASSERT_EQ(file.state, KeptFileState::kRead);
  ASSERT_TRUE(KeptFile_KeepDamaged(&file));
  EXPECT_EQ(file.state, KeptFileState::kDamaged);
  EXPECT_EQ(file.copy, path + ".beschaedigt.2");
  EXPECT_TRUE(KeptFile_MaySave(file));
  // The copy holds the whole file, with its mode; the older copy and the file are untouched.
  EXPECT_EQ(testkit::ReadAll(file.copy), "damaged bytes, more than read");
  EXPECT_EQ(fs::status(file.copy).permissions(), P::owner_read | P::owner_write);
  EXPECT_EQ(testkit::ReadAll(path + ".beschaedigt"), "an older copy");
  EXPECT_EQ(testkit::ReadAll(path), "damaged bytes, more than read");
  // Asked again, it keeps the one copy.
  ASSERT_TRUE(KeptFile_KeepDamaged(&file));
  EXPECT_EQ(file.copy, path + ".beschaedigt.2");
  EXPECT_FALSE(fs::exists(path + ".beschaedigt.3"));
}

TEST(KeptFile, ADamagedFileWithoutACopyIsNeverSaved) {
  testkit::ScratchFolder dir("Data");
  const std::string path = dir.File("Data/Spieler.dat");
  testkit::WriteAll(path, "damaged");
  KeptFile file = KeptFile_Read(path, 100);
  // The folder is gone by the time of the copy, which then cannot be made.
  fs::rename(dir.File("Data"), dir.File("Gone"));
  // The call fails but still moves the state to kDamaged; with the copy name empty, that is what
  // makes KeptFile_MaySave refuse, where a plain kRead would allow saving.
  EXPECT_FALSE(KeptFile_KeepDamaged(&file));
  EXPECT_EQ(file.state, KeptFileState::kDamaged);
  EXPECT_EQ(file.copy, "");
  EXPECT_FALSE(KeptFile_MaySave(file));
  // An unreadable file is never marked damaged or copied.
  KeptFile unreadable;
  unreadable.state = KeptFileState::kUnreadable;
  EXPECT_FALSE(KeptFile_KeepDamaged(&unreadable));
  EXPECT_EQ(unreadable.state, KeptFileState::kUnreadable);
}

}  // namespace
