/*
 * Turns changes of a player's own settings into submitted events and later carries them out. Each
 * Cmd_ function packs its values into two integers and submits them without touching the player
 * record. Player_ApplySetting unpacks them when the event is carried out, and ranges are checked
 * on that side, where a bad value is dropped or clamped. A repair goes on into Repair_Buy, which
 * takes the gold and books the work.
 */
#include "game/sim/player_settings.h"

#include "game/sim/castle_destruction.h"
#include "game/sim/event_writers.h"
#include "game/sim/game_events.h"
#include "game/sim/kind_tables.h"
#include "game/sim/order_listener.h"
#include "game/sim/order_loopback.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"

namespace {

bool ValidPlayer(int player) { return player >= 0 && player < kPlayers; }

// The writer fills e, and its return value goes to Order_Submit along with the buffer.
void Order(int player, int setting, int a, int b) {
  uint8_t e[kMaxEventSize];
  Order_Submit(e, Event_WritePlayerSetting(e, player, setting, a, b));
}

// The price the repair of a piece is reckoned by.
int32_t RepairBasePrice(int player, int piece, int weaponSlot) {
  const PlayerRecord& r = g_Players[player];
  int32_t c = kinds::Price(PlacementKind(r.pieces[piece].placement));
  // The value 255 for no selected weapon fails this range test, so the piece's own price stands.
  // So does a weapon whose footprint is not 3.
  if (weaponSlot >= 0 && weaponSlot < kWeaponSlots && Weapon_IsActive(player, weaponSlot)) {
    const int wk = PlacementKind(r.weapons[weaponSlot].placement);
    if (kinds::Footprint(wk) == 3) c = kinds::Price(wk);
  }
  return c;
}

void ApplyAim(int player, int slot, int packed) {
  if (slot < 0 || slot >= kWeaponSlots || !Weapon_IsActive(player, slot)) return;
  WeaponSlot& s = g_Players[player].weapons[slot];
  const int k = PlacementKind(s.placement);
  if (!kinds::IsWeapon(k)) return;
  const int orientation = packed & 0xFFFF;
  const int power = (packed >> 16) & 0xFF;
  // Headings are half degrees, so 720 is a full turn, while the ten bits could hold 1023. A
  // heading out of range drops the whole aim, power included.
  if ((orientation & 0x3FF) >= 720) return;
  // Only the wanted orientation is written here; the slot's current orientation stays as it is,
  // while the power changes at once.
  s.w.targetOrientation = static_cast<uint16_t>(orientation);
  s.w.power = static_cast<uint8_t>(power);
}

}  // namespace

void Cmd_SetAim(int player, int slot, int orientation, int power) {
  const OrderNote note(player, "aim", {slot, orientation, power});
  // Orientation 90 with power 50 packs to 50 * 65536 + 90 = 3276890; ApplyAim splits it again.
  Order(player, kSettingAim, slot, (orientation & 0xFFFF) | ((power & 0xFF) << 16));
}
void Cmd_SetTaxRate(int player, int rate) {
  const OrderNote note(player, "tax", {rate});
  Order(player, kSettingTax, rate, 0);
}
void Cmd_ToggleUnitMode(int player, int slot) {
  const OrderNote note(player, "unitmode", {slot});
  Order(player, kSettingUnitMode, slot, 0);
}
void Cmd_RepairAtPrice(int player, int piece, int weaponSlot) {
  const OrderNote note(player, "buyrepair", {piece, weaponSlot});
  Order(player, kSettingRepair, piece, weaponSlot);
}
void Cmd_SetUpgradeLevels(int player, const uint8_t rows[5]) {
  const OrderNote note(player, "maintlevels", {rows[0], rows[1], rows[2], rows[3], rows[4]});
  int packed = 0;
  // Rows 1, 2, 0, 3, 1 pack to 1 + 8 + 0 + 192 + 256 = 457.
  for (int row = 0; row < 5; ++row) packed |= (rows[row] & 3) << (2 * row);
  Order(player, kSettingUpgrades, packed, 0);
}
void Cmd_SetMaintenanceReserve(int player, int hundreds) {
  const OrderNote note(player, "reserve", {hundreds});
  Order(player, kSettingMaintenanceReserve, hundreds, 0);
}

