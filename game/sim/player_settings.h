// Orders that change a player's own settings: a weapon's aim (orientation and power), the tax
// rate, the special unit's mode, a repair bought at its price, and the maintenance levels and
// reserve. The interface asks for them;
// the simulation carries them out, in a network game on every peer at the tick the session
// stamped, so no peer's rules read a value another peer has not.
#pragma once

#include <cstdint>

enum PlayerSetting : int {
  kSettingAim = 0,       // a: weapon slot, b: orientation (bits 0-15) and power (bits 16-23)
  kSettingTax = 1,       // a: the rate in percent
  kSettingUnitMode = 2,  // a: the special unit's slot; toggles its mode flag
  kSettingRepair = 3,    // a: the piece, b: the selected weapon slot (255 none)
  kSettingUpgrades = 4,  // a: the maintenance page's five row levels, 2 bits each (row 0 lowest)
  kSettingMaintenanceReserve = 5,  // a: the gold kept back from maintenance, in hundreds (0-99)
};
constexpr int kSettingLast = kSettingMaintenanceReserve;
constexpr int kMaxMaintenanceReserve = 99;

constexpr int kMaxTaxRate = 80;

// The orders (players 0-3; anything out of range is ignored where it is carried out).
void Cmd_SetAim(int player, int slot, int orientation, int power);
void Cmd_SetTaxRate(int player, int rate);
void Cmd_ToggleUnitMode(int player, int slot);
void Cmd_RepairAtPrice(int player, int piece, int weaponSlot);
// The maintenance page: the five rows' levels (0-3 each) and the reserve (0-99 hundreds of gold).
void Cmd_SetUpgradeLevels(int player, const uint8_t rows[5]);
void Cmd_SetMaintenanceReserve(int player, int hundreds);

// What an order does when it is carried out; the session calls it for the game event.
void Player_ApplySetting(int player, int setting, int a, int b);

// The full repair cost of a piece: three quarters of the price (the piece's, or a selected
// heavy weapon's) for the missing share of hit points in whole percent. 0 for a piece without
// hit points or without price.
int32_t Repair_FullCost(int player, int piece, int weaponSlot);
// Buys as many hit points as the player's available gold covers and orders the repair; the
// gold is paid only when the order is accepted. Returns the hit points ordered (0 none).
int Repair_Buy(int player, int piece, int weaponSlot);
