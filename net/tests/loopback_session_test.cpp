// A host and a client in one process over loopback: announce, search, join, frames both ways,
// and the end of a connection.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/tests/net_test_support.h"

namespace {

using namespace net_test;

// Starts the library for each test and picks the ports, signature and description that host and
// client share. Host() makes a com announce and listen, SearchUntilFound finds it, and ReceiveOne
// polls for a frame. Host and client calls run on the test's own thread, so each wait is a polling
// loop with a deadline.
class Loopback : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Network_Initialize(), 1);
    search_port_ = ports_.search();
    game_port_ = ports_.game();
    for (int i = 0; i < 100; ++i) description_[i] = static_cast<char>('A' + i % 26);
    description_[40] = '\0';  // the whole buffer travels, terminator and all
  }
  void TearDown() override { Network_Shutdown(); }

  // Hosts a game and listens.
  void Host(Com& host) {
    // Must come before listening: Network_StartRequestListening refuses a com that is not hosting,
    // and it binds the port stored here.
    ASSERT_EQ(Network_StartGame(host.get(), description_, 100, game_port_, search_port_), 1);
    ASSERT_EQ(Network_StartRequestListening(host.get()), 1);
  }

  // Waits for one frame; returns its length (0 when none came before the deadline).
  static int ReceiveOne(void* com, Network_Connect* conn, std::vector<char>* buffer,
                        int* result = nullptr) {
    int length = 0;
    int r = 1;
    WaitFor([&] {
      r = Network_ReceiveMessage(com, buffer->data(), static_cast<int>(buffer->size()), conn,
                                 &length);
      // A receive that returns 1 with length 0 means no whole frame is there yet, so polling goes
      // on. Any other result ends the wait.
      return r != 1 || length > 0;
    });
    if (result != nullptr) *result = r;
    // After a failure the length is reported as 0; callers that need the reason pass result.
    return r == 1 ? length : 0;
  }

  // A search listens for a few short rounds; on a loaded machine the host's receive thread may
  // answer after them, so a search that must find the host is repeated until it does.
  int SearchUntilFound(void* searcher, std::vector<char>* results, int* count) {
    return SearchUntil(searcher, results, count, search_port_, [&] { return *count > 0; });
  }

  TestPorts ports_;
  Signature signature_ = RandomSignature();
  uint16_t search_port_ = 0;
  uint16_t game_port_ = 0;
  char description_[100];
};

