// A transport of the test's own for the session: connections are numbers, each with the frames
// the test has queued for the session to receive and the frames the session sent; the clock is
// a counter that sleeping moves on. The test plays the peers by queueing and reading frames.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "game/core/session_services.h"
#include "game/session/event_stream.h"
#include "game/session/match_handshake.h"
#include "game/session/net_session.h"
#include "game/session/session_install.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/tests/sim_test_support.h"
#include "platform/window/clock.h"

namespace fake {

using namespace session;

using Frame = std::vector<uint8_t>;

struct Peer {
  std::deque<Frame> inbound;  // for the session to receive
  std::vector<Frame> sent;    // what the session sent
  int wouldBlock = 0;         // sends that report would-block before one goes through
  bool failSend = false;
  bool closed = false;         // receives report a broken stream
  uint32_t chattyEveryMs = 0;  // when set, a pong arrives this often while nothing else does
  uint32_t lastChat = 0;
  // Frames that arrive once the clock reaches their time, as from a peer whose frames run late.
  std::deque<std::pair<uint32_t, Frame>> later;
};

struct State {
  uint32_t now = 1000;
  int nextSocket = 10;
  std::map<int, Peer> peers;
  std::deque<uint32_t> joiners;  // addresses of pending connections
  bool joinWorks = true;
  int initResult = 1;
};
inline State& S() {
  static State s;
  return s;
}

inline uint32_t Now() { return S().now; }
inline void Sleep(uint32_t ms) { S().now += ms; }

inline int Initialize() { return S().initResult; }
inline void Shutdown() {}
inline uint32_t Address(void*) { return 0x0100007F; }
inline int InitCom(unsigned char, unsigned char, unsigned char, void** com) {
  static int object;
  *com = &object;
  return 1;
}
inline void ShutdownCom(void*) {}
inline int StartGame(void*, const char*, int, uint16_t, uint16_t) { return 1; }
inline int Listen(void*) { return 1; }
inline void StopListen(void*) {}
inline int Open(Network_Connect* c) {
  c->socket = S().nextSocket++;
  c->buffer = new char[16];
  c->capacity = 16;
  c->held = 0;
  S().peers[c->socket];  // frames a test queued before the connection are kept
  return c->socket;
}
inline int Accept(void*, Network_Connect* c, uint32_t* address) {
  if (S().joiners.empty()) return 0;
  Open(c);
  if (address) *address = S().joiners.front();
  S().joiners.pop_front();
  return 1;
}
inline int Search(void*, char* results, int, int* count, uint16_t) {
  // One game found: the host at 127.0.0.1.
  std::memset(results, 0, 24);
  results[3] = 1;
  results[12] = 127;
  results[15] = 1;
  std::memset(results + 20, 0xFF, 4);
  *count = 1;
  return 1;
}
inline int InfoBlock(void*, int steps, char** cursor) { return steps == 0 ? 1 : 0; }
inline int Join(void*, Network_Connect* c, uint32_t, uint16_t) {
  if (!S().joinWorks) return 0;
  Open(c);
  return 1;
}
inline int InitConnect(void*, Network_Connect* c) {
  *c = Network_Connect{-1, nullptr, 0, 0};
  return 1;
}
inline int CloseConnect(void*, Network_Connect* c) {
  if (c->socket != -1) S().peers.erase(c->socket);
  delete[] c->buffer;
  *c = Network_Connect{-1, nullptr, 0, 0};
  return 1;
}
inline int Settings(void*, Network_Connect* c, int, int, int) { return c->socket == -1 ? 800 : 1; }
inline int Send(void*, char* frame, int length, Network_Connect* c, int* sent) {
  if (c->socket == -1) return 800;
  Peer& p = S().peers[c->socket];
  if (p.failSend) return 999;
  if (p.wouldBlock > 0) {
    --p.wouldBlock;
    if (sent) *sent = -1;
    return 0;
  }
  frame[0] = 10;
  frame[1] = 3;
  frame[2] = 0;
  frame[3] = static_cast<char>(0xFF);
  Net_Write32(reinterpret_cast<uint8_t*>(frame) + 4, static_cast<uint32_t>(length));
  p.sent.emplace_back(frame, frame + length);
  if (sent) *sent = length;
  return 1;
}
inline int Receive(void*, char* buffer, int size, Network_Connect* c, int* length) {
  if (c->socket == -1) return 800;
  Peer& p = S().peers[c->socket];
  if (p.closed) return 999;
  while (!p.later.empty() && S().now >= p.later.front().first) {
    p.inbound.push_back(p.later.front().second);
    p.later.pop_front();
  }
  if (p.inbound.empty() && p.chattyEveryMs != 0 && S().now - p.lastChat >= p.chattyEveryMs) {
    p.lastChat = S().now;
    Frame pong(16, 0);
    pong[3] = 0xFF;
    pong[4] = 16;
    pong[8] = 13;
    p.inbound.push_back(pong);
  }
  if (p.inbound.empty()) {
    if (length) *length = 0;
    return 1;
  }
  Frame f = p.inbound.front();
  p.inbound.pop_front();
  if (static_cast<int>(f.size()) > size) return 999;
  std::memcpy(buffer, f.data(), f.size());
  if (length) *length = static_cast<int>(f.size());
  return 1;
}

inline const SessionTransport kTransport = {
    Initialize,  Shutdown,     Address,  InitCom, ShutdownCom, StartGame,
    Listen,      StopListen,   Accept,   Search,  InfoBlock,   Join,
    InitConnect, CloseConnect, Settings, Send,    Receive,
};

// A frame of the given type and total length, zero-filled, with its header written.
inline Frame Message(int type, int length) {
  Frame f(static_cast<size_t>(length), 0);
  f[0] = 10;
  f[1] = 3;
  f[3] = 0xFF;
  Net_Write32(f.data() + 4, static_cast<uint32_t>(length));
  f[8] = static_cast<uint8_t>(type);
  return f;
}
inline Frame Message32(int type, uint32_t value) {
  Frame f = Message(type, 16);
  Net_Write32(f.data() + 12, value);
  return f;
}

inline Peer& PeerOf(int slot) { return S().peers[Net_Connection(slot).socket]; }
inline void Deliver(int slot, const Frame& f) { PeerOf(slot).inbound.push_back(f); }
// The types of the frames the session sent to a slot, oldest first.
inline std::vector<int> SentTypes(int slot) {
  std::vector<int> t;
  for (const Frame& f : PeerOf(slot).sent) t.push_back(f[8]);
  return t;
}

// Resets the session, the fake and the world; installs the network session over the fake.
inline void Reset() {
  Net_SetTransport(nullptr);
  for (int s = 0; s < kPlayerSlots; ++s) {
    Network_Connect& c = Net_Connection(s);
    if (c.socket != -1 || c.buffer != nullptr) CloseConnect(nullptr, &c);
  }
  S() = State{};
  win_SetClock(Now, Sleep);
  Net_SetTransport(&kTransport);
  Net_SetUiHooks(SessionUiHooks{});
  Net_FreeBuffers();
  g_Net = NetSession{};
  g_Session = SessionState{};
  g_Slots = SlotTable{};
  ResetWorld();
  g_Sim.tick = 0;
  g_Sim.matchRunning = 0;
  CancelFilter_ResetAll();
  Session_InstallSubsystem();
}

inline void TearDown() {
  Net_SessionEnd();
  Session_Install(nullptr);
  Session_InstallHooks(nullptr);
  Net_SetTransport(nullptr);
  win_SetClock(nullptr, nullptr);
}

// A host with clients in slots 1..clients, accepted through the mode query.
inline void HostWithClients(int clients) {
  Net_HostGame("Quendel", 0);
  g_Net.netMode = 3;
  for (int i = 0; i < clients; ++i) {
    S().joiners.push_back(0x0200007Fu + static_cast<uint32_t>(i) * 0x01000000u);
    Net_AcceptClient();
    const int slot = i + 1;
    Deliver(slot, Message32(27, 3));
    Net_Poll();
  }
}

// A client accepted into the given slot (the host's answers queued before the join).
inline void AcceptedClient(int ownSlot) {
  Net_SessionStartClient();
  g_Net.netMode = 3;
  S().nextSocket = 50;
  S().peers[50].inbound.push_back(Message(26, 12));
  S().peers[50].inbound.push_back(Message32(15, static_cast<uint32_t>(ownSlot)));
  Net_SearchLanGames();
  Net_JoinGame(0, "Talvar", 1);
}

}  // namespace fake
