// The interface's small commands that a key and a head-up-display button share: the game views
// and pages, the in-game popups, the weapon selection, the tax rate, the special unit's mode,
// the bought repair and the spectator's viewed player. Each acts on the local player; what
// changes a rule is ordered through the simulation's commands.
#pragma once

namespace ui {

void Cmd_ShowCastleView();
void Cmd_AimViewPrevious();
void Cmd_AimViewNext();
void Cmd_OpenBuildMenu();
void Cmd_OpenWeaponMenu();
void Cmd_ShowMaintenance();
void Cmd_OpenResearchMenu();
void Cmd_OpenSpellMenu();
void Cmd_ShowGameInfo();
void Cmd_OpenGoldMenu();
void Cmd_OpenGameMenu();
void Cmd_SelectWeapon(int slot);
void Cmd_TaxUp();
void Cmd_TaxDown();
void Cmd_ToggleUnitMode();
void Cmd_RepairSelected();
// The local player's fire order for a weapon slot: asks the simulation whether it may fire now
// and tells a refusal (the event log's line, the night line, the refusal sample) instead.
void Cmd_FireWeapon(int slot);
void Cmd_ViewPreviousPlayer();
void Cmd_ViewNextPlayer();

// The tax rates the buttons and keys step to (0-80 in steps of 5).
int Tax_Up(int rate);
int Tax_Down(int rate);

// The local player's weapons in list order (the carrier left out): the slot of the n-th
// (0-based), or -1.
int Weapon_NthOfLocal(int n);
void Cursor_SelectNextWeapon();
void Cursor_SelectPreviousWeapon();

}  // namespace ui
