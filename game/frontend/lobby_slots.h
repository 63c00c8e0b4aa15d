// The rules that tie the set-up screens' per-slot drop-down lists to the four player slots and
// the set-up record, both ways, and the lobby's own steps on top of them: kicking, naming a slot
// a network player took, ready, cancel and start.
#pragma once

#include <cstdint>

struct UiWidget;

namespace fe {

// Rows of a lobby slot's kind list: 0 open (or its occupant), 1 closed, 2-11 computer levels.
// On the scenario and hotseat set-up: 0 none, 1-10 computer levels.

// Copies the list choices into the slots and the record and marks the record changed.
void Setup_SlotsFromLists();
// Click of every row of every drop-down list on the three set-up screens.
int Setup_OnListRowChosen(UiWidget* row);
// Once a frame at the start of the lobby's draw: the records back into the lists, and which
// lists the local player may open.
void Lobby_SyncControls();
// Acts on the open kind list: the host kicks that slot's player, a client leaves.
void Lobby_KickOrLeave();
// The host's accept step: a network player took the slot (its name arrives later).
void Setup_SetRemoteSlotName(int slot, const char* name);

int Lobby_OnReady(UiWidget* button);
int Lobby_OnCancelReady(UiWidget* area);
// The lobby's set-up as the match starts, handed to the session that carries it.
void Lobby_HandOverMatchSetup();
int Lobby_OnStart(UiWidget* button);

// The lobby's leave step (the lobby screen's own); the kind list's "leave" row runs it too.
int Lobby_Leave(UiWidget* area);
// Disables or re-enables the counter buttons at their limits.
void Setup_UpdateCounterButtons();

}  // namespace fe
