// The level record's one field list: its bytes are the record's own layout, a record read back
// is the record written, and a short buffer is refused.
#include "game/sim/level_record_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Fills a record with repeatable noise: the same seed gives the same bytes. The multiplication
// wraps in 32 bits, and the byte comes from bits 16 to 23 because the lowest bits of such a
// generator repeat after a few steps.
std::vector<uint8_t> PatternBytes(uint32_t seed) {
  std::vector<uint8_t> bytes(kLevelRecordBytes);
  for (uint8_t& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8_t>(seed >> 16);
  }
  return bytes;
}

TEST(LevelRecordBytes, TheFieldsCoverTheRecordInItsOwnOrder) {
  static_assert(sizeof(LevelRecord) == kLevelRecordBytes);
  size_t total = 0;
  const LevelRecord r{};
  // A field missing from the list would make the sum fall short of the record's size.
  LevelRecord_EachField(r, [&total](const auto& field) { total += sizeof field; });
  EXPECT_EQ(total, static_cast<size_t>(kLevelRecordBytes));
  for (uint32_t seed : {1u, 77u, 0xFFFFu}) {
    const std::vector<uint8_t> bytes = PatternBytes(seed);
    LevelRecord laid;
    std::memcpy(&laid, bytes.data(), sizeof laid);  // the record's layout, as the files had it
    // Starts as zeros, so a byte the writer skips differs from the pattern.
    std::vector<uint8_t> written(kLevelRecordBytes, 0);
    LevelRecord_Write(laid, written.data());
    EXPECT_EQ(written, bytes) << seed;
    LevelRecord read;
    ASSERT_TRUE(LevelRecord_Read(bytes.data(), kLevelRecordBytes, &read));
    // Comparing raw memory works here because the fields fill the record without padding.
    EXPECT_EQ(std::memcmp(&read, &laid, sizeof read), 0) << seed;
  }
}

TEST(LevelRecordBytes, ARecordReadBackIsTheRecordWritten) {
  LevelRecord r{};
  // Negative numbers and values with the top bit set would show a lost sign or a field written too
  // narrow.
  r.map = 27;
  r.startGold[2] = -5000;
  r.transfers[3][1] = -300;
  r.gravity = -1;
  r.researchOffered[1] = 0xF166Eu;
  r.buildable[3] = 0x80000001u;
  r.buildingGoal[0] = 0xBEEF;
  // One byte more than the record, as a guard behind it.
  std::vector<uint8_t> bytes(kLevelRecordBytes + 1, 0xAA);
  LevelRecord_Write(r, bytes.data());
  EXPECT_EQ(bytes[kLevelRecordBytes], 0xAA) << "nothing written past the record";
  LevelRecord back;
  ASSERT_TRUE(LevelRecord_Read(bytes.data(), kLevelRecordBytes, &back));
  EXPECT_EQ(back.map, 27);
  EXPECT_EQ(back.startGold[2], -5000);
  EXPECT_EQ(back.transfers[3][1], -300);
  EXPECT_EQ(back.gravity, -1);
  EXPECT_EQ(back.researchOffered[1], 0xF166Eu);
  EXPECT_EQ(back.buildable[3], 0x80000001u);
  EXPECT_EQ(back.buildingGoal[0], 0xBEEF);
}

TEST(LevelRecordBytes, AShortBufferIsRefusedAndTheRecordLeftAlone) {
  const std::vector<uint8_t> bytes = PatternBytes(3);
  LevelRecord r{};
  r.map = 9;
  // One byte short is enough to refuse, and the size must be checked before the first field is
  // stored.
  EXPECT_FALSE(LevelRecord_Read(bytes.data(), kLevelRecordBytes - 1, &r));
  EXPECT_FALSE(LevelRecord_Read(nullptr, kLevelRecordBytes, &r));
  EXPECT_EQ(r.map, 9);
}

}  // namespace
