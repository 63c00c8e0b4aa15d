// Drawing the active world: the walk over its object tree with culling by two spheres, the
// level-of-detail choice, the drawers by kind (meshes, node lists, BSP trees, shadows), then
// the sorted polygons and the deferred objects.
#pragma once

#include "renderer/include/prs_scene_types.h"

namespace prs {

// The current object transform from an object's world matrix and position (no flush).
void Transform_FromObject(const SceneObject* o);
// The shadow pass of one object (node lists; with sub-objects through the palette).
struct ObjectFrame;
void Shadow_DrawObject(const ObjectFrame& f, bool skinned);
// The node loop over the chosen level's list; reverse facing for the shadow pass.
void Scene_NodeLoop(const ObjectFrame& f, bool skinned);

// Frees the scene's frame buffers (library shutdown).
void Scene_FreeFrameBuffers();

}  // namespace prs
