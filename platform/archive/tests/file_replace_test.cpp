// The whole-file replace that every writer of the project goes through: the new bytes or the
// old file, never a torn or mixed one, and no temporary file left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/archive/file_replace.h"
#include "tools/testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(FileReplace, ReplacesTheWholeFileAndLeavesNoTemporary) {
  testkit::ScratchFolder dir;
  const std::string path = dir.File("Settings.dat");
  const std::string longer = "a long first text\n";
  const std::string shorter = "short\n";
  ASSERT_TRUE(File_ReplaceWholeAt(path, longer.data(), longer.size()));
  EXPECT_EQ(testkit::ReadAll(path), longer);
  // A shorter text leaves no tail of the longer one.
  ASSERT_TRUE(File_ReplaceWholeAt(path, shorter.data(), shorter.size()));
  EXPECT_EQ(testkit::ReadAll(path), shorter);
  ASSERT_TRUE(File_ReplaceWholeAt(path, nullptr, 0));
  EXPECT_EQ(fs::file_size(path), 0u);
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST(FileReplace, AFailureKeepsTheOldFile) {
  testkit::ScratchFolder dir;
  const std::string path = dir.File("Spieler.dat");
  const std::string old = "old bytes";
  ASSERT_TRUE(File_ReplaceWholeAt(path, old.data(), old.size()));
  // A folder in the way of the temporary file: nothing can be written.
  fs::create_directory(path + ".tmp");
  const std::string fresh = "new bytes";
  EXPECT_FALSE(File_ReplaceWholeAt(path, fresh.data(), fresh.size()));
  EXPECT_EQ(testkit::ReadAll(path), old);
  // A missing folder and an empty name are refused.
  EXPECT_FALSE(File_ReplaceWholeAt(dir.File("no/such/folder/file"), fresh.data(), fresh.size()));
  EXPECT_FALSE(File_ReplaceWholeAt("", fresh.data(), fresh.size()));
}

TEST(FileReplace, TheGameFormReplacesAnExistingFileOfAnyCase) {
  testkit::ScratchFolder dir;
  const fs::path previous = fs::current_path();
  fs::current_path(dir.Path());
  const std::string old = "x";
  ASSERT_TRUE(File_ReplaceWholeAt("SETTINGS.DAT", old.data(), old.size()));
  const std::string fresh = "resolution=800\n";
  const bool replaced = File_ReplaceWhole("Settings.dat", fresh.data(), fresh.size());
  fs::current_path(previous);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(testkit::ReadAll(dir.File("SETTINGS.DAT")), fresh);
  EXPECT_FALSE(fs::exists(dir.File("Settings.dat")) &&
               !fs::equivalent(dir.File("Settings.dat"), dir.File("SETTINGS.DAT")));
}

}  // namespace

