// Hosting, joining, accepting and dropping clients, ending a session, and the slots'
// connections with their send queues.
#include <cstring>
#include <string>
#include <vector>

#include "game/session/event_stream.h"
#include "game/session/matcher_link.h"
#include "game/session/net_session.h"
#include "game/session/session_messages.h"
#include "game/sim/level_record.h"
#include "game/sim/match_setup.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "platform/window/clock.h"

namespace session {

NetSession g_Net;
SessionState g_Session;

namespace {

// The entries are matched by position, so their order must follow the members of SessionTransport.
const SessionTransport kLibrary = {
    Network_Initialize,
    Network_Shutdown,
    Network_GetIPAddress,
    Network_InitializeCom,
    Network_ShutdownCom,
    Network_StartGame,
    Network_StartRequestListening,
    Network_StopRequestListening,
    Network_CheckForNewClients,
    Network_SearchForLanGames,
    Network_GetInfoBlock,
    Network_JoinServer,
    Network_InitConnect,
    Network_CloseConnect,
    Network_ConnectSettings,
    Network_SendMessage,
    Network_ReceiveMessage,
};
// Never null: Net_SetTransport puts the library table back when it is given null, so the calls
// below need no check.
const SessionTransport* g_Transport = &kLibrary;
// The slots' connections, beside the slots.
Network_Connect g_Connections[kPlayerSlots] = {
    {-1, nullptr, 0, 0}, {-1, nullptr, 0, 0}, {-1, nullptr, 0, 0}, {-1, nullptr, 0, 0}};
// The callbacks start out null, so each one is tested before it is called.
SessionUiHooks g_Hooks = {};

// Messages the transport could not take yet, per slot, each with a 4-byte length before it.
struct SendQueue {
  std::vector<uint8_t> bytes;
  // Offset of the first message not yet sent. Bytes before it are already delivered and stay until
  // the queue is cleared; the queue is empty when head equals bytes.size().
  size_t head = 0;
};
SendQueue g_Queues[kPlayerSlots];

bool ValidSlot(int slot) { return slot >= 0 && slot < kPlayerSlots; }

void SetOwnSlot(int slot) { Slots_SetOwn(slot); }

// Whether a joiner may take the slot: neither a computer nor closed.
bool SlotOpen(int s) { return Slots_IsOpen(s) != 0; }

void ClearQueue(int slot) {
  g_Queues[slot].bytes.clear();
  g_Queues[slot].head = 0;
}

// The queue is emptied even when no connection was open, so messages meant for one peer can never
// reach the next one in the same slot.
void CloseConnection(int slot) {
  Network_Connect& c = g_Connections[slot];
  if (c.socket != -1 || c.buffer != nullptr) g_Transport->closeConnect(g_Net.com, &c);
  ClearQueue(slot);
}

// The one message buffer serves both sending and receiving, so a received message must be read
// before a reply is built over it. It is allocated once and only zeroed on a later start.
void AllocBuffers() {
  if (g_Net.message == nullptr) g_Net.message = new uint8_t[kMessageBufferSize]();
  std::memset(g_Net.message, 0, kMessageBufferSize);
  Net_AllocBatch();
}

// Steps 1 and 2 of both starts: the library and a communication object.
bool StartLibrary() {
  if (g_Transport->initialize() != 1) return false;
  void* com = nullptr;
  // A failure here undoes the initialize call, so a caller that gets false has nothing to shut
  // down.
  if (g_Transport->initializeCom(10, 3, 0, &com) != 1 || com == nullptr) {
    g_Transport->shutdown();
    return false;
  }
  g_Net.com = com;
  return true;
}

// The join answers of the host: every slot whose mode query was answered or ran out of time.
// Returns 1 when a client was accepted.
int ResolveModeQueries() {
  int accepted = 0;
  const uint32_t now = win_TimeGetTime();
  for (int s = 1; s < kPlayerSlots; ++s) {
    if (!g_Net.modeQueryPending[s]) continue;
    PlayerSlot& slot = g_Session.slots[s];
    // Net_AcceptClient sets the answer to -1 before it asks, so any other value is a reply.
    const bool answered = g_Net.modeAnswer[s] != -1;
    // The unsigned difference stays right when the clock wraps: asked at 0xFFFFFFF0 and checked at
    // 0x10 gives 32 ms.
    const bool late = now - g_Net.modeQuerySince[s] > kModeAnswerMs;
    // In inUse, 0 means taken and 0xFF means free.
    if (slot.inUse != 0) {  // lost while being asked
      g_Net.modeQueryPending[s] = 0;
      continue;
    }
    if (!answered && !late) continue;
    g_Net.modeQueryPending[s] = 0;
    uint8_t* m = g_Net.message;
    if (answered && g_Net.modeAnswer[s] == g_Net.netMode) {
      // A failed send has already dropped the slot through Net_LoseSlot, and the pending flag is
      // down, so there is nothing left to undo.
      if (!Net_SendToSlot(s, m, Msg_WriteWord(m, kMsgJoinAccepted, static_cast<uint32_t>(s))))
        continue;
      Slots_JoinRemote(s);
      if (g_Hooks.remoteSlotJoined) g_Hooks.remoteSlotJoined(s);
      g_Net.setupChanged = 1;
      accepted = 1;
    } else {
      Net_SendToSlot(s, m, Msg_WriteHeaderOnly(m, kMsgJoinRefused));
      // Closing the connection throws its queue away, so a refusal that had to wait gets one more
      // try first.
      Net_FlushSlot(s);
      Net_ResetSlot(s);
      CloseConnection(s);
      g_Net.setupChanged = 1;
    }
  }
  return accepted;
}

}  // namespace

// The mask keeps the index inside the four entries, so 5 reaches slot 1 and -1 reaches slot 3.
// Callers that must reject a bad slot check it themselves.
Network_Connect& Net_Connection(int slot) { return g_Connections[slot & 3]; }

void Net_SetTransport(const SessionTransport* transport) {
  g_Transport = transport ? transport : &kLibrary;
}
const SessionTransport& Net_Transport() { return *g_Transport; }
void Net_SetUiHooks(const SessionUiHooks& hooks) { g_Hooks = hooks; }
const SessionUiHooks& Net_UiHooks() { return g_Hooks; }

// Marks the slot free but leaves its connection and send queue alone. That lets a caller finish
// with the peer first; CloseConnection does the rest.
void Net_ResetSlot(int slot) {
  if (!ValidSlot(slot)) return;
  PlayerSlot& s = g_Session.slots[slot];
  s.inUse = 0xFF;
  s.playerIndex = -1;
  s.pingPending = 0;
  s.lastReceiveMs = 0xFFFFFFFFu;
  s.peerAddress = 0xFFFFFFFFu;
  s.state = kSlotNotReady;
  Slots_Clear(slot);
}

// Needs the communication object from StartLibrary. Nothing is closed here, so connections of an
// earlier session must already be closed, as Net_SessionEnd does.
void Net_InitSlots() {
  for (int s = 0; s < kPlayerSlots; ++s) {
    Net_ResetSlot(s);
    g_Transport->initConnect(g_Net.com, &Net_Connection(s));
    ClearQueue(s);
  }
  SetOwnSlot(0);
}

// Closes the connections too, so it must run while g_Net.com is still alive.
void Net_ResetAllSlots() {
  for (int s = 0; s < kPlayerSlots; ++s) {
    PlayerSlot& slot = g_Session.slots[s];
    slot.inUse = 0xFF;
    slot.playerIndex = -1;
    slot.pingPending = 0;
    slot.peerAddress = 0xFFFFFFFFu;
    slot.state = kSlotNotReady;
    CloseConnection(s);
  }
  Slots_ClearAll();
  SetOwnSlot(0);
}

void Net_SessionResetLobbySlots(const char* profileName, int profileIndex,
                                const char* emptySlotText) {
  for (int s = 0; s < kPlayerSlots; ++s) Net_ResetSlot(s);
  // The host plays under its profile's name: the slot reset above left it nameless, and the
  // match takes each player's name from its slot's source (a client sees the carried name).
  Slots_ResetLobby(g_Net.hostFlag, profileName, profileIndex, emptySlotText);
}

void Net_BuildDescription(const char* profileName, char* out) {
  std::memset(out, 0, kDescriptionSize);
  const size_t n = profileName ? std::strlen(profileName) : 0;
  std::string text;
  if (n == 0) {
    text = Phrase_Get(469);
  } else {
    // At most 23 characters of the name are kept, and the test for a final s looks at the cut
    // name: a 30-character name is judged by its 23rd character.
    text.assign(profileName, n > 23 ? 23 : n);
    text += Phrase_Get(text.back() == 's' ? 471 : 470);
  }
  // The buffer was zeroed and the copy stops one byte short, so the text always ends in a zero.
  std::strncpy(out, text.c_str(), kDescriptionSize - 1);
}

// Returns 0 once the game is hosted and 1 on failure. The role and the slots change only after the
// transport has started the game, so a failed start leaves them as they were.
int Net_HostGame(const char* profileName, int profileIndex) {
  if (!StartLibrary()) return 1;
  Net_BuildDescription(profileName, g_Net.description);
  if (g_Transport->startGame(g_Net.com, g_Net.description, kDescriptionSize, g_Session.gamePort,
                             g_Session.lanSearchPort) != 1) {
    g_Transport->shutdownCom(g_Net.com);
    g_Net.com = nullptr;
    g_Transport->shutdown();
    return 1;
  }
  Net_InitSlots();
  AllocBuffers();
  Sim_SetSessionRole(kRoleHost);
  SetOwnSlot(0);
  Slots_SetNameSource(0, profileIndex);
  // Seats the host in slot 0. This has to follow Net_InitSlots, which marks every slot free.
  g_Session.slots[0].inUse = 0;
  g_Net.lobbyState = kLobbyOpen;
  g_Session.sessionLost = 0;
  g_Session.timeoutMs = kDefaultTimeoutMs;
  for (int s = 0; s < kPlayerSlots; ++s) g_Net.modeQueryPending[s] = 0;
  return 0;
}

// Prepares the library, slots and buffers, but connects to nobody; Net_JoinAddress does that
// afterwards.
int Net_SessionStartClient() {
  if (!StartLibrary()) return 1;
  Net_InitSlots();
  AllocBuffers();
  Sim_SetSessionRole(kRoleClient);
  g_Session.sessionLost = 0;
  g_Session.timeoutMs = kDefaultTimeoutMs;
  return 0;
}

int Net_StartListening() {
  const int r = g_Transport->startRequestListening(g_Net.com);
  Matcher_AnnounceGame(g_Net.description);
  return r;
}

void Net_StopListening() {
  g_Transport->stopRequestListening(g_Net.com);
  Matcher_AnnounceEnd();
}

int Net_SearchLanGames() {
  // A count of zero makes Net_JoinGame refuse every index, so results of an earlier search cannot
  // be joined by their old numbers.
  g_Net.gamesFound = 0;
  const int r = g_Transport->searchForLanGames(g_Net.com, g_Net.searchResults, kSearchResultsSize,
                                               &g_Net.gamesFound, g_Session.lanSearchPort);
  // Turns the transport's 1 for success into the 0 used by the session calls.
  return r == 1 ? 0 : 1;
}

// Blocks until the host answers, the session is lost or the wait runs out. Returns 0 with our slot
// filled in, or 1 with the connection closed and the own slot back at 0.
int Net_JoinAddress(uint32_t address, const char* profileName, int profileIndex) {
  g_Net.lobbyState = kLobbyNone;
  PlayerSlot& host = g_Session.slots[0];
  CloseConnection(0);
  if (g_Transport->joinServer(g_Net.com, &g_Connections[0], address, g_Session.gamePort) != 1 ||
      g_Connections[0].socket == -1) {
    CloseConnection(0);
    return 1;
  }
  g_Transport->connectSettings(g_Net.com, &g_Connections[0], kSocketBuffers, kSocketBuffers,
                               kReassemblyCapacity);
  // Both flags are cleared before the first poll, so an answer to an earlier attempt cannot end
  // this wait.
  g_Net.joinAnswer = 0;
  g_Net.modeQueryHeard = 0;
  // With -1 as the start value, the check after the loop can tell whether a slot was really
  // assigned.
  SetOwnSlot(-1);
  host.inUse = 0;
  host.lastReceiveMs = win_TimeGetTime();
  // The host takes a waiting connection on its own lobby frames, asks for our mode (answered by
  // the poll) and then allows the answer kModeAnswerMs before it accepts or refuses us. So the
  // wait is counted as the host counts it: up to the session's time-out for the host to take the
  // connection, then the host's answer window from its query. A fixed wait from the connect
  // would give up on a host whose frames run late, and that host would then seat a joiner that
  // has left.
  const uint32_t start = win_TimeGetTime();
  for (;;) {
    win_Sleep(250);
    Net_Poll();
    if (g_Net.joinAnswer || g_Session.sessionLost) break;
    const uint32_t now = win_TimeGetTime();
    // The wait has two limits. Before the host's query it runs from the connect; after it, from
    // the query, with 1000 ms added to the host's own window so that an answer given at the last
    // moment can still arrive. Both are tested about every 250 ms.
    if (g_Net.modeQueryHeard ? now - g_Net.modeQueryHeardMs > kModeAnswerMs + 1000
                             : now - start > static_cast<uint32_t>(g_Session.timeoutMs))
      break;
  }
  const int own = g_Slots.ownSlot;
  // Slot 0 belongs to the host, so an accepted joiner must have a slot from 1 up.
  if (g_Net.joinAnswer && own >= 1 && own < kPlayerSlots && !g_Session.sessionLost) {
    host.inUse = 0;
    Slots_JoinOwn(own, profileName, profileIndex);
    g_Net.lobbyState = kLobbyOpen;
    g_Net.setupChanged = 1;
    return 0;
  }
  // If a slot was assigned before the attempt failed, its name source is taken back while its
  // number is still known.
  if (own >= 0 && own < kPlayerSlots) Slots_SetNameSource(own, -1);
  SetOwnSlot(0);
  CloseConnection(0);
  host.inUse = 0xFF;
  g_Session.sessionLost = 0;
  return 1;
}

int Net_JoinGame(int n, const char* profileName, int profileIndex) {
  // The index must lie below the count of the last search, so with 3 games found only 0 to 2 pass.
  if (g_Net.gamesFound <= 0 || n < 0 || n >= g_Net.gamesFound) return 1;
  char* cursor = g_Net.searchResults;
  if (g_Transport->getInfoBlock(g_Net.com, n, &cursor) != 1) return 1;
  // The block lies inside the results buffer: its address field is bytes 12-15.
  if (cursor < g_Net.searchResults ||
      cursor + kNetworkInfoHeaderSize > g_Net.searchResults + kSearchResultsSize) {
    return 1;
  }
  uint32_t address;
  // Copied bytewise because the field may not be aligned for a 32-bit read.
  std::memcpy(&address, cursor + 12, 4);
  return Net_JoinAddress(address, profileName, profileIndex);
}

// Returns 0 when an earlier joiner was accepted during this call, otherwise 1. A connection taken
// now still has to answer the mode query, so it counts only in a later call. At most one new
// connection is taken per call.
int Net_AcceptClient() {
  // Older queries are settled first, so a refused joiner's slot is marked free again before the
  // search below.
  int accepted = ResolveModeQueries();
  g_Transport->initConnect(g_Net.com, &g_Net.spare);
  uint32_t address = 0;
  if (g_Transport->checkForNewClients(g_Net.com, &g_Net.spare, &address) != 1)
    return accepted ? 0 : 1;
  // When distinctAddresses is set, a second connection from an address that already holds a slot
  // is closed without an answer.
  for (int s = 1; s < kPlayerSlots && g_Net.distinctAddresses; ++s) {
    if (g_Session.slots[s].inUse == 0 && g_Session.slots[s].peerAddress == address) {
      g_Transport->closeConnect(g_Net.com, &g_Net.spare);
      return accepted ? 0 : 1;
    }
  }
  int free = -1;
  for (int s = 1; s < kPlayerSlots && free < 0; ++s) {
    if (g_Session.slots[s].inUse != 0 && SlotOpen(s)) free = s;
  }
  if (free < 0) {
    uint8_t* m = g_Net.message;
    int sent = 0;
    // The spare connection has no slot and so no send queue, which is why the refusal goes
    // straight to the transport.
    g_Transport->sendMessage(g_Net.com, reinterpret_cast<char*>(m),
                             Msg_WriteHeaderOnly(m, kMsgJoinRefused), &g_Net.spare, &sent);
    g_Transport->closeConnect(g_Net.com, &g_Net.spare);
    return accepted ? 0 : 1;
  }
  PlayerSlot& slot = g_Session.slots[free];
  CloseConnection(free);
  g_Connections[free] = g_Net.spare;
  // The slot now owns the socket and buffer. Blanking the spare keeps Net_SessionEnd from closing
  // the same connection again.
  g_Net.spare = Network_Connect{-1, nullptr, 0, 0};
  slot.inUse = 0;
  slot.peerAddress = address;
  slot.pingPending = 0;
  slot.state = kSlotNotReady;
  Slots_Take(free);
  g_Transport->connectSettings(g_Net.com, &g_Connections[free], kSocketBuffers, kSocketBuffers,
                               kReassemblyCapacity);
  slot.lastReceiveMs = win_TimeGetTime();
  g_Net.modeAnswer[free] = -1;
  // The joiner is asked for its mode; the answer is taken by a later call or poll, so a silent
  // joiner never holds up the host's frame.
  if (!Net_SendToSlot(free, g_Net.message, Msg_WriteHeaderOnly(g_Net.message, kMsgModeQuery)))
    return accepted ? 0 : 1;
  // Set only after the query was sent or queued, so ResolveModeQueries never waits on a joiner
  // that was lost during the send.
  g_Net.modeQueryPending[free] = 1;
  g_Net.modeQuerySince[free] = win_TimeGetTime();
  return accepted ? 0 : 1;
}

int Net_ResolveJoins() { return ResolveModeQueries(); }

// Frees the slot and tells the players or the lobby, but leaves the connection open; Net_LoseSlot
// closes it afterwards. The own slot cannot be dropped.
void Net_DropClient(int slot) {
  if (!ValidSlot(slot) || slot == g_Slots.ownSlot) return;
  char name[24];
  // The name and the player index are taken before Net_ResetSlot, which clears the slot's data.
  std::memcpy(name, g_Slots.slots[slot].name, sizeof name);
  name[23] = '\0';
  const int player = g_Session.slots[slot].playerIndex;
  Net_ResetSlot(slot);
  g_Net.modeQueryPending[slot] = 0;
  if (g_Sim.matchRunning) {
    std::string line = std::string(name) + Phrase_Get(651);
    if (g_Hooks.tickerLine) {
      const int colour = player >= 0 && player < 4 ? Level_Current().colour[player] : 0;
      g_Hooks.tickerLine(line.c_str(), g_Sim.tick, colour);
    }
    // The rules hear of the departure only if the slot had a player from 0 to 3.
    if (player >= 0 && player < 4) NetEvent_PlayerLeft(player);
  } else {
    Match_RemoveSlotCastle(slot);
    Slots_Open(slot, Phrase_Get(393));
    if (g_Hooks.openSlotReset) g_Hooks.openSlotReset(slot);
    g_Net.setupChanged = 1;
  }
}

// The order matters: the leave message needs the open connection, and the flush must come before
// the close, which discards the queue.
void Net_KickClient(int slot) {
  if (!ValidSlot(slot) || slot == g_Slots.ownSlot || g_Sim.sessionRole != kRoleHost) return;
  Net_SendLeave(slot);
  Net_FlushSlot(slot);
  Net_ResetSlot(slot);
  g_Net.modeQueryPending[slot] = 0;
  CloseConnection(slot);
}

// A host carries on without the lost client, while for a client the loss ends the session through
// sessionLost. The slot's queue is empty afterwards, so the send calls return at once after
// calling this.
void Net_LoseSlot(int slot) {
  if (!ValidSlot(slot)) return;
  if (g_Sim.sessionRole == kRoleHost) {
    Net_DropClient(slot);
  } else {
    Net_ResetSlot(slot);
    g_Session.sessionLost = 1;
  }
  CloseConnection(slot);
}

int Net_QueuedBytes(int slot) {
  if (!ValidSlot(slot)) return 0;
  // The 4-byte lengths count too, so one waiting message of 20 bytes gives 24.
  return static_cast<int>(g_Queues[slot].bytes.size() - g_Queues[slot].head);
}

// Returns 1 while the connection stands, even if messages still wait, and 0 when the slot is
// invalid or was lost.
int Net_FlushSlot(int slot) {
  if (!ValidSlot(slot)) return 0;
  SendQueue& q = g_Queues[slot];
  while (q.head < q.bytes.size()) {
    uint32_t length;
    std::memcpy(&length, q.bytes.data() + q.head, 4);
    char* frame = reinterpret_cast<char*>(q.bytes.data() + q.head + 4);
    int sent = 0;
    const int r = g_Transport->sendMessage(g_Net.com, frame, static_cast<int>(length),
                                           &g_Connections[slot], &sent);
    if (r == 0) return 1;  // would block: nothing left, the stream is intact
    if (r != 1) {
      Net_LoseSlot(slot);
      return 0;
    }
    // The head moves past a message only once the transport has taken it, so a blocked one is sent
    // again from its start. A 20-byte message moves it by 24.
    q.head += 4 + length;
  }
  ClearQueue(slot);
  return 1;
}

// Returns 1 when the message was sent or queued. Bad arguments return 0 and leave the slot alone;
// a missing connection, a send error or a full queue loses the slot.
int Net_SendToSlot(int slot, const uint8_t* message, int length) {
  if (!ValidSlot(slot) || message == nullptr || length < kMessageHeader || length > 65536) return 0;
  if (g_Connections[slot].socket == -1) {
    Net_LoseSlot(slot);
    return 0;
  }
  SendQueue& q = g_Queues[slot];
  // Sending directly is allowed only when nothing waits, or this message would overtake older
  // ones.
  if (q.head == q.bytes.size()) {
    int sent = 0;
    const int r =
        g_Transport->sendMessage(g_Net.com, reinterpret_cast<char*>(const_cast<uint8_t*>(message)),
                                 length, &g_Connections[slot], &sent);
    if (r == 1) return 1;
    if (r != 0) {
      Net_LoseSlot(slot);
      return 0;
    }
  }
  // Kept for the next poll, behind what is already waiting, so the order holds.
  if (Net_QueuedBytes(slot) + length + 4 > kSendQueueLimit) {
    Net_LoseSlot(slot);
    return 0;
  }
  const uint32_t n = static_cast<uint32_t>(length);
  const size_t at = q.bytes.size();
  q.bytes.resize(at + 4 + n);
  std::memcpy(q.bytes.data() + at, &n, 4);
  std::memcpy(q.bytes.data() + at + 4, message, n);
  return 1;
}

// A positive result is the length of the message now in g_Net.message. The transport's 0 becomes
// -1, a lost connection gives -2, and 0 means there is nothing to handle.
int Net_ReceiveFromSlot(int slot) {
  if (!ValidSlot(slot) || g_Net.message == nullptr) return 0;
  int length = 0;
  const int r = g_Transport->receiveMessage(g_Net.com, reinterpret_cast<char*>(g_Net.message),
                                            kMessageBufferSize, &g_Connections[slot], &length);
  if (r == 1) return length > 0 ? length : 0;
  if (r == 0) return -1;
  if (r == 999) {
    Net_LoseSlot(slot);
    return -2;
  }
  return 0;
}

void Net_FreeBuffers() {
  Net_FreeBatch();
  delete[] g_Net.message;
  // The null pointer makes a second call harmless and lets AllocBuffers allocate again.
  g_Net.message = nullptr;
}

// Connections are closed first because closing needs the communication object, which is shut down
// next, and then the library.
void Net_SessionEnd() {
  Net_ResetAllSlots();
  if (g_Net.spare.socket != -1 || g_Net.spare.buffer != nullptr) {
    g_Transport->closeConnect(g_Net.com, &g_Net.spare);
  }
  // The object exists only after a successful StartLibrary, so this test keeps the shutdown paired
  // with its initialize.
  if (g_Net.com != nullptr) {
    g_Transport->shutdownCom(g_Net.com);
    g_Net.com = nullptr;
    g_Transport->shutdown();
  }
  Net_FreeBuffers();
  g_Net.lobbyState = kLobbyNone;
  Sim_SetSessionRole(kRoleLocal);
  g_Net.netMode = 0;
  for (int s = 0; s < kPlayerSlots; ++s) g_Net.modeQueryPending[s] = 0;
}

// Releases buffers, connections and library, but leaves the slot records and the session role
// unchanged.
void Net_SessionExitCleanup() {
  Net_FreeBuffers();
  if (g_Net.com != nullptr) {
    for (int s = 0; s < kPlayerSlots; ++s) CloseConnection(s);
    g_Transport->shutdownCom(g_Net.com);
    g_Net.com = nullptr;
    g_Transport->shutdown();
  }
}

void Net_SessionInitConnections() {
  // Passes null because no communication object is needed to set up the records at this point.
  for (int s = 0; s < kPlayerSlots; ++s) g_Transport->initConnect(nullptr, &Net_Connection(s));
}

// Starts the library only for this question and shuts it down again. On failure the address stays
// 0xFFFFFFFF.
void Net_SessionQueryOwnAddress() {
  g_Net.ownAddress = 0xFFFFFFFFu;
  if (g_Transport->initialize() == 1) {
    g_Net.ownAddress = g_Transport->getIPAddress(nullptr);
    g_Transport->shutdown();
  }
}

}  // namespace session
