#include "game/sim/wall_joints.h"

#include "game/sim/world_hooks.h"

void Castle_UpdateWallJoints(int player, int cellX, int cellZ, int depth) {
  // The records keep the shapes they were built with until the joint table lands here.
  Model_UpdateWallJoints(player, cellX, cellZ, depth);
}
