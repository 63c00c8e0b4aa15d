// The poll: keep-alive, time-outs, and every received message checked for its size and its
// direction before it is dispatched; and the small senders of the message table.
#include <cstring>
#include <string>

#include "game/core/game_state.h"
#include "game/core/ui_services.h"
#include "game/session/event_stream.h"
#include "game/session/match_handshake.h"
#include "game/session/matcher_link.h"
#include "game/session/net_session.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "platform/window/clock.h"

namespace session {

namespace {

// Who may send a type and how long it is: H the host accepts it from a client, C a client
// accepts it from the host; sizes are exact unless a range is given.
struct MessageRule {
  bool host;
  bool client;
  int minSize;
  int maxSize;
};

constexpr MessageRule kRules[30] = {
    {false, false, 0, 0},                          // 0 unused
    {false, true, 4448, 4448},                     // 1 game set-up
    {true, false, 16, 16},                         // 2 slot state
    {false, true, 12, 12},                         // 3 start
    {false, true, 16, kBatchLimit},                // 4 event batch
    {true, false, 20, 48},                         // 5 client event
    {true, true, 12, 12},                          // 6 quit
    {true, true, 16, 16},                          // 7 pause
    {false, true, 24, 24},                         // 8 statistics samples
    {true, false, 16, 16},                         // 9 own statistics sample
    {true, false, 48, 48},                         // 10 lobby data
    {false, true, 196, 196},                       // 11 lobby info
    {true, true, 16, 16},                          // 12 ping
    {true, true, 16, 16},                          // 13 pong
    {false, true, 12, 12},                         // 14 leave
    {false, true, 16, 16},                         // 15 join accepted
    {false, true, 12, 12},                         // 16 join refused
    {true, false, 12, 12},                         // 17 lobby query
    {false, true, 16, 16},                         // 18 lobby answer
    {false, true, 12, 12},                         // 19 lobby closed
    {true, true, 17, 271},                         // 20 chat
    {true, false, 16, 16 + 4 * kWeaponSlots},      // 21 own weapon targets
    {false, true, 16, 16 + 4 * 4 * kWeaponSlots},  // 22 all weapon targets
    {false, true, 12, 12},                         // 23 game over
    {true, true, 80, 80},                          // 24 info text
    {false, true, 12, 12},                         // 25 back to menu
    {false, true, 12, 12},                         // 26 mode query
    {true, false, 16, 16},                         // 27 mode answer
    {true, false, 80, 80},                         // 28 result record
    {false, true, 284, 284},                       // 29 all results
};

constexpr int kMessagesPerPoll = 256;

bool Refuse() {
  ++g_Net.refusedMessages;
  return false;
}

// Type-specific checks of what the payload says about its own length and indexes.
bool PayloadValid(int slot, int type, const uint8_t* m, int length) {
  switch (type) {
    case 2: {
      const uint32_t state = Net_Read32(m + 12);
      return state >= kSlotNotReady && state <= kSlotStarted;
    }
    case 7: return Net_Read32(m + 12) <= 1;
    case 15:
      return g_Session.ownSlot == -1 && Net_Read32(m + 12) >= 1 &&
             Net_Read32(m + 12) < kPlayerSlots;
    case 16: return g_Session.ownSlot == -1;
    case 20: {
      const uint32_t n = Net_Read32(m + 12);
      return n >= 1 && n <= 255 && static_cast<int>(16 + n) == length && m[16 + n - 1] == 0;
    }
    case 21: {
      const int n = m[12];
      return n <= kWeaponSlots && length == 16 + 4 * n &&
             m[13] == g_Session.slots[slot].playerIndex;
    }
    case 22: {
      int total = 0;
      for (int p = 0; p < 4; ++p) {
        const int n = static_cast<int8_t>(m[12 + p]);
        if (n < 0 || n > kWeaponSlots) return false;
        total += n;
      }
      return length == 16 + 4 * total;
    }
    case 24: return Net_Read32(m + 12) < kPlayerSlots && std::memchr(m + 16, 0, 64) != nullptr;
    case 27: return g_Net.modeQueryPending[slot] != 0;
    default: return true;
  }
}

void HostRelay(int sender, const uint8_t* m, int length) {
  if (g_Sim.sessionRole == kRoleHost) Net_SendToClients(m, length, sender);
}

void Dispatch(int slot, uint8_t* m, int length) {
  const int type = m[8];
  const bool host = g_Sim.sessionRole == kRoleHost;
  PlayerSlot& from = g_Session.slots[slot];
  switch (type) {
    case 1:
      if (!Net_ReceiveGameSetup(m)) Refuse();
      return;
    case 2:
      from.state = static_cast<int32_t>(Net_Read32(m + 12));
      from.ready = from.state == kSlotReady ? 1 : 0;
      if (Net_UiHooks().slotReady) Net_UiHooks().slotReady(slot, from.ready);
      return;
    case 3: g_Net.startReceived = 1; return;
    case 4:
      // A batch that breaks the lockstep cannot be played on: this peer leaves.
      if (!Net_ReceiveBatch(m, length)) {
        Refuse();
        Net_LoseSlot(slot);
      }
      return;
    case 5:
      if (!Net_CollectClientEvent(slot, m + kMessageHeader, length - kMessageHeader)) Refuse();
      return;
    case 6:
      if (host) {
        Net_DropClient(slot);
      } else {
        Net_ResetSlot(slot);
        g_Session.sessionLost = 1;
      }
      return;
    case 7:
      g_Net.pauseState = m[12];
      Game_SetPause(m[12] != 0);
      HostRelay(slot, m, 16);
      if (Net_UiHooks().pauseChanged) Net_UiHooks().pauseChanged(m[12]);
      return;
    case 8:
      for (int p = 0; p < 4; ++p) {
        if (p == g_Sim.localPlayer) continue;
        g_Net.samples.score[p] = Net_Read16(m + 12 + 2 * p);
        g_Net.samples.taxRate[p] = m[20 + p];
      }
      ++g_Net.samples.reports[slot];
      return;
    case 9: {
      const int p = from.playerIndex;
      if (p >= 0 && p < 4) {
        g_Net.samples.score[p] = Net_Read16(m + 12);
        g_Net.samples.taxRate[p] = m[14];
      }
      ++g_Net.samples.reports[slot];
      return;
    }
    case 10:
      if (Net_UiHooks().applySlotMessage) Net_UiHooks().applySlotMessage(slot, m);
      return;
    case 11:
      if (Net_UiHooks().applyLobbyMessage) Net_UiHooks().applyLobbyMessage(m);
      return;
    case 12:
      m[8] = 13;
      Net_SendToSlot(slot, m, 16);
      return;
    case 13: g_Net.lastPingMs = win_TimeGetTime() - Net_Read32(m + 12); return;
    case 14: g_Session.sessionLost = 1; return;
    case 15:
      g_Net.joinAnswer = 1;
      g_Session.ownSlot = static_cast<int32_t>(Net_Read32(m + 12));
      if (Net_UiHooks().ownSlotChanged) Net_UiHooks().ownSlotChanged(g_Session.ownSlot);
      return;
    case 16: g_Net.joinAnswer = 1; return;
    case 17: {
      const bool open = g_Net.lobbyState == kLobbyOpen;
      if (open) {
        from.state = kSlotQueried;
        from.ready = 0;
        if (Net_UiHooks().slotReady) Net_UiHooks().slotReady(slot, 0);
      }
      m[8] = 18;
      Net_Write32(m + 4, 16);
      Net_Write32(m + 12, open ? 1 : 0);
      Net_SendToSlot(slot, m, 16);
      return;
    }
    case 18: g_Net.lobbyAnswer = static_cast<int32_t>(Net_Read32(m + 12)); return;
    case 19:
      g_Net.lobbyState = kLobbyClosed;
      Game_LeaveMenus();
      if (Net_UiHooks().lobbyClosed) Net_UiHooks().lobbyClosed();
      return;
    case 20:
      HostRelay(slot, m, length);
      if (Net_UiHooks().chatLine)
        Net_UiHooks().chatLine(slot, reinterpret_cast<const char*>(m + 16));
      return;
    case 21:
    case 22:
      // Every peer turns the same weapons itself: nothing of these is taken over.
      return;
    case 23: g_Session.hostEndedGame = 1; return;
    case 24: {
      m[79] = 0;
      const int named = host ? slot : static_cast<int>(Net_Read32(m + 12));
      const int player = g_Session.slots[named].playerIndex;
      const int colour = player >= 0 && player < 4 ? Level_Current().colour[player] : 0;
      if (Net_UiHooks().tickerLine)
        Net_UiHooks().tickerLine(reinterpret_cast<const char*>(m + 16), g_Sim.tick, colour);
      if (host) {
        Net_Write32(m + 12, static_cast<uint32_t>(slot));
        HostRelay(slot, m, 80);
      }
      return;
    }
    case 25: g_Net.backToMenu = 1; return;
    case 26:
      m[8] = 27;
      Net_Write32(m + 4, 16);
      Net_Write32(m + 12, static_cast<uint32_t>(g_Net.netMode));
      Net_SendToSlot(0, m, 16);
      return;
    case 27: g_Net.modeAnswer[slot] = static_cast<int32_t>(Net_Read32(m + 12)); return;
    case 28: Net_ReceiveResultRecord(slot, m); return;
    case 29: Net_ReceiveAllResults(m); return;
    default: return;
  }
}

}  // namespace

bool Net_AcceptMessage(int slot, const uint8_t* m, int length) {
  if (length < kMessageHeader || length > kMessageBufferSize) return Refuse();
  if (static_cast<int>(Net_Read32(m + 4)) != length) return Refuse();
  const int type = m[8];
  if (type < 1 || type > 29) return Refuse();
  const MessageRule& rule = kRules[type];
  const bool host = g_Sim.sessionRole == kRoleHost;
  if (host ? (!rule.host || slot < 1) : (!rule.client || slot != 0)) return Refuse();
  if (length < rule.minSize || length > rule.maxSize) return Refuse();
  if (!PayloadValid(slot, type, m, length)) return Refuse();
  return true;
}

void Net_Poll() {
  if (g_Net.message == nullptr || g_Sim.sessionRole == kRoleLocal) return;
  const uint32_t now = win_TimeGetTime();
  const bool host = g_Sim.sessionRole == kRoleHost;
  for (int s = 0; s < kPlayerSlots; ++s) {
    if (Net_QueuedBytes(s) > 0) Net_FlushSlot(s);
  }
  for (int s = host ? 1 : 0; s < (host ? kPlayerSlots : 1); ++s) {
    PlayerSlot& slot = g_Session.slots[s];
    if (slot.inUse != 0 || s == g_Session.ownSlot || Net_Connection(s).socket == -1) continue;
    if (now - slot.lastReceiveMs > kPingAfterMs && !slot.pingPending) {
      Net_SendPing(s);
      slot.pingPending = 1;
    }
  }
  // A client is connected to the host only: the other slots it knows have no connection.
  const int first = host ? 1 : 0;
  const int end = host ? kPlayerSlots : 1;
  for (int s = first; s < end; ++s) {
    PlayerSlot& slot = g_Session.slots[s];
    if (slot.inUse != 0 || s == g_Session.ownSlot) continue;
    if (now - slot.lastReceiveMs > static_cast<uint32_t>(g_Session.timeoutMs)) Net_LoseSlot(s);
  }
  for (int s = first; s < end; ++s) {
    for (int n = 0; n < kMessagesPerPoll; ++n) {
      PlayerSlot& slot = g_Session.slots[s];
      if (slot.inUse != 0 || s == g_Session.ownSlot) break;
      const int length = Net_ReceiveFromSlot(s);
      if (length <= 0) break;
      slot.lastReceiveMs = now;
      slot.pingPending = 0;
      if (Net_AcceptMessage(s, g_Net.message, length)) Dispatch(s, g_Net.message, length);
    }
  }
  if (host) Net_ResolveJoins();
}

void Net_SendToClients(const uint8_t* message, int length, int skip) {
  for (int s = 1; s < kPlayerSlots; ++s) {
    if (s == skip || s == g_Session.ownSlot || g_Session.slots[s].inUse != 0) continue;
    Net_SendToSlot(s, message, length);
  }
}

namespace {

// Host: every client; client: the host.
void SendToPeers(const uint8_t* m, int length) {
  if (g_Sim.sessionRole == kRoleHost) {
    Net_SendToClients(m, length, -1);
  } else if (g_Sim.sessionRole == kRoleClient) {
    Net_SendToSlot(0, m, length);
  }
}

}  // namespace

void Net_SendPing(int slot) {
  if (g_Net.message == nullptr) return;
  uint8_t* m = Net_BeginMessage(12);
  g_Net.lastPingSentMs = win_TimeGetTime();
  Net_Write32(m + 12, g_Net.lastPingSentMs);
  Net_SendToSlot(slot, m, 16);
}

void Net_SendSlotState(int state) {
  if (g_Net.message == nullptr) return;
  uint8_t* m = Net_BeginMessage(2);
  Net_Write32(m + 12, static_cast<uint32_t>(state));
  Net_SendToSlot(0, m, 16);
}

void Net_SendLeave(int slot) {
  if (g_Net.message == nullptr) return;
  Net_SendToSlot(slot, Net_BeginMessage(14), kMessageHeader);
}

int Net_QueryHostState() {
  if (g_Net.message == nullptr) return -1;
  g_Net.lobbyAnswer = -1;
  if (!Net_SendToSlot(0, Net_BeginMessage(17), kMessageHeader)) return -1;
  for (int i = 0; i < 20 && g_Net.lobbyAnswer == -1 && !g_Session.sessionLost; ++i) {
    win_Sleep(250);
    Net_Poll();
  }
  return g_Net.lobbyAnswer;
}

void Net_SendLobbyClosed() {
  if (g_Net.message == nullptr) return;
  Net_SendToClients(Net_BeginMessage(19), kMessageHeader, -1);
}

void Net_SendLobbyInfo() {
  if (g_Net.message == nullptr) return;
  Matcher_SendInfo(Matcher_LobbyDescription());
  uint8_t* m = Net_BeginMessage(11);
  std::memset(m, 0, 196);
  m[8] = 11;
  if (Net_UiHooks().packLobbyMessage) Net_UiHooks().packLobbyMessage(m);
  Net_SendToClients(m, 196, -1);
}

void Net_SendLobbyData() {
  if (g_Net.message == nullptr) return;
  uint8_t* m = Net_BeginMessage(10);
  if (Net_UiHooks().packLocalSlot) Net_UiHooks().packLocalSlot(m);
  Net_SendToSlot(0, m, 48);
}

void Net_SendChat(const char* text) {
  if (text == nullptr || g_Net.message == nullptr) return;
  uint8_t* m = Net_BeginMessage(20);
  size_t n = std::strlen(text);
  if (n > 254) n = 254;
  std::memset(m + 16, 0, n + 1);
  std::memcpy(m + 16, text, n);
  Net_Write32(m + 12, static_cast<uint32_t>(n + 1));
  SendToPeers(m, static_cast<int>(16 + n + 1));
}

void Net_SendPause(int state) {
  if (g_Net.message == nullptr) return;
  uint8_t* m = Net_BeginMessage(7);
  Net_Write32(m + 12, state ? 1u : 0u);
  SendToPeers(m, 16);
}

void Net_SendInfoText(const char* text) {
  if (text == nullptr || g_Net.message == nullptr) return;
  const int p = g_Sim.localPlayer & 3;
  if (Net_UiHooks().tickerLine)
    Net_UiHooks().tickerLine(text, g_Sim.tick, Level_Current().colour[p]);
  uint8_t* m = Net_BeginMessage(24);
  std::memset(m, 0, 80);
  m[8] = 24;
  Net_Write32(m + 12, static_cast<uint32_t>(g_Session.ownSlot < 0 ? 0 : g_Session.ownSlot));
  std::strncpy(reinterpret_cast<char*>(m + 16), text, 63);
  SendToPeers(m, 80);
}

void Net_SessionSendQuit() {
  if (g_Net.message == nullptr) return;
  SendToPeers(Net_BeginMessage(6), kMessageHeader);
}

void Net_SendBackToMenu() {
  if (g_Net.message == nullptr || g_Sim.sessionRole != kRoleHost) return;
  Net_SendToClients(Net_BeginMessage(25), kMessageHeader, -1);
}

}  // namespace session
