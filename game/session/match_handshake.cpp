#include "game/session/match_handshake.h"

#include <cstddef>
#include <cstring>

#include "game/core/frontend_services.h"
#include "game/session/event_stream.h"
#include "game/sim/frontend_hooks.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/sim_state.h"
#include "platform/window/clock.h"

namespace session {

static_assert(offsetof(LevelRecord, skill) == 0x02 && offsetof(LevelRecord, personality) == 0x06);
static_assert(offsetof(LevelRecord, researchScript) == 0x0A &&
              offsetof(LevelRecord, startGold) == 0x14);
static_assert(offsetof(LevelRecord, platform) == 0xAC &&
              offsetof(LevelRecord, researchOffered) == 0xB4);
static_assert(offsetof(LevelRecord, colour) == 0xC8 && offsetof(LevelRecord, weaponKinds) == 0xCC);
static_assert(offsetof(LevelRecord, spellsOffered) == 0xDC &&
              offsetof(LevelRecord, gravity) == 0xEC);
static_assert(offsetof(LevelRecord, windStrength) == 0xF0 &&
              offsetof(LevelRecord, timeOfDay) == 0xF5);
static_assert(offsetof(LevelRecord, noNightFire) == 0xF6 &&
              offsetof(LevelRecord, aiNightWork) == 0xF7);
static_assert(offsetof(LevelRecord, farmhouseBonus) == 0xF9 &&
              offsetof(LevelRecord, phases) == 0xFC);
static_assert(offsetof(LevelRecord, startDelay) == 0x100 &&
              offsetof(LevelRecord, ceaseFire) == 0x104);
static_assert(offsetof(LevelRecord, unlock) == 0x124 && offsetof(LevelRecord, buildable) == 0x134);

namespace {

bool InUseClient(int s) { return s != g_Session.ownSlot && g_Session.slots[s].inUse == 0; }

// Sleep-and-poll until done() or the deadline; false when the deadline ended the wait.
template <typename Done>
bool Await(uint32_t sleepMs, Done done) {
  const uint32_t start = win_TimeGetTime();
  while (!done()) {
    if (win_TimeGetTime() - start > kHandshakeDeadlineMs) return false;
    win_Sleep(sleepMs);
    Net_Poll();
  }
  return true;
}

void WriteRecord(uint8_t* at, const ResultRecord& r) {
  std::memset(at, 0, kResultRecordBytes);
  std::memcpy(at, r.name, 23);
  const int32_t words[9] = {r.damageDealt,   r.goldOnShots, r.researchSpending,
                            r.spellSpending, r.unused40,    r.timeSurvived,
                            r.gold,          r.castleWorth, r.unused56};
  for (int i = 0; i < 9; ++i) Net_Write32(at + 24 + 4 * i, static_cast<uint32_t>(words[i]));
  Net_Write16(at + 60, r.shots);
  Net_Write16(at + 62, r.hits);
  Net_Write16(at + 64, static_cast<uint16_t>(r.population));
  Net_Write16(at + 66, r.populationLost);
}

void ReadRecord(const uint8_t* at, ResultRecord* r) {
  std::memcpy(r->name, at, 24);
  r->name[23] = '\0';
  int32_t* words[9] = {&r->damageDealt,   &r->goldOnShots, &r->researchSpending,
                       &r->spellSpending, &r->unused40,    &r->timeSurvived,
                       &r->gold,          &r->castleWorth, &r->unused56};
  for (int i = 0; i < 9; ++i) *words[i] = static_cast<int32_t>(Net_Read32(at + 24 + 4 * i));
  r->shots = Net_Read16(at + 60);
  r->hits = Net_Read16(at + 62);
  r->population = static_cast<int16_t>(Net_Read16(at + 64));
  r->populationLost = Net_Read16(at + 66);
}

}  // namespace

void Net_BuildGameSetup(const MatchSetup& setup) {
  uint8_t* m = Net_BeginMessage(1);
  Match_BuildConfigured(setup);
  for (int s = 0; s < kPlayerSlots; ++s) {
    PlayerSlot& slot = g_Session.slots[s];
    slot.playerIndex = static_cast<int8_t>(MatchSetup_SlotPlayer(setup, s));
    m[4432 + s] = slot.inUse;
    const bool none = slot.playerIndex < 0;
    m[4436 + s] = none ? 0xFF : setup.slots[s].team;
    m[4440 + s] = none ? 0xFF : static_cast<uint8_t>(slot.playerIndex);
  }
}

void Net_SendSetupToClients() {
  uint8_t* m = g_Net.message;
  m[8] = 1;
  std::memcpy(m + 12, &g_LevelRecords[0], sizeof(LevelRecord));
  for (int p = 0; p < 4; ++p) {
    for (int w = 0; w < kPlatformWords; ++w) {
      Net_Write32(m + 336 + 1024 * p + 4 * w, static_cast<uint32_t>(g_Platforms[p][w]));
    }
  }
  g_Session.gameSeed =
      (g_Net.fixedSeed >= 0 ? static_cast<uint32_t>(g_Net.fixedSeed) : win_TimeGetTime()) & 0xFFFFu;
  Net_Write32(m + 4444, g_Session.gameSeed);
  const int own = g_Session.ownSlot >= 0 && g_Session.ownSlot < 4 ? g_Session.ownSlot : 0;
  Match_SetRecordPlayer(g_Session.slots[own].playerIndex);
  for (int s = 1; s < kPlayerSlots; ++s) {
    if (!InUseClient(s)) continue;
    const int p = g_Session.slots[s].playerIndex;
    m[13] = static_cast<uint8_t>(p >= 0 && p < 4 ? p : 0);
    Net_SendToSlot(s, m, kGameSetupSize);
  }
}

bool Net_ReceiveGameSetup(const uint8_t* m) {
  if (g_Sim.matchRunning) return false;
  LevelRecord record;
  std::memcpy(&record, m + 12, sizeof record);
  if (Level_ValidateRecord(record, false) != kLevelOk) return false;
  int32_t platforms[4][kPlatformWords];
  for (int p = 0; p < 4; ++p) {
    if (Platform_Parse(m + 336 + 1024 * p, 1024, platforms[p]) != kLevelOk) return false;
  }
  // Teams and players of the four slots: players 0-3 at most once each, or none (0xFF).
  bool taken[4] = {};
  for (int s = 0; s < kPlayerSlots; ++s) {
    const uint8_t team = m[4436 + s];
    const uint8_t player = m[4440 + s];
    if ((player == 0xFF) != (team == 0xFF)) return false;
    if (player == 0xFF) continue;
    if (player > 3 || team > 3 || taken[player]) return false;
    taken[player] = true;
  }
  const int own = g_Session.ownSlot;
  if (own < 1 || own >= kPlayerSlots || m[4440 + own] == 0xFF ||
      m[4440 + own] != record.localPlayer)
    return false;
  for (int s = 0; s < kPlayerSlots; ++s) {
    g_Session.slots[s].team = m[4436 + s];
    g_Session.slots[s].playerIndex = static_cast<int8_t>(m[4440 + s]);
  }
  Match_TakeSentRecord(record, platforms);
  g_Session.gameSeed = Net_Read32(m + 4444) & 0xFFFFu;
  Sim_SetLocalPlayer(g_Session.slots[own].playerIndex);
  g_Session.setupReceived = 1;
  return true;
}

void Net_AwaitSetup() {
  // A new level: the host's back-to-menu message of the last match no longer counts.
  g_Net.backToMenu = 0;
  if (!Await(200, [] { return g_Session.setupReceived || g_Session.sessionLost; }))
    g_Session.sessionLost = 1;
}

void Net_AwaitAllReady() {
  for (PlayerSlot& s : g_Session.slots) s.resultReceived = 0;
  const auto allLoaded = [] {
    for (int s = 1; s < kPlayerSlots; ++s) {
      if (InUseClient(s) && g_Session.slots[s].state != kSlotLoaded) return false;
    }
    return true;
  };
  if (!Await(10, allLoaded)) {
    // Whoever has not loaded by now is dropped; the others start.
    for (int s = 1; s < kPlayerSlots; ++s) {
      if (InUseClient(s) && g_Session.slots[s].state != kSlotLoaded) Net_LoseSlot(s);
    }
  }
  for (PlayerSlot& s : g_Session.slots) s.state = kSlotStarted;
  Net_SendToClients(Net_BeginMessage(3), kMessageHeader, -1);
}

void Net_ReportReadyAndAwait() {
  Net_SendSlotState(kSlotLoaded);
  g_Net.startReceived = 0;
  if (!Await(5, [] { return g_Net.startReceived || g_Session.sessionLost; }))
    g_Session.sessionLost = 1;
}

void Net_SendStatSamplesNow() {
  if (g_Net.message == nullptr) return;
  uint8_t* m = Net_BeginMessage(8);
  const int idx = g_Sim.statIndex == 0 ? 0 : g_Sim.statIndex - 1;
  for (int p = 0; p < 4; ++p) {
    Net_Write16(m + 12 + 2 * p, g_Players[p].statScore[idx]);
    m[20 + p] = g_Players[p].taxRate;
  }
  Net_SendToClients(m, 24, -1);
}

void Net_SendOwnStatSampleNow() {
  if (g_Net.message == nullptr) return;
  uint8_t* m = Net_BeginMessage(9);
  const int p = g_Sim.localPlayer & 3;
  const int idx = g_Sim.statIndex == 0 ? 0 : g_Sim.statIndex - 1;
  m[11] = static_cast<uint8_t>(p);
  Net_Write16(m + 12, g_Players[p].statScore[idx]);
  m[14] = g_Players[p].taxRate;
  Net_SendToSlot(0, m, 16);
}

namespace {

// The {placement, target orientation} pairs of a player's weapons (units left out); the count.
int WeaponPairs(int p, uint8_t* out) {
  int n = 0;
  const PlayerRecord& r = g_Players[p];
  uint8_t i = r.weaponHead;
  for (int guard = 0; i < kWeaponSlots && guard < kWeaponSlots; ++guard) {
    const WeaponSlot& w = r.weapons[i];
    const int kind = PlacementKind(w.placement);
    if (!kinds::IsUnit(kind)) {
      Net_Write16(out + 4 * n, w.placement);
      Net_Write16(out + 4 * n + 2, w.w.targetOrientation);
      ++n;
    }
    i = w.next;
  }
  return n;
}

}  // namespace

void Net_SendAllWeaponTargetsNow() {
  if (g_Net.message == nullptr) return;
  uint8_t* m = Net_BeginMessage(22);
  int at = 16;
  for (int p = 0; p < 4; ++p) {
    const int n = WeaponPairs(p, m + at);
    m[12 + p] = static_cast<uint8_t>(n);
    at += 4 * n;
  }
  Net_SendToClients(m, at, -1);
}

void Net_SendOwnWeaponTargetsNow() {
  if (g_Net.message == nullptr) return;
  uint8_t* m = Net_BeginMessage(21);
  const int p = g_Sim.localPlayer & 3;
  const int n = WeaponPairs(p, m + 16);
  m[12] = static_cast<uint8_t>(n);
  m[13] = static_cast<uint8_t>(p);
  Net_SendToSlot(0, m, 16 + 4 * n);
}

void Net_SendGameOverNow() {
  if (g_Net.message == nullptr) return;
  Net_SendToClients(Net_BeginMessage(23), kMessageHeader, -1);
}

void Results_Fill(ResultRecord* out, int p, const char* name) {
  *out = ResultRecord{};
  Text_CopyName24(out->name, name ? name : "");
  if (p < 0 || p > 3) return;
  const PlayerRecord& r = g_Players[p];
  out->damageDealt = r.damageDone;
  out->goldOnShots = r.goldOnShots;
  out->researchSpending = r.goldOnResearch;
  out->spellSpending = r.goldOnSpells;
  out->timeSurvived = r.timeSeconds;
  out->gold = r.gold;
  out->castleWorth = Castle_Worth(p);
  out->shots = static_cast<uint16_t>(r.shotsFired);
  out->hits = r.hits;
  out->population = r.population;
  out->populationLost = r.peopleLost;
}

void Results_FillLocal() {
  for (int p = 0; p < 4; ++p) {
    PlayerSlot& slot = g_Session.slots[p];
    slot.playerIndex = static_cast<int8_t>(p);
    if (g_LevelRecords[0].platform[p] != 0xFF) {
      slot.slotKind = kKindHuman;
      Results_Fill(&g_Net.results[p], p, g_PlayerNames[p]);
    } else {
      slot.slotKind = kKindNone;
    }
  }
}

void Net_CollectAllResults() {
  const auto all = [] {
    for (int s = 1; s < kPlayerSlots; ++s) {
      if (InUseClient(s) && !g_Session.slots[s].resultReceived) return false;
    }
    return true;
  };
  Await(10, all);
  const int own = g_Session.ownSlot >= 0 && g_Session.ownSlot < 4 ? g_Session.ownSlot : 0;
  Results_Fill(&g_Net.results[0], g_Sim.localPlayer, g_Session.slots[own].name);
  for (int s = 0; s < kPlayerSlots; ++s) {
    const PlayerSlot& slot = g_Session.slots[s];
    const int p = slot.playerIndex;
    if (slot.slotKind == kKindNone || p < 0 || p > 3) continue;
    g_Net.results[s].timeSurvived = g_Players[p].timeSeconds;
    // Computer players' records come from their player records, all figures included.
    if (slot.slotKind >= 0) Results_Fill(&g_Net.results[s], p, g_PlayerNames[p]);
  }
  uint8_t* m = Net_BeginMessage(29);
  for (int s = 0; s < 4; ++s) WriteRecord(m + 12 + kResultRecordBytes * s, g_Net.results[s]);
  Net_SendToClients(m, 284, -1);
}

void Net_ExchangeOwnResult() {
  g_Net.allResultsReceived = 0;
  const int own = g_Session.ownSlot >= 0 && g_Session.ownSlot < 4 ? g_Session.ownSlot : 0;
  ResultRecord mine;
  Results_Fill(&mine, g_Sim.localPlayer, g_Session.slots[own].name);
  uint8_t* m = Net_BeginMessage(28);
  WriteRecord(m + 12, mine);
  Net_SendToSlot(0, m, 80);
  if (!Await(200, [] { return g_Net.allResultsReceived || g_Session.sessionLost; }))
    g_Session.sessionLost = 1;
}

void Net_ReceiveResultRecord(int slot, const uint8_t* m) {
  if (slot < 1 || slot >= kPlayerSlots) return;
  ReadRecord(m + 12, &g_Net.results[slot]);
  g_Session.slots[slot].resultReceived = 1;
}

void Net_ReceiveAllResults(const uint8_t* m) {
  for (int s = 0; s < 4; ++s) ReadRecord(m + 12 + kResultRecordBytes * s, &g_Net.results[s]);
  g_Net.allResultsReceived = 1;
}

}  // namespace session
