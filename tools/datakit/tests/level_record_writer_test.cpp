/*
 * Compares the level record writer's output byte for byte with a LevelRecord in memory, then pins
 * single fields to fixed file offsets. The last test does the same for the platform writer's bit
 * packing, end word and size limit. The memory comparison holds only where the host is
 * little-endian and lays the struct out as the file does.
 */
#include "tools/datakit/level_record_writer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tools/datakit/platform_writer.h"

namespace {

TEST(LevelRecordWriter, FieldByFieldEqualsTheRecordLayout) {
  LevelRecord r;
  uint8_t* raw = reinterpret_cast<uint8_t*>(&r);
  // The pattern repeats only after 256 bytes, because 7 is odd, so a swapped or skipped field
  // shows up as a mismatch.
  for (size_t i = 0; i < sizeof r; ++i) raw[i] = static_cast<uint8_t>(i * 7 + 3);
  const datakit::Bytes b = datakit::WriteLevelRecord(r);
  ASSERT_EQ(b.size(), datakit::kLevelRecordSize);
  EXPECT_EQ(0, std::memcmp(b.data(), &r, sizeof r));
}

TEST(LevelRecordWriter, KnownOffsetsLittleEndian) {
  LevelRecord r;
  std::memset(&r, 0, sizeof r);
  r.startGold[1] = 0x01020304;
  r.gravity = -2;
  r.pieceLimit = 150;
  r.buildable[3] = 0xA0B0C0D0u;
  const datakit::Bytes b = datakit::WriteLevelRecord(r);
  EXPECT_EQ(b[24], 0x04);
  EXPECT_EQ(b[27], 0x01);
  EXPECT_EQ(b[236], 0xFE);
  EXPECT_EQ(b[237], 0xFF);
  EXPECT_EQ(b[248], 150);
  EXPECT_EQ(b[320], 0xD0);
  EXPECT_EQ(b[323], 0xA0);
  EXPECT_EQ(datakit::LevelRecordName(8, 1, 1), "Data/Kampagne/Lv8_1_1.tlv");
}

TEST(PlatformWriter, WordsAndEnd) {
  const datakit::Bytes b = datakit::WritePlatform({{34, 10, 5, 1}, {29, 14, 10, 0}});
  ASSERT_EQ(b.size(), 12u);
  const uint32_t w0 = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  EXPECT_EQ(w0, (34u << 16) | (10u << 10) | (5u << 4) | 1u);
  EXPECT_EQ(b[8], 0xFF);
  EXPECT_EQ(b[11], 0xFF);
  EXPECT_EQ(datakit::PlatformName(254), "Data/Plateaus/Plateau.254");
  // 300 entries still give just 256 words of four bytes.
  std::vector<datakit::PlatformEntry> many(300, {0, 1, 1, 0});
  EXPECT_EQ(datakit::WritePlatform(many).size(), 256u * 4);
}

}  // namespace
