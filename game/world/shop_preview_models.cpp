#include "game/world/shop_preview_models.h"

#include "game/widgets/shop_preview_scene.h"
#include "game/world/mesh_drawing.h"
#include "game/world/mesh_names.h"
#include "game/world/piece_models.h"
#include "game/world/shared_assets.h"
#include "game/world/weapon_models.h"

namespace world {

namespace {

// The previews are built without shadows or lights: the preview world has no shadow world.
class ShopPreviewModels final : public ShopPreviewScene {
 public:
  WorldHandle Preview_World() override { return g_SceneRoots.previewWorld; }
  int Preview_HasModel(int mesh) override {
    return mesh >= 0 && mesh < kMeshIdCount && g_MeshTables.full[mesh] != nullptr ? 1 : 0;
  }
  void Preview_AddAttachments(int kind, int player, ObjectHandle node, WorldHandle) override {
    Model_AddAttachments(kind, player, node, nullptr, 0);
  }
  void Preview_AssembleWeapon(int kind, int player, ObjectHandle node) override {
    Model_AssembleWeapon(kind, player, node, nullptr, 0);
  }
  // The preview takes the given player's flag colours; the frame's own player is kept.
  void Preview_DrawMeshes(ObjectHandle first, int player) override {
    const int32_t framePlayer = g_MeshDrawView.currentPlayer;
    g_MeshDrawView.currentPlayer = player;
    Render_DrawObjectMeshes(first);
    g_MeshDrawView.currentPlayer = framePlayer;
  }
  void Preview_ReleaseTree(ObjectHandle first) override { Scene_ReleaseObjectTree(first); }
};

ShopPreviewModels g_ShopPreviewModels;

}  // namespace

void ShopPreviewModels_Install() { ShopPreviewScene_Install(&g_ShopPreviewModels); }

}  // namespace world
