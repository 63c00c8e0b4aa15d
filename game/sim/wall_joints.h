// The wall joints: when a wall is finished or a cell is emptied, the shapes of the wall at the
// cell and of its wall neighbours follow from their neighbours. The shape is a piece kind and
// quarter turns in the castle records, so it is a rule: the simulation writes it here, then the
// presentation rebuilds the models from the records.
#pragma once

#include <cstdint>

// Shapes of a wall family (kinds 0-5 small, 6-11 large): 0 cross, 1 T, 2 straight, 3 corner,
// 4 end, 5 post. Indexed by the neighbour mask (1 the cell at z - 1, 2 at x + 1, 4 at z + 1,
// 8 at x - 1).
struct WallShape {
  uint8_t shape;
  uint8_t quarterTurns;
};
extern const WallShape kWallShapeTable[16];

// depth 0 also recomputes the wall neighbours, 1 only the wall at the cell. Every complete wall
// whose shape is recomputed has its model rebuilt (Model_RebuildBuilding). The presentation has
// no joint step of its own: the shape is a rule, written here, and the rebuild is all the
// models need, so the world hooks carry no wall-joint entry.
void Castle_UpdateWallJoints(int player, int cellX, int cellZ, int depth);
