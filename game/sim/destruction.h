// What the destruction of a castle piece sets off beyond the bookkeeping: the bursting
// buildings, the statue's curse, the losses of a treasury or a farmhouse; and the searches for
// the n-th piece or weapon of a player by kind.
#pragma once

#include <cstdint>

// The special effects of a destroyed lava crater, powder factory or statue (not for noRuin).
void Piece_DestroyEffects(int player, int piece);
// The owner's losses of a destroyed treasury or farmhouse and the narrator's comment (not for
// a piece demolished by its owner).
void Piece_LossConsequences(int player, int piece);
// The n-th piece, walking the active list cyclically, whose kind has its bit in the mask;
// 255 when the player has none of those kinds.
uint8_t Piece_FindNth(int player, int n, uint32_t kindMask);
// The same over the weapons, mask bit kinds::WeaponBit(kind).
uint8_t Weapon_FindNth(int player, int n, uint32_t kindMask);

constexpr uint32_t kMaskBuildings = 0x0F7C0000u;   // kinds 18-22 and 24-27
constexpr uint32_t kMaskStrikeWeapons = 0x3FE1Fu;  // weapon kinds 34-38 and 43-51
