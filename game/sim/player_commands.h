// The player commands. A human player's order (the interface's, an order file's, a peer's) is
// written as its game event and handed over (game/sim/order_loopback.h): a local game applies it
// at once through the loopback queue, a network game hands it to the session, and every peer
// applies it at its stamped tick. The Book_ functions are the rules' own orders (the computer
// players, the level placement, what a running tick orders for any castle): they book the timed
// action at once, alike on every peer.
#pragma once

#include <cstdint>

// Whether this castle may order the kind at the cell now: a kind of the tables, a footprint
// inside the grid (a carrier: its destination and amount), the piece and weapon limits.
bool Build_Allowed(int player, int kind, int x, int z);
// 0 accepted, 1 refused (Build_Allowed, or a full pool when booked at once). Before the match
// runs (the castle placement) the order is booked on tick 0.
int Cmd_Build(int player, int kind, int x, int z, int rotation);
int Book_Build(int player, int kind, int x, int z, int rotation);
// 0 handed over, 1 refused (no such piece, under repair already, or hit points outside 1-255).
int Cmd_Repair(int player, int piece, int hitPoints);
// The repair booked at once, in every game: the rules' own repairs (maintenance, a bought
// repair as its event is applied), which every peer runs alike. Book_RepairNow is the order
// files' form of it.
int Book_RepairNow(int player, int piece, int hitPoints);
int Book_Repair(int player, int piece, int hitPoints);
int Cmd_Demolish(int player, int kind, int index);
void Cmd_SetHeading(int player, int slot, int value);
void Cmd_Upgrade(int player, int fromKind, int toKind);
void Book_Upgrade(int player, int fromKind, int toKind);
void Cmd_Research(int player, int item);
void Book_Research(int player, int item);
void Cmd_CancelResearch(int player, int reason);
void Book_CancelResearch(int player, int reason);
void Cmd_SendGold(int player, int target, int amount);
void Cmd_CastSpell(int player, int target, int spell, int count);
void Book_CastSpell(int player, int target, int spell, int count);
// A weapon's shot booked at once, aimed by Weapon_LaunchAim (the computer players' shot).
int Book_Fire(int player, int slot);

// Whether a human player's weapon may fire now, and if not, why: the interface asks before it
// orders and tells the player a refusal itself.
enum class FireVerdict : uint8_t {
  kFire,
  kIgnored,     // nothing to fire, or a unit not ready: nothing is said
  kRefused,     // no power, or the player is out of the match
  kNight,       // the level forbids firing at night
  kReloading,   // reloading, or a shot under way
  kTurning,     // not yet turned to its aim
  kStartDelay,  // the level's start delay has not passed
  kPowderBan,   // the level bans powder and the weapon burns it
  kGold,        // not enough gold for the shot
};
FireVerdict Weapon_FireVerdict(int player, int slot);
// The fire order: a human player's shot when the verdict allows it (paid and aimed as its event
// is applied); a computer player's as the rules fire it.
void Weapon_Fire(int player, int slot);
// The rules' fire within a tick (a castle's fire control): a computer player's shot with its
// opponent's aim and volley share, a human player's booked at once when the verdict allows it.
void Weapon_FireByRules(int player, int slot);
// A human player's shot of a weapon (34-51) paid and aimed: gold, figures, the aiming
// simulation and the reload state, booked as the fire event is applied.
void Weapon_BookShot(int player, int slot);
// The same for a zeppelin: its launch paid, or its bomb drop counted; false when the launch was
// booked already.
bool Weapon_BookUnitShot(int player, int slot);

// Start power of a new human weapon by kind (the calibrated power for most kinds).
int Weapon_StartPower(int kind);
// The wanted elevation index of a new weapon, held inside the kind's range.
int Weapon_StartElevation(int kind);
