// A player's own settings as orders: carried out at once in a local game, handed to the session
// as one game event in a network game; the bought repair pays by the available gold.
#include <gtest/gtest.h>

#include <vector>

#include "game/sim/action_pool.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/game_events.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_settings.h"
#include "game/sim/session_hooks.h"
#include "game/sim/tests/event_capture.h"
#include "game/sim/tests/sim_test_support.h"

namespace {

// What a setting event carries; a and b change their meaning with the setting, such as the rate in
// a for the tax.
struct SettingEvent {
  int player, setting, a, b;
};
class RecordingSession : public EventCapture {
 public:
  // The setting events handed over, read back.
  std::vector<SettingEvent> Settings() const {
    std::vector<SettingEvent> out;
    // The setting is byte 8, the player byte 9, and the two 32-bit values start at bytes 12 and
    // 16. Other kinds of event are skipped, so tests also compare the count of all events.
    for (const CapturedEvent& e : OfKind(kEventPlayerSetting))
      out.push_back({e[9], e[8], EventI32(e, 12), EventI32(e, 16)});
    return out;
  }
};

// Puts a piece straight into the player's list without an order or building time. State 0 means
// that no repair is under way; the returned index is what the repair calls take.
int AddPiece(int player, int kind, int x, int z, int hp) {
  const uint8_t i = Piece_Alloc(player);
  Piece_Link(player, i);
  CastlePiece& c = g_Players[player].pieces[i];
  c.placement = MakePlacement(kind, x, z);
  c.hitPoints = static_cast<uint8_t>(hp);
  c.state = 0;
  return i;
}

// The slot is cleared before the placement is written, so clearing cannot undo it, and aim and
// mode start at zero.
int AddWeapon(int player, int kind, int x, int z) {
  const uint8_t i = Weapon_AllocSlot(player);
  Weapon_LinkSlot(player, i);
  WeaponSlot& s = g_Players[player].weapons[i];
  Weapon_ClearSlot(s);
  s.placement = MakePlacement(kind, x, z);
  return i;
}

class PlayerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    Castle_ResetPools();
  }
  // The session is a local object of the test, so its hooks must go before the next test calls
  // into them.
  void TearDown() override { Session_InstallHooks(nullptr); }
};

TEST_F(PlayerSettingsTest, LocalOrdersApplyAtOnceAndAreHeldToTheirRanges) {
  const int slot = AddWeapon(0, 34, 4, 4);
  // The heading is in the low ten bits, in half degrees, with a second value above it: 10 * 1024 +
  // 700 = 10940.
  Cmd_SetAim(0, slot, (10 << 10) | 700, 200);
  EXPECT_EQ(g_Players[0].weapons[slot].w.targetOrientation, (10 << 10) | 700);
  EXPECT_EQ(g_Players[0].weapons[slot].w.power, 200);
  // 720 would still fit into ten bits, so the range check, not the packing, must refuse it; the
  // whole order is dropped, power included.
  Cmd_SetAim(0, slot, 720, 1);  // no heading of 720 half degrees: ignored
  EXPECT_EQ(g_Players[0].weapons[slot].w.power, 200);
  Cmd_SetAim(0, (slot + 1) % kWeaponSlots, 0, 1);  // no weapon in that slot
  Cmd_SetAim(9, slot, 0, 1);
  EXPECT_EQ(g_Players[0].weapons[slot].w.power, 200);

  // Tax rates are clamped where aims are dropped: 95 becomes 80 and -5 becomes 0.
  for (const auto& c :
       {std::pair{35, 35}, std::pair{80, 80}, std::pair{95, 80}, std::pair{-5, 0}}) {
    Cmd_SetTaxRate(1, c.first);
    EXPECT_EQ(g_Players[1].taxRate, c.second) << c.first;
  }
  // Kind 52 is the one whose mode can be toggled; bit 0x1000 flips with each order.
  const int unit = AddWeapon(0, 52, 0, 0);
  Cmd_ToggleUnitMode(0, unit);
  EXPECT_EQ(g_Players[0].weapons[unit].unitWord & 0x1000, 0x1000);
  Cmd_ToggleUnitMode(0, unit);
  EXPECT_EQ(g_Players[0].weapons[unit].unitWord & 0x1000, 0);
  Cmd_ToggleUnitMode(0, slot);  // not the special unit: nothing
  EXPECT_EQ(g_Players[0].weapons[slot].unitWord, 0);
}

