/*
 * Turns the lobby's state in g_Slots and g_Setup into two fixed byte layouts and back. A client's
 * Setup_PackLocalSlot is answered on the host by Setup_ApplySlotMessage, which marks the set-up
 * changed; the host's Setup_PackMessage is taken over on the clients by Setup_ApplyMessage. Each
 * pair shares the offsets below, so a field has to move in both at once. The appliers check role,
 * length and ranges before they store anything, and a refused message leaves the state as it was.
 */
#include "game/frontend/lobby_messages.h"

#include <cstdio>
#include <cstring>

#include "game/core/session_services.h"
#include "game/frontend/new_player.h"
#include "game/frontend/setup_record.h"
#include "game/sim/session_hooks.h"
#include "game/sim/setup_options.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"

namespace fe {

namespace {

// The lobby info: four slot entries, then the rule options.
constexpr int kEntriesAt = 12;
constexpr int kEntrySize = 36;
// A slot entry's fields.
constexpr int kEntryNameAt = 0;
constexpr int kEntryReadyAt = 24;
constexpr int kEntryTeamAt = 28;
constexpr int kEntryFactionAt = 29;
constexpr int kEntrySpareAt = 30;
constexpr int kEntryKindAt = 31;
constexpr int kEntryComputerAt = 32;
constexpr int kEntryMultiplierAt = 33;
constexpr int kEntryNameSourceAt = 34;
// The options: the first five counters a byte each, then the others.
constexpr int kCountersAt = 172;
constexpr int kByteCounters = 5;
constexpr int kWindChangeAt = 177;
constexpr int kMapChoiceAt = 178;
constexpr int kCeaseFireAt = 179;
constexpr int kGameTypeAt = 180;
constexpr int kRulesBaseAt = 181;
constexpr int kReservedAt = 182;
constexpr int kPlayTimeAt = 184;
constexpr int kStartGoldAt = 188;
constexpr int kSwitchBitsAt = 192;
// The switch bits are the last field: 192 + 4 = 196. A field added behind them has to raise the
// message size too.
static_assert(kSwitchBitsAt + 4 == kLobbyInfoSize);
// Bytes 156-171 after the entries are unused.
static_assert(kEntriesAt + kEntrySize * kPlayerSlots + 16 == kCountersAt);

// The lobby data: the client's own slot.
constexpr int kDataNameAt = 12;
// The name ends at byte 35; bytes 36-40 and 45-47 are neither filled nor read here.
constexpr int kDataFactionAt = 41;
constexpr int kDataSpareAt = 42;
constexpr int kDataKindAt = 43;
constexpr int kDataComputerAt = 44;
static_assert(kDataComputerAt < kLobbyDataSize);

// The switch each bit carries, in the order of the set-up screens' controls.
constexpr int kBitSwitch[15] = {kSwitchTreasury,    kSwitchStonemason,      kSwitchSmithy,
                                kSwitchInventor,    kSwitchWizardTower,     kSwitchTimeLimit,
                                kSwitchBuildings,   kSwitchSpells,          kSwitchResearch,
                                kSwitchResearchTwo, kSwitchFactionResearch, kSwitchCarrier,
                                kSwitchDaylight,    kSwitchNightRest,       kSwitchNightWork};
// The time limits the counter's steps reach.
constexpr int32_t kTimeLimits[8] = {5, 10, 15, 20, 30, 45, 60, 240};

// Low byte first whatever the machine's own order: 20000 (0x4E20) becomes 20 4E 00 00 in hex.
void Write32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Accepts only the listed steps, so 30 passes and 25 does not.
bool IsTimeLimit(uint32_t v) {
  for (int32_t t : kTimeLimits) {
    if (static_cast<uint32_t>(t) == v) return true;
  }
  return false;
}

// A 24-byte name field copied with its terminator forced at byte 23.
void CopyName(char* to, const uint8_t* from) {
  std::memcpy(to, from, 24);
  to[23] = 0;
}

// Kind and computer choice can be negative, so their bytes are read as signed: 0xFE is kind -2, a
// human, and 0xFF is -1, nobody. Kinds 0-9 are the computer levels.
bool EntryValid(const uint8_t* e) {
  const int team = static_cast<int8_t>(e[kEntryTeamAt]);
  const int kind = static_cast<int8_t>(e[kEntryKindAt]);
  const int computer = static_cast<int8_t>(e[kEntryComputerAt]);
  return InRange(team, 0, 3) && InRange(kind, -2, 9) && InRange(computer, -1, 2) &&
         InRange(e[kEntryMultiplierAt], 0, 4);
}

bool OptionsValid(const uint8_t* m) {
  // Highest values of the first five counters, in their order in the message. The bytes are
  // unsigned, so no lower bound is needed.
  static constexpr int kCounterMax[kByteCounters] = {5, 5, 12, 10, 8};
  for (int i = 0; i < kByteCounters; ++i) {
    if (m[kCountersAt + i] > kCounterMax[i]) return false;
  }
  return m[kWindChangeAt] <= 5 && m[kMapChoiceAt] <= 28 && m[kCeaseFireAt] <= 5 &&
         m[kGameTypeAt] <= 4 && m[kRulesBaseAt] <= 1 && IsTimeLimit(Read32(m + kPlayTimeAt)) &&
         Read32(m + kStartGoldAt) <= 20000;
}

}  // namespace

int Lobby_SwitchOfBit(int bit) { return bit >= 0 && bit < 15 ? kBitSwitch[bit] : -1; }

void Setup_PackLocalSlot(uint8_t* m) {
  const int own = g_Slots.ownSlot;
  // Without a valid own slot the message buffer is left untouched.
  if (own < 0 || own >= kPlayerSlots) return;
  const SetupSlot& s = g_Slots.slots[own];
  std::memcpy(m + kDataNameAt, s.name, 24);
  m[kDataFactionAt] = s.factionChoice;
  m[kDataSpareAt] = s.spareByte;
  m[kDataKindAt] = static_cast<uint8_t>(s.slotKind);
  m[kDataComputerAt] = static_cast<uint8_t>(s.computerNameChoice);
}

bool Setup_ApplySlotMessage(const uint8_t* m, int length, int slot) {
  if (m == nullptr || length != kLobbyDataSize) return false;
  // Slot 0 is refused because it is the host's own and no client may write it.
  if (g_Sim.sessionRole != kRoleHost || slot < 1 || slot >= kPlayerSlots) return false;
  // Changes go into a copy, and Slots_Set stores it once the checks below have passed.
  SetupSlot s = g_Slots.slots[slot];
  if (::Net_Slots()[slot].inUse != 0) return false;  // nobody joined through this slot
  if (static_cast<int8_t>(m[kDataKindAt]) != -2 || m[kDataFactionAt] >= kLobbyFactions)
    return false;
  s.factionChoice = m[kDataFactionAt];
  s.spareByte = m[kDataSpareAt];
  s.slotKind = -2;  // the sender's computer choice means nothing for a human slot
  s.occupied = 1;
  const char* name = reinterpret_cast<const char*>(m + kDataNameAt);
  // The terminator is looked for first, because the name check and strlen would otherwise read on
  // past the 24-byte field.
  if (std::memchr(name, 0, 24) != nullptr && Text_IsValidName(name)) {
    // Clearing the field removes the tail of a longer old name, which Setup_PackMessage would send
    // along with its 24 bytes.
    std::memset(s.name, 0, sizeof s.name);
    std::memcpy(s.name, name, std::strlen(name));
  } else {
    // The name a fresh profile gets, numbered by the slot.
    std::memset(s.name, 0, sizeof s.name);
    std::snprintf(s.name, sizeof s.name, "Spieler %d", slot + 1);
  }
  Slots_Set(slot, s);
  // Lobby_FrameStep sees this mark and sends the lobby info out again.
  g_Setup.changed = 1;
  return true;
}

void Setup_PackMessage(uint8_t* m) {
  for (int i = 0; i < kPlayerSlots; ++i) {
    const SetupSlot& s = g_Slots.slots[i];
    uint8_t* e = m + kEntriesAt + kEntrySize * i;
    // A computer's slot sends no name, and Setup_ApplyMessage takes none for it; keep the two
    // conditions alike.
    if (s.slotKind < 0) std::memcpy(e + kEntryNameAt, s.name, 24);
    Write32(e + kEntryReadyAt, static_cast<uint32_t>(s.ready));
    e[kEntryTeamAt] = s.team;
    e[kEntryFactionAt] = s.factionChoice;
    e[kEntrySpareAt] = s.spareByte;
    e[kEntryKindAt] = static_cast<uint8_t>(s.slotKind);
    e[kEntryComputerAt] = static_cast<uint8_t>(s.computerNameChoice);
    e[kEntryMultiplierAt] = s.startMultiplier;
    e[kEntryNameSourceAt] = static_cast<uint8_t>(s.nameSource);
  }
  for (int i = 0; i < kByteCounters; ++i)
    m[kCountersAt + i] = static_cast<uint8_t>(g_Setup.counters[i]);
  m[kWindChangeAt] = static_cast<uint8_t>(g_Setup.counters[kCounterWindChange]);
  m[kMapChoiceAt] = static_cast<uint8_t>(g_Setup.mapChoice);
  m[kCeaseFireAt] = static_cast<uint8_t>(g_Setup.counters[kCounterCeaseFire]);
  m[kGameTypeAt] = static_cast<uint8_t>(g_Setup.gameType);
  m[kRulesBaseAt] = static_cast<uint8_t>(g_Setup.rulesBase);
  m[kReservedAt] = g_Setup.reserved;
  // Play time and start gold get four bytes because gold may go up to 20000, more than a byte
  // holds.
  Write32(m + kPlayTimeAt, static_cast<uint32_t>(g_Setup.counters[kCounterPlayTime]));
  Write32(m + kStartGoldAt, static_cast<uint32_t>(g_Setup.counters[kCounterStartGold]));
  uint32_t bits = 0;
  for (int k = 0; k < 15; ++k) {
    // Bit k stands for switch kBitSwitch[k], not for switch k. With just bits 0 and 5 set the word
    // is 33.
    if (g_Setup.switches[kBitSwitch[k]] != 0) bits |= 1u << k;
  }
  Write32(m + kSwitchBitsAt, bits);
}

bool Setup_ApplyMessage(const uint8_t* m, int length, int fromSlot) {
  if (m == nullptr || length != kLobbyInfoSize || fromSlot != 0) return false;
  if (g_Sim.sessionRole != kRoleClient) return false;
  // The entries and options are checked in full before the first one is stored; checking while
  // storing could leave half of a bad message applied.
  for (int i = 0; i < kPlayerSlots; ++i) {
    if (!EntryValid(m + kEntriesAt + kEntrySize * i)) return false;
  }
  if (!OptionsValid(m)) return false;
  const int own = g_Slots.ownSlot;
  for (int i = 0; i < kPlayerSlots; ++i) {
    const uint8_t* e = m + kEntriesAt + kEntrySize * i;
    SetupSlot s = g_Slots.slots[i];
    s.team = e[kEntryTeamAt];
    s.startMultiplier = e[kEntryMultiplierAt];
    // For the client's own slot the host decides team and start multiplier alone. Name, faction
    // and ready mark stay as chosen here, since the message may have been packed before the host
    // heard of them.
    if (i == own) {
      Slots_Set(i, s);
      continue;
    }
    s.factionChoice = e[kEntryFactionAt];
    s.spareByte = e[kEntrySpareAt];
    s.slotKind = static_cast<int8_t>(e[kEntryKindAt]);
    s.computerNameChoice = static_cast<int8_t>(e[kEntryComputerAt]);
    s.ready = static_cast<int32_t>(Read32(e + kEntryReadyAt));
    const int source = static_cast<int8_t>(e[kEntryNameSourceAt]);
    // A profile of the host's means nothing here.
    s.nameSource = static_cast<int8_t>(source >= 0 ? -2 : source);
    if (s.slotKind < 0) CopyName(s.name, e + kEntryNameAt);
    // Not sent but worked out: a slot counts as occupied when its kind is human (-2).
    s.occupied = s.slotKind == -2 ? 1 : 0;
    Slots_Set(i, s);
  }
  for (int i = 0; i < kByteCounters; ++i) g_Setup.counters[i] = m[kCountersAt + i];
  g_Setup.counters[kCounterWindChange] = m[kWindChangeAt];
  g_Setup.mapChoice = m[kMapChoiceAt];
  g_Setup.counters[kCounterCeaseFire] = m[kCeaseFireAt];
  g_Setup.gameType = m[kGameTypeAt];
  g_Setup.rulesBase = m[kRulesBaseAt];
  // Any other value than 0 is stored as 1.
  g_Setup.reserved = m[kReservedAt] != 0 ? 1 : 0;
  g_Setup.counters[kCounterPlayTime] = static_cast<int32_t>(Read32(m + kPlayTimeAt));
  g_Setup.counters[kCounterStartGold] = static_cast<int32_t>(Read32(m + kStartGoldAt));
  const uint32_t bits = Read32(m + kSwitchBitsAt);
  // Switches are written both on and off, so one the host has cleared is cleared here too. Bits
  // 15-31 are ignored.
  for (int k = 0; k < 15; ++k) g_Setup.switches[kBitSwitch[k]] = (bits >> k) & 1u;
  return true;
}

}  // namespace fe
