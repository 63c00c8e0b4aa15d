// The four player slots as the set-up screens show and edit them (scenario, hotseat and the
// lobby; slot 0 is the host's) and which of them is this machine's. In a network game the
// session keeps the slots' connections itself and tells the lobby of each change a join, a drop
// or a reset makes here, through the lobby handlers below.
#pragma once

#include <cstdint>

#include "game/sim/match_setup.h"
#include "game/sim/session_hooks.h"

namespace fe {

struct SetupSlot {
  char name[24] = {};    // at most 23 characters and a terminator
  int32_t occupied = 0;  // a local, network or computer player holds the slot
  int32_t ready = 0;     // the player said ready
  uint8_t factionChoice = 0;
  int8_t computerNameChoice = 0;  // computer slot: its opponent 0-2; kind none: 0 open, -1 closed
  int8_t slotKind = -1;           // -2 human, -1 none, 0-9 computer level
  uint8_t team = 0;
  uint8_t spareByte = 0xFF;     // carried in the lobby messages only
  uint8_t startMultiplier = 0;  // 0-4
  int8_t nameSource = -1;       // 0-9 a profile, 10 default, -1 empty, -2 own, -3 computer
};

struct SlotTable {
  int32_t ownSlot = 0;  // -1 while a join waits for the host's answer
  SetupSlot slots[kPlayerSlots];
};
extern SlotTable g_Slots;

// This machine's slot, 0 while it has none.
int Slots_Own();
// The slots' kinds, teams, factions, computers, start multipliers, names and name sources.
void Slots_FillMatchSetup(MatchSetup* setup);

// What the session's changes do to the table (the lobby's handlers).
void Slots_Clear(int slot);
void Slots_ClearAll();
void Slots_SetOwn(int slot);
void Slots_SetReady(int slot, int ready);
void Slots_Take(int slot);
void Slots_JoinOwn(int slot, const char* name, int nameSource);
void Slots_SetNameSource(int slot, int nameSource);
void Slots_ResetLobby(int host, const char* name, int nameSource, const char* openText);
void Slots_JoinRemote(int slot);
void Slots_Open(int slot, const char* openText);
int Slots_IsOpen(int slot);

}  // namespace fe
