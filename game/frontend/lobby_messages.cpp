#include "game/frontend/lobby_messages.h"

#include <cstdio>
#include <cstring>

#include "game/core/session_services.h"
#include "game/frontend/new_player.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/slot_table.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"

namespace fe {

namespace {

constexpr int kPayload = 12;
constexpr int kEntrySize = 36;

constexpr int kBitSwitch[15] = {5, 8, 10, 12, 14, 1, 3, 6, 9, 11, 13, 15, 0, 2, 4};
// The time limits the counter's steps reach.
constexpr int32_t kTimeLimits[8] = {5, 10, 15, 20, 30, 45, 60, 240};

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

bool EntryValid(const uint8_t* e) {
  const int team = static_cast<int8_t>(e[28]);
  const int kind = static_cast<int8_t>(e[31]);
  const int computer = static_cast<int8_t>(e[32]);
  return InRange(team, 0, 3) && InRange(kind, -2, 9) && InRange(computer, -1, 2) &&
         InRange(e[33], 0, 4);
}

bool OptionsValid(const uint8_t* m) {
  static constexpr int kCounterMax[5] = {5, 5, 12, 10, 8};
  for (int i = 0; i < 5; ++i) {
    if (m[172 + i] > kCounterMax[i]) return false;
  }
  return m[177] <= 5 && m[178] <= 28 && m[179] <= 5 && m[180] <= 4 && m[181] <= 1 &&
         IsTimeLimit(Read32(m + 184)) && Read32(m + 188) <= 20000;
}

}  // namespace

int Lobby_SwitchOfBit(int bit) { return bit >= 0 && bit < 15 ? kBitSwitch[bit] : -1; }

void Setup_PackLocalSlot(uint8_t* m) {
  const int own = g_Slots.ownSlot;
  if (own < 0 || own >= kPlayerSlots) return;
  const SetupSlot& s = g_Slots.slots[own];
  std::memcpy(m + 12, s.name, 24);
  m[41] = s.factionChoice;
  m[42] = s.spareByte;
  m[43] = static_cast<uint8_t>(s.slotKind);
  m[44] = static_cast<uint8_t>(s.computerNameChoice);
}

bool Setup_ApplySlotMessage(const uint8_t* m, int length, int slot) {
  if (m == nullptr || length != kLobbyDataSize) return false;
  if (g_Sim.sessionRole != kRoleHost || slot < 1 || slot >= kPlayerSlots) return false;
  SetupSlot& s = g_Slots.slots[slot];
  if (::Net_Slots()[slot].inUse != 0) return false;  // nobody joined through this slot
  if (static_cast<int8_t>(m[43]) != -2 || m[41] >= kLobbyFactions) return false;
  s.factionChoice = m[41];
  s.spareByte = m[42];
  s.slotKind = -2;  // the sender's computer choice means nothing for a human slot
  s.occupied = 1;
  const char* name = reinterpret_cast<const char*>(m + 12);
  if (std::memchr(name, 0, 24) != nullptr && Text_IsValidName(name)) {
    std::memset(s.name, 0, sizeof s.name);
    std::memcpy(s.name, name, std::strlen(name));
  } else {
    // The name a fresh profile gets, numbered by the slot.
    std::memset(s.name, 0, sizeof s.name);
    std::snprintf(s.name, sizeof s.name, "Spieler %d", slot + 1);
  }
  g_Setup.changed = 1;
  return true;
}

void Setup_PackMessage(uint8_t* m) {
  for (int i = 0; i < kPlayerSlots; ++i) {
    const SetupSlot& s = g_Slots.slots[i];
    uint8_t* e = m + kPayload + kEntrySize * i;
    if (s.slotKind < 0) std::memcpy(e, s.name, 24);
    Write32(e + 24, static_cast<uint32_t>(s.ready));
    e[28] = s.team;
    e[29] = s.factionChoice;
    e[30] = s.spareByte;
    e[31] = static_cast<uint8_t>(s.slotKind);
    e[32] = static_cast<uint8_t>(s.computerNameChoice);
    e[33] = s.startMultiplier;
    e[34] = static_cast<uint8_t>(s.nameSource);
  }
  for (int i = 0; i < 5; ++i) m[172 + i] = static_cast<uint8_t>(g_Setup.counters[i]);
  m[177] = static_cast<uint8_t>(g_Setup.counters[7]);
  m[178] = static_cast<uint8_t>(g_Setup.mapChoice);
  m[179] = static_cast<uint8_t>(g_Setup.counters[6]);
  m[180] = static_cast<uint8_t>(g_Setup.gameType);
  m[181] = static_cast<uint8_t>(g_Setup.rulesBase);
  m[182] = g_Setup.reserved;
  Write32(m + 184, static_cast<uint32_t>(g_Setup.counters[8]));
  Write32(m + 188, static_cast<uint32_t>(g_Setup.counters[5]));
  uint32_t bits = 0;
  for (int k = 0; k < 15; ++k) {
    if (g_Setup.switches[kBitSwitch[k]] != 0) bits |= 1u << k;
  }
  Write32(m + 192, bits);
}

bool Setup_ApplyMessage(const uint8_t* m, int length, int fromSlot) {
  if (m == nullptr || length != kLobbyInfoSize || fromSlot != 0) return false;
  if (g_Sim.sessionRole != kRoleClient) return false;
  for (int i = 0; i < kPlayerSlots; ++i) {
    if (!EntryValid(m + kPayload + kEntrySize * i)) return false;
  }
  if (!OptionsValid(m)) return false;
  const int own = g_Slots.ownSlot;
  for (int i = 0; i < kPlayerSlots; ++i) {
    const uint8_t* e = m + kPayload + kEntrySize * i;
    SetupSlot& s = g_Slots.slots[i];
    s.team = e[28];
    s.startMultiplier = e[33];
    if (i == own) continue;
    s.factionChoice = e[29];
    s.spareByte = e[30];
    s.slotKind = static_cast<int8_t>(e[31]);
    s.computerNameChoice = static_cast<int8_t>(e[32]);
    s.ready = static_cast<int32_t>(Read32(e + 24));
    const int source = static_cast<int8_t>(e[34]);
    // A profile of the host's means nothing here.
    s.nameSource = static_cast<int8_t>(source >= 0 ? -2 : source);
    if (s.slotKind < 0) CopyName(s.name, e);
    s.occupied = s.slotKind == -2 ? 1 : 0;
  }
  for (int i = 0; i < 5; ++i) g_Setup.counters[i] = m[172 + i];
  g_Setup.counters[7] = m[177];
  g_Setup.mapChoice = m[178];
  g_Setup.counters[6] = m[179];
  g_Setup.gameType = m[180];
  g_Setup.rulesBase = m[181];
  g_Setup.reserved = m[182] != 0 ? 1 : 0;
  g_Setup.counters[8] = static_cast<int32_t>(Read32(m + 184));
  g_Setup.counters[5] = static_cast<int32_t>(Read32(m + 188));
  const uint32_t bits = Read32(m + 192);
  for (int k = 0; k < 15; ++k) g_Setup.switches[kBitSwitch[k]] = (bits >> k) & 1u;
  return true;
}

}  // namespace fe
