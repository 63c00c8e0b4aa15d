// The sample data set is made at build time and must be the same bytes on every build.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive/archive.h"
#include "tools/testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

bool Generate(const fs::path& folder) {
  const std::string command = std::string("'") + ZW_SAMPLEDATA_PATH + "' '" + folder.string() + "'";
  return std::system(command.c_str()) == 0;
}

TEST(SampleSet, TwoGenerationsGiveTheSameBytes) {
  testkit::ScratchFolder dir;
  ASSERT_TRUE(Generate(dir.Path() / "one"));
  ASSERT_TRUE(Generate(dir.Path() / "two"));
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path() / "one")) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const fs::path other = dir.Path() / "two" / fs::relative(entry.path(), dir.Path() / "one");
    EXPECT_EQ(testkit::ReadAll(entry.path().string()), testkit::ReadAll(other.string()))
        << entry.path();
  }
  EXPECT_GE(files, 1u);
}

TEST(SampleSet, BuiltContainerHoldsTheSineTable) {
  const fs::path container = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  ArcContainer* c = arc_CreateContainerEx("Talvar", 1);
  ASSERT_EQ(arc_AppendArchive(c, container.c_str()), 1) << container;
  ArcMember* m = arc_CreateFile(c, "Data/sinelist.dat");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(arc_FileLength(m), 8192);
  arc_ReleaseFile(m);
  arc_ReleaseContainer(c);
}

std::vector<char> ReadMember(ArcContainer* c, const char* name) {
  std::vector<char> bytes;
  ArcMember* m = arc_CreateFile(c, name);
  if (!m) return bytes;
  bytes.resize(static_cast<size_t>(arc_FileLength(m)));
  arc_Read(m, bytes.data(), static_cast<int32_t>(bytes.size()));
  arc_ReleaseFile(m);
  return bytes;
}

// Text n of a text table (a block and its 32-bit offsets); empty past either's end.
std::string TableText(const std::vector<char>& block, const std::vector<char>& pointers, int n) {
  if (n < 0 || pointers.size() < 4 * static_cast<size_t>(n + 1)) return "";
  const auto* p = reinterpret_cast<const unsigned char*>(pointers.data()) + 4 * n;
  const size_t offset = p[0] | p[1] << 8 | p[2] << 16 | static_cast<size_t>(p[3]) << 24;
  if (offset >= block.size()) return "";
  const char* start = block.data() + offset;
  return std::string(start, strnlen(start, block.size() - offset));
}

// A text table of the built sample archive.
void ReadTable(const char* blockName, const char* pointerName, std::vector<char>* block,
               std::vector<char>* pointers) {
  const fs::path container = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  ArcContainer* c = arc_CreateContainerEx("Talvar", 1);
  ASSERT_EQ(arc_AppendArchive(c, container.c_str()), 1) << container;
  *block = ReadMember(c, blockName);
  *pointers = ReadMember(c, pointerName);
  arc_ReleaseContainer(c);
}

// The result and statistics screens show these phrases as they stand: they must be words of
// their own, not the numbered stand-in texts.
TEST(SampleSet, ResultAndStatisticsPhrasesAreWords) {
  std::vector<char> block, pointers;
  ReadTable("Data/ml_phrasen.dat", "Data/ml_phrasenpointer.dat", &block, &pointers);
  ASSERT_EQ(pointers.size(), 680u * 4);
  for (int n : {466, 467, 243, 257, 263, 264, 265, 266, 267, 268}) {
    const std::string text = TableText(block, pointers, n);
    EXPECT_FALSE(text.empty()) << n;
    EXPECT_NE(text, "Text " + std::to_string(n)) << n;
  }
}

// The rows of the in-game menus carry the name of the kind, invention or spell their entry
// stands for (single-byte text), and the castle popup's repair row its price.
TEST(SampleSet, InGameMenuRowsNameWhatTheyBuildResearchOrCast) {
  std::vector<char> block, pointers;
  ReadTable("Data/ml_tooltips.dat", "Data/ml_tooltipspointer.dat", &block, &pointers);
  ASSERT_EQ(pointers.size(), 350u * 2 * 4);
  const struct {
    int entry;
    const char* label;
  } rows[] = {
      {168, "Katapult"},   // weapon menu, kind 34
      {49, "Superwaffe"},  // its last row, kind 17
      {175, "Bauernhof"},  // piece menu, kind 18
      {188,
       "Gro\xdf"
       "er Turm"},            // its last row, kind 13
      {211, "Panzerung"},     // research menu, item 95
      {250, "Superwaffe"},    // its last item, 94
      {202, "Schild I"},      // spell menu, item 110
      {269, "Lavaregen"},     // item 125
      {225, "An Spieler 1"},  // send gold to player 0
      {154, "Burg bauen"},    // the castle popup
      {247, "Reparieren: $r Gold"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(TableText(block, pointers, 2 * row.entry), row.label) << row.entry;
    EXPECT_NE(TableText(block, pointers, 2 * row.entry + 1).rfind("Hinweis", 0), 0u) << row.entry;
  }
}

TEST(SampleSet, RefusesAMissingOrUnwritableFolder) {
  testkit::ScratchFolder dir;
  const fs::path blocker = dir.Path() / "file";
  std::FILE* f = std::fopen(blocker.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_FALSE(Generate(blocker / "inside"));
  EXPECT_NE(std::system((std::string("'") + ZW_SAMPLEDATA_PATH + "' 2>/dev/null").c_str()), 0);
}

}  // namespace
