// The TCP frame stream: the input arrives through a scripted socket in pieces whose sizes the
// first byte seeds, and is read frame by frame until it is drained or found broken.
#include <algorithm>
#include <cstring>
#include <vector>

#include "net/include/network.h"
#include "net/lan_packets.h"
#include "platform/sockets/scripted_socket.h"
#include "tools/fuzz/fuzz_target.h"

namespace {

constexpr uint8_t kSig[3] = {10, 3, 0};
constexpr int kCapacity = 256;
constexpr int kCallerSize = 160;

// The length counts the 8 header bytes as well, so it must be at least 8: Frame(40, 40) is 8 bytes
// of header and 32 of fill.
zwfuzz::Bytes Frame(int length, uint8_t fill) {
  zwfuzz::Bytes b(static_cast<size_t>(length), fill);
  std::memcpy(b.data(), kSig, 3);
  b[3] = fernwerk::kFrameMarker;
  fernwerk::StoreU32(b.data() + 4, static_cast<uint32_t>(length));
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Made once and kept for all inputs; the connection below is set up afresh for each.
  static void* com = [] {
    void* c = nullptr;
    if (Network_InitializeCom(kSig[0], kSig[1], kSig[2], &c) != 1) __builtin_trap();
    return c;
  }();
  Network_Connect conn;
  Network_InitConnect(nullptr, &conn);
  conn.socket = sock_OpenScripted();
  if (Network_ConnectSettings(com, &conn, 0, 0, kCapacity) != 1) __builtin_trap();
  // The added 1 keeps a first byte of 0 from starting at zero. The same input is always cut into
  // the same pieces.
  uint32_t random = data[0] * 2654435761u + 1;
  for (size_t at = 1; at < size;) {
    random = random * 1103515245u + 12345u;
    // A piece is 1 to 90 bytes, cut to what is left, so the loop always advances.
    const size_t piece = std::min<size_t>(size - at, 1 + (random >> 16) % 90);
    sock_ScriptReceive(conn.socket, std::vector<uint8_t>(data + at, data + at + piece));
    at += piece;
  }
  std::vector<char> buffer(kCallerSize + 16);
  for (int call = 0; call < 400; ++call) {
    // Starts at -1 so that a success which leaves the length unset fails the range check below.
    int length = -1;
    const int r = Network_ReceiveMessage(com, buffer.data(), kCallerSize, &conn, &length);
    if (conn.held < 0 || conn.held > conn.capacity) __builtin_trap();
    // Success with length 0 means no frame was handed over, which ends the reading; a result of 0
    // goes on to the next call, and any other ends it too.
    if (r == 1 && length == 0) break;
    if (r == 1) {
      if (length < fernwerk::kFrameHeaderSize || length > kCallerSize) __builtin_trap();
      continue;
    }
    if (r != 0) break;
  }
  Network_CloseConnect(com, &conn);
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  zwfuzz::Bytes stream = {7};
  // Each frame fits the caller's 160 bytes, but the four together make 258, just over the
  // connection's 256.
  for (int length : {8, 40, 150, 60}) {
    const zwfuzz::Bytes f = Frame(length, static_cast<uint8_t>(length));
    stream.insert(stream.end(), f.begin(), f.end());
  }
  seeds.Add("four_frames", stream);
  zwfuzz::Bytes big = {3};
  // A length of 266 can never be held whole in 256 bytes.
  const zwfuzz::Bytes f = Frame(kCapacity + 10, 1);
  big.insert(big.end(), f.begin(), f.end());
  seeds.Add("frame_above_capacity", big);
}
