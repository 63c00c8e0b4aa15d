// Applying a trace's result to the castles: direct hits on pieces and units, area damage shielded
// by the walls between, the shooter's statistics and gold bonus.
#pragma once

#include <cstdint>

// Applies the hit result to the record of the shot context (nothing for 0 or while the aiming
// simulation runs).
void Shot_ProcessHit(int32_t result);
// The delayed explosion: the shot context's record becomes the simulation record, then its hit.
void Shot_ProcessRecordHit();

// Inputs of the cover test, set by the caller.
struct CoverQuery {
  int32_t ex, ez;     // the explosion point
  int32_t tx, tz;     // the target piece's centre
  uint32_t objectId;  // the target piece
};
extern CoverQuery g_CoverQuery;
// 1 when a wall, tower or gate of the target's castle stands between explosion and target.
int Shot_IsCovered();

// The damage of a direct or area hit on a castle piece (shared with the burning and the spells):
// destroys the piece at 0 hit points, collapses kinds 31-33 below half, and destroys the weapons
// standing on the piece once it is below half.
void Piece_TakeDamage(int owner, int piece, int damage, int commentShooter);
// The weapons standing on one of the piece's cells are destroyed (with the narrator's comment).
void Piece_DestroyWeaponsOn(int owner, int piece, int commentShooter);
