// Cutting the received byte stream back into frames, over a scripted socket.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "net/tests/net_test_support.h"
#include "platform/sockets/scripted_socket.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Checks how Network_ReceiveMessage turns a byte stream, cut at arbitrary points, back into whole
// frames. A table drives most of it: each case joins its frames into one stream, and each step
// scripts some of those bytes or a status, makes one receive call, and compares the result code,
// length, held bytes and frame content. State carries from step to step in one connection record,
// so the order of the steps matters. Separate tests cover a null length pointer, refused arguments
// and growing the receive buffer while it holds part of a frame.
constexpr uint8_t kSig0 = 10, kSig1 = 3, kSig2 = 0;

// A frame as a peer sends it; declared overrides the length field.
Bytes Frame(int length, uint8_t marker = 0xFF, uint8_t sig1 = kSig1, int declared = -1) {
  // The length must be at least 1, because the first signature byte is written unconditionally
  // while the other header bytes are guarded.
  Bytes b(static_cast<size_t>(length), 0);
  b[0] = kSig0;
  if (length > 1) b[1] = sig1;
  if (length > 2) b[2] = kSig2;
  if (length > 3) b[3] = marker;
  // The length goes out low byte first, so 40 becomes 40, 0, 0, 0. A declared value of 4 on an
  // 8-byte frame yields a length smaller than its own header.
  uint32_t l = static_cast<uint32_t>(declared >= 0 ? declared : length);
  for (int i = 0; i < 4 && 4 + i < length; ++i)
    b[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(l >> (8 * i));
  // The payload depends on the frame's length, so frames of different lengths differ in content,
  // while two of the same length and header are identical.
  for (int i = 8; i < length; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(length + i);
  return b;
}

// Works as "not given" for offsets, lengths, frame indexes and read counts alike, since none of
// them is negative.
constexpr int kNone = -1;

// Result, length and held have no default and must be given in every row; the trailing fields can
// be left out, which skips their checks.
struct Step {
  int from = kNone, to = kNone;  // bytes [from, to) of the case's stream arrive before the call
  SockStatus status = SockStatus::Ok;  // or this status is what the read gets
  int result;
  int length;         // expected *length (kNone: not checked)
  int held;           // expected bytes held afterwards
  int frame = kNone;  // index of the frame expected in the caller's buffer
  int reads = kNone;  // expected socket reads so far
};

struct Case {
  std::string name;
  int capacity;
  int size;  // the caller's buffer
  std::vector<Bytes> frames;
  std::vector<Step> steps;
};
// gtest names a failing case by this instead of the record's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const SockStatus kOk = SockStatus::Ok;

std::vector<Case> Cases() {
  // Result 1 means a frame, or nothing pending when the length is 0; 0 means a partial frame or
  // one dropped for its marker; 999 is a failure. In the burst case the 64-byte buffer takes 64 of
  // 100 bytes, and three 20-byte frames leave 44, 24, then 4 held. Four bytes are less than a
  // header, so the fourth call reads the remaining 36, delivers 20 of the 40 and keeps 20.
  return {
      {"TwoFramesInOneRead",
       8192,
       4096,
       {Frame(20), Frame(30)},
       {{0, 50, kOk, 1, 20, 30, 0, 1},
        {kNone, kNone, kOk, 1, 30, 0, 1, 1},  // from what is held: no read
        {kNone, kNone, kOk, 1, 0, 0, kNone, 2}}},
      {"FrameInThreePieces",
       8192,
       4096,
       {Frame(100)},
       {{0, 10, kOk, 0, kNone, 10}, {10, 60, kOk, 0, kNone, 60}, {60, 100, kOk, 1, 100, 0, 0}}},
      {"HeaderSplitThreeAndFive",
       8192,
       4096,
       {Frame(40)},
       {{0, 3, kOk, 0, kNone, 3}, {3, 8, kOk, 0, kNone, 8}, {8, 40, kOk, 1, 40, 0, 0}}},
      {"FewerThanEightBytesHeldWaitForMore",
       8192,
       4096,
       {Frame(40)},
       {{0, 5, kOk, 0, kNone, 5},
        {kNone, kNone, kOk, 1, 0, 5},  // nothing more yet: nothing pending, bytes kept
        {5, 40, kOk, 1, 40, 0, 0}}},
      {"BadSignature", 8192, 4096, {Frame(20, 0xFF, 4)}, {{0, 20, kOk, 999, kNone, 0}}},
      {"BadSignatureOfTheSecondFrame",
       8192,
       4096,
       {Frame(20), Frame(20, 0xFF, 9)},
       {{0, 40, kOk, 1, 20, 20, 0}, {kNone, kNone, kOk, 999, kNone, 0}}},
      {"BadSignatureInAPartialHeader",
       8192,
       4096,
       {Frame(20, 0xFF, 9)},
       {{0, 2, kOk, 999, kNone, 0}}},
      {"MarkerNotFF",
       8192,
       4096,
       {Frame(20, 0x00), Frame(24)},
       {{0, 20, kOk, 0, 0, 0}, {20, 44, kOk, 1, 24, 0, 1}}},
      {"FrameLargerThanTheBuffer", 64, 4096, {Frame(100)}, {{0, 100, kOk, 999, kNone, 0}}},
      {"LengthBelowTheHeader",
       8192,
       4096,
       {Frame(8, 0xFF, kSig1, 4)},
       {{0, 8, kOk, 999, kNone, 0}}},
      {"FrameLargerThanTheCallersBufferStaysHeld",
       256,
       32,
       {Frame(40)},
       {{0, 40, kOk, 999, kNone, 40}, {kNone, kNone, kOk, 999, kNone, 40}}},
      {"ManyFramesBeyondTheBufferInOneBurst",
       64,
       4096,
       {Frame(20), Frame(20), Frame(20), Frame(20), Frame(20)},
       {{0, 100, kOk, 1, 20, 44, 0},
        {kNone, kNone, kOk, 1, 20, 24, 1},
        {kNone, kNone, kOk, 1, 20, 4, 2},
        {kNone, kNone, kOk, 1, 20, 20, 3, 2},  // reads the rest of the burst
        {kNone, kNone, kOk, 1, 20, 0, 4}}},
      {"PeerClosed", 8192, 4096, {}, {{kNone, kNone, SockStatus::Closed, 999, kNone, 0}}},
      {"PeerClosedMidFrame",
       8192,
       4096,
       {Frame(40)},
       {{0, 10, kOk, 0, kNone, 10}, {kNone, kNone, SockStatus::Closed, 999, kNone, 10}}},
      {"SocketError", 8192, 4096, {}, {{kNone, kNone, SockStatus::Failed, 999, kNone, 0}}},
      {"NothingPending", 8192, 4096, {}, {{kNone, kNone, kOk, 1, 0, 0}}},
  };
}

class Reassembly : public ::testing::TestWithParam<Case> {};

TEST_P(Reassembly, DeliversWholeFramesOnly) {
  const Case& c = GetParam();
  void* com = nullptr;
  ASSERT_EQ(Network_InitializeCom(kSig0, kSig1, kSig2, &com), 1);
  Network_Connect conn;
  Network_InitConnect(nullptr, &conn);
  // The socket has to be in the record before the settings call, which answers 800 for a record
  // without one.
  conn.socket = sock_OpenScripted();
  ASSERT_EQ(Network_ConnectSettings(com, &conn, 0, 0, c.capacity), 1);

  Bytes stream;
  for (const Bytes& f : c.frames) stream.insert(stream.end(), f.begin(), f.end());
  std::vector<char> buffer(static_cast<size_t>(c.size));
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    // A step with neither a status nor a byte range scripts nothing, so the call works from held
    // bytes or finds nothing pending.
    if (step.status != SockStatus::Ok) sock_ScriptReceiveStatus(conn.socket, step.status);
    if (step.from != kNone) {
      sock_ScriptReceive(conn.socket, Bytes(stream.begin() + step.from, stream.begin() + step.to));
    }
    // A value no step expects, so a checked length of 0 passes only if the call really wrote it.
    int length = -12345;
    EXPECT_EQ(Network_ReceiveMessage(com, buffer.data(), c.size, &conn, &length), step.result);
    if (step.length != kNone) {
      EXPECT_EQ(length, step.length);
    }
    EXPECT_EQ(conn.held, step.held);
    if (step.frame != kNone) {
      const Bytes& want = c.frames[static_cast<size_t>(step.frame)];
      EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(want.size())),
                want);
    }
    // The count runs over the whole connection, so an unchanged number from one step to the next
    // proves the frame came from held bytes.
    if (step.reads != kNone) {
      EXPECT_EQ(sock_ScriptReceiveCalls(conn.socket), step.reads);
    }
  }
  // Closing must also reset the record, leaving no stale socket or buffer pointer in it.
  Network_CloseConnect(com, &conn);
  EXPECT_EQ(conn.socket, -1);
  EXPECT_EQ(conn.buffer, nullptr);
  Network_ShutdownCom(com);
}

