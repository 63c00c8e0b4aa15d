/*
 * Keeps the table of player slots and applies each set-up, lobby and session change to it. A slot
 * index is checked before use, and a bad one is ignored or read as 0. The functions change
 * different subsets of fields, so a join or a drop is a sequence of calls: clearing gives a slot
 * kind -1, and taking it gives kind -2 and marks it occupied.
 */
#include "game/sim/slot_table.h"

#include <cstring>

#include "game/sim/player_records.h"

SlotTable g_Slots;

namespace {

bool ValidSlot(int s) { return s >= 0 && s < kSetupSlotCount; }

}  // namespace

int Slots_Own() { return ValidSlot(g_Slots.ownSlot) ? g_Slots.ownSlot : 0; }

void Slots_Set(int slot, const SetupSlot& edited) {
  if (ValidSlot(slot)) g_Slots.slots[slot] = edited;
}

// Faction, start multiplier, occupied, ready and the spare byte keep their table values; only
// players, names, kinds and teams come from the set-up.
void Slots_TakeMatchSetup(const MatchSetup& setup) {
  for (int s = 0; s < kSetupSlotCount; ++s) {
    const SetupSlot& from = setup.slots[s];
    SetupSlot& to = g_Slots.slots[s];
    to.slotKind = from.slotKind;
    to.team = from.team;
    to.computerNameChoice = from.computerNameChoice;
    to.nameSource = from.nameSource;
    std::memset(to.name, 0, sizeof to.name);
    Text_CopyName24(to.name, from.name);
  }
}

void Slots_SetTeam(int slot, uint8_t team) {
  if (ValidSlot(slot)) g_Slots.slots[slot].team = team;
}

void Slots_SetKind(int slot, int8_t kind) {
  if (ValidSlot(slot)) g_Slots.slots[slot].slotKind = kind;
}

// Team and ready are left as they are. Kind -1 with name choice 0 is the pair Slots_IsOpen looks
// for.
void Slots_Clear(int slot) {
  if (!ValidSlot(slot)) return;
  SetupSlot& s = g_Slots.slots[slot];
  std::memset(s.name, 0, sizeof s.name);
  s.nameSource = -1;
  s.factionChoice = 0;
  s.startMultiplier = 0;
  s.slotKind = -1;
  s.computerNameChoice = 0;
  s.occupied = 0;
  s.spareByte = 0xFF;
}

void Slots_ClearAll() {
  // Teams, start multipliers and the spare bytes stay for the next lobby.
  for (SetupSlot& s : g_Slots.slots) {
    std::memset(s.name, 0, sizeof s.name);
    s.nameSource = -1;
    s.factionChoice = 0;
    s.slotKind = -1;
    s.computerNameChoice = 0;
    s.occupied = 0;
    s.ready = 0;
  }
}

// Not range-checked, so that -1 can be stored while a join is pending; Slots_Own then answers 0.
void Slots_SetOwn(int slot) { g_Slots.ownSlot = slot; }

void Slots_SetReady(int slot, int ready) {
  if (ValidSlot(slot)) g_Slots.slots[slot].ready = ready;
}

void Slots_Take(int slot) {
  if (!ValidSlot(slot)) return;
  SetupSlot& s = g_Slots.slots[slot];
  s.occupied = 1;
  s.slotKind = -2;
  s.computerNameChoice = 0;
  s.ready = 0;
}

void Slots_JoinOwn(int slot, const char* name, int nameSource) {
  if (!ValidSlot(slot)) return;
  SetupSlot& s = g_Slots.slots[slot];
  s.occupied = 1;
  s.slotKind = -2;
  s.nameSource = static_cast<int8_t>(nameSource);
  s.computerNameChoice = 0;
  Text_CopyName24(s.name, name ? name : "");
}

void Slots_SetNameSource(int slot, int nameSource) {
  if (ValidSlot(slot)) g_Slots.slots[slot].nameSource = static_cast<int8_t>(nameSource);
}

// For slots 1 to 3 the kind and the occupied mark are not touched, so whether they count as open
// rests on an earlier Slots_Clear or Slots_ClearAll. A client's call writes no names.
void Slots_ResetLobby(int host, const char* name, int nameSource, const char* openText) {
  for (int s = 0; s < kSetupSlotCount; ++s) {
    g_Slots.slots[s].team = static_cast<uint8_t>(s);
    g_Slots.slots[s].spareByte = 0;
  }
  if (host) {
    Text_CopyName24(g_Slots.slots[0].name, name ? name : "");
    // The host plays under its profile's name; a client sees the carried name.
    g_Slots.slots[0].nameSource = static_cast<int8_t>(nameSource);
    for (int s = 1; s < kSetupSlotCount; ++s)
      Text_CopyName24(g_Slots.slots[s].name, openText ? openText : "");
  }
  g_Slots.slots[0].occupied = 1;
  g_Slots.slots[0].slotKind = -2;
}

// Changes only the name and its source; kind and occupied are set by Slots_Take.
void Slots_JoinRemote(int slot) {
  if (!ValidSlot(slot)) return;
  // The joiner's name comes with its first slot message.
  g_Slots.slots[slot].nameSource = -2;
  std::memset(g_Slots.slots[slot].name, 0, sizeof g_Slots.slots[slot].name);
}

// Writes only the shown text. The slot becomes free to join through its kind, which Slots_Clear
// sets.
void Slots_Open(int slot, const char* openText) {
  if (ValidSlot(slot)) Text_CopyName24(g_Slots.slots[slot].name, openText ? openText : "");
}

int Slots_IsOpen(int slot) {
  if (!ValidSlot(slot)) return 0;
  const SetupSlot& s = g_Slots.slots[slot];
  return s.slotKind == -1 && s.computerNameChoice == 0 ? 1 : 0;
}