// Walks through a whole session in the order a game would: announce, search, join, accept,
// exchange frames, leave. The address used for joining is the one taken from the search result.
TEST_F(Loopback, SearchFindsTheHostAndFramesGoBothWays) {
  Com host(signature_);
  Host(host);
  Com searcher(signature_);

  std::vector<char> results(2048, 0x55);
  int count = -1;
  ASSERT_EQ(SearchUntilFound(searcher.get(), &results, &count), 1);
  ASSERT_EQ(count, 1);
  const auto* block = reinterpret_cast<const uint8_t*>(results.data());
  EXPECT_EQ(block[0], signature_.b[0]);
  EXPECT_EQ(block[1], signature_.b[1]);
  EXPECT_EQ(block[2], signature_.b[2]);
  EXPECT_EQ(block[3], 1);
  EXPECT_EQ(block[8] | block[9] << 8, 0x0101);
  // The block holds the port low byte first, as the host was given it.
  EXPECT_EQ(block[10] | block[11] << 8, game_port_);
  uint32_t host_address;
  std::memcpy(&host_address, block + 12, 4);
  EXPECT_EQ(host_address, kLoopback);  // where the answer came from
  EXPECT_EQ(fernwerk::LoadI32(block + 16), 100);
  EXPECT_EQ(std::memcmp(block + 20, description_, 100), 0);
  // The end mark directly follows the only block: 20 header bytes + 100 of description = 120.
  EXPECT_EQ(fernwerk::LoadU32(block + 120), 0xFFFFFFFFu);
  char* cursor = results.data();
  EXPECT_EQ(Network_GetInfoBlock(nullptr, 0, &cursor), 1);
  EXPECT_EQ(Network_GetInfoBlock(nullptr, 1, &cursor), 0);

  Connection client_conn(searcher.get());
  // Joining works before the host accepts, because the system completes the connection in the
  // listen queue. That lets one thread play both sides.
  ASSERT_EQ(Network_JoinServer(searcher.get(), client_conn.get(), host_address, game_port_), 1);
  Connection host_conn(host.get());
  uint32_t peer = 0;
  ASSERT_TRUE(
      WaitFor([&] { return Network_CheckForNewClients(host.get(), host_conn.get(), &peer) == 1; }));
  EXPECT_EQ(peer, kLoopback);
  // An accepted connection starts with the 8 KB buffer.
  EXPECT_EQ(host_conn->capacity, 8192);
  // The initial 8192 bytes are too small for the larger frames below; 65536 holds even the one of
  // 60000.
  ASSERT_EQ(Network_ConnectSettings(host.get(), host_conn.get(), 131072, 131072, 65536), 1);
  ASSERT_EQ(Network_ConnectSettings(searcher.get(), client_conn.get(), 131072, 131072, 65536), 1);

  // Frames of several sizes each way, the largest beyond one socket read.
  std::vector<char> buffer(34816 * 2);
  for (int length : {8, 12, 1000, 34816, 60000}) {
    SCOPED_TRACE(length);
    std::vector<char> to_client = MakeFrame(length, 3);
    std::vector<char> to_host = MakeFrame(length, 9);
    int sent = 0;
    // Both frames are sent before either side reads. The larger socket buffers set above leave
    // room for 60000 bytes with no reader; without it this single thread would be stuck in the
    // send.
    ASSERT_EQ(Network_SendMessage(host.get(), to_client.data(), length, host_conn.get(), &sent), 1);
    EXPECT_EQ(sent, length);
    ASSERT_EQ(Network_SendMessage(searcher.get(), to_host.data(), length, client_conn.get(), &sent),
              1);
    ASSERT_EQ(ReceiveOne(searcher.get(), client_conn.get(), &buffer), length);
    // The buffer is reused and longer than the frame, so only its first length bytes are compared.
    EXPECT_EQ(std::vector<char>(buffer.begin(), buffer.begin() + length), to_client);
    ASSERT_EQ(ReceiveOne(host.get(), host_conn.get(), &buffer), length);
    EXPECT_EQ(std::vector<char>(buffer.begin(), buffer.begin() + length), to_host);
  }

  // The client leaves: the host's next receive reports the connection broken.
  Network_CloseConnect(searcher.get(), client_conn.get());
  int result = 0;
  // ReceiveOne polls until the result is no longer 1, which allows for the close taking a moment
  // to arrive.
  ReceiveOne(host.get(), host_conn.get(), &buffer, &result);
  EXPECT_EQ(result, 999);
}

TEST_F(Loopback, GamePortIsPutOnTheWireUnswapped) {
  // 4882 is 0x1312 and comes out with its bytes exchanged: 0x1213 = 4627. For 4883 = 0x1313 both
  // orders are the same, so the search port looks unchanged.
  EXPECT_EQ(sock_WirePortOfField(4882), 4627);  // the game's port on TCP
  EXPECT_EQ(sock_WirePortOfField(4883), 4883);  // the search port on UDP
  Com host(signature_);
  Host(host);
  SockAddress bound;
  // Reads the ports back from the bound sockets, in the same form in which they were handed in.
  ASSERT_TRUE(sock_LocalAddress(host.object()->listen_socket, &bound));
  EXPECT_EQ(bound.port, game_port_);
  SockAddress search_bound;
  ASSERT_TRUE(sock_LocalAddress(host.object()->search_socket, &search_bound));
  EXPECT_EQ(search_bound.port, search_port_);
}

