#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "renderer/core/lz_codec.h"

namespace {

TEST(LzCodecTest, ShortInputIsStored) {
  const std::vector<uint8_t> in = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const std::vector<uint8_t> out = prs::Lz_Compress(in.data(), in.size());
  ASSERT_EQ(out.size(), 14u);
  EXPECT_EQ(out[0], 0xF6);  // -10
  EXPECT_EQ(out[1], 0xFF);
  EXPECT_EQ(out[2], 0xFF);
  EXPECT_EQ(out[3], 0xFF);
  EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin() + 4));
  std::vector<uint8_t> back;
  EXPECT_EQ(prs::Lz_Decompress(out.data(), out.size(), back), 10u);
  EXPECT_EQ(back, in);
}

TEST(LzCodecTest, ALiteralAndAnOverlappingMatchGiveThreeBytes) {
  // Size 3; literal 'a' (flag 0, 8 bits); match: flag 1, class 0 (3 bits), value 0 (1 bit),
  // length field 0 (2 bits). Bits from the lowest: 0, 0x61 (8 bits), 1, 000, 0, 00.
  uint32_t bits = 0;
  int pos = 0;
  auto put = [&](uint32_t v, int n) {
    bits |= v << pos;
    pos += n;
  };
  put(0, 1);
  put(0x61, 8);
  put(1, 1);
  put(0, 3);
  put(0, 1);
  put(0, 2);
  const std::vector<uint8_t> stream = {3,
                                       0,
                                       0,
                                       0,
                                       static_cast<uint8_t>(bits),
                                       static_cast<uint8_t>(bits >> 8),
                                       static_cast<uint8_t>(bits >> 16),
                                       static_cast<uint8_t>(bits >> 24)};
  std::vector<uint8_t> out;
  EXPECT_EQ(prs::Lz_Decompress(stream.data(), stream.size(), out), 3u);
  EXPECT_EQ(out, (std::vector<uint8_t>{0x61, 0x61, 0x61}));
}

TEST(LzCodecTest, RoundTripShrinksRepetitiveData) {
  std::vector<uint8_t> in;
  for (int i = 0; i < 5000; ++i) in.push_back(static_cast<uint8_t>((i * 7) % 13 + (i / 500)));
  const std::vector<uint8_t> packed = prs::Lz_Compress(in.data(), in.size());
  EXPECT_LT(packed.size(), in.size() / 2);
  std::vector<uint8_t> out;
  EXPECT_EQ(prs::Lz_Decompress(packed.data(), packed.size(), out), in.size());
  EXPECT_EQ(out, in);
}

TEST(LzCodecTest, MalformedStreamsAreRefused) {
  std::vector<uint8_t> out;
  // A match reaching before the start of the output.
  const std::vector<uint8_t> early = {3, 0, 0, 0, 0x01, 0, 0, 0};
  EXPECT_EQ(prs::Lz_Decompress(early.data(), early.size(), out), 0u);
  // A stored stream claiming more bytes than it has.
  const std::vector<uint8_t> shortStored = {0xF6, 0xFF, 0xFF, 0xFF, 1, 2};
  EXPECT_EQ(prs::Lz_Decompress(shortStored.data(), shortStored.size(), out), 0u);
  // A size word with no bit stream, and a huge size.
  const std::vector<uint8_t> truncated = {100, 0, 0, 0};
  EXPECT_EQ(prs::Lz_Decompress(truncated.data(), truncated.size(), out), 0u);
  const std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
  EXPECT_EQ(prs::Lz_Decompress(huge.data(), huge.size(), out), 0u);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(prs::Lz_Decompress(nullptr, 0, out), 0u);
}

// A stream that announces the largest output over a few bytes is refused without holding
// memory for what it announced.
TEST(LzCodecTest, AnnouncedSizeIsNotReservedUpFront) {
  const uint32_t announced = static_cast<uint32_t>(prs::kLzMaxOutput);
  std::vector<uint8_t> stream = {static_cast<uint8_t>(announced),
                                 static_cast<uint8_t>(announced >> 8),
                                 static_cast<uint8_t>(announced >> 16),
                                 static_cast<uint8_t>(announced >> 24),
                                 0x00,
                                 0x00,
                                 0x00,
                                 0x00};  // eight literal zero bytes
  std::vector<uint8_t> out;
  EXPECT_EQ(prs::Lz_Decompress(stream.data(), stream.size(), out), 0u);
  EXPECT_TRUE(out.empty());
  EXPECT_LT(out.capacity(), 4096u);
}

}  // namespace
