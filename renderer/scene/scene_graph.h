// The scene graph: worlds, objects, z-objects and the global lights, with the handle checks
// every export makes before it touches a record.
#pragma once

#include <cstdint>

#include "renderer/include/prs_scene_types.h"

namespace prs {

SceneObject* Scene_ActiveWorld();
SceneLight* Scene_Lights();
uint32_t Scene_Ambient();
// The ambient colour as 16-bit lanes: (G << 16) | A and (B << 16) | R.
const uint32_t* Scene_AmbientLanes();
// ((c >> 8) & 0xFF) << 16 | (c >> 24) and ((c & 0xFF) << 16) | ((c >> 16) & 0xFF).
void Light_ColorLanes(uint32_t argb, uint32_t* lanes);

// Each non-null link registered, and the z-chain after the object's own node registered.
bool SceneObject_CheckLinks(const SceneObject* object);
void SceneObject_SetDefaultRotations(SceneObject* object);
// The number of entries before the -1 of a texture list (0 for none).
int TextureList_Length(const int32_t* list);

// Frees every scene record and light (library shutdown).
void Scene_FreeEverything();

}  // namespace prs