// gtest needs these names to be unique and free of spaces and punctuation, which limits what a
// case may be called.
INSTANTIATE_TEST_SUITE_P(Table, Reassembly, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(ReceiveMessage, WithoutALengthPointerAFrameIsTakenButNotReported) {
  void* com = nullptr;
  ASSERT_EQ(Network_InitializeCom(kSig0, kSig1, kSig2, &com), 1);
  Network_Connect conn;
  Network_InitConnect(nullptr, &conn);
  conn.socket = sock_OpenScripted();
  Network_ConnectSettings(com, &conn, 0, 0, 256);
  sock_ScriptReceive(conn.socket, Frame(16));
  char buffer[64];
  // With no length to report through, a delivered frame returns 0 rather than 1, yet its 16 bytes
  // still leave the buffer.
  EXPECT_EQ(Network_ReceiveMessage(com, buffer, sizeof buffer, &conn, nullptr), 0);
  EXPECT_EQ(conn.held, 0);
  EXPECT_EQ(Network_ReceiveMessage(com, buffer, sizeof buffer, &conn, nullptr),
            1);  // nothing pending
  Network_CloseConnect(com, &conn);
  Network_ShutdownCom(com);
}

TEST(ReceiveMessage, RefusesMissingArgumentsAndEmptyRecords) {
  void* com = nullptr;
  ASSERT_EQ(Network_InitializeCom(kSig0, kSig1, kSig2, &com), 1);
  Network_Connect conn;
  Network_InitConnect(nullptr, &conn);
  char buffer[64];
  int length = 0;
  // The record is initialised but has no socket, hence 800. The calls below use the same empty
  // record, so their 666 and 400 show that missing arguments are detected ahead of it.
  EXPECT_EQ(Network_ReceiveMessage(com, buffer, sizeof buffer, &conn, &length), 800);
  EXPECT_EQ(Network_ReceiveMessage(com, nullptr, 64, &conn, &length), 666);
  EXPECT_EQ(Network_ReceiveMessage(com, buffer, sizeof buffer, nullptr, &length), 666);
  EXPECT_EQ(Network_ReceiveMessage(nullptr, buffer, sizeof buffer, &conn, &length), 400);
  EXPECT_EQ(Network_ConnectSettings(com, &conn, 0, 0, 64), 800);
  Network_ShutdownCom(com);
}

TEST(ConnectSettings, GrowsTheBufferKeepingWhatItHolds) {
  void* com = nullptr;
  ASSERT_EQ(Network_InitializeCom(kSig0, kSig1, kSig2, &com), 1);
  Network_Connect conn;
  Network_InitConnect(nullptr, &conn);
  conn.socket = sock_OpenScripted();
  Network_ConnectSettings(com, &conn, 0, 0, 16);
  Bytes frame = Frame(40);
  // Six bytes are short of the 8-byte header, so the frame's length is still unknown and the
  // 16-byte capacity is not yet exceeded.
  sock_ScriptReceive(conn.socket, Bytes(frame.begin(), frame.begin() + 6));
  char buffer[64];
  int length = 0;
  EXPECT_EQ(Network_ReceiveMessage(com, buffer, sizeof buffer, &conn, &length), 0);
  EXPECT_EQ(conn.held, 6);

  EXPECT_EQ(Network_ConnectSettings(com, &conn, 0, 0, 8), 1);  // never shrinks
  EXPECT_EQ(conn.capacity, 16);
  EXPECT_EQ(Network_ConnectSettings(com, &conn, 0, 0, 64), 1);
  EXPECT_EQ(conn.capacity, 64);
  EXPECT_EQ(conn.held, 6);
  // The remaining 34 bytes complete the frame only if the 6 held ones survived the move to the
  // larger buffer.
  sock_ScriptReceive(conn.socket, Bytes(frame.begin() + 6, frame.end()));
  EXPECT_EQ(Network_ReceiveMessage(com, buffer, sizeof buffer, &conn, &length), 1);
  EXPECT_EQ(length, 40);
  EXPECT_EQ(Bytes(buffer, buffer + 40), frame);
  Network_CloseConnect(com, &conn);
  Network_ShutdownCom(com);
}

}  // namespace
