// The whole-file replace that every writer of the project goes through: the new bytes or the
// old file, never a torn or mixed one, and no temporary file left behind.
#include <gtest/gtest.h>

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
