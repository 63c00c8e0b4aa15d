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
#include "game/session/session_messages.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "platform/window/clock.h"

namespace session {

namespace {

// Who may send a type and how long it is: H the host accepts it from a client, C a client
// accepts it from the host; sizes are exact unless a range is given.
struct MessageRule {
  bool host;
  bool client;
  // Both limits are inclusive and count the whole message, header included.
  int minSize;
  int maxSize;
};

// The row number is the message type, so the order must follow the type numbers: lobby data is row
// 10, the result record row 28. A row put in the middle would shift the rules of all types after
// it. Row 0 allows neither direction.
constexpr MessageRule kRules[kMessageTypes] = {
    {false, false, 0, 0},                                     // 0 unused
    {false, true, kGameSetupSize, kGameSetupSize},            // game set-up
    {true, false, kWordSize, kWordSize},                      // slot state
    {false, true, kHeaderOnlySize, kHeaderOnlySize},          // start
    {false, true, kBatchHeader, kBatchLimit},                 // event batch
    {true, false, kClientEventMinSize, kClientEventMaxSize},  // client event
    {true, true, kHeaderOnlySize, kHeaderOnlySize},           // quit
    {true, true, kWordSize, kWordSize},                       // pause
    {false, true, kSamplesSize, kSamplesSize},                // statistics samples
    {true, false, kOwnSampleSize, kOwnSampleSize},            // own statistics sample
    {true, false, kLobbyDataSize, kLobbyDataSize},            // lobby data
    {false, true, kLobbyInfoSize, kLobbyInfoSize},            // lobby info
    {true, true, kWordSize, kWordSize},                       // ping
    {true, true, kWordSize, kWordSize},                       // pong
    {false, true, kHeaderOnlySize, kHeaderOnlySize},          // leave
    {false, true, kWordSize, kWordSize},                      // join accepted
    {false, true, kHeaderOnlySize, kHeaderOnlySize},          // join refused
    {true, false, kHeaderOnlySize, kHeaderOnlySize},          // lobby query
    {false, true, kWordSize, kWordSize},                      // lobby answer
    {false, true, kHeaderOnlySize, kHeaderOnlySize},          // lobby closed
    {true, true, kChatMinSize, kChatMaxSize},                 // chat
    {true, false, kTargetsPairsAt, kOwnTargetsMaxSize},       // own weapon targets
    {false, true, kTargetsPairsAt, kAllTargetsMaxSize},       // all weapon targets
    {false, true, kHeaderOnlySize, kHeaderOnlySize},          // game over
    {true, true, kInfoTextSize, kInfoTextSize},               // info text
    {false, true, kHeaderOnlySize, kHeaderOnlySize},          // back to menu
    {false, true, kHeaderOnlySize, kHeaderOnlySize},          // mode query
    {true, false, kWordSize, kWordSize},                      // mode answer
    {true, false, kResultSize, kResultSize},                  // result record
    {false, true, kAllResultsSize, kAllResultsSize},          // all results
};

// Limits what one slot may have handled in one poll, so that a busy peer cannot hold up the game
// loop. The rest waits for the next poll.
constexpr int kMessagesPerPoll = 256;

// Counts and returns false in one step, so a check can end with it. Dispatch calls it for the
// count alone, when a handler rejects a message that had passed the checks.
bool Refuse() {
  ++g_Net.refusedMessages;
  return false;
}

// Type-specific checks of what the payload says about its own length and indexes.
bool PayloadValid(int slot, int type, const uint8_t* m, int length) {
  uint32_t word = 0;
  switch (type) {
    case kMsgSlotState:
      return Msg_ReadWord(m, length, &word) && word >= kSlotNotReady && word <= kSlotStarted;
    case kMsgPause: return Msg_ReadWord(m, length, &word) && word <= 1;
    case kMsgJoinAccepted:
      // An acceptance counts only while this machine has no slot yet; a second one cannot move it.
      // Slot 0 is the host's, so the given slot starts at 1.
      return g_Slots.ownSlot == -1 && Msg_ReadWord(m, length, &word) && word >= 1 &&
             word < kPlayerSlots;
    case kMsgJoinRefused: return g_Slots.ownSlot == -1;
    case kMsgChat: {
      const char* text = nullptr;
      return Msg_ReadChat(m, length, &text);
    }
    case kMsgOwnTargets: {
      int count = 0;
      int player = 0;
      // A client may report targets for the player of its own slot only.
      return Msg_ReadOwnTargets(m, length, &count, &player) &&
             player == g_Session.slots[slot].playerIndex;
    }
    case kMsgAllTargets: {
      int counts[4];
      return Msg_ReadAllTargets(m, length, counts);
    }
    case kMsgInfoText: {
      const char* text = nullptr;
      // On a client Dispatch uses this word as an index into the slots, so its range must be
      // settled here.
      return Msg_ReadInfoText(m, length, &word, &text) && word < kPlayerSlots;
    }
    // An answer counts only from a slot whose query is still open.
    case kMsgModeAnswer: return g_Net.modeQueryPending[slot] != 0;
    // For the other types the size limits suffice here, or the receiving function does its own
    // check, as with the game set-up, the event batch and the client event.
    default: return true;
  }
}

// Clients have no connection to each other, so the host passes their messages on. The sender is
// left out, or it would get its own message back. On a client this does nothing.
void HostRelay(int sender, const uint8_t* m, int length) {
  if (g_Sim.sessionRole == kRoleHost) Net_SendToClients(m, length, sender);
}

// Answers a query in the buffer that held it.
void Answer(int slot, uint8_t* m, int type, uint32_t value) {
  // Writing the answer overwrites the received message, so callers must have read what they need
  // from it before.
  Net_SendToSlot(slot, m, Msg_WriteWord(m, type, value));
}

// Expects a message that Net_AcceptMessage has passed: that is why the results of most reads are
// not looked at again. The buffer is the shared one, and an answer written into it replaces the
// message.
void Dispatch(int slot, uint8_t* m, int length) {
  const int type = Msg_Type(m);
  const bool host = g_Sim.sessionRole == kRoleHost;
  PlayerSlot& from = g_Session.slots[slot];
  uint32_t word = 0;
  switch (type) {
    case kMsgGameSetup:
      if (!Net_ReceiveGameSetup(m, length)) Refuse();
      return;
    case kMsgSlotState:
      Msg_ReadWord(m, length, &word);
      from.state = static_cast<int32_t>(word);
      // Only kSlotReady sets the ready mark. A later state clears it again: 3 gives 1, 4 gives 0.
      Slots_SetReady(slot, from.state == kSlotReady ? 1 : 0);
      return;
    case kMsgStart: g_Net.startReceived = 1; return;
    case kMsgEventBatch:
      // A batch that breaks the lockstep cannot be played on: this peer leaves.
      if (!Net_ReceiveBatch(m, length)) {
        Refuse();
        Net_LoseSlot(slot);
      }
      return;
    case kMsgClientEvent:
      // The event starts behind the message's own header, so offset and length are both moved by
      // kClientEventAt.
      if (!Net_CollectClientEvent(slot, m + kClientEventAt, length - kClientEventAt)) Refuse();
      return;
    case kMsgQuit:
      // The host loses one client and plays on. For a client the host is the sole connection, so
      // its quit ends the session.
      if (host) {
        Net_DropClient(slot);
      } else {
        Net_ResetSlot(slot);
        g_Session.sessionLost = 1;
      }
      return;
    case kMsgPause:
      Msg_ReadWord(m, length, &word);
      g_Net.pauseState = static_cast<int32_t>(word);
      Game_SetPause(word != 0);
      // The message is still unchanged here, so the other clients get the same pause word.
      HostRelay(slot, m, length);
      if (Net_UiHooks().pauseChanged) Net_UiHooks().pauseChanged(static_cast<int>(word));
      return;
    case kMsgStatSamples: {
      StatSamples samples;
      Msg_ReadStatSamples(m, length, &samples);
      for (int p = 0; p < 4; ++p) {
        // The host's report covers four players; this machine's own entry is not overwritten by
        // it.
        if (p == g_Sim.localPlayer) continue;
        g_Net.samples.score[p] = samples.score[p];
        g_Net.samples.taxRate[p] = samples.taxRate[p];
      }
      ++g_Net.samples.reports[slot];
      return;
    }
    case kMsgOwnStatSample: {
      const int p = from.playerIndex;
      uint16_t score = 0;
      uint8_t tax = 0;
      // A slot without a player from 0 to 3 has no entry to store in. Its report is counted all
      // the same.
      if (Msg_ReadOwnSample(m, length, &score, &tax) && p >= 0 && p < 4) {
        g_Net.samples.score[p] = score;
        g_Net.samples.taxRate[p] = tax;
      }
      ++g_Net.samples.reports[slot];
      return;
    }
    case kMsgLobbyData:
      if (Net_UiHooks().applySlotMessage) Net_UiHooks().applySlotMessage(slot, m);
      return;
    case kMsgLobbyInfo:
      if (Net_UiHooks().applyLobbyMessage) Net_UiHooks().applyLobbyMessage(m);
      return;
    case kMsgPing:
      Msg_ReadWord(m, length, &word);
      // The sender's time goes back untouched, so the two machines' clocks need not agree.
      Answer(slot, m, kMsgPong, word);
      return;
    case kMsgPong:
      Msg_ReadWord(m, length, &word);
      // The word is this machine's own time from the ping: sent at 1000 and back at 1045 gives 45
      // ms. Unsigned subtraction stays right when the clock wraps.
      g_Net.lastPingMs = win_TimeGetTime() - word;
      return;
    case kMsgLeave: g_Session.sessionLost = 1; return;
    case kMsgJoinAccepted:
      Msg_ReadWord(m, length, &word);
      // Set for a refusal as well: it says that an answer came. The two are told apart by the own
      // slot, which stays -1 when refused.
      g_Net.joinAnswer = 1;
      Slots_SetOwn(static_cast<int32_t>(word));
      return;
    case kMsgJoinRefused: g_Net.joinAnswer = 1; return;
    case kMsgLobbyQuery: {
      const bool open = g_Net.lobbyState == kLobbyOpen;
      // Only an open lobby marks the asking slot as queried and takes back its ready mark.
      // Otherwise the slot keeps its state and the answer is 0.
      if (open) {
        from.state = kSlotQueried;
        Slots_SetReady(slot, 0);
      }
      Answer(slot, m, kMsgLobbyAnswer, open ? 1 : 0);
      return;
    }
    case kMsgLobbyAnswer:
      Msg_ReadWord(m, length, &word);
      g_Net.lobbyAnswer = static_cast<int32_t>(word);
      return;
    case kMsgLobbyClosed:
      g_Net.lobbyState = kLobbyClosed;
      Game_LeaveMenus();
      if (Net_UiHooks().lobbyClosed) Net_UiHooks().lobbyClosed();
      return;
    case kMsgChat: {
      const char* text = nullptr;
      if (!Msg_ReadChat(m, length, &text)) return;
      HostRelay(slot, m, length);
      if (Net_UiHooks().chatLine) Net_UiHooks().chatLine(slot, text);
      return;
    }
    case kMsgOwnTargets:
    case kMsgAllTargets:
      // Every peer turns the same weapons itself: nothing of these is taken over.
      return;
    case kMsgGameOver: g_Session.hostEndedGame = 1; return;
    case kMsgInfoText: {
      const char* text = nullptr;
      if (!Msg_ReadInfoText(m, length, &word, &text)) return;
      // Forces an end within the field before the text is shown or passed on, even if the sender
      // filled its last byte.
      m[kInfoTextAt + kInfoTextBytes - 1] = 0;
      // The host goes by the connection the text came over, a client by the slot written in the
      // message. If slot 2 sends, the host shows the colour of slot 2's player and writes 2 into
      // the copies for the others.
      const int named = host ? slot : static_cast<int>(word);
      const int player = g_Session.slots[named].playerIndex;
      // A slot without a player from 0 to 3 gets colour 0 instead of an index outside the table.
      const int colour = player >= 0 && player < 4 ? Level_Current().colour[player] : 0;
      if (Net_UiHooks().tickerLine) Net_UiHooks().tickerLine(text, g_Sim.tick, colour);
      if (host) {
        // Passed on with the sender's slot, which the host knows better than the sender.
        Net_Write32(m + kInfoSlotAt, static_cast<uint32_t>(slot));
        HostRelay(slot, m, length);
      }
      return;
    }
    case kMsgBackToMenu: g_Net.backToMenu = 1; return;
    case kMsgModeQuery:
      // Only the first query sets the time; repeated ones are answered but do not move it.
      if (!g_Net.modeQueryHeard) {
        g_Net.modeQueryHeard = 1;
        g_Net.modeQueryHeardMs = win_TimeGetTime();
      }
      Answer(0, m, kMsgModeAnswer, static_cast<uint32_t>(g_Net.netMode));
      return;
    case kMsgModeAnswer:
      Msg_ReadWord(m, length, &word);
      g_Net.modeAnswer[slot] = static_cast<int32_t>(word);
      return;
    case kMsgResultRecord: Net_ReceiveResultRecord(slot, m, length); return;
    case kMsgAllResults: Net_ReceiveAllResults(m, length); return;
    default: return;
  }
}

}  // namespace

// The order of the checks matters: the length must cover the header before its fields are read,
// the type must be in range before it picks a rule, and the payload is read only once the size
// fits. Each failure is counted once.
bool Net_AcceptMessage(int slot, const uint8_t* m, int length) {
  if (length < kMessageHeader || length > kMessageBufferSize) return Refuse();
  // The length in the header must equal the number of bytes received.
  if (static_cast<int>(Net_Read32(m + kLengthAt)) != length) return Refuse();
  const int type = Msg_Type(m);
  if (type < 1 || type >= kMessageTypes) return Refuse();
  const MessageRule& rule = kRules[type];
  const bool host = g_Sim.sessionRole == kRoleHost;
  // The host listens to slots from 1 up, a client to slot 0 alone, each for the types its column
  // allows.
  if (host ? (!rule.host || slot < 1) : (!rule.client || slot != 0)) return Refuse();
  if (length < rule.minSize || length > rule.maxSize) return Refuse();
  if (!PayloadValid(slot, type, m, length)) return Refuse();
  return true;
}

// One round of network work: send what is queued, ping quiet peers, drop silent ones, handle what
// came in, then settle joins. Pings are built in the shared message buffer, so they must go out
// before receiving fills it.
void Net_Poll() {
  if (g_Net.message == nullptr || g_Sim.sessionRole == kRoleLocal) return;
  // One clock reading serves the whole round, so all slots are measured against the same moment.
  const uint32_t now = win_TimeGetTime();
  const bool host = g_Sim.sessionRole == kRoleHost;
  for (int s = 0; s < kPlayerSlots; ++s) {
    if (Net_QueuedBytes(s) > 0) Net_FlushSlot(s);
  }
  for (int s = host ? 1 : 0; s < (host ? kPlayerSlots : 1); ++s) {
    PlayerSlot& slot = g_Session.slots[s];
    // Go by the value, not the name: a slot is served here when inUse is 0 and passed over
    // otherwise. The other loops over the slots do the same.
    if (slot.inUse != 0 || s == g_Slots.ownSlot || Net_Connection(s).socket == -1) continue;
    // One ping per silence: with the last message at 10000 it goes out from 12001 on, and
    // pingPending holds back more until something arrives.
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
    if (slot.inUse != 0 || s == g_Slots.ownSlot) continue;
    // The limit itself is still allowed: at 20000 ms a silence of 20000 passes and 20001 loses the
    // slot.
    if (now - slot.lastReceiveMs > static_cast<uint32_t>(g_Session.timeoutMs)) Net_LoseSlot(s);
  }
  for (int s = first; s < end; ++s) {
    for (int n = 0; n < kMessagesPerPoll; ++n) {
      PlayerSlot& slot = g_Session.slots[s];
      // Tested again for each message, because the one before may have dropped the slot.
      if (slot.inUse != 0 || s == g_Slots.ownSlot) break;
      const int length = Net_ReceiveFromSlot(s);
      if (length <= 0) break;
      // Stamped before the message is checked, so even a refused one shows that the peer is alive.
      slot.lastReceiveMs = now;
      slot.pingPending = 0;
      if (Net_AcceptMessage(s, g_Net.message, length)) Dispatch(s, g_Net.message, length);
    }
  }
  // Comes after receiving, so that a mode answer from this round is settled in the same round.
  if (host) Net_ResolveJoins();
}

// A skip of -1 leaves out no slot; a relay passes the sender's slot.
void Net_SendToClients(const uint8_t* message, int length, int skip) {
  for (int s = 1; s < kPlayerSlots; ++s) {
    if (s == skip || s == g_Slots.ownSlot || g_Session.slots[s].inUse != 0) continue;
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

// Like the senders below, does nothing while there is no message buffer, and overwrites what the
// buffer holds. The time sent is what the pong brings back.
void Net_SendPing(int slot) {
  if (g_Net.message == nullptr) return;
  g_Net.lastPingSentMs = win_TimeGetTime();
  Net_SendToSlot(slot, g_Net.message, Msg_WriteWord(g_Net.message, kMsgPing, g_Net.lastPingSentMs));
}

// Meant for a client, as it goes to slot 0. The host refuses states outside kSlotNotReady to
// kSlotStarted.
void Net_SendSlotState(int state) {
  if (g_Net.message == nullptr) return;
  Net_SendToSlot(0, g_Net.message,
                 Msg_WriteWord(g_Net.message, kMsgSlotState, static_cast<uint32_t>(state)));
}

void Net_SendLeave(int slot) {
  if (g_Net.message == nullptr) return;
  Net_SendToSlot(slot, g_Net.message, Msg_WriteHeaderOnly(g_Net.message, kMsgLeave));
}

// Blocks until the host answers: 1 for an open lobby, 0 for one that is not, -1 when the send
// fails, the session is lost or 20 waits of 250 ms (5 seconds) pass. Other messages that arrive
// meanwhile are dispatched as usual.
int Net_QueryHostState() {
  if (g_Net.message == nullptr) return -1;
  // Must be cleared before the query, or an earlier answer would end the wait at once.
  g_Net.lobbyAnswer = -1;
  if (!Net_SendToSlot(0, g_Net.message, Msg_WriteHeaderOnly(g_Net.message, kMsgLobbyQuery)))
    return -1;
  for (int i = 0; i < 20 && g_Net.lobbyAnswer == -1 && !g_Session.sessionLost; ++i) {
    win_Sleep(250);
    Net_Poll();
  }
  return g_Net.lobbyAnswer;
}

void Net_SendLobbyClosed() {
  if (g_Net.message == nullptr) return;
  Net_SendToClients(g_Net.message, Msg_WriteHeaderOnly(g_Net.message, kMsgLobbyClosed), -1);
}

void Net_SendLobbyInfo() {
  if (g_Net.message == nullptr) return;
  Matcher_SendInfo(Matcher_LobbyDescription());
  uint8_t* m = g_Net.message;
  // Clears the remains of the last message, so bytes that no hook fills go out as zero. The header
  // has to be written after this.
  std::memset(m, 0, kLobbyInfoSize);
  Msg_WriteHeader(m, kMsgLobbyInfo);
  if (Net_UiHooks().packLobbyMessage) Net_UiHooks().packLobbyMessage(m);
  Net_SendToClients(m, kLobbyInfoSize, -1);
}

void Net_SendLobbyData() {
  if (g_Net.message == nullptr) return;
  uint8_t* m = g_Net.message;
  std::memset(m, 0, kLobbyDataSize);
  Msg_WriteHeader(m, kMsgLobbyData);
  // The hook fills the bytes behind the header; without one the host gets a record of zeros.
  if (Net_UiHooks().packLocalSlot) Net_UiHooks().packLocalSlot(m);
  Net_SendToSlot(0, m, kLobbyDataSize);
}

// Does not show the line on this machine, and the host's relay leaves out the sender, so the
// caller must show it.
void Net_SendChat(const char* text) {
  if (text == nullptr || g_Net.message == nullptr) return;
  SendToPeers(g_Net.message, Msg_WriteChat(g_Net.message, text));
}

void Net_SendPause(int state) {
  if (g_Net.message == nullptr) return;
  // Any nonzero state is sent as 1, since receivers refuse a larger word.
  SendToPeers(g_Net.message, Msg_WriteWord(g_Net.message, kMsgPause, state ? 1u : 0u));
}

void Net_SendInfoText(const char* text) {
  if (text == nullptr || g_Net.message == nullptr) return;
  const int p = g_Sim.localPlayer & 3;
  // Shown here directly, because the text does not come back to its sender.
  if (Net_UiHooks().tickerLine)
    Net_UiHooks().tickerLine(text, g_Sim.tick, Level_Current().colour[p]);
  // Without a slot of its own this machine sends 0: -1 would become a huge number, which the
  // receiver refuses.
  const uint32_t own = static_cast<uint32_t>(g_Slots.ownSlot < 0 ? 0 : g_Slots.ownSlot);
  SendToPeers(g_Net.message, Msg_WriteInfoText(g_Net.message, own, text));
}

// From the host this ends the session for the clients; from a client it frees just that client's
// slot on the host.
void Net_SessionSendQuit() {
  if (g_Net.message == nullptr) return;
  SendToPeers(g_Net.message, Msg_WriteHeaderOnly(g_Net.message, kMsgQuit));
}

void Net_SendBackToMenu() {
  if (g_Net.message == nullptr || g_Sim.sessionRole != kRoleHost) return;
  Net_SendToClients(g_Net.message, Msg_WriteHeaderOnly(g_Net.message, kMsgBackToMenu), -1);
}

}  // namespace session
