/*
 * Carries a network match through its start, its play and its results, with a host half and a
 * client half for each step. The host sends the set-up, and the client checks and stores it, then
 * reports that it has loaded. Once the clients have loaded, or the deadline has dropped the late
 * ones, the host sends the start. At the end clients send their own result and the host returns
 * the full table. The waits share one loop that polls the network until a flag in g_Net or
 * g_Session changes, so flags must be cleared before the wait they belong to. Outgoing messages
 * are built in the shared buffer g_Net.message.
 */
#include "game/session/match_handshake.h"

#include <cstring>

#include "game/core/frontend_services.h"
#include "game/session/event_stream.h"
#include "game/session/session_messages.h"
#include "game/sim/frontend_hooks.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "platform/window/clock.h"

namespace session {

namespace {

// A slot counts as a client when its inUse field is 0, not when it is set; the own slot never
// counts.
bool InUseClient(int s) { return s != g_Slots.ownSlot && g_Session.slots[s].inUse == 0; }

// Sleep-and-poll until done() or the deadline; false when the deadline ended the wait.
template <typename Done>
bool Await(uint32_t sleepMs, Done done) {
  // The unsigned difference stays right when the millisecond clock wraps. The condition is tested
  // before the deadline, so one that already holds returns true without sleeping or polling.
  const uint32_t start = win_TimeGetTime();
  while (!done()) {
    if (win_TimeGetTime() - start > kHandshakeDeadlineMs) return false;
    win_Sleep(sleepMs);
    Net_Poll();
  }
  return true;
}

// The set-up message's slot bytes, from the match's build until the message goes out.
GameSetupSlots g_SetupSlots;

}  // namespace

// The match is built first, then the slot bytes are taken from the session's slots. A slot without
// a player gets the no-player mark for both team and player, because the receiver refuses a set-up
// where just one of them has it.
void Net_BuildGameSetup(const MatchSetup& setup) {
  Match_BuildConfigured(setup);
  for (int s = 0; s < kPlayerSlots; ++s) {
    PlayerSlot& slot = g_Session.slots[s];
    slot.playerIndex = static_cast<int8_t>(MatchSetup_SlotPlayer(setup, s));
    g_SetupSlots.inUse[s] = slot.inUse;
    const bool none = slot.playerIndex < 0;
    g_SetupSlots.team[s] = none ? kSetupNoPlayer : setup.slots[s].team;
    g_SetupSlots.player[s] = none ? kSetupNoPlayer : static_cast<uint8_t>(slot.playerIndex);
  }
}

void Net_SetSetupSlots(const GameSetupSlots& slots) { g_SetupSlots = slots; }

void Net_SendSetupToClients() {
  GameSetupMessage setup;
  setup.record = g_LevelRecords[0];
  setup.platforms = g_Platforms;
  setup.slots = g_SetupSlots;
  // A negative fixed seed means the clock supplies one. Either way 16 bits remain, so 70000
  // becomes 4464, and the client applies the same mask so that both sides hold an equal seed.
  g_Session.gameSeed =
      (g_Net.fixedSeed >= 0 ? static_cast<uint32_t>(g_Net.fixedSeed) : win_TimeGetTime()) & 0xFFFFu;
  setup.seed = g_Session.gameSeed;
  const int own = g_Slots.ownSlot >= 0 && g_Slots.ownSlot < 4 ? g_Slots.ownSlot : 0;
  Match_SetRecordPlayer(g_Session.slots[own].playerIndex);
  for (int s = 1; s < kPlayerSlots; ++s) {
    if (!InUseClient(s)) continue;
    // Each client's record names its own player.
    const int p = g_Session.slots[s].playerIndex;
    setup.record.localPlayer = static_cast<uint8_t>(p >= 0 && p < 4 ? p : 0);
    Net_SendToSlot(s, g_Net.message, Msg_WriteGameSetup(g_Net.message, setup));
  }
}

// Everything is checked before anything is stored, so a refused message leaves the slots, the
// record and the seed as they were. A set-up arriving during a running match is refused as well.
bool Net_ReceiveGameSetup(const uint8_t* m, int length) {
  if (g_Sim.matchRunning) return false;
  GameSetupMessage setup;
  int32_t platforms[4][kPlatformWords];
  if (!Msg_ReadGameSetup(m, length, &setup, platforms)) return false;
  const LevelRecord& record = setup.record;
  if (Level_ValidateRecord(record, false) != kLevelOk) return false;
  // Teams and players of the four slots: players 0-3 at most once each, or none.
  bool taken[4] = {};
  for (int s = 0; s < kPlayerSlots; ++s) {
    const uint8_t team = setup.slots.team[s];
    const uint8_t player = setup.slots.player[s];
    if ((player == kSetupNoPlayer) != (team == kSetupNoPlayer)) return false;
    if (player == kSetupNoPlayer) continue;
    if (player > 3 || team > 3 || taken[player]) return false;
    taken[player] = true;
  }
  // The own slot must be a client's, 1 to 3, and its player must match the one the record names,
  // or this peer would control a different player than the others expect.
  const int own = g_Slots.ownSlot;
  if (own < 1 || own >= kPlayerSlots || setup.slots.player[own] == kSetupNoPlayer ||
      setup.slots.player[own] != record.localPlayer)
    return false;
  for (int s = 0; s < kPlayerSlots; ++s) {
    Slots_SetTeam(s, setup.slots.team[s]);
    g_Session.slots[s].playerIndex = static_cast<int8_t>(setup.slots.player[s]);
  }
  Match_TakeSentRecord(record, platforms);
  g_Session.gameSeed = setup.seed & 0xFFFFu;
  Sim_SetLocalPlayer(g_Session.slots[own].playerIndex);
  // Set last, once the record, the seed and the local player are in place, because this flag ends
  // Net_AwaitSetup.
  g_Session.setupReceived = 1;
  return true;
}

void Net_AwaitSetup() {
  // A new level: the host's back-to-menu message of the last match no longer counts.
  g_Net.backToMenu = 0;
  // The received flag is not cleared here, so a set-up that came in before this call still counts.
  if (!Await(200, [] { return g_Session.setupReceived || g_Session.sessionLost; }))
    g_Session.sessionLost = 1;
}

void Net_AwaitAllReady() {
  // Cleared before play starts, so that Net_CollectAllResults waits for this match's records and
  // not the last one's.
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
  Net_SendToClients(g_Net.message, Msg_WriteHeaderOnly(g_Net.message, kMsgStart), -1);
}

void Net_ReportReadyAndAwait() {
  Net_SendSlotState(kSlotLoaded);
  // Cleared before the first poll of the wait, so a start left over from an earlier level cannot
  // end it.
  g_Net.startReceived = 0;
  if (!Await(5, [] { return g_Net.startReceived || g_Session.sessionLost; }))
    g_Session.sessionLost = 1;
}

void Net_SendStatSamplesNow() {
  if (g_Net.message == nullptr) return;
  // Reads the sample before statIndex: index 5 reads entry 4. Index 0 stays at 0 instead of going
  // negative.
  const int idx = g_Sim.statIndex == 0 ? 0 : g_Sim.statIndex - 1;
  StatSamples samples;
  for (int p = 0; p < 4; ++p) {
    samples.score[p] = g_Players[p].statScore[idx];
    samples.taxRate[p] = g_Players[p].taxRate;
  }
  Net_SendToClients(g_Net.message, Msg_WriteStatSamples(g_Net.message, samples), -1);
}

void Net_SendOwnStatSampleNow() {
  if (g_Net.message == nullptr) return;
  // The mask keeps the index within the four player records.
  const int p = g_Sim.localPlayer & 3;
  const int idx = g_Sim.statIndex == 0 ? 0 : g_Sim.statIndex - 1;
  Net_SendToSlot(
      0, g_Net.message,
      Msg_WriteOwnSample(g_Net.message, p, g_Players[p].statScore[idx], g_Players[p].taxRate));
}

namespace {

// The {placement, target orientation} pairs of a player's weapons (units left out); the count.
int WeaponPairs(int p, TargetPair* out) {
  int n = 0;
  const PlayerRecord& r = g_Players[p];
  uint8_t i = r.weaponHead;
  for (int guard = 0; i < kWeaponSlots && guard < kWeaponSlots; ++guard) {
    const WeaponSlot& w = r.weapons[i];
    const int kind = PlacementKind(w.placement);
    if (!kinds::IsUnit(kind)) {
      out[n++] = TargetPair{static_cast<uint16_t>(w.placement),
                            static_cast<uint16_t>(w.w.targetOrientation)};
    }
    i = w.next;
  }
  return n;
}

}  // namespace

void Net_SendAllWeaponTargetsNow() {
  if (g_Net.message == nullptr) return;
  TargetPair pairs[4][kWeaponSlots];
  const TargetPair* lists[4] = {pairs[0], pairs[1], pairs[2], pairs[3]};
  int counts[4];
  // Each list has its own row and count, so a player without weapons is sent as an empty list.
  for (int p = 0; p < 4; ++p) counts[p] = WeaponPairs(p, pairs[p]);
  Net_SendToClients(g_Net.message, Msg_WriteAllTargets(g_Net.message, lists, counts), -1);
}

void Net_SendOwnWeaponTargetsNow() {
  if (g_Net.message == nullptr) return;
  const int p = g_Sim.localPlayer & 3;
  TargetPair pairs[kWeaponSlots];
  const int n = WeaponPairs(p, pairs);
  Net_SendToSlot(0, g_Net.message, Msg_WriteOwnTargets(g_Net.message, p, pairs, n));
}

void Net_SendGameOverNow() {
  if (g_Net.message == nullptr) return;
  Net_SendToClients(g_Net.message, Msg_WriteHeaderOnly(g_Net.message, kMsgGameOver), -1);
}

// A null name becomes empty. A player outside 0-3 gets a record with just the name, its figures
// left cleared.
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

// Without a network, slot p plays player p. A platform byte of 0xFF in the level record marks an
// absent player, whose slot gets no kind and whose result is left untouched.
void Results_FillLocal() {
  for (int p = 0; p < 4; ++p) {
    PlayerSlot& slot = g_Session.slots[p];
    slot.playerIndex = static_cast<int8_t>(p);
    if (g_LevelRecords[0].platform[p] != 0xFF) {
      Slots_SetKind(p, kKindHuman);
      Results_Fill(&g_Net.results[p], p, g_PlayerNames[p]);
    } else {
      Slots_SetKind(p, kKindNone);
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
  // The outcome of the wait is ignored: after the deadline the host goes on with the records it
  // has, so one silent client cannot withhold the table from the rest.
  Await(10, all);
  const int own = g_Slots.ownSlot >= 0 && g_Slots.ownSlot < 4 ? g_Slots.ownSlot : 0;
  Results_Fill(&g_Net.results[0], g_Sim.localPlayer, g_Slots.slots[own].name);
  for (int s = 0; s < kPlayerSlots; ++s) {
    const PlayerSlot& slot = g_Session.slots[s];
    const int p = slot.playerIndex;
    const int kind = g_Slots.slots[s].slotKind;
    if (kind == kKindNone || p < 0 || p > 3) continue;
    // The host's own survival time replaces the one a client sent, so the table takes this figure
    // from a single simulation.
    g_Net.results[s].timeSurvived = g_Players[p].timeSeconds;
    // Computer players' records come from their player records, all figures included.
    if (kind >= 0) Results_Fill(&g_Net.results[s], p, g_PlayerNames[p]);
  }
  Net_SendToClients(g_Net.message, Msg_WriteAllResults(g_Net.message, g_Net.results), -1);
}

void Net_ExchangeOwnResult() {
  // Cleared before sending, so just a table received from now on ends the wait.
  g_Net.allResultsReceived = 0;
  const int own = g_Slots.ownSlot >= 0 && g_Slots.ownSlot < 4 ? g_Slots.ownSlot : 0;
  ResultRecord mine;
  Results_Fill(&mine, g_Sim.localPlayer, g_Slots.slots[own].name);
  Net_SendToSlot(0, g_Net.message, Msg_WriteResult(g_Net.message, mine));
  if (!Await(200, [] { return g_Net.allResultsReceived || g_Session.sessionLost; }))
    g_Session.sessionLost = 1;
}

void Net_ReceiveResultRecord(int slot, const uint8_t* m, int length) {
  // Slot 0 is refused because the host fills that record itself. The received flag is set after a
  // successful read, so a malformed message does not count as an answer.
  if (slot < 1 || slot >= kPlayerSlots) return;
  if (!Msg_ReadResult(m, length, &g_Net.results[slot])) return;
  g_Session.slots[slot].resultReceived = 1;
}

void Net_ReceiveAllResults(const uint8_t* m, int length) {
  // A table that cannot be read leaves the flag unset, and the client goes on waiting until its
  // deadline.
  if (Msg_ReadAllResults(m, length, g_Net.results)) g_Net.allResultsReceived = 1;
}

}  // namespace session
