// The LAN search on loopback: what a host answers, what a searcher accepts, and hostile
// datagrams, which must be ignored without harm.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "net/tests/net_test_support.h"

namespace {

using namespace net_test;
using Bytes = std::vector<uint8_t>;

// A datagram socket of the test's own, closed at the end.
class RawUdp {
 public:
  RawUdp(uint32_t ip, uint16_t port, bool share) : h_(sock_Open(SockKind::Datagram)) {
    EXPECT_TRUE(sock_SetBroadcast(h_, true));
    if (share) {
      EXPECT_TRUE(sock_SetReuseAddress(h_, true));
    }
    EXPECT_TRUE(sock_Bind(h_, SockAddress{ip, port}));
    EXPECT_TRUE(sock_SetNonBlocking(h_));
  }
  ~RawUdp() { sock_Close(h_); }
  void Broadcast(const Bytes& bytes, uint16_t port) {
    SockStatus status;
    sock_SendTo(h_, bytes.data(), static_cast<int>(bytes.size()),
                SockAddress{kLoopbackBroadcast, port}, &status);
    EXPECT_EQ(status, SockStatus::Ok);
  }
  // Waits until `count` datagrams equal to `expected` have arrived (guard: the deadline), then
  // also takes those already queued behind them. Other datagrams (another test process that
  // happens to share the port) are ignored.
  std::vector<Bytes> CollectCopies(const uint8_t* expected, size_t size, size_t count,
                                   int guard_ms = kGuardMs) {
    std::vector<Bytes> got;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(guard_ms);
    bool draining = false;
    for (;;) {
      uint8_t buffer[4096];
      SockAddress from;
      SockStatus status;
      int n = sock_ReceiveFrom(h_, buffer, sizeof buffer, &from, &status);
      if (status != SockStatus::Ok) {
        if (draining || std::chrono::steady_clock::now() >= deadline) return got;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      if (static_cast<size_t>(n) == size && std::memcmp(buffer, expected, size) == 0) {
        got.emplace_back(buffer, buffer + n);
        draining = got.size() >= count;
      }
    }
  }
  // Datagrams of the given kind, until one for which `last` holds (the guard deadline fails
  // the test).
  std::vector<Bytes> CollectUntil(uint8_t kind, const std::function<bool(const Bytes&)>& last) {
    std::vector<Bytes> got;
    WaitFor([&] {
      uint8_t buffer[4096];
      SockAddress from;
      SockStatus status;
      int n = sock_ReceiveFrom(h_, buffer, sizeof buffer, &from, &status);
      if (status != SockStatus::Ok || n <= 3 || buffer[3] != kind) return false;
      got.emplace_back(buffer, buffer + n);
      return last(got.back());
    });
    return got;
  }

 private:
  SockHandle h_;
};

uint32_t Local(uint8_t last) { return sock_MakeIPv4(127, 0, 0, last); }

// An info block with a given length field, payload size and host address inside it.
Bytes InfoBlock(const Signature& s, int32_t n, int payload, uint32_t address) {
  Bytes b(static_cast<size_t>(20 + payload), 0);
  b[0] = s.b[0];
  b[1] = s.b[1];
  b[2] = s.b[2];
  b[3] = 1;
  b[8] = 1;
  b[9] = 1;
  std::memcpy(b.data() + 12, &address, 4);
  fernwerk::StoreU32(b.data() + 16, static_cast<uint32_t>(n));
  for (int i = 0; i < payload; ++i)
    b[static_cast<size_t>(20 + i)] = static_cast<uint8_t>('a' + i % 26);
  return b;
}

Bytes SearchRequest(const Signature& s, int size) {
  Bytes b(96, 0);
  fernwerk::BuildSearchPacket(b.data(), s.b, Local(1));
  b.resize(static_cast<size_t>(size), 0xFF);
  return b;
}

class Discovery : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Network_Initialize(), 1);
    search_port_ = ports_.search();
    game_port_ = ports_.game();
  }
  void TearDown() override { Network_Shutdown(); }

  // Runs a search on its own thread while `during` runs, and ends it once `heard` holds (the
  // guard deadline fails the test), so no answer is missed by a search window that passed.
  int Search(Com& searcher, std::vector<char>* results, const std::function<void()>& during,
             const std::function<bool()>& heard) {
    fernwerk::SetSearchPace(searcher.get(), kGuardMs / 20, 20);
    int count = -1;
    int result = -1;
    std::thread search([&] {
      result = Network_SearchForLanGames(searcher.get(), results->data(),
                                         static_cast<int>(results->size()), &count, search_port_);
    });
    EXPECT_TRUE(WaitFor([&] {
      std::lock_guard<std::recursive_mutex> guard(searcher.object()->lock);
      return searcher.object()->state == fernwerk::ComState::Searching;
    }));
    during();
    WaitFor([&] {
      std::lock_guard<std::recursive_mutex> guard(searcher.object()->lock);
      return heard();
    });
    fernwerk::EndSearch(searcher.get());
    search.join();
    EXPECT_EQ(result, 1);
    return count;
  }

  static bool Heard(Com& searcher, uint32_t ip) {
    return fernwerk::HeardListHas(searcher.object()->search_packet, ip);
  }

  TestPorts ports_;
  Signature signature_ = RandomSignature();
  uint16_t search_port_ = 0;
  uint16_t game_port_ = 0;
};

