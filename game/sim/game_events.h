// The game events of a network match: the orders every peer turns into the same timed actions at
// the tick the host stamped their batch with. Their sizes, their checks, and their application
// to the simulation live here, beside the rules they write, so that a headless run applies a
// logged event as every peer did; the network session builds, sends and gathers them.
#pragma once

#include <cstdint>

// The event kind of a spell learning order; kinds below it are the action types.
constexpr int kEventLearnSpell = 20;
constexpr int kEventSetTarget = 21;
constexpr int kEventPlayerSetting = 22;
// The largest event (a cast spell).
constexpr int kMaxEventSize = 36;

// The size of an event of this kind and subtype (header included), 0 for kinds never sent.
int Event_Size(int kind, int subtype);
// Checks an event: its length, kind and subtype, owner class and player, and every index it
// carries. `player` is the player the sender plays (-1: any, for the host's own batch).
// `fromClient` refuses the kinds only the host issues.
bool Event_Validate(const uint8_t* event, int length, int player, bool fromClient);
// An upgrade range that lands on kinds of the same list, as the upgrade command demands.
bool Event_UpgradeRangeValid(int first, int last, int step);
// Turns one checked event into its timed action (or applies it at once), the action starting at
// startTick; the event listener of game/sim/order_listener.h is told of it first.
void Event_Apply(const uint8_t* event, int32_t startTick);
// The same for a local game's own order (game/sim/order_loopback.h), which the order listener
// was told of as it was given: the event listener is not told. False when the order was refused
// or found no room in the action pool.
bool Event_ApplyLocal(const uint8_t* event, int32_t startTick);
