/*
 * Splits choosing a target in two: the command only packs the choice into an event and submits it,
 * and the player record changes when that event is applied.
 */
#include "game/sim/target_choice.h"

#include "game/sim/event_writers.h"
#include "game/sim/game_events.h"
#include "game/sim/order_listener.h"
#include "game/sim/order_loopback.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"

void Cmd_SetTarget(int player, int target, int index) {
  const OrderNote note(player, "target", {target, index});
  uint8_t e[kMaxEventSize];
  Order_Submit(e, Event_WriteSetTarget(e, player, target, index));
}

void Target_Apply(int player, int target, int index) {
  if (player < 0 || player >= kPlayers || index < 0 || index > 2) return;
  PlayerRecord& r = g_Players[player];
  // Target and index travel together, so an order that disagrees with the list entry is dropped
  // whole.
  if (target < 0 || target >= kPlayers || r.byDirection[index] != target) return;
  r.targetPlayer = static_cast<uint8_t>(target);
  r.targetCycle = static_cast<uint8_t>(index);
}
