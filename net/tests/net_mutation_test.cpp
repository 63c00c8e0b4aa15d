// Damaged network input through the library's readers: the TCP frame stream (over a scripted
// socket, cut into random pieces), search requests to a host and info blocks to a searcher
// (over loopback). The library may take or drop each, but stays inside its buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/tests/net_test_support.h"
#include "platform/sockets/scripted_socket.h"
#include "tools/testkit/byte_mutations.h"

namespace {

using namespace net_test;
using Bytes = testkit::MutationBytes;

constexpr uint8_t kSig[3] = {10, 3, 0};
constexpr int kCapacity = 256;
constexpr int kCallerSize = 160;

Bytes Frame(int length, uint8_t fill) {
  Bytes b(static_cast<size_t>(length), fill);
  std::memcpy(b.data(), kSig, 3);
  b[3] = fernwerk::kFrameMarker;
  fernwerk::StoreU32(b.data() + 4, static_cast<uint32_t>(length));
  return b;
}

Bytes ValidStream() {
  Bytes s;
  for (int length : {8, 40, 150, 60}) {
    const Bytes f = Frame(length, static_cast<uint8_t>(length));
    s.insert(s.end(), f.begin(), f.end());
  }
  return s;
}

// Feeds each damaged stream in random pieces and reads until the stream is drained or broken.
void RunFrameStreams(const std::vector<Bytes>& cases, testkit::ByteMutator* random) {
  void* com = nullptr;
  ASSERT_EQ(Network_InitializeCom(kSig[0], kSig[1], kSig[2], &com), 1);
  std::vector<char> buffer(kCallerSize + 16);
  int delivered = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const Bytes& stream = cases[i];
    Network_Connect conn;
    Network_InitConnect(nullptr, &conn);
    conn.socket = sock_OpenScripted();
    ASSERT_EQ(Network_ConnectSettings(com, &conn, 0, 0, kCapacity), 1);
    for (size_t at = 0; at < stream.size();) {
      const size_t piece = std::min<size_t>(stream.size() - at, 1 + random->Below(90));
      sock_ScriptReceive(conn.socket,
                         Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at),
                               stream.begin() + static_cast<std::ptrdiff_t>(at + piece)));
      at += piece;
    }
    for (int call = 0; call < 200; ++call) {
      int length = -1;
      const int r = Network_ReceiveMessage(com, buffer.data(), kCallerSize, &conn, &length);
      ASSERT_GE(conn.held, 0);
      ASSERT_LE(conn.held, conn.capacity);
      if (r == 1 && length == 0) break;  // nothing more arrived
      if (r == 1) {
        ASSERT_GE(length, fernwerk::kFrameHeaderSize);
        ASSERT_LE(length, kCallerSize);
        EXPECT_EQ(std::memcmp(buffer.data(), kSig, 2), 0);
        EXPECT_EQ(fernwerk::LoadI32(reinterpret_cast<const uint8_t*>(buffer.data()) + 4), length);
        ++delivered;
        continue;
      }
      if (r != 0) break;  // broken: the caller drops the connection
    }
    Network_CloseConnect(com, &conn);
  }
  Network_ShutdownCom(com);
  EXPECT_GE(delivered, static_cast<int>(cases.size()));  // the undamaged frames get through
}

class RawUdp {
 public:
  explicit RawUdp(uint32_t ip) : h_(sock_Open(SockKind::Datagram)) {
    EXPECT_TRUE(sock_Bind(h_, SockAddress{ip, 0}));
    EXPECT_TRUE(sock_SetNonBlocking(h_));
  }
  ~RawUdp() { sock_Close(h_); }
  RawUdp(const RawUdp&) = delete;
  RawUdp& operator=(const RawUdp&) = delete;
  void Send(const Bytes& bytes, uint16_t port) {
    SockStatus status;
    sock_SendTo(h_, bytes.data(), static_cast<int>(bytes.size()), SockAddress{kLoopback, port},
                &status);
  }

 private:
  SockHandle h_;
};

