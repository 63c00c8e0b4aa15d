// The game's own models: null scene objects tagged with a mesh id, whose transforms the
// renderer keeps and whose meshes the game draws itself — the full or low-detail mesh with the
// flag texture and the selection highlight, the meshes of the separate pass, the ground
// planes, and the strings of the ballistas. Also the small draw callbacks the scene objects
// carry (sky lights, shadow alpha, the light node's black fog).
#pragma once

#include <cstdint>

#include "renderer/include/prs_types.h"

namespace world {

// The view state the walks read, set by the frame before the object pass.
struct MeshDrawView {
  int32_t currentPlayer = 0;              // selects the flag texture
  uint32_t selectedObject = 0xFFFFFFFFu;  // the interface's selected object code
  int32_t cursorState = 0;                // build cursor state (2: the ghost fits)
};
extern MeshDrawView g_MeshDrawView;

void Render_DrawObjectMeshes(ObjectHandle first);
void Render_DrawFlaggedMeshes(ObjectHandle first);
void Render_DrawGroundPlanes(ObjectHandle first);
void Render_DrawWeaponStrings(int player);

void Sky_UseCloudLights(SceneObject* object);
void Sky_UseSunLights(SceneObject* object);
// The shadow clones' pre-draw callback: the frame's shadow alpha into the clone's colour. The
// world's own model builders hang it on each clone (castle_nodes.cpp), and only the renderer's
// scene walk calls it, so the shell has no entry for it.
void MeshDraw_ApplyShadowAlpha(SceneObject* object);
void Fog_SetBlack(SceneObject* object);
void Fog_Restore(SceneObject* object);

// Hangs the callbacks on the level's sky objects and the light node.
void MeshDraw_InstallCallbacks();

}  // namespace world
