// The four player slots (slot 0 is the host's) and which of them is this machine's: the one table
// of them. The set-up screens (scenario, hotseat, the lobby) edit it, the lobby messages carry it
// between the peers, and the network session changes it on every join, drop and reset; beside it
// the session keeps only what it alone knows of a slot (PlayerSlot). Written only through the
// functions below.
#pragma once

#include <cstdint>

#include "game/sim/match_setup.h"

struct SlotTable {
  int32_t ownSlot = 0;  // -1 while a join waits for the host's answer
  SetupSlot slots[kSetupSlotCount];
};
extern SlotTable g_Slots;

// This machine's slot, 0 while it has none.
int Slots_Own();
// 1 when a joiner may take the slot (empty and not closed).
int Slots_IsOpen(int slot);

// A slot as a set-up screen edited it, or as the host's lobby message has it (slots 0-3; others
// are ignored).
void Slots_Set(int slot, const SetupSlot& edited);
// The match set-up's players, names, kinds and teams: a network match plays what its set-up says.
void Slots_TakeMatchSetup(const MatchSetup& setup);

// What the session's joins, drops and resets do to the table.
void Slots_Clear(int slot);
void Slots_ClearAll();  // teams, start multipliers and the spare bytes stay for the next lobby
void Slots_SetOwn(int slot);
void Slots_SetReady(int slot, int ready);
void Slots_Take(int slot);  // a joiner connected to the slot
// This machine joined into the slot under the name from the profile source (0-9).
void Slots_JoinOwn(int slot, const char* name, int nameSource);
void Slots_SetNameSource(int slot, int nameSource);
// Fresh lobby slots: teams by slot, the host under its profile, the others open.
void Slots_ResetLobby(int host, const char* name, int nameSource, const char* openText);
void Slots_JoinRemote(int slot);                  // a network player took the slot, still nameless
void Slots_Open(int slot, const char* openText);  // a joined player left the slot: it is open
// The teams the host's match set-up gives.
void Slots_SetTeam(int slot, uint8_t team);
// The result screens' players of a match: a slot holds a human or nobody.
void Slots_SetKind(int slot, int8_t kind);