// A host takes every damaged search request; afterwards it still answers a proper one.
void RunSearchRequests(const std::vector<Bytes>& cases, const Signature& s) {
  const TestPorts ports;
  const uint16_t search_port = ports.search();
  const uint16_t game_port = ports.game();
  Com host(s);
  char description[64] = "Die Burg";
  ASSERT_EQ(Network_StartGame(host.get(), description, 64, game_port, search_port), 1);
  ASSERT_EQ(Network_StartRequestListening(host.get()), 1);
  RawUdp sender(kLoopback);
  for (size_t i = 0; i < cases.size(); ++i) {
    sender.Send(cases[i], search_port);
    // Lets the host's thread keep up, so the requests are read rather than dropped.
    if (i % 48 == 47) std::this_thread::sleep_for(std::chrono::milliseconds(12));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  std::lock_guard<std::recursive_mutex> guard(host.object()->lock);
  EXPECT_EQ(host.object()->state, fernwerk::ComState::Active);
  EXPECT_EQ(fernwerk::LoadI32(host.object()->info_reply + fernwerk::kInfoLengthOffset), 64);
}

Bytes ValidSearchRequest(const Signature& s) {
  Bytes b(fernwerk::kSearchPacketSize);
  fernwerk::BuildSearchPacket(b.data(), s.b, sock_MakeIPv4(127, 0, 0, 1));
  return b;
}

Bytes ValidInfoBlock(const Signature& s) {
  Bytes b(fernwerk::kInfoHeaderSize + fernwerk::kMaxDescription);
  const char text[] = "Burg am Fluss";
  const int n = fernwerk::BuildInfoBlock(b.data(), s.b, 0x1234, sock_MakeIPv4(10, 1, 2, 3), text,
                                         sizeof text);
  b.resize(static_cast<size_t>(fernwerk::kInfoHeaderSize + n));
  return b;
}

// A searcher hears each sender once per search, so the blocks go out twenty a search, each
// from its own loopback address; the results must stay a walkable list inside their buffer.
// The blocks go out again and again until the search ends: a searcher takes only a sender's
// first block of a search, so the repeats change nothing, and a search that starts late on a
// loaded machine still hears them. The first case is the undamaged block; its search is
// repeated until it is heard.
void RunInfoBlocks(const std::vector<Bytes>& cases, const Signature& s) {
  constexpr int kSenders = fernwerk::kHeardEntries;
  std::vector<std::unique_ptr<RawUdp>> senders;
  for (int k = 0; k < kSenders; ++k) {
    senders.push_back(
        std::make_unique<RawUdp>(sock_MakeIPv4(127, 0, 1, static_cast<uint8_t>(10 + k))));
  }
  const TestPorts ports;
  const uint16_t search_port = ports.search();
  Com searcher(s);
  fernwerk::SetSearchPace(searcher.get(), 1, 60);
  auto search_batch = [&](size_t first) {
    // A result buffer just above the smallest accepted, so full results are reached too.
    std::vector<char> results(kNetworkMinSearchResults + 100, 0x55);
    int count = -1, result = -1;
    std::atomic<bool> done{false};
    std::thread search([&] {
      result = Network_SearchForLanGames(searcher.get(), results.data(),
                                         static_cast<int>(results.size()), &count, search_port);
      done = true;
    });
    while (!done) {
      for (size_t i = first; i < cases.size() && i < first + kSenders; ++i) {
        senders[i - first]->Send(cases[i], search_port);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    search.join();
    EXPECT_EQ(result, 1);
    EXPECT_GE(count, 0);
    EXPECT_LE(count, kSenders);
    if (result != 1 || count < 0 || count > kSenders) return 0;
    char* cursor = results.data();
    for (int k = 0; k < count; ++k) {
      const auto* block = reinterpret_cast<const uint8_t*>(cursor);
      const int32_t n = fernwerk::LoadI32(block + fernwerk::kInfoLengthOffset);
      EXPECT_GE(n, 0);
      EXPECT_LE(n, fernwerk::kMaxDescription);
      if (n < 0 || n > fernwerk::kMaxDescription ||
          cursor + fernwerk::kInfoHeaderSize + n + 4 > results.data() + results.size()) {
        ADD_FAILURE() << "result " << k << " leaves its buffer";
        return 0;
      }
      EXPECT_EQ(block[3], fernwerk::kKindInfo);
      cursor += fernwerk::kInfoHeaderSize + n;
    }
    EXPECT_EQ(fernwerk::LoadU32(reinterpret_cast<const uint8_t*>(cursor)),
              fernwerk::kResultsEndMark);
    return count;
  };
  int taken = 0;
  for (size_t first = 0; first < cases.size(); first += kSenders) {
    int count = search_batch(first);
    // A search whose whole window passed before a sender ran is tried again, up to the guard.
    if (first == 0 && count == 0) {
      WaitFor([&] { return (count = search_batch(first)) > 0; });
    }
    taken += count;
  }
  EXPECT_GT(taken, 0);  // at least the undamaged block is heard
}

struct Format {
  const char* name;
  int cases;
  std::vector<uint32_t> sizes;  // limits the reader checks against, tried exactly and one off
  std::function<Bytes(const Signature&)> valid;
  std::function<void(const std::vector<Bytes>&, const Signature&, testkit::ByteMutator*)> run;
};

const std::vector<Format>& Formats() {
  static const std::vector<Format> formats = {
      {"frame_stream",
       3000,
       {kCapacity, kCallerSize, fernwerk::kFrameHeaderSize},
       [](const Signature&) { return ValidStream(); },
       [](const std::vector<Bytes>& c, const Signature&, testkit::ByteMutator* r) {
         RunFrameStreams(c, r);
       }},
      {"search_request",
       3000,
       {},
       ValidSearchRequest,
       [](const std::vector<Bytes>& c, const Signature& s, testkit::ByteMutator*) {
         RunSearchRequests(c, s);
       }},
      // Slow by nature (a search per twenty blocks), so fewer cases.
      {"info_block",
       400,
       {fernwerk::kMaxDescription},
       ValidInfoBlock,
       [](const std::vector<Bytes>& c, const Signature& s, testkit::ByteMutator*) {
         RunInfoBlocks(c, s);
       }},
  };
  return formats;
}

class NetMutation : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override { ASSERT_EQ(Network_Initialize(), 1); }
  void TearDown() override { Network_Shutdown(); }
};

TEST_P(NetMutation, DamagedInputIsTakenOrDroppedSafely) {
  const Format& f = Formats()[GetParam()];
  const Signature s = RandomSignature();
  testkit::ByteMutator mutator(4242u + static_cast<uint32_t>(GetParam()));
  const Bytes valid = f.valid(s);
  std::vector<Bytes> cases{valid};
  while (static_cast<int>(cases.size()) < f.cases) {
    Bytes b = mutator.Next(valid, f.sizes);
    // The signature stays ours, so the damage reaches past the first check.
    for (size_t k = 0; k < b.size() && k < 2 && mutator.Below(4) != 0; ++k) b[k] = valid[k];
    cases.push_back(std::move(b));
  }
  f.run(cases, s, &mutator);
}

INSTANTIATE_TEST_SUITE_P(Formats, NetMutation, ::testing::Range<size_t>(0, Formats().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return Formats()[info.param].name;
                         });

}  // namespace
