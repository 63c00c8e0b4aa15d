// Exports of the display, 3D-state and scene layers that are not built yet. Each returns its
// failure value and does nothing. They are weak, so a layer's own definition replaces them in
// the library as soon as it exists; delete an entry here when its layer lands.
#include <cstdint>

#include "renderer/include/prismara.h"

#define PENDING __attribute__((weak))

extern "C" {

// ---- 3D render state ----
PENDING void prs_DrawSingleObject(ObjectHandle) {}

// ---- object transform from a scene object ----
PENDING void prs_3dTrans_FromObject(ObjectHandle) {}

// ---- scene ----
PENDING WorldHandle prs_CreateWorld(void) { return nullptr; }
PENDING WorldHandle prs_SetActiveWorld(WorldHandle) { return nullptr; }
PENDING void prs_FreeWorld(WorldHandle) {}
PENDING ObjectHandle prs_LoadObject(const char*, int, double) { return nullptr; }
PENDING void prs_FreeObject(ObjectHandle) {}
PENDING void prs_FreeAllObjects(void) {}
PENDING ZObjectHandle prs_LoadZObject(const char*, int, double) { return nullptr; }
PENDING void prs_FreeZObject(ZObjectHandle) {}
PENDING int prs_AddZObjectToObject(ZObjectHandle, ObjectHandle) { return 0; }
PENDING int prs_RemoveZObject(ZObjectHandle, ObjectHandle) { return 0; }
PENDING ObjectHandle prs_CloneObject(ObjectHandle) { return nullptr; }
PENDING ObjectHandle prs_AddNullObject(ObjectHandle, float, float, float, int, float) {
  return nullptr;
}
PENDING ObjectHandle prs_AddChildObject(ObjectHandle, ObjectHandle, float, float, float, int,
                                        float) {
  return nullptr;
}
PENDING int prs_RemoveChildObject(ObjectHandle) { return 0; }
PENDING uint32_t prs_SetLightColorAmbient(uint32_t argb) { return argb; }
PENDING void prs_SetLightColor(LightHandle, uint32_t) {}
PENDING int prs_SetLightDirection(LightHandle, float, float, float) { return 0; }
PENDING int prs_SetLightPosition(LightHandle, float, float, float) { return 0; }
PENDING LightHandle prs_AddDirectionalLight(float, float, float, uint32_t, int) { return nullptr; }
PENDING LightHandle prs_AddPointLight(float, float, float, uint32_t, int, int) { return nullptr; }
PENDING int prs_RemoveLight(LightHandle) { return 0; }
PENDING void prs_RecalcHirarchy(void) {}
PENDING void prs_RotatePointBuffer(ObjectHandle, void*) {}
PENDING int prs_DrawScene(SceneStats*) { return 0; }

// ---- meshes and vertex buffers ----
PENDING TalvarMesh prs_LoadTalvarMesh(const char*) { return nullptr; }
PENDING void prs_FreeTalvarMesh(TalvarMesh) {}
PENDING int prs_GetLocalTextureList(TalvarMesh, void*, int) { return 0; }
PENDING int prs_DrawTalvarMesh(TalvarMesh, const uint32_t*) { return -1; }
PENDING int prs_DrawMesh(void*) { return -3; }
PENDING int prs_IsBBoxVisible(const BoundingBox*) { return 0; }
PENDING int prs_SetVertexBuffer_COLUV(const PolyVertexCOLUV*, int, const BoundingBox*) {
  return -3;
}
PENDING int prs_SetIndexedVertexBuffer(const PolyVertexCOL*, int, const float*, int,
                                       const uint8_t*, int, const BoundingBox*) {
  return -3;
}
PENDING int prs_DrawIndexedTriangleListVB(const uint8_t*, int) { return -5; }
PENDING int prs_DrawTriangleListVB(int) { return -5; }

// ---- depth sorting ----
PENDING int prs_InitSorttable(int, int) { return 0; }
PENDING int prs_CleanupSorttable(void) { return 0; }
PENDING void prs_SetSortScaleValue(float) {}
PENDING void prs_EnableSortFlags(int) {}
PENDING void prs_DisableSortFlags(int) {}

}  // extern "C"
