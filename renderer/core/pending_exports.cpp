// Exports of the scene layers that are not built yet. Each returns its failure value and does
// nothing. Delete an entry here when its layer defines it (the link then fails on a duplicate
// rather than keeping the stand-in by accident).
#include <cstdint>

#include "renderer/include/prismara.h"

extern "C" {

// ---- 3D render state ----
void prs_DrawSingleObject(ObjectHandle) {}

// ---- object transform from a scene object ----
void prs_3dTrans_FromObject(ObjectHandle) {}

// ---- scene ----
WorldHandle prs_CreateWorld(void) { return nullptr; }
WorldHandle prs_SetActiveWorld(WorldHandle) { return nullptr; }
void prs_FreeWorld(WorldHandle) {}
ObjectHandle prs_LoadObject(const char*, int, double) { return nullptr; }
void prs_FreeObject(ObjectHandle) {}
void prs_FreeAllObjects(void) {}
ZObjectHandle prs_LoadZObject(const char*, int, double) { return nullptr; }
void prs_FreeZObject(ZObjectHandle) {}
int prs_AddZObjectToObject(ZObjectHandle, ObjectHandle) { return 0; }
int prs_RemoveZObject(ZObjectHandle, ObjectHandle) { return 0; }
ObjectHandle prs_CloneObject(ObjectHandle) { return nullptr; }
ObjectHandle prs_AddNullObject(ObjectHandle, float, float, float, int, float) { return nullptr; }
ObjectHandle prs_AddChildObject(ObjectHandle, ObjectHandle, float, float, float, int, float) {
  return nullptr;
}
int prs_RemoveChildObject(ObjectHandle) { return 0; }
uint32_t prs_SetLightColorAmbient(uint32_t argb) { return argb; }
void prs_SetLightColor(LightHandle, uint32_t) {}
int prs_SetLightDirection(LightHandle, float, float, float) { return 0; }
int prs_SetLightPosition(LightHandle, float, float, float) { return 0; }
LightHandle prs_AddDirectionalLight(float, float, float, uint32_t, int) { return nullptr; }
LightHandle prs_AddPointLight(float, float, float, uint32_t, int, int) { return nullptr; }
int prs_RemoveLight(LightHandle) { return 0; }
void prs_RecalcHirarchy(void) {}
void prs_RotatePointBuffer(ObjectHandle, void*) {}
int prs_DrawScene(SceneStats*) { return 0; }

// ---- meshes and vertex buffers ----
TalvarMesh prs_LoadTalvarMesh(const char*) { return nullptr; }
void prs_FreeTalvarMesh(TalvarMesh) {}
int prs_GetLocalTextureList(TalvarMesh, void*, int) { return 0; }
int prs_DrawTalvarMesh(TalvarMesh, const uint32_t*) { return -1; }
int prs_DrawMesh(void*) { return -3; }
int prs_IsBBoxVisible(const BoundingBox*) { return 0; }
int prs_SetVertexBuffer_COLUV(const PolyVertexCOLUV*, int, const BoundingBox*) { return -3; }
int prs_SetIndexedVertexBuffer(const PolyVertexCOL*, int, const float*, int, const uint8_t*, int,
                               const BoundingBox*) {
  return -3;
}
int prs_DrawIndexedTriangleListVB(const uint8_t*, int) { return -5; }
int prs_DrawTriangleListVB(int) { return -5; }

// ---- depth sorting ----
int prs_InitSorttable(int, int) { return 0; }
int prs_CleanupSorttable(void) { return 0; }
void prs_SetSortScaleValue(float) {}
void prs_EnableSortFlags(int) {}
void prs_DisableSortFlags(int) {}

}  // extern "C"