TEST_F(PlayerSettingsTest, NetworkOrdersBecomeGameEventsAndChangeNothingHere) {
  RecordingSession session;
  Session_InstallHooks(&session);
  g_Sim.sessionRole = 1;
  const int slot = AddWeapon(0, 34, 4, 4);
  g_Players[0].taxRate = 30;
  Cmd_SetTaxRate(0, 35);
  Cmd_SetAim(0, slot, 100, 50);
  const int piece = AddPiece(0, kinds::kSmallWallCross, 2, 2, 10);
  // Taken after the repair's piece is set up, so that a charge made on this machine at once would
  // show.
  const int32_t gold = g_Players[0].gold;
  Cmd_RepairAtPrice(0, piece, 255);
  EXPECT_EQ(g_Players[0].taxRate, 30);
  EXPECT_EQ(g_Players[0].weapons[slot].w.targetOrientation, 0);
  EXPECT_EQ(g_Players[0].gold, gold);
  // The orders are only handed over here: three events, all of them settings, and no change to
  // rate, aim or gold.
  ASSERT_EQ(session.events.size(), 3u);
  const std::vector<SettingEvent> settings = session.Settings();
  ASSERT_EQ(settings.size(), 3u);
  EXPECT_EQ(settings[0].player, 0);
  EXPECT_EQ(settings[0].setting, kSettingTax);
  EXPECT_EQ(settings[0].a, 35);
  EXPECT_EQ(settings[1].setting, kSettingAim);
  // The aim travels in one number, orientation in the low 16 bits and power above them: 100 + 50 *
  // 65536 = 3276900.
  EXPECT_EQ(settings[1].b, 100 | (50 << 16));
  EXPECT_EQ(settings[2].setting, kSettingRepair);
  // Every peer carries the event out the same way at its tick.
  Player_ApplySetting(0, settings[0].setting, settings[0].a, settings[0].b);
  Player_ApplySetting(0, settings[1].setting, settings[1].a, settings[1].b);
  EXPECT_EQ(g_Players[0].taxRate, 35);
  EXPECT_EQ(g_Players[0].weapons[slot].w.power, 50);
}

TEST_F(PlayerSettingsTest, ARepairBuysWhatTheGoldCovers) {
  // Kind 25: price 400, 24 hit points. At 18 of 24: (100 - 75) * 400 * 75 / 10000 = 75 gold.
  ASSERT_EQ(kinds::Price(25), 400);
  ASSERT_EQ(kinds::MaxHitPoints(kinds::kWindmill), 24);
  const int piece = AddPiece(0, kinds::kWindmill, 2, 2, 18);
  // Six of 24 points are missing, a quarter. A quarter of 400 is 100, and three quarters of that
  // are charged.
  EXPECT_EQ(Repair_FullCost(0, piece, 255), 75);
  g_Players[0].gold = 100;
  g_Players[0].reserved = -50;              // 50 available
  // The 50 available gold covers two thirds of the cost of 75, so four of the six missing points
  // are bought and nothing is left to spend.
  EXPECT_EQ(Repair_Buy(0, piece, 255), 4);  // 24 * 50 * 100 / 30000
  EXPECT_EQ(g_Players[0].gold + g_Players[0].reserved, 0);
  // Enough gold: the full repair at its cost.
  const int other = AddPiece(0, kinds::kWindmill, 6, 2, 18);
  g_Players[0].gold = 1000;
  g_Players[0].reserved = 0;
  EXPECT_EQ(Repair_Buy(0, other, 255), 6);
  // Only the full cost of 75 is taken, not all the gold there is.
  EXPECT_EQ(g_Players[0].gold, 925);
}

