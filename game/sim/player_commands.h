// The player commands: every order of the interface, the computer opponent and the level
// placement goes through one of these. A local game creates the timed action at once; a
// network game hands the order to the session as a game event.
#pragma once

#include <cstdint>

// 0 accepted, 1 refused (kind outside 0-53, footprint outside the grid, a limit, a full pool).
int Cmd_Build(int player, int kind, int x, int z, int rotation);
int Cmd_Repair(int player, int piece, int hitPoints);
// The repair ordered at once, in every game: the rules' own repairs (maintenance), which every
// peer of a network game runs alike.
int Cmd_RepairNow(int player, int piece, int hitPoints);
int Cmd_Demolish(int player, int kind, int index);
void Cmd_SetHeading(int player, int slot, int value);
void Cmd_Upgrade(int player, int fromKind, int toKind);
void Cmd_Research(int player, int item);
void Cmd_CancelResearch(int player, int reason);
void Cmd_SendGold(int player, int target, int amount);
void Cmd_CastSpell(int player, int target, int spell, int count);
int Cmd_Fire(int player, int slot);
// The fire button and the computer opponent: checks readiness and money, pays, orders the shot.
void Weapon_Fire(int player, int slot);
// A human player's shot of a weapon (34-51) paid and aimed: gold, figures, the aiming
// simulation and the reload state. The fire button books it at once in a local game; in a
// network game every peer books it when the fire event is applied.
void Weapon_BookShot(int player, int slot);
// The same for a zeppelin: its launch paid, or its bomb drop counted; false when the launch was
// booked already.
bool Weapon_BookUnitShot(int player, int slot);

// Start power of a new human weapon by kind (the calibrated power for most kinds).
int Weapon_StartPower(int kind);
// The wanted elevation index of a new weapon, held inside the kind's range.
int Weapon_StartElevation(int kind);
