/*
 * Recomputes the shape and rotation of a castle wall from the four cells around it.
 * Castle_UpdateWallJoints collects a neighbour mask, looks it up in kWallShapeTable and writes the
 * resulting kind and quarter turns into the piece record. With depth 0 it also calls itself with
 * depth 1 for the wall neighbours, so the recursion ends after one ring.
 */
#include "game/sim/wall_joints.h"

#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/world_hooks.h"

const WallShape kWallShapeTable[16] = {{5, 0}, {4, 1}, {4, 2}, {3, 2}, {4, 3}, {2, 1},
                                       {3, 3}, {1, 3}, {4, 0}, {3, 1}, {2, 0}, {1, 2},
                                       {3, 0}, {1, 1}, {1, 0}, {0, 0}};

namespace {

// The piece in a cell, or -1 for an empty or reserved cell (or one off the grid).
int PieceAt(const PlayerRecord& r, int x, int z) {
  const int idx = Castle_GridIndex(x, z);
  if (idx < 0) return -1;
  const uint8_t piece = r.pieceGrid[idx];
  return piece < kPieceSlots ? piece : -1;
}

}  // namespace

void Castle_UpdateWallJoints(int player, int cellX, int cellZ, int depth) {
  if (player < 0 || player >= kPlayers || Castle_GridIndex(cellX, cellZ) < 0) return;
  PlayerRecord& r = g_Players[player];
  const int piece = PieceAt(r, cellX, cellZ);
  // An empty cell counts as upper level, so that both wall families around it are redone.
  const bool upper =
      piece < 0 || PlacementKind(r.pieces[piece].placement) >= kinds::kLargeWallCross;
  struct Neighbour {
    int dx, dz, bit;
    bool inside;
  };
  const Neighbour around[4] = {{0, -1, 1, cellZ > 0},
                               {1, 0, 2, cellX < kGridW - 1},
                               {0, 1, 4, cellZ < kGridH - 1},
                               {-1, 0, 8, cellX > 0}};
  int mask = 0;
  for (const Neighbour& n : around) {
    if (!n.inside) continue;
    const int x = cellX + n.dx, z = cellZ + n.dz;
    const int q = PieceAt(r, x, z);
    if (q < 0) continue;
    const int kind = PlacementKind(r.pieces[q].placement);
    if (kind <= kinds::kSmallWallPost) {
      if (!upper) mask |= n.bit;
      // The neighbour may be redone before this cell's own shape is written: a reshaped wall stays
      // in its family, and the mask depends on families only.
      if (depth == 0) Castle_UpdateWallJoints(player, x, z, 1);
    } else if (kind <= kinds::kLargeWallPost) {
      // A large wall is only joined, and redone, from an upper-level cell.
      if (upper) {
        mask |= n.bit;
        if (depth == 0) Castle_UpdateWallJoints(player, x, z, 1);
      }
    } else if (kinds::IsTower(kind)) {
      mask |= n.bit;
    }
  }
  // An emptied cell has no shape of its own, but its neighbours were already redone in the loop.
  if (piece < 0) return;
  CastlePiece& c = r.pieces[piece];
  if (PlacementKind(c.placement) >= kinds::kSmallTower) return;
  // Walls at z - 1 and z + 1 give mask 1 + 4 = 5, entry {2, 1}: a straight piece with one quarter
  // turn.
  const WallShape s = kWallShapeTable[mask];
  c.placement = MakePlacement(s.shape + (upper ? kinds::kLargeWallCross : kinds::kSmallWallCross),
                              PlacementX(c.placement), PlacementZ(c.placement));
  // Bits 12 and 13 hold the quarter turns. With bit 14 or 15 set the shape is stored but no model
  // is rebuilt.
  c.state = static_cast<uint16_t>((c.state & 0xCFFF) | ((s.quarterTurns & 3) << 12));
  if ((c.state & 0xC000) == 0) Model_RebuildBuilding(player, piece);
}
