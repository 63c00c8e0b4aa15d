// The world's side of the placement screen: the camera a ray pick starts from, the ghost model
// of the object being placed (hung under the player's castle node, tagged with the kind and
// marked with the ghost owner word so the mesh drawer tints it allowed or refused), and the
// owner word of a castle piece's node, which the interface swaps to mark a ghost's host.
#pragma once

#include <cstdint>

#include "renderer/include/prs_types.h"

namespace world {

// Makes these the placement scene the interface uses.
void PlacementGhost_Install();

// The main world's camera: position (renderer units) and its right, up and forward axes; 0
// without a world or before its first drawn frame.
int PlacementCamera_View(float* position, float* axes);
// Builds the ghost of a kind for a player without shadows (any earlier ghost goes first); 0
// when the kind has no full mesh or the player no castle node.
int PlacementGhost_Create(int kind, int player);
void PlacementGhost_Place(float x, float y, float z, float angleY);
// Frees the ghost with its whole tree; nothing without one. The level's end calls it before
// the castle nodes go.
void PlacementGhost_Remove();
// The ghost's position in camera space as the renderer keeps it; 0 without a ghost.
int PlacementGhost_CameraSpace(float* position);
// The ghost node (tests), or null.
ObjectHandle PlacementGhost_Node();
// Sets the owner word of a piece's model node and returns the one it had; 0 and nothing set
// when the player, the piece or its node is missing.
uint32_t PlacementGhost_SwapOwnerWord(int player, int piece, uint32_t word);

}  // namespace world
