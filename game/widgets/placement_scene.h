// What the placement screen asks of the world presentation: the camera a ray pick starts from,
// and the ghost node with the owner word of the piece it stands on. The world implements these;
// without it there is no camera (a pick meets nothing) and no ghost, and placement still works
// through the build cursor. Tests install recording fakes.
#pragma once

#include <cstdint>

#include "game/sim/seam.h"

// clang-format off
#define ZW_PLACEMENT_SCENE(X, ZW_C) \
  /* The camera object's position (renderer units) and its right, up and forward axes (rows of its world matrix); 0 when there is none. */ \
  X(ZW_C, int, Camera_GetView, (float* position, float* axes), (position, axes), 0) \
  /* The ghost: a node under the player's castle node tagged with the kind, built with the kind's model and no shadow; 0 when the kind has no mesh. */ \
  X(ZW_C, int, Ghost_Create, (int kind, int player), (kind, player), 0) \
  X(ZW_C, void, Ghost_Place, (float x, float y, float z, float angleY), (x, y, z, angleY), ) \
  X(ZW_C, void, Ghost_Remove, (), (), ) \
  /* The ghost's position in camera space; 0 without a ghost. */ \
  X(ZW_C, int, Ghost_CameraSpace, (float* position), (position), 0) \
  /* A piece's scene-node owner word: set it and get the one it had. */ \
  X(ZW_C, uint32_t, Piece_SwapOwnerWord, (int player, int piece, uint32_t word), (player, piece, word), 0)
// clang-format on

class PlacementScene {
 public:
  virtual ~PlacementScene() = default;
  ZW_PLACEMENT_SCENE(ZW_SEAM_METHOD, _)
};

// Makes the given scene the one in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(PlacementScene, ZW_PLACEMENT_SCENE, PlacementScene_Install)

ZW_PLACEMENT_SCENE(ZW_SEAM_CALL, _)
