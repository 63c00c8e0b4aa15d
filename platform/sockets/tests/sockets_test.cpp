/*
 * Checks the sockets layer first against real sockets, mostly over loopback, then against scripted
 * ones. Owned closes handles at the end of a test, and Pair builds a connected client and server
 * within one thread. Results that arrive after a delay are polled through Eventually under a
 * generous guard, so a slow machine does not fail the tests. The scripted tests queue steps first
 * and then make the ordinary sock_ calls, checking results, records and call counts.
 */
#include "platform/sockets/sockets.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/sockets/scripted_socket.h"
#include "tools/testkit/held_ports.h"

namespace {

using Clock = std::chrono::steady_clock;

const uint32_t kLoopback = sock_MakeIPv4(127, 0, 0, 1);

// A socket handle closed when the test ends.
struct Owned {
  SockHandle h = kNoSocket;
  explicit Owned(SockHandle handle) : h(handle) {}
  // sock_Close ignores kNoSocket. A test that closes early must set h to it, or the number would
  // be closed twice and might by then belong to another socket.
  ~Owned() { sock_Close(h); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
};

// A loopback listener on a free port chosen by the system.
SockAddress ListenOnFreePort(SockHandle s, int backlog) {
  // Port 0 asks the system to pick a free port; sock_LocalAddress then reads back which one it
  // was.
  EXPECT_TRUE(sock_Bind(s, SockAddress{kLoopback, 0}));
  EXPECT_TRUE(sock_Listen(s, backlog));
  SockAddress bound;
  EXPECT_TRUE(sock_LocalAddress(s, &bound));
  return bound;
}

// Far beyond what any call here takes on a loaded machine: only a hang reaches it.
constexpr auto kHangGuard = std::chrono::seconds(60);

// Tries until done, a few milliseconds apart; false at the guard.
bool Eventually(const std::function<bool()>& done) {
  const auto deadline = Clock::now() + kHangGuard;
  // The condition runs at least once and is checked before the clock, so success at the last
  // moment still counts.
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST(Sockets, PortFieldReachesTheWireUnswapped) {
  // The game's port values as the wire sees them on this little-endian machine.
  EXPECT_EQ(sock_WirePortOfField(4882), 4627);
  // 4883 is 0x1313, the same after a swap, while 4882 is 0x1312 and becomes 0x1213, which is 4627.
  EXPECT_EQ(sock_WirePortOfField(4883), 4883);
  EXPECT_EQ(sock_PortFieldForWire(4627), 4882);

  const testkit::HeldPorts held({SockKind::Datagram});
  ASSERT_TRUE(held.Ok());
  uint16_t wire = held.Wire(0);
  uint16_t field = sock_PortFieldForWire(wire);
  Owned s(sock_Open(SockKind::Datagram));
  ASSERT_TRUE(sock_SetReuseAddress(s.h, true));
  ASSERT_TRUE(sock_Bind(s.h, SockAddress{kLoopback, field}));
  sockaddr_in record;
  socklen_t size = sizeof record;
  // Asks the system directly instead of sock_LocalAddress, so the check does not depend on the
  // layer's own conversion.
  ASSERT_EQ(::getsockname(s.h, reinterpret_cast<sockaddr*>(&record), &size), 0);
  EXPECT_EQ(ntohs(record.sin_port), wire);
  EXPECT_EQ(record.sin_port, field);
}

TEST(Sockets, MakeIPv4KeepsNetworkByteOrder) {
  EXPECT_EQ(sock_MakeIPv4(127, 0, 0, 1), htonl(0x7F000001u));
  EXPECT_EQ(sock_MakeIPv4(192, 168, 1, 20), htonl(0xC0A80114u));
}

TEST(Sockets, OwnAddressIsNotTheHostNameAlias) {
  uint32_t own = 0;
  ASSERT_TRUE(sock_OwnAddress(&own));
  EXPECT_NE(own, 0u);
  // Debian maps the host name to 127.0.1.1, which no peer can reach.
  EXPECT_NE(ntohl(own) & 0xFFFFFF00u, 0x7F000100u);
}

// The second call of each pair shows that the fault was used up by the first.
TEST(Sockets, FaultHooksFailOnce) {
  sock_FailNext(SockFault::Startup);
  EXPECT_FALSE(sock_Startup());
  EXPECT_TRUE(sock_Startup());
  uint32_t own = 0;
  sock_FailNext(SockFault::OwnAddress);
  EXPECT_FALSE(sock_OwnAddress(&own));
  EXPECT_TRUE(sock_OwnAddress(&own));
}

TEST(Sockets, ConnectGivesUpAtItsDeadline) {
  // A listener with a full accept queue drops further connection attempts without answer.
  Owned listener(sock_Open(SockKind::Stream));
  // With a backlog of 0, Linux still queues one finished connection, which the first client takes
  // up, as nothing here accepts.
  SockAddress address = ListenOnFreePort(listener.h, 0);
  Owned first(sock_Open(SockKind::Stream));
  ASSERT_EQ(sock_Connect(first.h, address, 2000), SockStatus::Ok);
  Owned second(sock_Open(SockKind::Stream));
  Owned third(sock_Open(SockKind::Stream));
  // The result is ignored: this attempt only makes sure that the queue is full before the third
  // one is timed.
  sock_Connect(second.h, address, 300);
  auto start = Clock::now();
  EXPECT_EQ(sock_Connect(third.h, address, 300), SockStatus::TimedOut);
  // The 50 ms below the 300 ms timeout allow for rounding in the timers.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(250));  // not long before its deadline
  EXPECT_LT(Clock::now() - start, kHangGuard);
}

TEST(Sockets, RefusedConnectFailsAtOnce) {
  // A port held but not listening refuses; the connect's own deadline lies far beyond the
  // guard, so ending before the guard means it did not wait for it.
  const testkit::HeldPorts held({SockKind::Stream});
  ASSERT_TRUE(held.Ok());
  Owned s(sock_Open(SockKind::Stream));
  auto start = Clock::now();
  // The timeout is ten minutes against a guard of one, so a refusal and a timeout cannot be
  // confused.
  EXPECT_EQ(sock_Connect(s.h, SockAddress{kLoopback, held.Field(0)}, 600000), SockStatus::Failed);
  EXPECT_LT(Clock::now() - start, kHangGuard);
}

// A connected pair of non-blocking stream sockets over loopback.
struct Pair {
  Owned listener{sock_Open(SockKind::Stream)};
  Owned client{sock_Open(SockKind::Stream)};
  // Starts empty and is filled by sock_Accept in the constructor. Members are destroyed in reverse
  // order, so the server side closes before the client and the listener.
  Owned server{kNoSocket};
  SockAddress address;
  Pair() {
    EXPECT_TRUE(sock_SetReuseAddress(listener.h, true));
    address = ListenOnFreePort(listener.h, 4);
    // The system completes the connection into the listener's queue, so connect can succeed before
    // accept is called on the same thread.
    EXPECT_EQ(sock_Connect(client.h, address, 2000), SockStatus::Ok);
    SockAddress peer;
    EXPECT_EQ(sock_Accept(listener.h, &server.h, &peer), SockStatus::Ok);
    EXPECT_EQ(peer.ip, kLoopback);
    // Set only now, so that the accept above could wait. The tests' receives must return
    // WouldBlock instead of hanging.
    EXPECT_TRUE(sock_SetNonBlocking(client.h));
    EXPECT_TRUE(sock_SetNonBlocking(server.h));
  }
};

TEST(Sockets, ReceiveReportsWouldBlockThenDataThenClosed) {
  Pair pair;
  char buffer[16];
  SockStatus status;
  EXPECT_EQ(sock_Receive(pair.server.h, buffer, sizeof buffer, &status), 0);
  EXPECT_EQ(status, SockStatus::WouldBlock);
  EXPECT_EQ(sock_Send(pair.client.h, "abc", 3, &status), 3);
  EXPECT_EQ(status, SockStatus::Ok);
  ASSERT_TRUE(sock_WaitWritable(pair.client.h, 60000));
  int n = 0;
  // A send that returned 3 may not have arrived yet; each early receive returns 0 and is tried
  // again.
  Eventually(
      [&] { return (n = sock_Receive(pair.server.h, buffer, sizeof buffer, &status)) != 0; });
  EXPECT_EQ(n, 3);
  sock_Close(pair.client.h);
  pair.client.h = kNoSocket;
  // The close also takes time to arrive, so WouldBlock is retried until another status comes.
  Eventually([&] {
    sock_Receive(pair.server.h, buffer, sizeof buffer, &status);
    return status != SockStatus::WouldBlock;
  });
  EXPECT_EQ(status, SockStatus::Closed);
}

TEST(Sockets, SendToAClosedPeerFailsWithoutASignal) {
  Pair pair;
  sock_Close(pair.server.h);
  pair.server.h = kNoSocket;
  // Without MSG_NOSIGNAL the second send would kill the process with SIGPIPE.
  SockStatus status = SockStatus::Ok;
  char bytes[1024] = {};
  // The first send after the close can still succeed, because the client learns of it only when
  // the peer answers with a reset. Sending goes on until the failure shows.
  Eventually([&] {
    sock_Send(pair.client.h, bytes, sizeof bytes, &status);
    return status == SockStatus::Failed;
  });
  EXPECT_EQ(status, SockStatus::Failed);
}

TEST(Sockets, ListenAgainOnTheSamePortAfterAConnection) {
  SockAddress address;
  {
    // The inner scope closes the listener and both ends before the port is bound again.
    Pair pair;
    address = pair.address;
    // The server side closes first and leaves the port in TIME_WAIT.
    sock_Close(pair.server.h);
    pair.server.h = kNoSocket;
  }
  Owned again(sock_Open(SockKind::Stream));
  // Without this option the bind would be refused while the old connection lingers on the port.
  ASSERT_TRUE(sock_SetReuseAddress(again.h, true));
  EXPECT_TRUE(sock_Bind(again.h, address));
  EXPECT_TRUE(sock_Listen(again.h, kSockMaxBacklog));
}

TEST(Sockets, LoopbackBroadcastReachesEverySocketOnThePort) {
  const testkit::HeldPorts held({SockKind::Datagram});
  ASSERT_TRUE(held.Ok());
  const uint16_t field = held.Field(0);
  Owned a(sock_Open(SockKind::Datagram));
  Owned b(sock_Open(SockKind::Datagram));
  for (SockHandle s : {a.h, b.h}) {
    ASSERT_TRUE(sock_SetBroadcast(s, true));
    ASSERT_TRUE(sock_SetReuseAddress(s, true));
    ASSERT_TRUE(sock_Bind(s, SockAddress{kSockAnyAddress, field}));
    ASSERT_TRUE(sock_SetNonBlocking(s));
  }
  SockStatus status;
  EXPECT_EQ(
      sock_SendTo(a.h, "ping", 4, SockAddress{sock_MakeIPv4(127, 255, 255, 255), field}, &status),
      4);
  // The sender is bound to the port too, so it must receive its own datagram.
  for (SockHandle s : {a.h, b.h}) {
    char buffer[16];
    SockAddress from;
    int n = 0;
    Eventually([&] {
      n = sock_ReceiveFrom(s, buffer, sizeof buffer, &from, &status);
      return status == SockStatus::Ok;
    });
    EXPECT_EQ(status, SockStatus::Ok);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(from.ip, kLoopback);
  }
}

TEST(ScriptedSocket, ReceivesPlayTheScriptInOrder) {
  Owned s(sock_OpenScripted());
  ASSERT_TRUE(sock_IsScripted(s.h));
  sock_ScriptReceive(s.h, {1, 2, 3, 4, 5});
  sock_ScriptReceiveStatus(s.h, SockStatus::WouldBlock);
  sock_ScriptReceiveStatus(s.h, SockStatus::Closed);
  uint8_t buffer[8];
  SockStatus status;
  EXPECT_EQ(sock_Receive(s.h, buffer, 3, &status), 3);  // cut; the rest comes next
  EXPECT_EQ(status, SockStatus::Ok);
  // The two bytes left of the first chunk come alone; a receive does not run on into the next
  // step.
  EXPECT_EQ(sock_Receive(s.h, buffer, 8, &status), 2);
  EXPECT_EQ(buffer[0], 4);
  EXPECT_EQ(buffer[1], 5);
  EXPECT_EQ(sock_Receive(s.h, buffer, 8, &status), 0);
  EXPECT_EQ(status, SockStatus::WouldBlock);
  EXPECT_EQ(sock_Receive(s.h, buffer, 8, &status), 0);
  EXPECT_EQ(status, SockStatus::Closed);
  EXPECT_EQ(sock_Receive(s.h, buffer, 8, &status), 0);
  EXPECT_EQ(status, SockStatus::WouldBlock);  // an empty script
  // Five receives were made, and those that returned no bytes count too.
  EXPECT_EQ(sock_ScriptReceiveCalls(s.h), 5);
}

TEST(ScriptedSocket, SendsFollowTheirLimitsAndAreRecorded) {
  Owned s(sock_OpenScripted());
  sock_ScriptSend(s.h, 2);
  sock_ScriptSend(s.h, kScriptWouldBlock);
  sock_ScriptSend(s.h, kScriptFail);
  SockStatus status;
  const uint8_t bytes[4] = {9, 8, 7, 6};
  EXPECT_EQ(sock_Send(s.h, bytes, 4, &status), 2);
  EXPECT_EQ(sock_Send(s.h, bytes + 2, 2, &status), 0);
  EXPECT_EQ(status, SockStatus::WouldBlock);
  EXPECT_EQ(sock_Send(s.h, bytes + 2, 2, &status), 0);
  EXPECT_EQ(status, SockStatus::Failed);
  // The queue of limits is empty by now, so this send takes both remaining bytes.
  EXPECT_EQ(sock_Send(s.h, bytes + 2, 2, &status), 2);
  // Bytes 9 and 8 come from the first send, 7 and 6 from the last; the two refused sends between
  // them record nothing.
  EXPECT_EQ(sock_ScriptSent(s.h), (std::vector<uint8_t>{9, 8, 7, 6}));
  EXPECT_TRUE(sock_WaitWritable(s.h, 0));
  sock_ScriptWritable(s.h, false);
  EXPECT_FALSE(sock_WaitWritable(s.h, 0));
  EXPECT_EQ(sock_ScriptSendCalls(s.h), 4);
}

// The handle is not held in Owned, since the test closes it itself and then asks about the bare
// number.
TEST(ScriptedSocket, ClosingEndsTheScript) {
  SockHandle h = sock_OpenScripted();
  sock_Close(h);
  EXPECT_FALSE(sock_IsScripted(h));
}

}  // namespace
