/*
 * Carries player events through turns of 8 ticks, so that host and clients apply them at the same
 * tick. A client sends its events to slot 0; the host adds them and its own to one batch, sends
 * that to the client slots at the turn's end and applies it at once. Clients check and queue the
 * batch until they reach that tick. Both sides pass events through the cancel filter on applying.
 * The host needs Net_AllocBatch before it can collect or release.
 */
#include "game/session/event_stream.h"

#include <cstring>
#include <deque>
#include <vector>

#include "game/session/net_session.h"
#include "game/session/session_messages.h"
#include "game/sim/action_pool.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"

namespace session {

namespace {

uint8_t* g_BatchBuffer = nullptr;
int g_Fill = kBatchHeader;
int g_SlotEvents[kPlayerSlots] = {};
std::deque<std::vector<uint8_t>> g_Pending;

// The event's common header, zero-filled parameters after it.
uint8_t* Header(uint8_t* e, int size, int kind, int subtype, int owner, int slot) {
  std::memset(e, 0, static_cast<size_t>(size));
  Net_Write32(e, g_Sim.tick);
  e[4] = static_cast<uint8_t>(kind);
  e[5] = static_cast<uint8_t>(subtype);
  e[6] = static_cast<uint8_t>(owner);
  e[7] = static_cast<uint8_t>(slot);
  return e + 8;
}

}  // namespace

// ---- Cancel filter ---------------------------------------------------------------------------

CancelFilter g_CancelFilter;

// An entry is on one of two lists that share the next field: the free list, which starts with the
// whole array, or the active list from oldest to newest.
void CancelFilter_ResetAll() {
  for (int i = 0; i < kCancelFilterSize; ++i) {
    CancelFilterEntry& e = g_CancelFilter.entries[i];
    e = CancelFilterEntry{};
    e.prev = -1;
    e.next = static_cast<int16_t>(i + 1 < kCancelFilterSize ? i + 1 : -1);
  }
  g_CancelFilter.freeHead = 0;
  g_CancelFilter.oldest = -1;
  g_CancelFilter.newest = -1;
}

void CancelFilter_Remember(int ownerValue, int ownerMask, int slotValue, int slotMask) {
  const int16_t i = g_CancelFilter.freeHead;
  if (i < 0) return;  // full: the cancellation is not remembered
  CancelFilterEntry& e = g_CancelFilter.entries[i];
  g_CancelFilter.freeHead = e.next;
  e.tick = static_cast<int32_t>(g_Sim.tick);
  e.ownerValue = static_cast<uint8_t>(ownerValue);
  e.ownerMask = static_cast<uint8_t>(ownerMask);
  e.slotValue = static_cast<uint8_t>(slotValue);
  e.slotMask = static_cast<uint8_t>(slotMask);
  e.prev = g_CancelFilter.newest;
  e.next = -1;
  if (g_CancelFilter.newest >= 0) {
    g_CancelFilter.entries[g_CancelFilter.newest].next = i;
  } else {
    g_CancelFilter.oldest = i;
  }
  g_CancelFilter.newest = i;
}

void CancelFilter_ExpireOld() {
  // Signed 64-bit arithmetic makes the limit negative during the first 64 ticks instead of
  // wrapping. At tick 100 it is 36: an entry of tick 35 expires and one of 36 stays.
  const int64_t limit = static_cast<int64_t>(g_Sim.tick) - 64;
  if (limit < 0) return;
  while (g_CancelFilter.oldest >= 0) {
    const int16_t i = g_CancelFilter.oldest;
    CancelFilterEntry& e = g_CancelFilter.entries[i];
    if (e.tick >= limit) break;
    g_CancelFilter.oldest = e.next;
    if (e.next >= 0) {
      g_CancelFilter.entries[e.next].prev = -1;
    } else {
      g_CancelFilter.newest = -1;
    }
    e.next = g_CancelFilter.freeHead;
    e.prev = -1;
    g_CancelFilter.freeHead = i;
  }
}

bool CancelFilter_Drops(uint32_t issueTick, uint8_t owner, uint8_t slot) {
  if (owner & kOwnerKeep) return false;
  int guard = 0;
  // Walks from the newest cancellation back. One made at tick 40 can drop events issued at tick 40
  // or before; an event of tick 41 ends the search there, since the remaining entries are older
  // still. The masks choose the bits of owner and slot that must match.
  for (int16_t i = g_CancelFilter.newest; i >= 0 && guard < kCancelFilterSize; ++guard) {
    const CancelFilterEntry& e = g_CancelFilter.entries[i];
    if (static_cast<int64_t>(e.tick) < static_cast<int64_t>(issueTick)) return false;
    if ((owner & e.ownerMask) == e.ownerValue && (slot & e.slotMask) == e.slotValue) return true;
    i = e.prev;
  }
  return false;
}

int CancelFilter_ActiveCount() {
  int n = 0;
  for (int16_t i = g_CancelFilter.oldest; i >= 0 && n <= kCancelFilterSize;
       i = g_CancelFilter.entries[i].next)
    ++n;
  return n;
}

// ---- Batch -------------------------------------------------------------------------------------

void Net_AllocBatch() {
  if (g_BatchBuffer == nullptr) g_BatchBuffer = new uint8_t[kBatchBufferSize]();
  std::memset(g_BatchBuffer, 0, kBatchBufferSize);
  g_Fill = kBatchHeader;
  g_Pending.clear();
  Net_ResetTurnCounts();
}

void Net_FreeBatch() {
  delete[] g_BatchBuffer;
  g_BatchBuffer = nullptr;
  g_Fill = kBatchHeader;
  g_Pending.clear();
}

uint8_t* Net_Batch() { return g_BatchBuffer; }
int Net_BatchFill() { return g_Fill; }
int Net_PendingBatches() { return static_cast<int>(g_Pending.size()); }
void Net_ClearPendingBatches() { g_Pending.clear(); }

void Net_ResetTurnCounts() {
  for (int& n : g_SlotEvents) n = 0;
  g_Net.turnEventsSent = 0;
  g_Net.turnEventsTick = 0;
}

bool Net_CollectClientEvent(int slot, const uint8_t* event, int length) {
  if (slot < 1 || slot >= kPlayerSlots || g_BatchBuffer == nullptr || !g_Sim.matchRunning)
    return false;
  const int player = g_Session.slots[slot].playerIndex;
  if (player < 0 || player > 3) return false;
  if (!Event_Validate(event, length, player, true)) return false;
  // A client runs no further than the turns released to it: a later stamp is forged, and no
  // cancel could ever drop it.
  if (Net_Read32(event) > g_Session.releasedTick) return false;
  if (g_SlotEvents[slot] >= kClientEventsPerTurn) return false;
  if (g_Fill + length > kBatchLimit) return false;
  // Counted after the checks, so a rejected event uses up none of the slot's share.
  ++g_SlotEvents[slot];
  std::memcpy(g_BatchBuffer + g_Fill, event, static_cast<size_t>(length));
  g_Fill += length;
  return true;
}

bool Net_ReceiveBatch(const uint8_t* m, int length) {
  if (length < kBatchHeader || length > kBatchLimit ||
      static_cast<int>(Net_Read32(m + kLengthAt)) != length)
    return false;
  // With releasedTick 16 the next batch must carry 24, and this peer may not be past tick 16.
  const uint32_t R = Net_Read32(m + kBatchTickAt);
  // Turns come one after another, and never for a tick this peer has already run.
  if (R != g_Session.releasedTick + 8 || R < g_Sim.tick + 8) return false;
  for (int at = kBatchHeader; at < length;) {
    // The kind and subtype bytes at offsets 4 and 5 may be read once a full event header is known
    // to be there.
    if (length - at < 8) return false;
    const int size = Event_Size(m[at + 4], m[at + 5]);
    if (size == 0 || at + size > length || !Event_Validate(m + at, size, -1, false)) return false;
    // Every event of the turn was given before the host filled it, at the last release.
    if (Net_Read32(m + at) > R - 8) return false;
    at += size;
  }
  // A full queue refuses the batch before releasedTick changes, so the expected turn stays the
  // same.
  if (static_cast<int>(g_Pending.size()) >= kPendingBatchLimit) return false;
  g_Pending.emplace_back(m, m + length);
  g_Session.releasedTick = R;
  ++g_Net.turnsReceived;
  return true;
}

void Net_ApplyEventBatch(const uint8_t* batch) {
  const int length = static_cast<int>(Net_Read32(batch + kLengthAt));
  const int32_t R = static_cast<int32_t>(Net_Read32(batch + kBatchTickAt));
  for (int at = kBatchHeader; at + 8 <= length;) {
    const uint8_t* e = batch + at;
    const int size = Event_Size(e[4], e[5]);
    if (size == 0 || at + size > length) return;  // an unknown kind ends the batch
    // Advanced before the filter, so that a dropped event is stepped over too.
    at += size;
    if (CancelFilter_Drops(Net_Read32(e), e[6], e[7])) continue;
    Event_Apply(e, R);
    ++g_Net.eventsApplied;
  }
}

void Net_ApplyDueBatches() {
  while (!g_Pending.empty()) {
    const std::vector<uint8_t>& b = g_Pending.front();
    const uint32_t R = Net_Read32(b.data() + 12);
    // A batch stamped 24 waits for tick 16, the tick at which the host applied it.
    if (R - 8 != g_Sim.tick) return;
    Net_ApplyEventBatch(b.data());
    // Removed last, because b refers to the vector held in the queue.
    g_Pending.pop_front();
  }
}

void Net_PollAndRelease() {
  Net_Poll();
  if (g_Sim.sessionRole == kRoleClient) {
    Net_ApplyDueBatches();
    return;
  }
  if (g_Sim.sessionRole != kRoleHost || g_BatchBuffer == nullptr) return;
  // A release happens when the host reaches releasedTick: at tick 16 the batch is stamped 24, and
  // the next release waits for tick 24.
  if (g_Sim.tick != g_Session.releasedTick) return;
  g_Session.releasedTick += 8;
  g_BatchBuffer[kTypeAt] = kMsgEventBatch;
  Net_Write32(g_BatchBuffer + kLengthAt, static_cast<uint32_t>(g_Fill));
  Net_Write32(g_BatchBuffer + kBatchTickAt, g_Session.releasedTick);
  for (int s = 1; s < kPlayerSlots; ++s) {
    if (g_Session.slots[s].inUse == 0 && s != g_Slots.ownSlot)
      Net_SendToSlot(s, g_BatchBuffer, g_Fill);
  }
  // The host applies the very bytes it sent, before the fill offset and the slots' counts start
  // over for the next turn.
  Net_ApplyEventBatch(g_BatchBuffer);
  g_Fill = kBatchHeader;
  std::memset(g_BatchBuffer + kBatchHeader, 0, kBatchLimit - kBatchHeader);
  for (int& n : g_SlotEvents) n = 0;
}

// ---- Writers -----------------------------------------------------------------------------------

void NetEvent_Emit(const uint8_t* e, int size) {
  if (g_Sim.sessionRole == kRoleHost) {
    // An event that does not fit is dropped whole, since a partial one would break the size walk
    // of the batch.
    if (g_BatchBuffer == nullptr || g_Fill + size > kBatchLimit) return;
    std::memcpy(g_BatchBuffer + g_Fill, e, static_cast<size_t>(size));
    g_Fill += size;
    return;
  }
  if (g_Sim.sessionRole != kRoleClient || g_Net.message == nullptr) return;
  // A client's share of one turn is bounded; the host would drop the rest anyway.
  if (g_Net.turnEventsTick != g_Session.releasedTick) {
    // A changed releasedTick means a new turn, so the count starts over.
    g_Net.turnEventsTick = g_Session.releasedTick;
    g_Net.turnEventsSent = 0;
  }
  if (g_Net.turnEventsSent >= kClientEventsPerTurn) return;
  ++g_Net.turnEventsSent;
  uint8_t* m = g_Net.message;
  Msg_WriteHeader(m, kMsgClientEvent);
  m[kSenderPlayerAt] = g_Sim.localPlayer;
  std::memcpy(m + kClientEventAt, e, static_cast<size_t>(size));
  Net_SendToSlot(0, m, kClientEventAt + size);
}

void NetEvent_PlayerLeft(int player) {
  if (g_Sim.sessionRole != kRoleHost || player < 0 || player > 3) return;
  uint8_t e[12];
  const int own = g_Slots.ownSlot >= 0 && g_Slots.ownSlot < 4 ? g_Slots.ownSlot : 0;
  // Eight header bytes and four of parameters, of which the first holds the player. An own slot
  // outside 0 to 3 counts as 0; slot 2 gives the owner byte 0x22.
  uint8_t* q = Header(e, 12, kActImpact, 6, own | 0x20, 0);
  q[0] = static_cast<uint8_t>(player);
  NetEvent_Emit(e, 12);
}

}  // namespace session
