/*
 * Gives the placement interface its view of the 3D world through one scene object whose methods
 * forward to the functions below. Once installed, the interface can read the camera, create a
 * ghost, move it as the player aims and remove it. There is a single ghost, held in g_Ghost, so
 * creating one replaces the last. Positions read back come from values the renderer leaves behind,
 * and so they belong to the last drawn frame.
 */
#include "game/world/placement_ghost.h"

#include "game/sim/kind_tables.h"
#include "game/widgets/placement_scene.h"
#include "game/world/castle_nodes.h"
#include "game/world/mesh_names.h"
#include "game/world/piece_models.h"
#include "game/world/shared_assets.h"
#include "game/world/weapon_models.h"
#include "renderer/include/prismara.h"

namespace world {

namespace {

ObjectHandle g_Ghost = nullptr;

class PlacementGhostScene final : public PlacementScene {
 public:
  int Camera_GetView(float* position, float* axes) override {
    return PlacementCamera_View(position, axes);
  }
  int Ghost_Create(int kind, int player) override { return PlacementGhost_Create(kind, player); }
  void Ghost_Place(float x, float y, float z, float angleY) override {
    PlacementGhost_Place(x, y, z, angleY);
  }
  void Ghost_Remove() override { PlacementGhost_Remove(); }
  int Ghost_CameraSpace(float* position) override { return PlacementGhost_CameraSpace(position); }
  uint32_t Piece_SwapOwnerWord(int player, int piece, uint32_t word) override {
    return PlacementGhost_SwapOwnerWord(player, piece, word);
  }
};

// Lives as long as the program, so the pointer handed over at installation stays valid.
PlacementGhostScene g_Scene;

}  // namespace

void PlacementGhost_Install() { PlacementScene_Install(&g_Scene); }

int PlacementCamera_View(float* position, float* axes) {
  const SceneObject* world = g_SceneRoots.mainWorld;
  if (!world || !position || !axes) return 0;
  // The matrix is the renderer's from the last drawn frame; before one there is no view.
  const float* forward = world->worldMatrix[2];
  // An all-zero forward row means that the renderer hasn't filled the matrix yet; a real axis has
  // a length.
  if (forward[0] == 0.0f && forward[1] == 0.0f && forward[2] == 0.0f) return 0;
  for (int i = 0; i < 3; ++i) {
    position[i] = world->translation[i];
    // Row i of the matrix becomes axis i, so the forward axis ends up in axes[6] to axes[8].
    for (int k = 0; k < 3; ++k) axes[3 * i + k] = world->worldMatrix[i][k];
  }
  return 1;
}

// The earlier ghost goes before the kind is checked, so a refused kind leaves no ghost at all. The
// new node starts at the castle node's origin and needs PlacementGhost_Place to bring it to its
// spot.
int PlacementGhost_Create(int kind, int player) {
  PlacementGhost_Remove();
  if (kind < 0 || kind >= kinds::kKindCount || kind >= kMeshIdCount) return 0;
  if (!g_MeshTables.full[kind]) return 0;
  g_Ghost =
      Node_MakeTagged(g_SceneRoots.castleNode[player & 3], kind, kGhostOwner, 0.0f, 0.0f, 0.0f);
  if (!g_Ghost) return 0;
  // No shadow parent and no shadow switch: the ghost casts no shadow.
  if (kind < kinds::kPieceKindCount) {
    Model_AddAttachments(kind, player & 3, g_Ghost, nullptr, 0);
  } else {
    Model_AssembleWeapon(kind, player & 3, g_Ghost, nullptr, 0);
  }
  return 1;
}

// The coordinates are relative to the player's castle node, the ghost's parent.
void PlacementGhost_Place(float x, float y, float z, float angleY) {
  if (!g_Ghost) return;
  g_Ghost->translation[0] = x;
  g_Ghost->translation[1] = y;
  g_Ghost->translation[2] = z;
  g_Ghost->rotations[0].angle = 0.0f;
  g_Ghost->rotations[1].angle = angleY;
  g_Ghost->rotations[2].angle = 0.0f;
}

void PlacementGhost_Remove() { Node_FreeWithTree(g_Ghost); }

// The scene pass writes this position, so after PlacementGhost_Place it still shows the old spot
// until the next pass.
int PlacementGhost_CameraSpace(float* position) {
  if (!g_Ghost || !position) return 0;
  for (int i = 0; i < 3; ++i) position[i] = g_Ghost->worldPosition[i];
  return 1;
}

ObjectHandle PlacementGhost_Node() { return g_Ghost; }

// To undo a mark, the caller swaps the returned word back in. A rebuild of the piece in between
// makes a new node with the normal owner word, so the mark is then gone.
uint32_t PlacementGhost_SwapOwnerWord(int player, int piece, uint32_t word) {
  if (player < 0 || player >= kPlayers || piece < 0 || piece >= kPieceSlots) return 0;
  SceneObject* node = g_PlayerSceneNodes[player].pieceModel[piece];
  if (!node) return 0;
  const uint32_t had = Node_Owner(node);
  Node_SetOwner(node, word);
  return had;
}

}  // namespace world
