// Where a search and a host's answers go, and one host on this machine heard on several routes
// listed once. Nothing here is sent: the tests read the addresses a search socket would use
// and hand received blocks to the collector themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/tests/net_test_support.h"

namespace {

using net_test::kLoopback;
using net_test::kLoopbackBroadcast;

// Copies the first broadcast_count entries in their stored order. The copy matters because the
// caller compares the addresses after the search socket is closed and the com is shut down.
std::vector<uint32_t> Targets(fernwerk::Network_Com* c) {
  std::vector<uint32_t> ips;
  for (int i = 0; i < c->broadcast_count; ++i) ips.push_back(c->broadcasts[i].ip);
  return ips;
}

bool Has(const std::vector<uint32_t>& ips, uint32_t ip) {
  return std::find(ips.begin(), ips.end(), ip) != ips.end();
}

// Each case starts a com, opens its search socket and reads the target list that opening has
// filled in. A fixed choice must give one exact target, while the default must contain a set of
// addresses without repeats.
TEST(BroadcastTargets, ASearchGoesWhereHostsOfThisMachineAndOfEachNetHearIt) {
  struct Case {
    const char* name;
    bool loopbackSetting;  // ZW_NET_LOOPBACK=1
    uint32_t seam;         // 0: the library's own choice
  };
  const uint32_t other = sock_MakeIPv4(127, 1, 2, 255);
  for (const Case& c : {Case{"default", false, 0}, Case{"loopback setting", true, 0},
                        Case{"test seam", false, other}}) {
    // The setting is in place only around Network_InitializeCom, so it has to take effect there.
    // It is removed before the socket opens and cannot reach the next case.
    if (c.loopbackSetting) {
      setenv("ZW_NET_LOOPBACK", "1", 1);
    } else {
      unsetenv("ZW_NET_LOOPBACK");
    }
    void* com = nullptr;
    ASSERT_EQ(Network_InitializeCom(1, 2, 3, &com), 1) << c.name;
    unsetenv("ZW_NET_LOOPBACK");
    fernwerk::Network_Com* object = fernwerk::ComFrom(com);
    // Set before the search socket opens, because the target list is read right after opening.
    if (c.seam != 0) fernwerk::SetBroadcastAddress(com, c.seam);
    const net_test::TestPorts ports;
    ASSERT_TRUE(fernwerk::Network_OpenSearchSocket(object, ports.search())) << c.name;
    const std::vector<uint32_t> ips = Targets(object);
    fernwerk::Network_CloseSearchSocket(object);
    Network_ShutdownCom(com);

    if (c.seam != 0) {
      EXPECT_EQ(ips, std::vector<uint32_t>{c.seam}) << c.name;
    } else if (c.loopbackSetting) {
      EXPECT_EQ(ips, std::vector<uint32_t>{kLoopbackBroadcast}) << c.name;
    } else {
      EXPECT_TRUE(Has(ips, kSockLimitedBroadcast));
      EXPECT_TRUE(Has(ips, kLoopbackBroadcast));
      SockInterface interfaces[8];
      const int n = sock_Interfaces(interfaces, 8);
      ASSERT_GT(n, 0);  // loopback at least
      for (int i = 0; i < n; ++i) {
        // An interface without a broadcast address reports 0 and adds no target to expect.
        if (interfaces[i].broadcast != 0) {
          EXPECT_TRUE(Has(ips, interfaces[i].broadcast));
        }
      }
      // Sorting a copy puts equal addresses side by side, so adjacent_find reaching the end means
      // no target is listed twice.
      std::vector<uint32_t> sorted = ips;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "twice";
    }
  }
}

TEST(BroadcastTargets, AHostOfThisMachineIsListedOnceAsTheLoopbackHost) {
  net_test::Com searcher(net_test::RandomSignature());
  fernwerk::Network_Com* c = searcher.object();
  char results[4096];
  int count = 0;
  const net_test::TestPorts ports;
  ASSERT_EQ(fernwerk::StartSearch(c, results, sizeof results, &count, ports.search()), 1);
  // Held while blocks are fed in by hand, since the com has a thread of its own. The mutex is
  // recursive, so calls below may lock it again.
  std::lock_guard<std::recursive_mutex> guard(c->lock);
  uint8_t block[fernwerk::kInfoHeaderSize + fernwerk::kMaxDescription];
  // The 5 counts the terminator of "Burg", so a block is 20 + 5 = 25 bytes.
  const int n = fernwerk::BuildInfoBlock(block, c->signature, 4882, 0, "Burg", 5);
  const int size = fernwerk::kInfoHeaderSize + n;
  // The answers of one host: by loopback and from each of this machine's addresses.
  std::vector<uint32_t> routes = {kLoopback};
  SockInterface interfaces[8];
  const int k = sock_Interfaces(interfaces, 8);
  for (int i = 0; i < k; ++i) routes.push_back(interfaces[i].address);
  for (uint32_t from : routes) {
    // The collector reads from receive_buffer, so the block is copied in afresh for each route.
    std::memcpy(c->receive_buffer, block, static_cast<size_t>(size));
    fernwerk::Network_CollectInfoBlock(c, size, SockAddress{from, 4883});
  }
  // Another machine's host (a loopback address no interface holds) stays apart.
  const uint32_t elsewhere = sock_MakeIPv4(127, 0, 0, 77);
  std::memcpy(c->receive_buffer, block, static_cast<size_t>(size));
  fernwerk::Network_CollectInfoBlock(c, size, SockAddress{elsewhere, 4883});
  EXPECT_EQ(count, 2);
  uint32_t first = 0, second = 0;
  std::memcpy(&first, results + fernwerk::kInfoAddressOffset, 4);
  // The second block begins at byte 25 and its address at 25 + 12 = 37, which is unaligned, hence
  // memcpy.
  std::memcpy(&second, results + size + fernwerk::kInfoAddressOffset, 4);
  EXPECT_EQ(first, kLoopback);
  EXPECT_EQ(second, elsewhere);
  fernwerk::Network_CloseSearchSocket(c);
  // results and count are destroyed before searcher, so the search that was given them is ended
  // here by hand.
  c->state = fernwerk::ComState::Idle;
}

}  // namespace
