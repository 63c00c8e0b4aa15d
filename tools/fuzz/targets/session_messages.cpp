// The session's messages: the input's first byte picks a host with three clients or a client of
// a host, the rest is a run of messages (a 16-bit length, then that many bytes), each delivered
// as one frame to the poll between turns of a running match, whose batches are applied.
#include <cstring>

#include "tools/fuzz/fuzz_target.h"
#include "tools/fuzz/targets/running_session.h"

using namespace session;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool host = (data[0] & 1) == 0;
  zwfuzz::StartRunningSession(host);
  zwfuzz::EnterRunningMatch(host);
  int count = 0;
  for (size_t at = 1; at + 2 <= size && count < 200; ++count) {
    const size_t n = static_cast<size_t>(data[at] | (data[at + 1] << 8));
    at += 2;
    const size_t take = n < size - at ? n : size - at;
    // The transport hands over whole frames only: its header is the frame's own.
    fake::Frame f(data + at, data + at + take);
    if (f.size() < 8) f.resize(8, 0);
    f[3] = 0xFF;
    Net_Write32(f.data() + 4, static_cast<uint32_t>(f.size()));
    at += take;
    const int slot = host ? 1 + count % 3 : 0;
    if (Net_Connection(slot).socket != -1) fake::Deliver(slot, f);
    Net_Poll();
    for (int i = 0; i < 3; ++i) zwfuzz::RunSessionTick();
  }
  if (Net_BatchFill() < kBatchHeader || Net_BatchFill() > kBatchLimit) __builtin_trap();
  fake::TearDown();
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  auto message = [](int type, int length) {
    zwfuzz::Bytes b(static_cast<size_t>(length) + 2, 0);
    b[0] = static_cast<uint8_t>(length);
    b[1] = static_cast<uint8_t>(length >> 8);
    b[2 + 8] = static_cast<uint8_t>(type);
    return b;
  };
  // Grown and copied, not inserted: GCC 12 warns of a bounds fault in vector's range insert.
  auto join = [](zwfuzz::Bytes& into, const zwfuzz::Bytes& more) {
    const size_t at = into.size();
    into.resize(at + more.size());
    std::memcpy(into.data() + at, more.data(), more.size());
  };
  // To a host: a slot state, a ping, a chat line and a client's research event.
  zwfuzz::Bytes toHost = {0};
  zwfuzz::Bytes state = message(2, 16);
  state[2 + 12] = 3;
  join(toHost, state);
  join(toHost, message(12, 16));
  zwfuzz::Bytes chat = message(20, 22);
  chat[2 + 12] = 6;
  std::memcpy(chat.data() + 2 + 16, "hallo", 6);
  join(toHost, chat);
  zwfuzz::Bytes event = message(5, 24);
  event[2 + 12 + 4] = 9;
  event[2 + 12 + 6] = 0x32;
  event[2 + 12 + 7] = 95;
  event[2 + 12 + 8] = 95;
  event[2 + 12 + 9] = 2;
  join(toHost, event);
  seeds.Add("to_host", toHost);
  // To a client: the batch of the first turn with a heading event, samples and the game's end.
  zwfuzz::Bytes toClient = {1};
  zwfuzz::Bytes batch = message(4, 28);
  batch[2 + 12] = 16;
  batch[2 + 16 + 4] = 5;
  batch[2 + 16 + 6] = 0x41;
  batch[2 + 16 + 8] = 100;
  join(toClient, batch);
  join(toClient, message(8, 24));
  join(toClient, message(23, 12));
  seeds.Add("to_client", toClient);
}
