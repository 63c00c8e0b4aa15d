// Removal of castle pieces and weapons: bookkeeping of the castle, cancellation of the
// object's actions, the weapons standing on a piece and the ruin left behind.
#pragma once

#include <cstdint>

// Whether the record is on the player's active list.
bool Piece_IsActive(int p, int slot);
bool Weapon_IsActive(int p, int slot);
void Piece_Destroy(int p, int slot, int noRuin);
void Weapon_Destroy(int p, int slot);
void Piece_Free(int p, int slot);
void Weapon_Free(int p, int slot);
void Piece_OnDestroyed(int p, int slot);
