/*
 * Keeps the drop-down lists on screen and the slot table and set-up record behind them in step. A
 * chosen row passes through Setup_OnListRowChosen, which changes the list's selection and then has
 * Setup_SlotsFromLists copy the selections into the records. Lobby_SyncControls goes the other way
 * and derives from the host, own-slot and ready flags which lists may be opened. The host's ready
 * step saves the list and button states in g_BeforeReady before locking them, and cancelling reads
 * them back. Apart from the ready flag, a slot is edited as a copy that takes effect only through
 * Slots_Set.
 */
#include "game/frontend/lobby_slots.h"

#include <cstring>

#include "game/core/game_state.h"
#include "game/core/ui_services.h"
#include "game/frontend/lobby_messages.h"
#include "game/frontend/setup_lists.h"
#include "game/frontend/setup_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/session_hooks.h"
#include "game/sim/slot_table.h"
#include "game/widgets/frontend_session_services.h"
#include "game/widgets/widget_list.h"

namespace fe {

namespace {

constexpr int kSlotReady = 3;

bool LocalRules() { return g_ScenarioSetupOpen != 0 || g_HotseatSetupOpen != 0; }

bool ValidSlot(int s) { return s >= 0 && s < kPlayerSlots; }

// Falls back to slot 0 when the own slot is out of range, so the result can index the slot table
// unchecked.
int OwnSlot() { return ValidSlot(g_Slots.ownSlot) ? g_Slots.ownSlot : 0; }

bool OwnReady() { return g_Slots.slots[OwnSlot()].ready == 1; }

// Leaves the slot's kind list alone; callers set that one themselves.
void SetStates(int s, int32_t team, int32_t name, int32_t faction, int32_t multiplier) {
  SetupList_SetState(TeamList(s), team);
  SetupList_SetState(NameList(s), name);
  SetupList_SetState(FactionList(s), faction);
  SetupList_SetState(MultiplierList(s), multiplier);
}

void SetWidgetState(UiWidget* w, uint32_t state) {
  if (w) w->state = state;
}

// What the host's ready step disabled, so that a cancel can bring exactly that back.
struct ReadySnapshot {
  // True from the host's ready until its cancel; while false, RestoreList does nothing.
  bool taken = false;
  int32_t listStates[kSetupLists] = {};
  uint32_t typeButtons[5] = {};
};
ReadySnapshot g_BeforeReady;

void TakeSnapshot() {
  g_BeforeReady.taken = true;
  for (int id = 0; id < kSetupLists; ++id) g_BeforeReady.listStates[id] = SetupList_GetState(id);
  for (int t = 0; t < 5; ++t) {
    UiWidget* w = g_Setup.gameTypeButtons[t];
    // A missing button is stored as 0, which is not written back because the restore skips null
    // buttons too.
    g_BeforeReady.typeButtons[t] = w ? w->state : 0;
  }
}

// A list the ready step disabled goes back to what it was, unless something else has set it
// since.
void RestoreList(int id) {
  if (!g_BeforeReady.taken) return;
  if (SetupList_GetState(id) == kListDisabled) {
    SetupList_SetState(id, g_BeforeReady.listStates[id]);
  }
}

}  // namespace

// Works in two passes: team, faction and multiplier for all four slots, then kind and computer
// name for slots 1-3 only. In the first pass a negative selection means no choice and keeps the
// stored value.
void Setup_SlotsFromLists() {
  if (SetupList_Selection(kRulesBaseList) >= 0) {
    g_Setup.rulesBase = static_cast<uint32_t>(SetupList_Selection(kRulesBaseList));
  }
  if (SetupList_Selection(kMapList) >= 0) {
    g_Setup.mapChoice = static_cast<uint32_t>(SetupList_Selection(kMapList));
  }
  for (int s = 0; s < kPlayerSlots; ++s) {
    SetupSlot slot = g_Slots.slots[s];
    if (SetupList_Selection(TeamList(s)) >= 0) {
      slot.team = static_cast<uint8_t>(SetupList_Selection(TeamList(s)));
    }
    if (SetupList_Selection(FactionList(s)) >= 0) {
      slot.factionChoice = static_cast<uint8_t>(SetupList_Selection(FactionList(s)));
    }
    if (SetupList_Selection(MultiplierList(s)) >= 0) {
      slot.startMultiplier = static_cast<uint8_t>(SetupList_Selection(MultiplierList(s)));
    }
    Slots_Set(s, slot);
  }
  const bool local = LocalRules();
  for (int s = 1; s < kPlayerSlots; ++s) {
    SetupSlot slot = g_Slots.slots[s];
    const int c = NameList(s);
    // A taken slot keeps its kind, since its kind list shows the occupant and not a computer
    // level. Only the hotseat set-up marks it here, with -2, the value Lobby_SyncControls treats
    // as a player.
    if (slot.occupied) {
      if (g_HotseatSetupOpen) {
        slot.slotKind = -2;
        slot.computerNameChoice = static_cast<int8_t>(SetupList_Selection(c));
        Slots_Set(s, slot);
      }
      continue;
    }
    const int32_t k = SetupList_Selection(KindList(s));
    // The lobby has a closed row at 1, so its computer levels start one row later: row 4 gives
    // slotKind 2 in the lobby but 3 on the local set-ups.
    const int32_t firstComputer = local ? 1 : 2;
    if (k >= firstComputer) {
      // A slot that had no computer may have a leftover name selection, such as the 3 set when it
      // was opened; resetting it first makes the read below yield 0.
      if (slot.slotKind == -1) SetupList_Select(c, 0);
      slot.slotKind = static_cast<int8_t>(k - firstComputer);
      slot.computerNameChoice = static_cast<int8_t>(SetupList_Selection(c));
    } else {
      slot.slotKind = -1;
      // With slotKind -1, the name choice tells the two rows apart: -1 is closed, 0 is open.
      // Lobby_SyncControls reads the pair the same way.
      slot.computerNameChoice = static_cast<int8_t>(!local && k == 1 ? -1 : 0);
    }
    Slots_Set(s, slot);
  }
  g_Setup.changed = 1;
}

void Lobby_SyncControls() {
  const bool host = g_LobbyHost != 0;
  const int own = OwnSlot();
  const bool ownReady = OwnReady();
  SetupList_Select(kMapList, static_cast<int32_t>(g_Setup.mapChoice));
  if (!host) SetupList_SetState(kMapList, kListDisabled);
  SetupList_Select(kRulesBaseList, static_cast<int32_t>(g_Setup.rulesBase));
  for (int s = 0; s < kPlayerSlots; ++s) {
    const SetupSlot& slot = g_Slots.slots[s];
    const int t = TeamList(s), k = KindList(s), c = NameList(s), f = FactionList(s),
              m = MultiplierList(s);
    SetupList_Select(t, slot.team);
    SetupList_Select(m, slot.startMultiplier);
    SetupList_Select(f, slot.factionChoice);
    // The kind picks one of three layouts: -2 is a player, any other negative value an open or
    // closed slot, and 0 or more a computer level.
    if (slot.slotKind == -2) {
      SetupList_SetEntry(k, 0, Phrase_Get(468));
      SetupList_Select(k, 0);
      char name[24];
      std::memcpy(name, slot.name, sizeof name);
      // The stored name may fill all 24 bytes, so the local copy is cut to 23 characters and a
      // terminator.
      name[23] = 0;
      SetupList_SetEntry(c, 4, name);
      SetupList_Select(c, 4);
      SetupList_SetState(c, kListDisabled);
      // The own slot's faction list is left as it is, so the local player can still choose there
      // until ready disables it.
      if (s != own) {
        SetupList_SetState(f, kListDisabled);
        if (s != 0) SetupList_MakeClosed(k);
      }
      if (host && !ownReady) {
        SetupList_MakeClosed(t);
        SetupList_MakeClosed(m);
      } else {
        SetupList_SetState(t, kListDisabled);
        SetupList_SetState(m, kListDisabled);
      }
    } else if (slot.slotKind < 0) {
      if (slot.computerNameChoice == -1) {
        SetupList_Select(k, 1);
      } else {
        // Entry 0 doubles as the occupant's row, so the open text has to be put back once the slot
        // has no player.
        SetupList_SetEntry(k, 0, Phrase_Get(393));
        SetupList_Select(k, 0);
        if (!host) SetupList_SetState(k, kListDisabled);
      }
      SetStates(s, kListEmpty, kListEmpty, kListEmpty, kListEmpty);
    } else {
      // Reverses the lobby rule in Setup_SlotsFromLists: rows 0 and 1 are open and closed, so
      // slotKind 3 selects row 5.
      SetupList_Select(k, slot.slotKind + 2);
      SetupList_Select(c, slot.computerNameChoice);
      if (host && ownReady) {
        SetupList_SetState(t, kListDisabled);
        SetupList_SetState(m, kListDisabled);
        SetupList_SetState(f, kListDisabled);
      } else if (host) {
        SetupList_MakeClosed(t);
        SetupList_MakeClosed(m);
        SetupList_MakeClosed(c);
        SetupList_MakeClosed(f);
      } else {
        SetStates(s, kListDisabled, kListDisabled, kListDisabled, kListDisabled);
      }
    }
  }
  const bool custom = g_Setup.gameType == kTypeCustom;
  if (custom && host && !ownReady) {
    for (int i = 0; i < 5; ++i) {
      if (g_Setup.switchControls[i]) g_Setup.switchControls[i]->kind = kWidgetButton;
    }
    for (int i = 0; i < 4; ++i) {
      if (g_Setup.minusControls[i]) g_Setup.minusControls[i]->kind = kWidgetRepeatButton;
      if (g_Setup.plusControls[i]) g_Setup.plusControls[i]->kind = kWidgetRepeatButton;
    }
    // Runs after the counter buttons were made clickable, so that those at their limits are
    // disabled again.
    Setup_UpdateCounterButtons();
  }
  if (UiWidget* arrow = SetupList_Arrow(kRulesBaseList)) {
    arrow->kind = custom ? kWidgetButton : kWidgetHotArea;
  }
  SetWidgetState(SetupList_Header(kRulesBaseList), custom ? kWidgetNormal : kWidgetDisabled);
  if (host) {
    for (int b = 0; b < 15; ++b) {
      // The control's position is not the switch's index, so Lobby_SwitchOfBit translates between
      // them.
      UiWidget* w = g_Setup.switchControls[b];
      if (w) w->sourceY = g_Setup.switches[Lobby_SwitchOfBit(b)] != 0 ? 0 : 66;
    }
  }
}

int Setup_OnListRowChosen(UiWidget* row) {
  const int id = SetupList_OpenId();
  if (id < 0 || row == nullptr) return 0;
  // Row ids count from the top visible row: in a list scrolled to entry 4, row 2 is entry 6.
  const int32_t k = SetupList_First(id) + row->id;
  const bool local = LocalRules();
  // Kind lists have ids 6-9, so list 7 belongs to slot 1. For other lists the result is no slot,
  // which is why the id tests below come before the slot table is indexed.
  const int s = id - 6;
  const bool kindList = id >= 6 && id <= 9;
  // Row 1 of an occupied slot removes its player instead of closing the slot. The list must still
  // be open here, because Lobby_KickOrLeave takes the slot number from it.
  if (id >= 7 && id <= 9 && k == 1 && g_Slots.slots[s].occupied) {
    Lobby_KickOrLeave();
    if (SetupList_OpenId() >= 0) {
      SetupList_CloseOpen(-1);
      return 0;
    }
    return 1;
  }
  const bool occupiedInLobby = !local && kindList && g_Slots.slots[s].occupied;
  // Prepares the slot's other lists for the new kind. For a computer row slotKind is not set here;
  // Setup_SlotsFromLists derives it from the selection further down.
  if (!occupiedInLobby && id >= 7 && id <= 9) {
    SetupSlot slot = g_Slots.slots[s];
    const int32_t firstComputer = local ? 1 : 2;
    if (k >= firstComputer) {
      SetStates(s, kListClosed, kListClosed, kListClosed, kListClosed);
      SetupList_Select(FactionList(s), slot.factionChoice);
      SetupList_Select(NameList(s), slot.computerNameChoice);
      if (local) slot.nameSource = static_cast<int8_t>(k - 1);
    } else {
      SetStates(s, kListEmpty, kListDisabled, kListEmpty, kListEmpty);
      SetupList_Select(NameList(s), 3);
      slot.slotKind = -1;
      slot.nameSource = -1;
      if (!local && k == 1) slot.computerNameChoice = -1;
    }
    Slots_Set(s, slot);
  }
  if (id == kRulesBaseList && g_Setup.gameType == kTypeCustom) {
    if (row->id == 0) Setup_ApplyTacticsPreset();
    if (row->id == 1) Setup_ApplyStrategyPreset();
  }
  int32_t choice = k;
  const int32_t count = SetupList_Count(id);
  // Keeps a click below the last entry in range: with 12 entries, entry 13 becomes 11.
  if (choice > count - 1) choice = count - 1;
  SetupList_Select(id, choice);
  SetupList_SetHighlighted(id, choice);
  SetupList_CloseOpen(kListClosed);
  // Has to follow the selection above, since it reads the new choice back out of the list.
  Setup_SlotsFromLists();
  g_Setup.changed = 1;
  return 1;
}

void Lobby_KickOrLeave() {
  const int s = SetupList_OpenId() - 6;
  if (!ValidSlot(s)) return;
  if (!g_LobbyHost) {
    // The open list is dropped before leaving, as the leave step is not started from within it.
    widgets::Widget_SetOpenDropList(nullptr);
    Lobby_Leave(nullptr);
    return;
  }
  if (s == 0) return;  // the host's own slot
  widgets::Lobby_KickSlot(s);
  g_Setup.slotEditable[s] = 1;
  // Copied after the kick, so whatever the kick changed in the slot is kept when the copy is
  // written back.
  SetupSlot slot = g_Slots.slots[s];
  // Clearing the whole field first leaves no bytes of the old name behind a shorter text.
  std::memset(slot.name, 0, sizeof slot.name);
  Text_CopyName24(slot.name, Phrase_Get(393));
  Slots_Set(s, slot);
  const int k = KindList(s);
  SetupList_Select(k, 0);
  // Cutting the list to one row takes away the kick row that Setup_SetRemoteSlotName added for the
  // host.
  SetupList_SetCount(k, 1);
  SetupList_SetEntry(k, 0, Phrase_Get(393));
  SetupList_SetState(k, kListDisabled);
  SetStates(s, kListEmpty, kListEmpty, kListEmpty, kListEmpty);
  g_Setup.changed = 1;
}

// Puts the name only into the kind list's entry 0, with null shown as empty text; the slot's own
// name field is not written here.
void Setup_SetRemoteSlotName(int s, const char* name) {
  if (!ValidSlot(s)) return;
  g_Setup.slotEditable[s] = 0;
  const int k = KindList(s);
  const char* text = name ? name : "";
  SetupList_SetEntry(k, 0, text);
  // The host gets a second row, and choosing it leads to Lobby_KickOrLeave; a client sees the
  // occupant alone.
  if (g_LobbyHost) {
    SetupList_SetEntry(k, 1, Phrase_Get(387));
    SetupList_SetCount(k, 2);
    SetupList_Reshape(k, 2, 34);
  } else {
    SetupList_SetCount(k, 1);
    SetupList_Reshape(k, 1, 34);
  }
  SetupList_Select(k, 0);
  SetStates(s, kListDisabled, kListDisabled, kListDisabled, kListDisabled);
  SetupSlot slot = g_Slots.slots[s];
  slot.occupied = 1;
  Slots_Set(s, slot);
  g_Setup.changed = 1;
}

// A client reports its state and locks only its own lists; the host goes on to freeze the rest of
// the set-up.
int Lobby_OnReady(UiWidget*) {
  const bool host = g_LobbyHost != 0;
  const int own = OwnSlot();
  // Must come before any list is disabled, or the cancel would restore the disabled state.
  if (host) TakeSnapshot();
  if (!host) widgets::Lobby_SendSlotState(kSlotReady);
  g_Setup.changed = 1;
  SetWidgetState(g_Setup.startOrReadyButton, kWidgetDisabled);
  // While ready, the back area cancels instead of leaving; the cancel step puts Lobby_Leave back.
  if (g_Setup.backArea) g_Setup.backArea->click = Lobby_OnCancelReady;
  SetupList_SetState(TeamList(own), kListDisabled);
  SetupList_SetState(KindList(own), kListDisabled);
  SetupList_SetState(FactionList(own), kListDisabled);
  Slots_SetReady(own, 1);
  if (!host) return 0;
  if (g_Setup.gameType == kTypeCustom) Setup_DisableOptionControls();
  for (int s = 1; s < kPlayerSlots; ++s) {
    if (g_Slots.slots[s].occupied) continue;
    // Only lists that could be opened are locked. Empty ones stay empty, and RestoreList then
    // passes over them.
    if (SetupList_GetState(TeamList(s)) == kListClosed) {
      SetupList_SetState(TeamList(s), kListDisabled);
      SetupList_SetState(NameList(s), kListDisabled);
    }
    SetupList_SetState(KindList(s), kListDisabled);
    if (SetupList_GetState(FactionList(s)) == kListClosed) {
      SetupList_SetState(FactionList(s), kListDisabled);
    }
  }
  SetupList_SetState(kRulesBaseList, kListDisabled);
  SetupList_SetState(kMapList, kListDisabled);
  for (UiWidget* w : g_Setup.gameTypeButtons) SetWidgetState(w, kWidgetDisabled);
  return 0;
}

int Lobby_OnCancelReady(UiWidget*) {
  const bool host = g_LobbyHost != 0;
  const int own = OwnSlot();
  // A client may cancel only while the host state reads 1; otherwise it stays ready and nothing
  // changes.
  if (!host && widgets::Lobby_QueryHostState() != 1) return 0;
  SetWidgetState(g_Setup.startOrReadyButton, kWidgetNormal);
  if (host) SetWidgetState(g_Setup.lobbyStartButton, kWidgetDisabled);
  Slots_SetReady(own, 0);
  g_Setup.changed = 1;
  if (g_Setup.backArea) g_Setup.backArea->click = Lobby_Leave;
  // Reopened directly and not from the snapshot, because a client never takes one.
  SetupList_SetState(FactionList(own), kListClosed);
  if (!host || !g_BeforeReady.taken) return 0;
  // Everything the ready step disabled comes back.
  RestoreList(TeamList(own));
  RestoreList(KindList(own));
  for (int s = 1; s < kPlayerSlots; ++s) {
    if (g_Slots.slots[s].occupied) continue;
    RestoreList(TeamList(s));
    RestoreList(NameList(s));
    RestoreList(KindList(s));
    RestoreList(FactionList(s));
  }
  RestoreList(kRulesBaseList);
  RestoreList(kMapList);
  for (int t = 0; t < 5; ++t) {
    UiWidget* w = g_Setup.gameTypeButtons[t];
    // The captured bit is masked out, so a disabled button that also carries it is still restored.
    if (w && (w->state & ~kWidgetCaptured) == kWidgetDisabled) {
      w->state = g_BeforeReady.typeButtons[t];
    }
  }
  if (g_Setup.gameType == kTypeCustom) Setup_EnableOptionControls();
  // The snapshot is used up; the next ready takes a fresh one.
  g_BeforeReady.taken = false;
  return 0;
}

void Lobby_HandOverMatchSetup() {
  MatchSetup setup;
  Setup_FillMatchSetup(&setup);
  widgets::Lobby_TakeMatchSetup(setup);
}

// The set-up is gathered and handed over before the menus are left and the lobby is closed, so it
// is built while both still stand.
int Lobby_OnStart(UiWidget*) {
  if (g_Setup.gameType == kTypeCustom) Setup_SaveCustomOptions();
  Lobby_HandOverMatchSetup();
  Game_LeaveMenus();
  widgets::Lobby_CloseForStart();
  return 0;
}

}  // namespace fe
