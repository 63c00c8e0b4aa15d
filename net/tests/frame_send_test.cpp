// Sending frames: the header the library writes, and whole frames even when the socket takes
// them in parts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "net/tests/net_test_support.h"
#include "platform/sockets/scripted_socket.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Gives each test a com with signature 10, 3, 0 and an empty connection record. Tests that need a
// wire call Script first, then send and read back what the scripted socket took. TearDown closes
// the record before the com, because closing takes the com as an argument.
class SendFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Network_InitializeCom(10, 3, 0, &com_), 1);
    // Emptied at once, so TearDown can close the record even in a test that opens no socket.
    Network_InitConnect(nullptr, &conn_);
  }
  void TearDown() override {
    Network_CloseConnect(com_, &conn_);
    Network_ShutdownCom(com_);
  }
  void Script() { conn_.socket = sock_OpenScripted(); }
  void* com_ = nullptr;
  Network_Connect conn_;
};

TEST_F(SendFrame, WritesTheHeaderAndSendsTheWholeFrame) {
  Script();
  std::vector<char> frame = net_test::MakeFrame(300, 1);
  int sent = 0;
  EXPECT_EQ(Network_SendMessage(com_, frame.data(), 300, &conn_, &sent), 1);
  EXPECT_EQ(sent, 300);
  Bytes wire = sock_ScriptSent(conn_.socket);
  ASSERT_EQ(wire.size(), 300u);
  // Signature, marker 0xFF, then the length with its low byte first: 300 = 1 * 256 + 44. The
  // length includes the 8 header bytes.
  EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 8), (Bytes{10, 3, 0, 0xFF, 44, 1, 0, 0}));
  EXPECT_EQ(Bytes(frame.begin(), frame.end()), wire);  // written into the caller's frame too
}

struct PartialCase {
  std::string name;
  // A positive entry caps the bytes one call accepts; kScriptWouldBlock and kScriptFail accept
  // none.
  std::vector<int> limits;  // what each send call takes
  bool writable;            // whether waiting for the socket helps
  // 1 means the whole frame went out, 0 that nothing did and the connection still stands, 999 that
  // it is broken.
  int result;
  int sent;
  // Differs from sent when a frame breaks off: 40 bytes are out, yet sent is -1.
  size_t on_wire;
};
void PrintTo(const PartialCase& c, std::ostream* os) { *os << c.name; }

class PartialSend : public SendFrame, public ::testing::WithParamInterface<PartialCase> {};

TEST_P(PartialSend, SendsTheRestOrReportsTheBreak) {
  const PartialCase& c = GetParam();
  Script();
  for (int limit : c.limits) sock_ScriptSend(conn_.socket, limit);
  sock_ScriptWritable(conn_.socket, c.writable);
  std::vector<char> frame = net_test::MakeFrame(100, 2);
  // A value no case expects, so a call that leaves sent unwritten shows up.
  int sent = 12345;
  EXPECT_EQ(Network_SendMessage(com_, frame.data(), 100, &conn_, &sent), c.result);
  EXPECT_EQ(sent, c.sent);
  Bytes wire = sock_ScriptSent(conn_.socket);
  EXPECT_EQ(wire.size(), c.on_wire);
  // What went out must be the start of the frame in order, without gaps or repeats.
  EXPECT_EQ(Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(wire.size())), wire);
}

// InPieces scripts 30 + 3 + 50 = 83 bytes; the last 17 go out after the script has run dry.
// Blocking before the first byte returns 0 even though the socket is writable. After 40 bytes the
// send has to wait for the rest, since the peer already holds part of a frame, and a socket that
// stays blocked gives 999.
INSTANTIATE_TEST_SUITE_P(
    Table, PartialSend,
    ::testing::Values(PartialCase{"InPieces", {30, 3, 50}, true, 1, 100, 100},
                      PartialCase{"WouldBlockMidFrameThenRest",
                                  {40, kScriptWouldBlock, kScriptWouldBlock, 60},
                                  true,
                                  1,
                                  100,
                                  100},
                      PartialCase{"WouldBlockBeforeAnyByte", {kScriptWouldBlock}, true, 0, -1, 0},
                      PartialCase{"ErrorBeforeAnyByte", {kScriptFail}, true, 999, -1, 0},
                      PartialCase{"ErrorMidFrame", {40, kScriptFail}, true, 999, -1, 40},
                      PartialCase{"StuckMidFrame", {40, kScriptWouldBlock}, false, 999, -1, 40}),
    [](const auto& info) { return info.param.name; });

// The marker is written before the socket is looked at, so it is there even though the send fails
// with 800. The rest of the header and sent stay as they were.
TEST_F(SendFrame, EmptyRecordGivesNoSocketAfterTheMarker) {
  std::vector<char> frame(16, 0);
  int sent = 7;
  EXPECT_EQ(Network_SendMessage(com_, frame.data(), 16, &conn_, &sent), 800);
  EXPECT_EQ(static_cast<uint8_t>(frame[3]), 0xFF);
  EXPECT_EQ(frame[0], 0);  // nothing else written
  EXPECT_EQ(sent, 7);
}

// One byte short of the 8-byte header is refused, as are a null frame and a null record; a null
// com has its own code, 400. A null sent pointer is allowed.
TEST_F(SendFrame, RefusesFramesShorterThanTheHeader) {
  Script();
  char frame[8] = {};
  EXPECT_EQ(Network_SendMessage(com_, frame, 7, &conn_, nullptr), 666);
  EXPECT_EQ(Network_SendMessage(com_, nullptr, 8, &conn_, nullptr), 666);
  EXPECT_EQ(Network_SendMessage(com_, frame, 8, nullptr, nullptr), 666);
  EXPECT_EQ(Network_SendMessage(nullptr, frame, 8, &conn_, nullptr), 400);
  EXPECT_EQ(Network_SendMessage(com_, frame, 8, &conn_, nullptr), 1);  // header only is fine
  // Only the last call reached the wire; the refused ones sent nothing.
  EXPECT_EQ(sock_ScriptSent(conn_.socket).size(), 8u);
}

TEST(ConnectionRecord, InitAndCloseEmptyIt) {
  Network_Connect conn{42, nullptr, 5, 3};
  EXPECT_EQ(Network_InitConnect(nullptr, &conn), 1);
  EXPECT_EQ(conn.socket, -1);
  EXPECT_EQ(conn.buffer, nullptr);
  EXPECT_EQ(conn.capacity, 0);
  EXPECT_EQ(conn.held, 0);
  conn.socket = sock_OpenScripted();
  // Gives the record a 100-byte buffer, so the close below has both a socket and a buffer to let
  // go.
  Network_ConnectSettings(nullptr, &conn, 0, 0, 100);
  // Kept aside because closing sets the record's socket to -1, and the test must still ask about
  // the old handle.
  SockHandle socket = conn.socket;
  EXPECT_EQ(Network_CloseConnect(nullptr, &conn), 1);
  EXPECT_FALSE(sock_IsScripted(socket));
  EXPECT_EQ(conn.socket, -1);
  EXPECT_EQ(conn.buffer, nullptr);
  EXPECT_EQ(conn.capacity, 0);
  EXPECT_EQ(Network_CloseConnect(nullptr, &conn), 1);  // twice is harmless
  EXPECT_EQ(Network_InitConnect(nullptr, nullptr), 666);
}

}  // namespace
