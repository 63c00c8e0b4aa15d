// The four player slots as the set-up screens show and edit them (scenario, hotseat and the
// lobby; slot 0 is the host's) and which of them is this machine's. In a network game the
// session keeps the slots' connections itself and tells the lobby of each change a join, a drop
// or a reset makes here, through the lobby handlers below.
#pragma once

#include <cstdint>

#include "game/sim/match_setup.h"
#include "game/sim/session_hooks.h"

namespace fe {

struct SlotTable {
  int32_t ownSlot = 0;  // -1 while a join waits for the host's answer
  SetupSlot slots[kPlayerSlots];
};
extern SlotTable g_Slots;

// This machine's slot, 0 while it has none.
int Slots_Own();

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