// The side that closes a TCP connection first keeps its port in a waiting state for a while. Here
// that is the host, so listening again works only because the listen socket sets address reuse
// before it binds.
TEST_F(Loopback, HostListensAgainRightAfterAMatch) {
  Com host(signature_);
  Host(host);
  Com client(signature_);
  {
    Connection client_conn(client.get());
    Connection host_conn(host.get());
    ASSERT_EQ(Network_JoinServer(client.get(), client_conn.get(), kLoopback, game_port_), 1);
    ASSERT_TRUE(WaitFor(
        [&] { return Network_CheckForNewClients(host.get(), host_conn.get(), nullptr) == 1; }));
    Network_CloseConnect(host.get(), host_conn.get());  // the host closes first
  }
  Network_StopRequestListening(host.get());
  // The handle must be cleared, since a start with a listen socket still set returns 0.
  EXPECT_EQ(host.object()->listen_socket, kNoSocket);
  EXPECT_EQ(Network_StartRequestListening(host.get()), 1);
}

TEST_F(Loopback, ListenFailsOnATakenPortButSearchesAreStillAnswered) {
  // The test's own hold on the port listens: no one else may listen there now.
  const SockHandle squatter = ports_.held().Holder(1);
  ASSERT_TRUE(sock_Listen(squatter, 1));
  Com host(signature_);
  ASSERT_EQ(Network_StartGame(host.get(), description_, 100, game_port_, search_port_), 1);
  // The port cannot be bound, but the listening flag is set before the attempt, and that flag is
  // what lets the search below be answered.
  EXPECT_EQ(Network_StartRequestListening(host.get()), 0);
  EXPECT_EQ(host.object()->listen_socket, kNoSocket);
  // The failed first try left no socket behind, so this one tries the port again and fails for the
  // same reason.
  EXPECT_EQ(Network_StartRequestListening(host.get()), 0);

  Com searcher(signature_);
  std::vector<char> results(2048);
  int count = 0;
  ASSERT_EQ(SearchUntilFound(searcher.get(), &results, &count), 1);
  EXPECT_EQ(count, 1);
}

