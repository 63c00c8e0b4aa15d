/*
 * Checks how phrase and tooltip texts are found after loading from an archive that holds, for each
 * of the two tables, a block of zero-terminated texts and a list of 32-bit offsets into it. The
 * tests write those members to a container on disk, open it through TestArchive, call Phrases_Load
 * and then read the global tables directly or through Phrase_Get and Tooltip_Get. The tables are
 * shared and outlive a test, so each test loads its own data before it reads.
 */
#include "game/sim/phrase_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/archive/archive.h"
#include "tools/datakit/container_writer.h"
#include "tools/datakit/phrase_table_writer.h"
#include "tools/testkit/scratch_folder.h"

namespace {

// A container built from members written by the tools' writers.
class TestArchive {
 public:
  // EXPECT is used because the fatal ASSERT forms return from a void function and cannot stand in
  // a constructor.
  explicit TestArchive(const datakit::MemberMap& members) {
    const std::string path = folder_.File("Main.cpr");
    std::string error;
    EXPECT_TRUE(datakit::WriteContainer(members, path, &error)) << error;
    container_ = arc_CreateContainerEx("Talvar", 1);
    EXPECT_EQ(arc_AppendArchive(container_, path.c_str()), 1);
  }
  // The destructor body runs before the members are destroyed, so the container is released while
  // the scratch folder still exists.
  ~TestArchive() { arc_ReleaseContainer(container_); }
  ArcContainer* Get() const { return container_; }

