// The wall joints: when a wall is finished or a cell is emptied, the shapes of the wall at the
// cell and of its wall neighbours follow from their neighbours. The shape is a piece kind and
// quarter turns in the castle records, so it is a rule: the simulation writes it here, then the
// presentation rebuilds the models from the records.
#pragma once

// depth 0 also recomputes the wall neighbours, 1 only the wall at the cell.
void Castle_UpdateWallJoints(int player, int cellX, int cellZ, int depth);