int32_t Repair_FullCost(int player, int piece, int weaponSlot) {
  if (!ValidPlayer(player) || !Piece_IsActive(player, piece)) return 0;
  const CastlePiece& c = g_Players[player].pieces[piece];
  const int32_t max = kinds::MaxHitPoints(PlacementKind(c.placement));
  if (max == 0) return 0;
  const int64_t price = RepairBasePrice(player, piece, weaponSlot);
  // The percentage left is rounded down first: 50 of 80 hit points give 62, so 38 percent is
  // missing, and at price 200 the cost is 38 * 200 * 75 / 10000 = 57.
  return static_cast<int32_t>((100 - c.hitPoints * 100 / max) * price * 75 / 10000);
}

int Repair_Buy(int player, int piece, int weaponSlot) {
  if (!ValidPlayer(player) || !Piece_IsActive(player, piece)) return 0;
  PlayerRecord& r = g_Players[player];
  const CastlePiece& c = r.pieces[piece];
  const int32_t max = kinds::MaxHitPoints(PlacementKind(c.placement));
  if (max == 0 || c.hitPoints >= max) return 0;
  const int32_t missing = max - c.hitPoints;
  const int64_t price = RepairBasePrice(player, piece, weaponSlot);
  const int32_t full = Repair_FullCost(player, piece, weaponSlot);
  // Booked orders are zero or negative, so the sum is the gold not yet promised elsewhere.
  const int64_t available = static_cast<int64_t>(r.gold) + r.reserved;
  const int32_t goldBefore = r.gold;
  int32_t amount;
  if (price <= 0) {
    // Nothing to pay: the whole repair is free, whatever the account holds.
    amount = missing;
  } else if (available >= full) {
    r.gold -= full;
    amount = missing;
  } else {
    // With 80 maximum hit points, 30 gold available and price 200, this gives 240000 / 15000 = 16
    // points.
    amount = static_cast<int32_t>(max * available * 100 / (price * 75));
    // Leaves exactly the booked gold in the account, so earlier orders stay covered.
    if (amount > 0) r.gold = -r.reserved;
    // The division rounds down, so a repair only one point short is made complete.
    if (amount + 1 >= missing) amount = missing;
  }
  if (amount < 1) {
    r.gold = goldBefore;
    return 0;
  }
  // The gold is already taken at this point, so a refused booking must put the old amount back.
  if (Book_Repair(player, piece, amount) != 0) {
    r.gold = goldBefore;
    return 0;
  }
  return amount;
}

void Player_ApplySetting(int player, int setting, int a, int b) {
  if (!ValidPlayer(player)) return;
  PlayerRecord& r = g_Players[player];
  switch (setting) {
    case kSettingAim: ApplyAim(player, a, b); break;
    case kSettingTax:
      r.taxRate = static_cast<uint8_t>(a < 0 ? 0 : a > kMaxTaxRate ? kMaxTaxRate : a);
      break;
    case kSettingUnitMode:
      if (a >= 0 && a < kWeaponSlots && Weapon_IsActive(player, a) &&
          PlacementKind(r.weapons[a].placement) == kinds::kZeppelin) {
        // Flips bit 12 alone; the heading and other flags in the word survive.
        r.weapons[a].unitWord ^= 0x1000;
      }
      break;
    case kSettingRepair: Repair_Buy(player, a, b); break;
    case kSettingUpgrades: {
      // Five rows of two bits fill ten bits, so 1024 and above cannot be a valid packing.
      if (a < 0 || a >= 1 << 10) break;
      uint8_t rows[5];
      for (int row = 0; row < 5; ++row) rows[row] = static_cast<uint8_t>((a >> (2 * row)) & 3);
      Upgrades_StoreRows(player, rows);
      break;
    }
    case kSettingMaintenanceReserve:
      // Unlike the tax rate, a reserve out of range is ignored, not clamped.
      if (a >= 0 && a <= kMaxMaintenanceReserve) r.maintSetting = static_cast<int8_t>(a);
      break;
    default: break;
  }
}