 private:
  testkit::ScratchFolder folder_;
  ArcContainer* container_ = nullptr;
};

datakit::Bytes Offsets(const std::vector<uint32_t>& offsets) {
  datakit::ByteWriter w;
  for (uint32_t o : offsets) w.U32(o);
  return w.Take();
}

// The numbered texts show from the string alone which entry was read. Tooltips come in pairs:
// tooltip t fills the flat entries 2t and 2t + 1, so 349 with part 1 is entry 699.
datakit::MemberMap FullTables() {
  std::vector<std::string> phrases;
  for (int n = 0; n < kPhraseCount; ++n) phrases.push_back("Satz " + std::to_string(n));
  std::vector<std::pair<std::string, std::string>> tooltips;
  for (int t = 0; t < kTooltipCount; ++t) {
    tooltips.emplace_back("Tipp " + std::to_string(t), "Tipp " + std::to_string(t) + "b");
  }
  datakit::TextTableFiles phraseFiles, tooltipFiles;
  std::string error;
  EXPECT_TRUE(datakit::BuildPhraseFiles(phrases, &phraseFiles, &error)) << error;
  EXPECT_TRUE(datakit::BuildTooltipFiles(tooltips, &tooltipFiles, &error)) << error;
  return {{kPhraseBlockName, phraseFiles.block},
          {kPhrasePointerName, phraseFiles.pointers},
          {kTooltipBlockName, tooltipFiles.block},
          {kTooltipPointerName, tooltipFiles.pointers}};
}

TEST(PhraseTable, OffsetsAreRelocatedIntoTheBlocks) {
  TestArchive archive(FullTables());
  Phrases_Load(archive.Get());
  EXPECT_STREQ(g_PhraseTable[0], "Satz 0");
  EXPECT_STREQ(g_PhraseTable[508], "Satz 508");
  EXPECT_STREQ(g_PhraseTable[679], "Satz 679");
  EXPECT_STREQ(g_TooltipTable[0], "Tipp 0");
  EXPECT_STREQ(g_TooltipTable[1], "Tipp 0b");
  EXPECT_STREQ(Tooltip_Get(349, 1), "Tipp 349b");
  EXPECT_STREQ(Phrase_Get(244), "Satz 244");
}

TEST(PhraseTable, Phrase508IsTheTextAtThe509thOffset) {
  // Offsets in an order of their own: the table follows the pointer file, not the block.
  const std::string block = std::string("erste\0zweite\0dritte\0", 20);
  // Entries not set below keep offset 0 and read "erste". The texts start at 0, 6 and 13, as each
  // takes its letters plus a zero byte.
  std::vector<uint32_t> offsets(kPhraseCount, 0);
  offsets[508] = 13;  // "dritte"
  offsets[1] = 6;
  offsets[2] = 8;  // the middle of "zweite"
  TestArchive archive({{kPhraseBlockName, datakit::Bytes(block.begin(), block.end())},
                       {kPhrasePointerName, Offsets(offsets)}});
  Phrases_Load(archive.Get());
  EXPECT_STREQ(g_PhraseTable[508], "dritte");
  EXPECT_STREQ(g_PhraseTable[1], "zweite");
  EXPECT_STREQ(g_PhraseTable[2], "eite");
  EXPECT_STREQ(g_PhraseTable[0], "erste");
  EXPECT_STREQ(g_PhraseTable[3], "erste");
  // No tooltip files: every tooltip is the empty first text of an empty block.
  EXPECT_STREQ(g_TooltipTable[0], "");
  EXPECT_STREQ(g_TooltipTable[699], "");
}

TEST(PhraseTable, OffsetsOutsideTheBlockReadEmpty) {
  const std::string block = "Burg";
  // In turn: the start, the last byte, the first offset past the end, and two values that are
  // negative as signed 32-bit numbers and would slip through a signed upper bound.
  std::vector<uint32_t> phraseOffsets = {0, kPhraseBlockSize - 1, kPhraseBlockSize, 0xFFFFFFFFu,
                                         0x80000000u};
  std::vector<uint32_t> tooltipOffsets = {kTooltipBlockSize, 0};
  TestArchive archive({{kPhraseBlockName, datakit::Bytes(block.begin(), block.end())},
                       {kPhrasePointerName, Offsets(phraseOffsets)},
                       {kTooltipBlockName, datakit::Bytes(block.begin(), block.end())},
                       {kTooltipPointerName, Offsets(tooltipOffsets)}});
  Phrases_Load(archive.Get());
  EXPECT_STREQ(g_PhraseTable[0], "Burg");
  EXPECT_STREQ(g_PhraseTable[1], "");  // last byte of the block: zero-filled
  EXPECT_STREQ(g_PhraseTable[2], "");
  EXPECT_STREQ(g_PhraseTable[3], "");
  EXPECT_STREQ(g_PhraseTable[4], "");
  EXPECT_STREQ(g_PhraseTable[5], "Burg");  // beyond the short pointer file: offset 0
  EXPECT_STREQ(g_TooltipTable[0], "");
  EXPECT_STREQ(g_TooltipTable[1], "Burg");
}

TEST(PhraseTable, UnterminatedFullBlockStillEnds) {
  const std::string block(kPhraseBlockSize, 'x');  // no zero byte anywhere
  // Three bytes before the end leave exactly "xxx", so the terminating zero has to lie behind the
  // block itself.
  std::vector<uint32_t> offsets = {kPhraseBlockSize - 3};
  TestArchive archive({{kPhraseBlockName, datakit::Bytes(block.begin(), block.end())},
                       {kPhrasePointerName, Offsets(offsets)}});
  Phrases_Load(archive.Get());
  EXPECT_STREQ(g_PhraseTable[0], "xxx");
  // Entry 1 is beyond the one-entry pointer file, so it has offset 0 and runs through the whole
  // block.
  EXPECT_EQ(std::string(g_PhraseTable[1]).size(), static_cast<size_t>(kPhraseBlockSize));
}

TEST(PhraseTable, WithoutAnArchiveEveryTextIsEmpty) {
  {
    // Filled tables come first, so that the load with null has old texts to clear.
    TestArchive archive(FullTables());
    Phrases_Load(archive.Get());
  }
  Phrases_Load(nullptr);
  for (int n = 0; n < kPhraseCount; ++n) ASSERT_STREQ(g_PhraseTable[n], "") << n;
  for (int i = 0; i < kTooltipCount * 2; ++i) ASSERT_STREQ(g_TooltipTable[i], "") << i;
}

TEST(PhraseTable, LookupOutsideTheTablesIsEmpty) {
  TestArchive archive(FullTables());
  Phrases_Load(archive.Get());
  EXPECT_STREQ(Phrase_Get(-1), "");
  EXPECT_STREQ(Phrase_Get(kPhraseCount), "");
  EXPECT_STREQ(Tooltip_Get(kTooltipCount, 0), "");
  // Flat entry 2 is "Tipp 1": without a check of the part, 0 * 2 + 2 would return the next
  // tooltip's text.
  EXPECT_STREQ(Tooltip_Get(0, 2), "");
}

}  // namespace
