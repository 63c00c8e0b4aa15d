// LAN discovery datagrams. The input is a run of datagrams, each a 16-bit length and its
// bytes; the first byte chooses the side: a host answering search requests, or a searcher
// collecting info blocks from senders of its own (one address each) into a result buffer that
// must stay a walkable list.
#include <algorithm>
#include <cstring>
#include <vector>

#include "net/lan_packets.h"
#include "net/network_com.h"
#include "tools/fuzz/fuzz_target.h"

namespace {

constexpr uint8_t kSig[3] = {10, 3, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fernwerk;
  if (size < 2) return 0;
  static Network_Com* com = [] {
    auto* c = new Network_Com;
    std::memcpy(c->signature, kSig, 3);
    return c;
  }();
  const bool searcher = (data[0] & 1) != 0;
  // A result buffer from just above the smallest accepted to a little more.
  std::vector<uint8_t> results(static_cast<size_t>(kNetworkMinSearchResults) + 4 * data[1], 0x55);
  int count = 0;
  BuildSearchPacket(com->search_packet, kSig, 0x0100007Fu);
  com->search_cursor = results.data();
  com->search_left = static_cast<int>(results.size());
  com->search_count = &count;
  StoreU32(results.data(), kResultsEndMark);
  const char description[] = "Die Burg";
  BuildInfoBlock(com->info_reply, kSig, 0x1234, 0x0100007Fu, description, sizeof description);
  size_t at = 2;
  for (int sender = 0; at + 2 <= size; ++sender) {
    const size_t length =
        std::min<size_t>(static_cast<size_t>(data[at] | (data[at + 1] << 8)), size - at - 2);
    const size_t taken = std::min<size_t>(length, sizeof com->receive_buffer);
    std::memcpy(com->receive_buffer, data + at + 2, taken);
    at += 2 + length;
    if (searcher) {
      Network_CollectInfoBlock(com, static_cast<int>(length),
                               SockAddress{0x0A000001u + static_cast<uint32_t>(sender % 32), 4883});
    } else {
      Network_AnswerSearch(com, static_cast<int>(length));
    }
  }
  if (count < 0 || count > kHeardEntries) __builtin_trap();
  const uint8_t* cursor = results.data();
  for (int k = 0; k < count; ++k) {
    const int32_t n = LoadI32(cursor + kInfoLengthOffset);
    if (n < 0 || n > kMaxDescription ||
        cursor + kInfoHeaderSize + n + 4 > results.data() + results.size())
      __builtin_trap();
    cursor += kInfoHeaderSize + n;
  }
  if (LoadU32(cursor) != kResultsEndMark) __builtin_trap();
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  using namespace fernwerk;
  auto datagram = [](zwfuzz::Bytes& out, const uint8_t* bytes, int n) {
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.insert(out.end(), bytes, bytes + n);
  };
  uint8_t search[kSearchPacketSize];
  BuildSearchPacket(search, kSig, 0x0200007Fu);
  zwfuzz::Bytes requests = {0, 40};
  datagram(requests, search, kSearchPacketSize);
  datagram(requests, search, kSearchPacketSize - 1);
  seeds.Add("search_requests", requests);
  std::vector<uint8_t> block(kInfoHeaderSize + kMaxDescription);
  const char text[] = "Burg am Fluss";
  const int n = BuildInfoBlock(block.data(), kSig, 0x1234, 0x0302010Au, text, sizeof text);
  zwfuzz::Bytes blocks = {1, 10};
  for (int i = 0; i < 3; ++i) datagram(blocks, block.data(), kInfoHeaderSize + n);
  seeds.Add("info_blocks", blocks);
}
