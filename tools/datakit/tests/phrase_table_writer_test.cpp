/*
 * Checks the exact bytes and offsets of the text table writers, the inputs they refuse and the
 * conversion to single-byte text.
 */
#include "tools/datakit/phrase_table_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/phrase_table.h"

namespace {

TEST(PhraseTableWriter, OffsetsPointAtTerminatedTexts) {
  datakit::TextTableFiles files;
  std::string error;
  ASSERT_TRUE(datakit::BuildTooltipFiles({{"Mauer", "Turm"}, {"Turm", ""}}, &files, &error));
  EXPECT_EQ(std::string(files.block.begin(), files.block.end()),
            std::string("Mauer\0Turm\0\0", 12));
  // "Mauer" and its NUL take 6 bytes, so "Turm" starts at 6 and the empty text at 6 + 5 = 11.
  const std::vector<uint8_t> pointers = {0, 0, 0, 0, 6, 0, 0, 0, 6, 0, 0, 0, 11, 0, 0, 0};
  EXPECT_EQ(files.pointers, pointers);  // equal texts share one copy
}

TEST(PhraseTableWriter, RefusesWhatTheGameCannotRead) {
  datakit::TextTableFiles files;
  std::string error;
  EXPECT_FALSE(
      datakit::BuildPhraseFiles(std::vector<std::string>(kPhraseCount + 1, "a"), &files, &error));
  // A text of the full block size leaves no room for its terminator; one byte less just fits.
  EXPECT_FALSE(datakit::BuildPhraseFiles({std::string(kPhraseBlockSize, 'a')}, &files, &error));
  EXPECT_TRUE(datakit::BuildPhraseFiles({std::string(kPhraseBlockSize - 1, 'a')}, &files, &error));
  EXPECT_FALSE(datakit::BuildPhraseFiles({std::string("a\0b", 3)}, &files, &error));
  EXPECT_EQ(datakit::SingleByteText("Schüsse für"), "Sch\xFCsse f\xFCr");
  // The three UTF-8 bytes are one character, so one question mark replaces them.
  EXPECT_EQ(datakit::SingleByteText("\xE2\x82\xAC"), "?");
}

}  // namespace
