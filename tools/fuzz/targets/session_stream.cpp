// The session's raw byte stream: what a peer's socket delivers, in pieces whose sizes the
// second byte seeds, reassembled into frames by the network library and handed to the poll
// between turns of a running match. The first byte picks a host with three clients (the
// stream comes from one of them) or a client of a host.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "net/include/network.h"
#include "platform/sockets/scripted_socket.h"
#include "tools/fuzz/fuzz_target.h"
#include "tools/fuzz/targets/running_session.h"

using namespace session;

namespace {

constexpr uint8_t kSig[3] = {10, 3, 0};

void* Com() {
  static void* com = [] {
    void* c = nullptr;
    if (Network_InitializeCom(kSig[0], kSig[1], kSig[2], &c) != 1) __builtin_trap();
    return c;
  }();
  return com;
}

// The stand-in's connections by their number, each read through a real one of the library.
std::map<int, Network_Connect>& Streams() {
  static std::map<int, Network_Connect> streams;
  return streams;
}

Network_Connect& StreamOf(int socket) {
  auto it = Streams().find(socket);
  if (it == Streams().end()) {
    Network_Connect c;
    Network_InitConnect(nullptr, &c);
    c.socket = sock_OpenScripted();
    if (Network_ConnectSettings(Com(), &c, 0, 0, kReassemblyCapacity) != 1) __builtin_trap();
    it = Streams().emplace(socket, c).first;
  }
  return it->second;
}

int Receive(void*, char* buffer, int size, Network_Connect* c, int* length) {
  if (c->socket == -1) return 800;
  Network_Connect& real = StreamOf(c->socket);
  const int r = Network_ReceiveMessage(Com(), buffer, size, &real, length);
  if (real.held < 0 || real.held > real.capacity) __builtin_trap();
  return r;
}

const SessionTransport& Transport() {
  static const SessionTransport t = [] {
    SessionTransport s = fake::kTransport;
    s.receiveMessage = Receive;
    return s;
  }();
  return t;
}

void CloseStreams() {
  for (auto& [socket, c] : Streams()) Network_CloseConnect(Com(), &c);
  Streams().clear();
}

zwfuzz::Bytes Frame(int type, int length) {
  zwfuzz::Bytes f(static_cast<size_t>(length), 0);
  f[0] = kSig[0];
  f[1] = kSig[1];
  f[2] = kSig[2];
  f[3] = 0xFF;
  Net_Write32(f.data() + 4, static_cast<uint32_t>(length));
  f[8] = static_cast<uint8_t>(type);
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool host = (data[0] & 1) == 0;
  zwfuzz::StartRunningSession(host);
  // The set-up talked through the stand-in's own frames; the match's stream is raw bytes.
  Net_SetTransport(&Transport());
  zwfuzz::EnterRunningMatch(host);
  const int slot = host ? 1 + (data[0] >> 1) % 3 : 0;
  const int socket = Net_Connection(slot).socket;
  if (socket != -1) {
    const SockHandle wire = StreamOf(socket).socket;
    uint32_t random = data[1] * 2654435761u + 1;
    for (size_t at = 2; at < size;) {
      random = random * 1103515245u + 12345u;
      const size_t piece = std::min<size_t>(size - at, 1 + (random >> 16) % 300);
      sock_ScriptReceive(wire, std::vector<uint8_t>(data + at, data + at + piece));
      at += piece;
      Net_Poll();
      for (int i = 0; i < 2; ++i) zwfuzz::RunSessionTick();
    }
    for (int i = 0; i < 8; ++i) zwfuzz::RunSessionTick();
  }
  if (Net_BatchFill() < kBatchHeader || Net_BatchFill() > kBatchLimit) __builtin_trap();
  fake::TearDown();
  CloseStreams();
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  auto join = [](zwfuzz::Bytes& into, const zwfuzz::Bytes& more) {
    into.insert(into.end(), more.begin(), more.end());
  };
  // From a client to the host: a ping, a chat line and a research event, in small pieces.
  zwfuzz::Bytes toHost = {0, 7};
  join(toHost, Frame(12, 16));
  zwfuzz::Bytes chat = Frame(20, 22);
  chat[12] = 6;
  std::memcpy(chat.data() + 16, "hallo", 6);
  join(toHost, chat);
  zwfuzz::Bytes event = Frame(5, 24);
  event[12 + 4] = 9;
  event[12 + 6] = 0x32;
  event[12 + 7] = 95;
  event[12 + 8] = 95;
  event[12 + 9] = 2;
  join(toHost, event);
  seeds.Add("to_host", toHost);
  // From the host to a client: the first turn's batch with a heading event and a sample.
  zwfuzz::Bytes toClient = {1, 3};
  zwfuzz::Bytes batch = Frame(4, 28);
  batch[12] = 16;
  batch[16 + 4] = 5;
  batch[16 + 6] = 0x41;
  batch[16 + 8] = 100;
  join(toClient, batch);
  join(toClient, Frame(8, 24));
  seeds.Add("to_client", toClient);
  // A frame whose length runs past what follows, then garbage.
  zwfuzz::Bytes broken = {2, 11};
  zwfuzz::Bytes head = Frame(12, 4000);
  head.resize(40);
  join(broken, head);
  seeds.Add("cut_frame", broken);
}
