// The LAN packets byte for byte, and walking a search result.
#include "net/lan_packets.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "net/include/network.h"
#include "platform/sockets/sockets.h"

namespace {

using Bytes = std::vector<uint8_t>;
using namespace fernwerk;

// Expected as bytes 0 to 2 of both packet kinds.
const uint8_t kSignature[3] = {10, 3, 0};

TEST(LanPackets, SearchRequestLayout) {
  uint8_t packet[kSearchPacketSize];
  // Filled with a pattern first, so a byte the builder leaves unwritten fails the comparison.
  std::memset(packet, 0xAB, sizeof packet);
  BuildSearchPacket(packet, kSignature, sock_MakeIPv4(192, 168, 1, 7));
  Bytes head(packet, packet + 16);
  // Byte 3 is the kind, 3 for a search and 1 for an info block. The address at bytes 12 to 15
  // stands in reading order, 192 first.
  EXPECT_EQ(head, (Bytes{10, 3, 0, 3, 0, 0, 0, 0, 0x01, 0x01, 0, 0, 192, 168, 1, 7}));
  // A heard-list entry of 0xFF bytes is free. The list runs from byte 16 to the end of the 96-byte
  // packet, room for 80 / 4 = 20 addresses.
  for (int i = 16; i < kSearchPacketSize; ++i) EXPECT_EQ(packet[i], 0xFF) << i;
  EXPECT_EQ(HeardListFreeEntry(packet), 0);
  StoreAddress(packet + kHeardListOffset, sock_MakeIPv4(10, 0, 0, 1));
  EXPECT_TRUE(HeardListHas(packet, sock_MakeIPv4(10, 0, 0, 1)));
  EXPECT_FALSE(HeardListHas(packet, sock_MakeIPv4(10, 0, 0, 2)));
  // With entry 0 taken, the next free one is 1.
  EXPECT_EQ(HeardListFreeEntry(packet), 1);
}

TEST(LanPackets, InfoBlockLayout) {
  uint8_t block[kInfoHeaderSize + kMaxDescription];
  std::memset(block, 0xAB, sizeof block);
  int n = BuildInfoBlock(block, kSignature, 4882, sock_MakeIPv4(192, 168, 1, 7), "Burg", 4);
  EXPECT_EQ(n, 4);
  Bytes head(block, block + 24);
  // Port 4882 is 0x1312 and is stored low byte first as 0x12, 0x13; the payload length 4 is stored
  // the same way.
  EXPECT_EQ(head, (Bytes{10,  3,   0, 1, 0, 0, 0, 0, 0x01, 0x01, 0x12, 0x13,
                         192, 168, 1, 7, 4, 0, 0, 0, 'B',  'u',  'r',  'g'}));
  // Whatever follows the text is zeroed up to the full 2048 bytes, so nothing of the old contents
  // remains behind a short description.
  for (int i = 24; i < static_cast<int>(sizeof block); ++i) ASSERT_EQ(block[i], 0) << i;
}

struct LengthCase {
  int given;
  int stored;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.given << "_kept_as_" << c.stored; }

class DescriptionLength : public ::testing::TestWithParam<LengthCase> {};

// First fills the payload completely with 'x', then sets a 'y' text of the given length. An 'x'
// left anywhere means the old text was not cleared.
TEST_P(DescriptionLength, IsClampedAndTheRestIsZero) {
  std::vector<char> description(4000, 'x');
  uint8_t block[kInfoHeaderSize + kMaxDescription];
  BuildInfoBlock(block, kSignature, 1, 2, description.data(), 4000);  // stale bytes everywhere
  std::vector<char> shorter(4000, 'y');
  // The source holds 4000 bytes, so a length of 1 << 30 must be cut to 2048 before anything is
  // copied.
  int n = SetInfoPayload(block, shorter.data(), GetParam().given);
  EXPECT_EQ(n, GetParam().stored);
  EXPECT_EQ(LoadI32(block + kInfoLengthOffset), GetParam().stored);
  for (int i = 0; i < kMaxDescription; ++i) {
    ASSERT_EQ(block[kInfoHeaderSize + i], i < n ? 'y' : 0) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DescriptionLength,
                         ::testing::Values(LengthCase{-5, 0}, LengthCase{0, 0},
                                           LengthCase{100, 100}, LengthCase{2048, 2048},
                                           LengthCase{2049, 2048}, LengthCase{1 << 30, 2048}));

// Two blocks (payloads of 5 and 0 bytes) and the end mark.
std::vector<char> TwoBlockResults() {
  // The 0x55 filling stands for stale memory behind the end mark, which a walk must not read as a
  // block.
  std::vector<char> results(1024, 0x55);
  auto* at = reinterpret_cast<uint8_t*>(results.data());
  uint8_t block[kInfoHeaderSize + kMaxDescription];
  BuildInfoBlock(block, kSignature, 4882, sock_MakeIPv4(10, 0, 0, 1), "first", 5);
  std::memcpy(at, block, 25);
  BuildInfoBlock(block, kSignature, 4882, sock_MakeIPv4(10, 0, 0, 2), nullptr, 0);
  // The first block takes 20 + 5 = 25 bytes; the second, without a payload, is a bare 20-byte
  // header.
  std::memcpy(at + 25, block, 20);
  // 25 + 20 = 45, the place where a third block would start.
  StoreU32(at + 45, kResultsEndMark);
  return results;
}

struct WalkCase {
  int steps;
  int result;
  int offset;  // where the cursor stands afterwards
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.steps << "_steps"; }

class GetInfoBlock : public ::testing::TestWithParam<WalkCase> {};

// One step moves the cursor past the first block to byte 25. Two steps land on the end mark at 45
// and return 0, and seven stop there as well. A negative count acts like zero: the cursor stays
// and the result tells whether a block is there.
TEST_P(GetInfoBlock, WalksBlocksAndStopsAtTheEndMark) {
  std::vector<char> results = TwoBlockResults();
  char* cursor = results.data();
  EXPECT_EQ(Network_GetInfoBlock(nullptr, GetParam().steps, &cursor), GetParam().result);
  EXPECT_EQ(cursor - results.data(), GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Table, GetInfoBlock,
                         ::testing::Values(WalkCase{0, 1, 0}, WalkCase{1, 1, 25},
                                           WalkCase{2, 0, 45}, WalkCase{7, 0, 45},
                                           WalkCase{-1, 1, 0}));

TEST(GetInfoBlockArguments, NullCursorAndBadBlocks) {
  EXPECT_EQ(Network_GetInfoBlock(nullptr, 0, nullptr), 666);
  char* null_cursor = nullptr;
  EXPECT_EQ(Network_GetInfoBlock(nullptr, 0, &null_cursor), 666);
  std::vector<char> empty(1024, 0);
  // An end mark at the very start is how a search without hosts looks.
  StoreU32(reinterpret_cast<uint8_t*>(empty.data()), kResultsEndMark);
  char* cursor = empty.data();
  EXPECT_EQ(Network_GetInfoBlock(nullptr, 0, &cursor), 0);
  // A length no search writes is not followed.
  std::vector<char> bad = TwoBlockResults();
  // The limit is 2048. Following 5000 would put the cursor at byte 5020 of a 1024-byte buffer, so
  // the walk fails and the cursor stays put.
  StoreU32(reinterpret_cast<uint8_t*>(bad.data()) + kInfoLengthOffset, 5000);
  cursor = bad.data();
  EXPECT_EQ(Network_GetInfoBlock(nullptr, 1, &cursor), 0);
  EXPECT_EQ(cursor, bad.data());
}

}  // namespace
