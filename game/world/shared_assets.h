// The 3D assets the game keeps for its whole run: every mesh it draws itself (by MeshId) with
// its low-detail, highlight, ground-plane and shadow forms, the light objects, the renderer
// worlds and nodes that outlive a level, the sky dome and star field, the effect textures and
// objects, and the small tables read every frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/sim/kind_tables.h"
#include "game/world/mesh_names.h"
#include "renderer/include/prs_scene_types.h"
#include "renderer/include/prs_types.h"

namespace world {

// The star field's records are renderer sprite entries (kind 8) drawn in place.
using StarRecord = SpriteEntry;
constexpr int kStarCount = 1024;
extern StarRecord g_StarField[kStarCount];
extern uint8_t g_StarFlags[kStarCount];

extern float g_SkyDome[9][32][3];
extern uint8_t g_PlateauLightMap[144];
extern uint32_t g_UiColourRamps[2][256];
extern float g_AimCameraOffsets[kinds::kTurretKindCount][3];  // per weapon, by kind index

struct MeshTables {
  TalvarMesh full[kMeshIdCount];
  TalvarMesh lowDetail[kMeshIdCount];
  float lowDetailDistance[kMeshIdCount];
  TalvarMesh highlight[kMeshIdCount];
  TalvarMesh groundPlane[kMeshIdCount];
  ObjectHandle shadow[kMeshIdCount];
  ObjectHandle light[kLitKindCount];
  ObjectHandle alienLight[kLitKindCount];
};
extern MeshTables g_MeshTables;

struct SceneRoots {
  WorldHandle mainWorld, interfaceWorld, previewWorld;
  ObjectHandle spareNode, skyRoot, effectsRoot, moverNode, lightNode;
  ObjectHandle effectParticles, fireParticles, landSpriteObject, projectileNode;
  WorldHandle shadowWorld[4];
  ObjectHandle shadowBlob, compassObject;
  // Level nodes.
  ObjectHandle stageObject, cloudLayer[3], starTilt, starField;
  ObjectHandle castleNode[4], groundNode[4];
};
extern SceneRoots g_SceneRoots;

constexpr int kEffectTextureCount = 60;
extern TextureHandle g_EffectTextures[kEffectTextureCount];  // ids 100-159
extern int32_t g_EffectTextureList[kEffectTextureCount + 1];
extern int32_t g_FireTextureList[11];
extern ObjectHandle g_EffectMeshes[9];
extern RendererStateInfo g_RendererState;
extern int g_DoubleBlendAvailable;

// Every name the presentation asks the archive or the renderer for, in order (tests read it).
void Assets_NoteName(const std::string& name);
const std::vector<std::string>& Assets_NotedNames();
void Assets_ClearNotedNames();

// 1 when loaded; 0 when the renderer could not create a world or node the game needs (after
// a message; what was made is freed again).
int SharedAssets_Load();
int SharedAssets_Free();
void MeshTables_Clear();
void Scene_ReleaseObjectTree(ObjectHandle first);

// The computed tables, on their own (tests).
void SkyDome_Compute();
void StarField_Build();
// Shows or hides the star field and sets every star's colour (the moon keeps its own).
void StarField_SetLevel(bool shown, uint32_t colour);

}  // namespace world
