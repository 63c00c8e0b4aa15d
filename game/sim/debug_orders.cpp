/*
 * Changes the running match directly instead of through timed actions. Each call is first noted
 * for the order listener, then checked, and only then writes to the player records or match state;
 * a refused call returns 0 and changes nothing.
 */
#include "game/sim/debug_orders.h"

#include "game/sim/level_record.h"
#include "game/sim/order_listener.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"

namespace {

bool Allowed(int player) { return player >= 0 && player < kPlayers && !Sim_IsNetworkGame(); }

}  // namespace

int Debug_LearnAllSpells(int player) {
  const OrderNote note(player, "debugspells", {});
  if (!Allowed(player)) return 0;
  // Sets every spell bit of the 16 except 7, 10 and 11.
  g_Players[player].spellsLearnt = 0xF37Fu;
  return 1;
}

int Debug_WinMatch(int player) {
  const OrderNote note(player, "debugwin", {});
  if (!Allowed(player)) return 0;
  g_Sim.gameEnd = 1;
  g_Players[player].outcome = 1;
  Level_BackupRecord();
  return 1;
}

int Debug_AddGold(int player, int amount) {
  const OrderNote note(player, "debuggold", {amount});
  if (!Allowed(player)) return 0;
  PlayerRecord& r = g_Players[player];
  if (r.computerSkill != 0) {
    r.account += amount;
  } else {
    r.gold += amount;
  }
  return 1;
}

int Debug_DamagePiece(int player, int piece) {
  const OrderNote note(player, "debugdamage", {piece});
  if (!Allowed(player) || piece < 0 || piece >= kPieceSlots) return 0;
  CastlePiece& p = g_Players[player].pieces[piece];
  if (p.hitPoints == 0) return 0;
  // Takes one hit point and stops at 0, without starting the piece's destruction.
  --p.hitPoints;
  return 1;
}
