// What the shop's turning previews ask of the world presentation: the interface world they
// stand in, and the game's models and meshes built and drawn under a tree of tagged nodes.
#pragma once

#include "game/sim/seam.h"
#include "renderer/include/prs_types.h"

// clang-format off
#define ZW_SHOP_PREVIEW_SCENE(X, ZW_C) \
  /* The interface world the previews stand in; null while the shared assets are not loaded. */ \
  X(ZW_C, WorldHandle, Preview_World, (), (), nullptr) \
  /* Whether the mesh tables hold a full mesh for a mesh id (a kind's model). */ \
  X(ZW_C, int, Preview_HasModel, (int mesh), (mesh), 0) \
  /* The model builders: a building's attachments, a weapon's parts, under the node. */ \
  X(ZW_C, void, Preview_AddAttachments, (int kind, int player, ObjectHandle node, WorldHandle world), (kind, player, node, world), ) \
  X(ZW_C, void, Preview_AssembleWeapon, (int kind, int player, ObjectHandle node), (kind, player, node), ) \
  /* The game's own meshes of a tree of tagged nodes, in the player's colours. */ \
  X(ZW_C, void, Preview_DrawMeshes, (ObjectHandle first, int player), (first, player), ) \
  /* Unlinks and frees a node, its siblings after it and all their children. */ \
  X(ZW_C, void, Preview_ReleaseTree, (ObjectHandle first), (first), )
// clang-format on

class ShopPreviewScene {
 public:
  virtual ~ShopPreviewScene() = default;
  ZW_SHOP_PREVIEW_SCENE(ZW_SEAM_METHOD, _)
};

// Makes the given scene the one in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(ShopPreviewScene, ZW_SHOP_PREVIEW_SCENE, ShopPreviewScene_Install)

ZW_SHOP_PREVIEW_SCENE(ZW_SEAM_CALL, _)
