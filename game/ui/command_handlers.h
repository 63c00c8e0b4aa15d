// The interface's small commands that a key and a head-up-display button share: the game views
// and pages, the in-game popups, the weapon selection, the tax rate, the special unit's mode,
// the bought repair and the spectator's viewed player. Each acts on the local player; what
// changes a rule is ordered through the simulation's commands. They are named Control_, for the
// control the player works; the simulation's Cmd_ hands an order over.
#pragma once

namespace ui {

void Control_ShowCastleView();
void Control_AimViewPrevious();
void Control_AimViewNext();
void Control_OpenBuildMenu();
void Control_OpenWeaponMenu();
void Control_ShowMaintenance();
void Control_OpenResearchMenu();
void Control_OpenSpellMenu();
void Control_ShowGameInfo();
void Control_OpenGoldMenu();
void Control_OpenGameMenu();
void Control_SelectWeapon(int slot);
void Control_TaxUp();
void Control_TaxDown();
void Control_ToggleUnitMode();
void Control_RepairSelected();
// The local player's fire order for a weapon slot: asks the simulation whether it may fire now
// and tells a refusal (the event log's line, the night line, the refusal sample) instead.
void Control_FireWeapon(int slot);
void Control_ViewPreviousPlayer();
void Control_ViewNextPlayer();

// The tax rates the buttons and keys step to (0-80 in steps of 5).
int Tax_Up(int rate);
int Tax_Down(int rate);

// The local player's weapons in list order (the carrier left out): the slot of the n-th
// (0-based), or -1.
int Weapon_NthOfLocal(int n);
void Cursor_SelectNextWeapon();
void Cursor_SelectPreviousWeapon();

}  // namespace ui