struct HostileCase {
  std::string name;
  uint8_t source;  // sent from 127.0.0.<source>
  int32_t n;       // the length field
  int payload;     // bytes after the 20-byte header (may be negative: a datagram shorter than 20)
  bool heard;      // the searcher counts the sender as heard
};

TEST_F(Discovery, HostileInfoBlocksAreIgnored) {
  const std::vector<HostileCase> cases = {
      {"TenBytes", 2, 5, -10, false},
      {"NineteenBytes", 3, 5, -1, false},
      {"LongerThanItsLength", 4, 5, 10, true},
      {"ShorterThanItsLength", 5, 10, 5, true},
      {"NegativeLength", 6, -1, 0, true},
      {"LengthBeyond2048", 7, 3000, 2048, true},
      {"BeyondTheReceiveBuffer", 8, 3980, 3980, true},
  };
  Com searcher(signature_);
  std::vector<char> results(2048, 0x55);
  const uint32_t forged = sock_MakeIPv4(10, 9, 8, 7);
  int count = Search(
      searcher, &results,
      [&] {
        for (const HostileCase& c : cases) {
          Bytes block = InfoBlock(signature_, c.n, c.payload < 0 ? 0 : c.payload, forged);
          if (c.payload < 0) block.resize(static_cast<size_t>(20 + c.payload));
          RawUdp(Local(c.source), 0, false).Broadcast(block, search_port_);
        }
        Signature other = signature_;
        other.b[1] ^= 0x5A;
        RawUdp(Local(9), 0, false).Broadcast(InfoBlock(other, 4, 4, forged), search_port_);
        RawUdp(Local(10), 0, false).Broadcast(SearchRequest(signature_, 96), search_port_);
        // A valid block naming a forged host, then a second block from the same sender.
        RawUdp(Local(11), 0, false).Broadcast(InfoBlock(signature_, 4, 4, forged), search_port_);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        RawUdp(Local(11), 0, false).Broadcast(InfoBlock(signature_, 6, 6, forged), search_port_);
        // Last, a block that is heard but not listed: once it is heard, all before it were read.
        RawUdp(Local(12), 0, false).Broadcast(InfoBlock(signature_, -1, 0, forged), search_port_);
      },
      [&] { return Heard(searcher, Local(12)); });
  ASSERT_EQ(count, 1);
  const auto* block = reinterpret_cast<const uint8_t*>(results.data());
  uint32_t address;
  std::memcpy(&address, block + 12, 4);
  EXPECT_EQ(address, Local(11));  // the sender, not the address written in the block
  EXPECT_EQ(fernwerk::LoadI32(block + 16), 4);
  EXPECT_EQ(fernwerk::LoadU32(block + 24), 0xFFFFFFFFu);
  for (const HostileCase& c : cases) EXPECT_EQ(Heard(searcher, Local(c.source)), c.heard) << c.name;
  EXPECT_FALSE(Heard(searcher, Local(9)));
  EXPECT_FALSE(Heard(searcher, Local(10)));
  EXPECT_TRUE(Heard(searcher, Local(11)));
  EXPECT_FALSE(Heard(searcher, forged));
}

TEST_F(Discovery, OneSearchHearsAtMostTwentyHosts) {
  Com searcher(signature_);
  std::vector<char> results(2048);
  int count = Search(
      searcher, &results,
      [&] {
        for (uint8_t i = 0; i < 21; ++i) {
          RawUdp(Local(static_cast<uint8_t>(40 + i)), 0, false)
              .Broadcast(InfoBlock(signature_, 0, 0, 0), search_port_);
          std::this_thread::sleep_for(std::chrono::milliseconds(3));  // keep their order
        }
      },
      [&] { return Heard(searcher, Local(59)); });
  EXPECT_EQ(count, 20);
  EXPECT_TRUE(Heard(searcher, Local(59)));
  EXPECT_FALSE(Heard(searcher, Local(60)));
  char* cursor = results.data();
  EXPECT_EQ(Network_GetInfoBlock(nullptr, 19, &cursor), 1);
  EXPECT_EQ(Network_GetInfoBlock(nullptr, 1, &cursor), 0);
}