// The game is announced but Network_StartRequestListening is not called, so the host stays silent.
// The search still succeeds, with a count of 0 and the end mark at the start of the results.
TEST_F(Loopback, HostThatIsNotListeningIsNotFound) {
  Com host(signature_);
  ASSERT_EQ(Network_StartGame(host.get(), description_, 100, game_port_, search_port_), 1);
  Com searcher(signature_);
  std::vector<char> results(2048);
  int count = 0;
  ASSERT_EQ(Network_SearchForLanGames(searcher.get(), results.data(), 2048, &count, search_port_),
            1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(fernwerk::LoadU32(reinterpret_cast<uint8_t*>(results.data())), 0xFFFFFFFFu);
}

// The second call returns 1 but leaves the announcement alone: the reply keeps its 100-byte
// description and the old port in bytes 10 and 11. Only the com's own game_port becomes 1234.
TEST_F(Loopback, StartGameAgainOnlyStoresThePort) {
  Com host(signature_);
  Host(host);
  EXPECT_EQ(Network_StartGame(host.get(), "other", 5, 1234, search_port_), 1);
  EXPECT_EQ(host.object()->game_port, 1234);
  EXPECT_EQ(fernwerk::LoadI32(host.object()->info_reply + 16), 100);
  EXPECT_EQ(host.object()->info_reply[10] | host.object()->info_reply[11] << 8, game_port_);
}

// A hosting com may not search. That refusal returns 0 and still empties the results, so a caller
// that walks them finds no blocks.
TEST_F(Loopback, SearchRefusals) {
  Com host(signature_);
  Host(host);
  std::vector<char> results(2048, 0x55);
  int count = 9;
  EXPECT_EQ(Network_SearchForLanGames(host.get(), results.data(), 2048, &count, search_port_), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(fernwerk::LoadU32(reinterpret_cast<uint8_t*>(results.data())), 0xFFFFFFFFu);
  Com searcher(signature_);
  // One byte below the smallest accepted size of 1024.
  EXPECT_EQ(Network_SearchForLanGames(searcher.get(), results.data(), 1023, &count, search_port_),
            666);
  EXPECT_EQ(Network_SearchForLanGames(searcher.get(), nullptr, 2048, &count, search_port_), 666);
  EXPECT_EQ(Network_SearchForLanGames(searcher.get(), results.data(), 2048, nullptr, search_port_),
            666);
  EXPECT_EQ(Network_SearchForLanGames(nullptr, results.data(), 2048, &count, search_port_), 400);
}

TEST_F(Loopback, JoinRefusals) {
  Com client(signature_);
  Connection conn(client.get());
  // Nothing listens on the port: refused, and the record is empty again.
  EXPECT_EQ(Network_JoinServer(client.get(), conn.get(), kLoopback, game_port_), 0);
  EXPECT_EQ(conn->socket, -1);
  EXPECT_EQ(conn->buffer, nullptr);
  // The port is stored before the connection is tried, so it stays even after a failed join.
  EXPECT_EQ(client.object()->game_port, game_port_);

  Com host(signature_);
  Host(host);
  // The failed join emptied the record, so the same one can be used again. The host does not need
  // to accept for this to succeed.
  ASSERT_EQ(Network_JoinServer(client.get(), conn.get(), kLoopback, game_port_), 1);
  int socket = conn->socket;
  // A record that already has a socket is refused with 700 and keeps its connection, but the new
  // port has been stored by then.
  EXPECT_EQ(Network_JoinServer(client.get(), conn.get(), kLoopback, 777), 700);
  EXPECT_EQ(conn->socket, socket);
  EXPECT_EQ(client.object()->game_port, 777);
}

// The check closes and empties the record it is given even when no client is waiting. A caller
// must therefore pass a spare record, not one with a connection still in use.
TEST_F(Loopback, NoPendingClientEmptiesTheRecord) {
  Com host(signature_);
  Host(host);
  Connection conn(host.get());
  // The listen socket does not block, so without a client this returns at once.
  EXPECT_EQ(Network_CheckForNewClients(host.get(), conn.get(), nullptr), 0);
  EXPECT_EQ(conn->socket, -1);
  Com idle(signature_);
  EXPECT_EQ(Network_CheckForNewClients(idle.get(), conn.get(), nullptr), 0);  // not listening
}

TEST_F(Loopback, UpdateInfoBlockOnlyWhileHosting) {
  Com com(signature_);
  // A com that is not hosting has no announcement to change and answers 400.
  EXPECT_EQ(Network_UpdateInfoBlock(com.get(), "x", 1), 400);
  Host(com);
  EXPECT_EQ(Network_UpdateInfoBlock(com.get(), "Neu", 3), 1);
  EXPECT_EQ(fernwerk::LoadI32(com.object()->info_reply + 16), 3);
  EXPECT_EQ(com.object()->info_reply[20], 'N');
  // Byte 23 is the first behind "Neu" and held the 'D' of the old description before the update.
  EXPECT_EQ(com.object()->info_reply[23], 0);  // the old description is gone
}

TEST(NetworkStart, ReportsStartupAndAddressFailures) {
  // An injected fault hits one call only, which is why the third Network_Initialize succeeds
  // without any reset.
  sock_FailNext(SockFault::Startup);
  EXPECT_EQ(Network_Initialize(), 200);
  sock_FailNext(SockFault::OwnAddress);
  EXPECT_EQ(Network_Initialize(), 100);
  ASSERT_EQ(Network_Initialize(), 1);
  uint32_t own = Network_GetIPAddress(nullptr);
  EXPECT_NE(own, 0u);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&own);
  EXPECT_FALSE(bytes[0] == 127 && bytes[1] == 0 && bytes[2] == 1);  // not the host-name alias
  Network_Shutdown();
  Network_Shutdown();  // a second shutdown does nothing
}

TEST(CommunicationObject, ShutdownStopsAndJoinsTheThread) {
  // Shutting down right after the start, five times over, can catch the thread before it has done
  // any work.
  for (int i = 0; i < 5; ++i) {
    void* com = nullptr;
    ASSERT_EQ(Network_InitializeCom(1, 2, 3, &com), 1);
    ASSERT_NE(com, nullptr);
    EXPECT_EQ(fernwerk::ComFrom(com)->state, fernwerk::ComState::Idle);
    Network_ShutdownCom(com);
  }
  // Shutting down null is accepted, while creating a com without a place to store it returns 0.
  Network_ShutdownCom(nullptr);
  EXPECT_EQ(Network_InitializeCom(1, 2, 3, nullptr), 0);
}

}  // namespace
