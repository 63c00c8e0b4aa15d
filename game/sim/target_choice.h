// The target player of a human player: the enemy its spells and the target panel aim at. The
// interface chooses it; the choice is an order, so every peer of a network game applies it at
// the same tick.
#pragma once

// Orders the target (players 0-3, index 0-2 into the player's list of the three others).
void Cmd_SetTarget(int player, int target, int index);
// Carries the order out; anything out of range, or a target that is not in the list at that
// index, is ignored.
void Target_Apply(int player, int target, int index);
