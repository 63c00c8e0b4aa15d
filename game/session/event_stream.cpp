#include "game/session/event_stream.h"

#include <cstring>
#include <deque>
#include <vector>

#include "game/session/net_session.h"
#include "game/sim/action_pool.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/player_settings.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"

namespace {

uint8_t* g_BatchBuffer = nullptr;
int g_Fill = kBatchHeader;
int g_SlotEvents[kPlayerSlots] = {};
std::deque<std::vector<uint8_t>> g_Pending;

// The random bytes of a spell event come from a generator of the issuing peer's own: the shared
// generator must draw the same on every peer, and only the issuer writes the event.
// It starts from the match seed, the player and the tick, so a replayed match draws the same.
uint32_t g_EventRandom = 0;
void EventRandomStart(int player) {
  g_EventRandom =
      (g_Session.gameSeed * 2654435761u) ^ (g_Sim.tick * 40503u) ^ static_cast<uint32_t>(player);
}
uint8_t EventRandomByte() {
  g_EventRandom = g_EventRandom * 1103515245u + 12345u;
  return static_cast<uint8_t>(g_EventRandom >> 16);
}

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

// Writes an event built in `e`: into the host's batch, or as a type-5 message to the host.
void Emit(const uint8_t* e, int size) {
  if (g_Sim.sessionRole == kRoleHost) {
    if (g_BatchBuffer == nullptr || g_Fill + size > kBatchLimit) return;
    std::memcpy(g_BatchBuffer + g_Fill, e, static_cast<size_t>(size));
    g_Fill += size;
    return;
  }
  if (g_Sim.sessionRole != kRoleClient || g_Net.message == nullptr) return;
  // A client's share of one turn is bounded; the host would drop the rest anyway.
  if (g_Net.turnEventsTick != g_Session.releasedTick) {
    g_Net.turnEventsTick = g_Session.releasedTick;
    g_Net.turnEventsSent = 0;
  }
  if (g_Net.turnEventsSent >= kClientEventsPerTurn) return;
  ++g_Net.turnEventsSent;
  uint8_t* m = Net_BeginMessage(5);
  m[11] = g_Sim.localPlayer;
  std::memcpy(m + kMessageHeader, e, static_cast<size_t>(size));
  Net_SendToSlot(0, m, kMessageHeader + size);
}

}  // namespace

// ---- Cancel filter ---------------------------------------------------------------------------

CancelFilter g_CancelFilter;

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
  ++g_SlotEvents[slot];
  std::memcpy(g_BatchBuffer + g_Fill, event, static_cast<size_t>(length));
  g_Fill += length;
  return true;
}

bool Net_ReceiveBatch(const uint8_t* m, int length) {
  if (length < kBatchHeader || length > kBatchLimit ||
      static_cast<int>(Net_Read32(m + 4)) != length)
    return false;
  const uint32_t R = Net_Read32(m + 12);
  // Turns come one after another, and never for a tick this peer has already run.
  if (R != g_Session.releasedTick + 8 || R < g_Sim.tick + 8) return false;
  for (int at = kBatchHeader; at < length;) {
    if (length - at < 8) return false;
    const int size = Event_Size(m[at + 4], m[at + 5]);
    if (size == 0 || at + size > length || !Event_Validate(m + at, size, -1, false)) return false;
    // Every event of the turn was given before the host filled it, at the last release.
    if (Net_Read32(m + at) > R - 8) return false;
    at += size;
  }
  if (static_cast<int>(g_Pending.size()) >= kPendingBatchLimit) return false;
  g_Pending.emplace_back(m, m + length);
  g_Session.releasedTick = R;
  ++g_Net.turnsReceived;
  return true;
}