namespace {

struct Old {
  std::string bytes;
  fs::perms mode;
  bool link;
  std::string target;  // where the link points, as written
};

void w(const std::string& path, const char* text, fs::perms mode) {
  testkit::WriteAll(path, text);
  fs::permissions(path, mode);
}

// What a reader sees of the name: its bytes, the mode of what it ends at, and the link.
Old Look(const std::string& path) {
  std::error_code ec;
  Old o;
  o.bytes = testkit::ReadAll(path);
  o.mode = fs::status(path, ec).permissions();
  o.link = fs::is_symlink(path, ec);
  if (o.link) o.target = fs::read_symlink(path, ec).string();
  return o;
}

TEST(FileReplace, OldFilesThatAreLinkedReadOnlyOrUnreadable) {
  using P = fs::perms;
  struct Case {
    const char* name;
    // Makes the old file (and whatever it needs) in the folder; returns the name to replace.
    std::string (*make)(const testkit::ScratchFolder& d);
    bool replaced;
    ReplaceFailure kind;
    int error;
    const char* written;  // the file that takes the new bytes when replaced
  };
  const Case cases[] = {
      {"plain file keeps its mode",
       [](const testkit::ScratchFolder& d) {
         w(d.File("f"), "old", P::owner_read | P::owner_write | P::group_read);
         return d.File("f");
       },
       true, ReplaceFailure::kNone, 0, "f"},
      {"read-only 0444 is kept",
       [](const testkit::ScratchFolder& d) {
         w(d.File("f"), "old", P::owner_read | P::group_read | P::others_read);
         return d.File("f");
       },
       false, ReplaceFailure::kReadOnly, EACCES, nullptr},
      {"mode 0000 is kept, also for root",
       [](const testkit::ScratchFolder& d) {
         w(d.File("f"), "old", P::none);
         return d.File("f");
       },
       false, ReplaceFailure::kReadOnly, EACCES, nullptr},
      {"unreadable is kept",
       [](const testkit::ScratchFolder& d) {
         w(d.File("f"), "old", P::owner_read | P::owner_write);
         File_SetOpenFaultForTest("f", EACCES);
         return d.File("f");
       },
       false, ReplaceFailure::kUnreadable, EACCES, nullptr},
      {"link is written through to its target",
       [](const testkit::ScratchFolder& d) {
         fs::create_directory(d.File("real"));
         w(d.File("real/f"), "old", P::owner_read | P::owner_write);
         fs::create_symlink("real/f", d.File("f"));
         return d.File("f");
       },
       true, ReplaceFailure::kNone, 0, "real/f"},
      {"link of a link",
       [](const testkit::ScratchFolder& d) {
         w(d.File("g"), "old", P::owner_read | P::owner_write);
         fs::create_symlink("g", d.File("h"));
         fs::create_symlink(d.File("h"), d.File("f"));
         return d.File("f");
       },
       true, ReplaceFailure::kNone, 0, "g"},
      {"link to a read-only file is kept",
       [](const testkit::ScratchFolder& d) {
         w(d.File("g"), "old", P::owner_read);
         fs::create_symlink("g", d.File("f"));
         return d.File("f");
       },
       false, ReplaceFailure::kReadOnly, EACCES, nullptr},
      {"link to nothing makes its target",
       [](const testkit::ScratchFolder& d) {
         fs::create_symlink("g", d.File("f"));
         return d.File("f");
       },
       true, ReplaceFailure::kNone, 0, "g"},
      {"a folder of the name is no file",
       [](const testkit::ScratchFolder& d) {
         fs::create_directory(d.File("f"));
         return d.File("f");
       },
       false, ReplaceFailure::kNotAFile, EISDIR, nullptr},
      {"a link to a device is no file",
       [](const testkit::ScratchFolder& d) {
         fs::create_symlink("/dev/null", d.File("f"));
         return d.File("f");
       },
       false, ReplaceFailure::kNotAFile, EINVAL, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::ScratchFolder dir;
    const std::string name = c.make(dir);
    const Old before = Look(name);
    const std::string fresh = "new bytes";
    const bool replaced = File_ReplaceWholeAt(name, fresh.data(), fresh.size());
    File_ClearOpenFaultsForTest();
    EXPECT_EQ(replaced, c.replaced);
    EXPECT_EQ(File_LastReplaceKind(), c.kind);
    EXPECT_EQ(File_LastReplaceError(), c.error);
    const Old after = Look(name);
    EXPECT_EQ(after.link, before.link);
    EXPECT_EQ(after.target, before.target);
    if (c.replaced) {
      EXPECT_EQ(testkit::ReadAll(dir.File(c.written)), fresh);
      // A file that was there keeps its mode; a new one gets the ordinary one.
      if (!before.bytes.empty()) {
        EXPECT_EQ(after.mode, before.mode);
      }
    } else {
      EXPECT_EQ(after.bytes, before.bytes);
      EXPECT_EQ(after.mode, before.mode);
      EXPECT_NE(File_LastReplaceFailure().find(strerror(c.error)), std::string::npos)
          << File_LastReplaceFailure();
    }
    // No temporary file is left anywhere in the folder.
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
      EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
    }
  }
}

TEST(FileReplace, AFolderThatCannotTakeTheTemporaryFileKeepsTheOldOne) {
  testkit::ScratchFolder dir;
  const std::string path = dir.File("Spieler.dat");
  testkit::WriteAll(path, "old");
  // What an unwritable folder does to the temporary file, also for root.
  File_SetOpenFaultForTest("Spieler.dat.tmp", EACCES);
  const std::string fresh = "new";
  EXPECT_FALSE(File_ReplaceWholeAt(path, fresh.data(), fresh.size()));
  File_ClearOpenFaultsForTest();
  EXPECT_EQ(File_LastReplaceKind(), ReplaceFailure::kWriteFailed);
  EXPECT_EQ(File_LastReplaceError(), EACCES);
  EXPECT_EQ(File_LastReplaceFailure(), path + ".tmp: " + strerror(EACCES));
  EXPECT_EQ(testkit::ReadAll(path), "old");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  // Once the folder takes files again, the replace goes through and says nothing.
  EXPECT_TRUE(File_ReplaceWholeAt(path, fresh.data(), fresh.size()));
  EXPECT_EQ(File_LastReplaceKind(), ReplaceFailure::kNone);
  EXPECT_EQ(File_LastReplaceFailure(), "");
  EXPECT_EQ(testkit::ReadAll(path), fresh);
}

}  // namespace