TEST_F(PlayerSettingsTest, APriceOfZeroIsFreeAndARefusedOrderCostsNothing) {
  ASSERT_EQ(kinds::Price(30), 0);
  const int piece = AddPiece(0, kinds::kCarrierShape, 2, 2, 3);
  g_Players[0].gold = -500;
  g_Players[0].reserved = -100;
  // The count of points bought divides by the price, so a price of 0 needs its own path. It must
  // also ignore the debt: 600 below zero here, yet all missing points are repaired.
  EXPECT_EQ(Repair_FullCost(0, piece, 255), 0);
  EXPECT_EQ(Repair_Buy(0, piece, 255), kinds::MaxHitPoints(kinds::kCarrierShape) - 3);
  EXPECT_EQ(g_Players[0].gold, -500);
  // A piece already under repair refuses the order; the gold stays.
  const int busy = AddPiece(0, kinds::kWindmill, 6, 2, 10);
  // Bit 0x4000 marks a repair under way; a second one must be refused before any gold is taken.
  g_Players[0].pieces[busy].state = 0x4000;
  g_Players[0].gold = 1000;
  g_Players[0].reserved = 0;
  EXPECT_EQ(Repair_Buy(0, busy, 255), 0);
  EXPECT_EQ(g_Players[0].gold, 1000);
  // A full piece or one outside the list is never charged.
  const int whole = AddPiece(0, kinds::kWindmill, 10, 2, 24);
  EXPECT_EQ(Repair_Buy(0, whole, 255), 0);
  // Slots are handed out from 199 downwards and only three are in use, so 150 is not in the list.
  EXPECT_EQ(Repair_Buy(0, 150, 255), 0);
  EXPECT_EQ(g_Players[0].gold, 1000);
}

}  // namespace

TEST_F(PlayerSettingsTest, MaintenanceLevelsAndReserveAreOrdersHeldToTheirRanges) {
  // Rows: kinds 29, 0, 20, 24, 31; each row sets every kind of its group.
  const uint8_t rows[5] = {3, 0, 2, 1, 3};
  Cmd_SetUpgradeLevels(2, rows);
  // Sixteen two-bit levels share a word: kind 20 is in word 1 at bits 8 and 9, kind 32 in word 2
  // at bits 0 and 1.
  auto level = [](int p, int k) {
    return (g_Players[p].maintLevels[k / 16] >> (2 * (k % 16))) & 3;
  };
  EXPECT_EQ(level(2, 29), 3u);
  EXPECT_EQ(level(2, 0), 0u);
  EXPECT_EQ(level(2, 12), 0u);
  EXPECT_EQ(level(2, 18), 2u);
  EXPECT_EQ(level(2, 20), 2u);
  EXPECT_EQ(level(2, 26), 1u);
  EXPECT_EQ(level(2, 32), 3u);
  EXPECT_EQ(level(2, 16), 0u);                           // no row: never repaired by maintenance
  // Five rows of two bits fill bits 0 to 9. If bit 10 were merely cut off, the rest would read as
  // five zeros and kind 29 would fall from 3 to 0.
  Player_ApplySetting(2, kSettingUpgrades, 1 << 10, 0);  // more than five rows: ignored
  EXPECT_EQ(level(2, 29), 3u);

  // The cases run in order on one player: 100 and -1 find 99 stored and leave it at 99.
  for (const auto& c : {std::pair{7, 7}, std::pair{0, 0}, std::pair{99, 99}, std::pair{100, 99},
                        std::pair{-1, 99}}) {
    Cmd_SetMaintenanceReserve(1, c.first);
    EXPECT_EQ(g_Players[1].maintSetting, c.second) << c.first;
  }

  RecordingSession session;
  Session_InstallHooks(&session);
  // Role 2 hands its orders to the session just as role 1 does in the test above.
  g_Sim.sessionRole = 2;
  Cmd_SetMaintenanceReserve(0, 12);
  Cmd_SetUpgradeLevels(0, rows);
  ASSERT_EQ(session.events.size(), 2u);
  EXPECT_EQ(session.Settings()[0].setting, kSettingMaintenanceReserve);
  EXPECT_EQ(session.Settings()[0].a, 12);
  EXPECT_EQ(session.Settings()[1].setting, kSettingUpgrades);
  // The five rows are packed two bits each, the first lowest: 3 + 0 + 32 + 64 + 768 = 867.
  EXPECT_EQ(session.Settings()[1].a, 3 | 0 << 2 | 2 << 4 | 1 << 6 | 3 << 8);
}