void Net_ApplyEventBatch(const uint8_t* batch) {
  const int length = static_cast<int>(Net_Read32(batch + 4));
  const int32_t R = static_cast<int32_t>(Net_Read32(batch + 12));
  for (int at = kBatchHeader; at + 8 <= length;) {
    const uint8_t* e = batch + at;
    const int size = Event_Size(e[4], e[5]);
    if (size == 0 || at + size > length) return;  // an unknown kind ends the batch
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
    if (R - 8 != g_Sim.tick) return;
    Net_ApplyEventBatch(b.data());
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
  if (g_Sim.tick != g_Session.releasedTick) return;
  g_Session.releasedTick += 8;
  g_BatchBuffer[8] = 4;
  Net_Write32(g_BatchBuffer + 4, static_cast<uint32_t>(g_Fill));
  Net_Write32(g_BatchBuffer + 12, g_Session.releasedTick);
  for (int s = 1; s < kPlayerSlots; ++s) {
    if (g_Session.slots[s].inUse == 0 && s != g_Session.ownSlot)
      Net_SendToSlot(s, g_BatchBuffer, g_Fill);
  }
  Net_ApplyEventBatch(g_BatchBuffer);
  g_Fill = kBatchHeader;
  std::memset(g_BatchBuffer + kBatchHeader, 0, kBatchLimit - kBatchHeader);
  for (int& n : g_SlotEvents) n = 0;
}

// ---- Writers -----------------------------------------------------------------------------------

void NetEvent_WriteBuild(int player, int kind, int x, int z, int rotation) {
  if (player < 0 || player > 3 || kind < 0 || kind >= kinds::kKindCount) return;
  uint8_t e[24];
  uint8_t* q = Header(e, 24, kind < kinds::kFirstWeapon ? kActBuild : kActProduce, 0,
                      player | kOwnerBuild, kNone);
  Net_Write16(q, static_cast<uint16_t>(kind));
  Net_Write16(q + 2, static_cast<uint16_t>(x));
  Net_Write16(q + 4, static_cast<uint16_t>(z));
  Net_Write16(q + 6, static_cast<uint16_t>(rotation & 3));
  Net_Write16(q + 8, static_cast<uint16_t>(player));
  Net_Write16(q + 10, static_cast<uint16_t>(kinds::BuildTime(kind) * 16));
  Net_Write16(q + 12, kNone);
  Emit(e, 24);
}

void NetEvent_WriteRepair(int player, int piece, int hitPoints) {
  if (player < 0 || player > 3 || !Piece_IsActive(player, piece)) return;
  const CastlePiece& c = g_Players[player].pieces[piece];
  if (c.state & 0x4000) return;  // already under repair
  if (hitPoints < 1 || hitPoints > 255) return;
  uint8_t e[20];
  uint8_t* q = Header(e, 20, kActRepair, 0, player | kOwnerBuild, piece);
  Net_Write16(q, static_cast<uint16_t>(PlacementKind(c.placement)));
  Net_Write16(q + 2, static_cast<uint16_t>(player));
  Net_Write16(q + 4, static_cast<uint16_t>(piece));
  Net_Write16(q + 6, static_cast<uint16_t>(hitPoints));
  Emit(e, 20);
}

void NetEvent_WriteUpgrade(int player, int firstKind, int third) {
  if (player < 0 || player > 3) return;
  const int last = firstKind == 0 ? 5 : firstKind;
  const int step = third - firstKind;
  if (!Event_UpgradeRangeValid(firstKind, last, step)) return;
  uint8_t e[16];
  uint8_t* q = Header(e, 16, kActUpgrade, 0, player | kOwnerUpgrade, firstKind);
  const PlayerRecord& r = g_Players[player];
  q[0] = static_cast<uint8_t>(firstKind);
  q[1] = static_cast<uint8_t>(last);
  q[2] = static_cast<uint8_t>(player);
  q[3] = firstKind < kinds::kFirstWeapon ? r.pieceHead : r.weaponHead;
  q[4] = static_cast<uint8_t>(static_cast<int8_t>(step));
  Emit(e, 16);
  // The walls' range brings the gates' upgrade with it, as a second event.
  if (firstKind == 0) Cmd_Upgrade(player, 12, 13);
}

void NetEvent_WriteResearch(int player, int item) {
  if (player < 0 || player > 3 || item < 90 || item > 109) return;
  uint8_t e[12];
  uint8_t* q = Header(e, 12, kActResearch, 0, player | kOwnerResearch, item);
  q[0] = static_cast<uint8_t>(item);
  q[1] = static_cast<uint8_t>(player);
  Emit(e, 12);
}

void NetEvent_WriteLearnSpell(int player, int cancel) {
  if (player < 0 || player > 3) return;
  uint8_t e[12];
  uint8_t* q = Header(e, 12, kEventLearnSpell, 0, player | kOwnerResearch, kNone);
  q[0] = cancel ? 1 : 0;
  q[1] = static_cast<uint8_t>(player);
  Emit(e, 12);
}

void NetEvent_WriteSetTarget(int player, int target, int index) {
  if (player < 0 || player > 3 || target < 0 || target > 3 || target == player) return;
  if (index < 0 || index > 2) return;
  uint8_t e[12];
  uint8_t* q = Header(e, 12, kEventSetTarget, 0, player | kOwnerKeep, kNone);
  q[0] = static_cast<uint8_t>(target);
  q[1] = static_cast<uint8_t>(index);
  q[2] = static_cast<uint8_t>(player);
  Emit(e, 12);
}

void NetEvent_WritePlayerSetting(int player, int setting, int a, int b) {
  if (player < 0 || player > 3 || setting < 0 || setting > kSettingLast) return;
  uint8_t e[20];
  uint8_t* q = Header(e, 20, kEventPlayerSetting, 0, player | kOwnerKeep, kNone);
  q[0] = static_cast<uint8_t>(setting);
  q[1] = static_cast<uint8_t>(player);
  Net_Write32(q + 4, static_cast<uint32_t>(a));
  Net_Write32(q + 8, static_cast<uint32_t>(b));
  // Refused here as the receivers would refuse it: nothing goes out that no peer carries out.
  if (!Event_Validate(e, 20, player, false)) return;
  Emit(e, 20);
}

void NetEvent_WriteCancelResearch(int player, int reason) {
  if (player < 0 || player > 3) return;
  uint8_t e[16];
  // The slot byte is not set by the order; a fixed value keeps every peer's filter alike.
  uint8_t* q = Header(e, 16, kActCancelResearch, 0, player | kOwnerResearch, kNone);
  q[4] = static_cast<uint8_t>(reason);
  q[5] = static_cast<uint8_t>(player);
  Emit(e, 16);
}

void NetEvent_WriteSendGold(int player, int target, int amount) {
  if (player < 0 || player > 3 || target < 0 || target > 3 || target == player) return;
  if (amount < 1 || amount > 0x3FFF) return;
  uint8_t e[12];
  uint8_t* q = Header(e, 12, kActSendGold, 0, player | kOwnerSendGold, kNone);
  Net_Write16(q, static_cast<uint16_t>(amount));
  q[2] = static_cast<uint8_t>(player);
  q[3] = static_cast<uint8_t>(target);
  Emit(e, 12);
}

void NetEvent_WriteFire(int player, int slot) {
  if (player < 0 || player > 3 || slot < 0 || slot >= kWeaponSlots) return;
  const WeaponSlot& s = g_Players[player].weapons[slot];
  const int k = PlacementKind(s.placement);
  uint8_t e[28];
  uint8_t* q = Header(e, 28, kActFire, 0, player, slot);
  if (k >= kinds::kFirstWeapon && k < kinds::kZeppelin) {
    const int h = s.w.orientation & 0x3FF;
    const int el = s.w.orientation >> 10;
    const int32_t heading = (g_Players[player].rotation * 1024 - h * 91 / 16) & 0xFFF;
    const int32_t x = Castle_WeaponCoord(player, slot, 'x');
    const int32_t y = Castle_WeaponCoord(player, slot, 'y');
    const int32_t z = Castle_WeaponCoord(player, slot, 'z');
    Net_Write16(q, static_cast<uint16_t>(k - 34));
    Net_Write16(q + 2, static_cast<uint16_t>(x + ((Math_Sin(heading) * kinds::Barrel(k)) >> 12)));
    Net_Write16(q + 4, static_cast<uint16_t>(y));
    Net_Write16(q + 6, static_cast<uint16_t>(z + ((Math_Cos(heading) * kinds::Barrel(k)) >> 12)));
    Net_Write16(q + 8, s.w.power);
    Net_Write16(q + 10, static_cast<uint16_t>(heading));
    Net_Write16(q + 12, static_cast<uint16_t>((el + 5) * 11));
    Net_Write32(q + 16, static_cast<uint32_t>(g_ShotSim.ticks));
  }
  Emit(e, 28);
}

void NetEvent_WriteDemolish(int player, int kind, int index) {
  if (player < 0 || player > 3 || kind < 0 || kind >= kinds::kKindCount) return;
  const bool piece = kind < kinds::kFirstWeapon;
  if (piece ? !Piece_IsActive(player, index) : !Weapon_IsActive(player, index)) return;
  uint8_t e[16];
  uint8_t* q = Header(e, 16, kActDemolish, 0, player | kOwnerDemolish, index);
  Net_Write16(q, static_cast<uint16_t>(kind));
  Net_Write16(q + 2, static_cast<uint16_t>(player));
  Net_Write16(q + 4, static_cast<uint16_t>(index));
  Emit(e, 16);
}

void NetEvent_WriteCastSpell(int player, int target, int spell, int count) {
  if (player < 0 || player > 3 || spell < 110 || spell > 125 || count < 1 || count > 255) return;
  uint8_t e[36];
  uint8_t* q = Header(e, 36, kActFire, 1, player, spell);
  q[0] = static_cast<uint8_t>(target);
  q[1] = static_cast<uint8_t>(count);
  EventRandomStart(player);
  const int low = EventRandomByte();
  Net_Write16(q + 2, static_cast<uint16_t>((low | (EventRandomByte() << 8)) & 0x7FFF));
  for (int i = 0; i < 24; ++i) q[4 + i] = EventRandomByte();
  Emit(e, 36);
}

void NetEvent_WriteSetHeading(int player, int slot, int value) {
  if (player < 0 || player > 3 || slot < 0 || slot >= kWeaponSlots) return;
  if ((value & 0x3FF) >= 720) return;
  uint8_t e[12];
  uint8_t* q = Header(e, 12, kActSetHeading, 0, player | kOwnerSetHeading, slot);
  Net_Write16(q, static_cast<uint16_t>(value));
  Emit(e, 12);
}

void NetEvent_PlayerLeft(int player) {
  if (g_Sim.sessionRole != kRoleHost || player < 0 || player > 3) return;
  uint8_t e[12];
  const int own = g_Session.ownSlot >= 0 && g_Session.ownSlot < 4 ? g_Session.ownSlot : 0;
  uint8_t* q = Header(e, 12, kActImpact, 6, own | 0x20, 0);
  q[0] = static_cast<uint8_t>(player);
  Emit(e, 12);
}