TEST_F(Discovery, BlocksThatDoNotFitAreLeftOutButHeard) {
  Com searcher(signature_);
  std::vector<char> results(1024, 0x55);
  int count = Search(
      searcher, &results,
      [&] {
        for (uint8_t i = 0; i < 3; ++i) {
          RawUdp(Local(static_cast<uint8_t>(70 + i)), 0, false)
              .Broadcast(InfoBlock(signature_, 400, 400, 0), search_port_);
        }
      },
      [&] { return Heard(searcher, Local(72)); });
  EXPECT_EQ(count, 2);  // 1024 bytes hold two blocks of 420 and the end mark, not three
  for (uint8_t i = 0; i < 3; ++i) EXPECT_TRUE(Heard(searcher, Local(static_cast<uint8_t>(70 + i))));
  EXPECT_EQ(fernwerk::LoadU32(reinterpret_cast<uint8_t*>(results.data()) + 840), 0xFFFFFFFFu);
}

struct RequestCase {
  std::string name;
  int size;
  int flip_byte;   // byte changed before sending, -1 none
  bool heard_own;  // the host's own address stands in the heard list
  bool answered;
};
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class HostAnswers : public Discovery, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(HostAnswers, OnlyProperSearchRequests) {
  const RequestCase& c = GetParam();
  Com host(signature_);
  char description[100] = "Die Burg";
  ASSERT_EQ(Network_StartGame(host.get(), description, 100, game_port_, search_port_), 1);
  ASSERT_EQ(Network_StartRequestListening(host.get()), 1);
  RawUdp searcher(kSockAnyAddress, search_port_, true);
  Bytes request = SearchRequest(signature_, c.size);
  if (c.flip_byte >= 0) request[static_cast<size_t>(c.flip_byte)] ^= 0x5A;
  if (c.heard_own) {
    uint32_t own = Network_GetIPAddress(nullptr);
    std::memcpy(request.data() + 16 + 4 * 7, &own, 4);
  }
  searcher.Broadcast(request, search_port_);
  // A proper request behind it: the host reads its socket in order, so once the answer to this
  // one is in, the answer to the request under test would be in too. No wait on a time window.
  searcher.Broadcast(SearchRequest(signature_, 96), search_port_);
  uint8_t reply[120];
  {
    std::lock_guard<std::recursive_mutex> guard(host.object()->lock);
    std::memcpy(reply, host.object()->info_reply, sizeof reply);
  }
  const size_t expected = c.answered ? 2u : 1u;
  std::vector<Bytes> answers = searcher.CollectCopies(reply, sizeof reply, expected);
  EXPECT_EQ(answers.size(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostAnswers,
    ::testing::Values(RequestCase{"Proper", 96, -1, false, true},
                      RequestCase{"SecondSignatureByteIsNotCompared", 96, 1, false, true},
                      RequestCase{"ForeignFirstSignatureByte", 96, 0, false, false},
                      RequestCase{"WrongKind", 96, 3, false, false},
                      RequestCase{"TooShort", 95, -1, false, false},
                      RequestCase{"TooLong", 97, -1, false, false},
                      RequestCase{"AlreadyHeardUs", 96, -1, true, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(Discovery, LaterBroadcastsListTheHostsAlreadyHeard) {
  Com host(signature_);
  char description[100] = {};
  ASSERT_EQ(Network_StartGame(host.get(), description, 100, game_port_, search_port_), 1);
  ASSERT_EQ(Network_StartRequestListening(host.get()), 1);
  RawUdp listener(kSockAnyAddress, search_port_, true);
  Com searcher(signature_);
  std::vector<char> results(2048);
  std::vector<Bytes> requests;
  // The requests of the search until one lists the host, which has answered by then.
  int count = Search(
      searcher, &results,
      [&] {
        requests = listener.CollectUntil(
            3, [](const Bytes& r) { return fernwerk::HeardListHas(r.data(), kLoopback); });
      },
      [] { return true; });
  EXPECT_EQ(count, 1);
  ASSERT_GE(requests.size(), 2u);
  Bytes expected(96);
  fernwerk::BuildSearchPacket(expected.data(), signature_.b, Network_GetIPAddress(nullptr));
  EXPECT_EQ(requests.front(), expected);  // the first one, byte for byte
  EXPECT_TRUE(fernwerk::HeardListHas(requests.back().data(), kLoopback));
}

}  // namespace
