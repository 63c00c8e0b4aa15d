// The call-throughs: one function per bound export, with its name and signature, forwarding
// to the export's slot. A slot that is empty (no renderer bound) does nothing and gives 0.
#include "game/core/renderer_binding.h"

int prs_DrawTalvarMesh(TalvarMesh mesh, const uint32_t* textureList) {
  if (!g_RendererSlots.prs_DrawTalvarMesh) return {};
  return g_RendererSlots.prs_DrawTalvarMesh(mesh, textureList);
}
int prs_GetLocalTextureList(TalvarMesh mesh, void* buffer, int size) {
  if (!g_RendererSlots.prs_GetLocalTextureList) return {};
  return g_RendererSlots.prs_GetLocalTextureList(mesh, buffer, size);
}
void prs_FreeTalvarMesh(TalvarMesh mesh) {
  if (g_RendererSlots.prs_FreeTalvarMesh) g_RendererSlots.prs_FreeTalvarMesh(mesh);
}
TalvarMesh prs_LoadTalvarMesh(const char* name) {
  if (!g_RendererSlots.prs_LoadTalvarMesh) return {};
  return g_RendererSlots.prs_LoadTalvarMesh(name);
}
int prs_DrawMesh(void* mesh) {
  if (!g_RendererSlots.prs_DrawMesh) return {};
  return g_RendererSlots.prs_DrawMesh(mesh);
}
int prs_DrawIndexedTriangleListVB(const uint8_t* triangles, int count) {
  if (!g_RendererSlots.prs_DrawIndexedTriangleListVB) return {};
  return g_RendererSlots.prs_DrawIndexedTriangleListVB(triangles, count);
}
int prs_DrawTriangleListVB(int count) {
  if (!g_RendererSlots.prs_DrawTriangleListVB) return {};
  return g_RendererSlots.prs_DrawTriangleListVB(count);
}
int prs_SetVertexBuffer_COLUV(const PolyVertexCOLUV* vertices, int count, const BoundingBox* box) {
  if (!g_RendererSlots.prs_SetVertexBuffer_COLUV) return {};
  return g_RendererSlots.prs_SetVertexBuffer_COLUV(vertices, count, box);
}
int prs_SetIndexedVertexBuffer(const PolyVertexCOL* positions, int positionCount, const float* coords, int coordCount, const uint8_t* corners, int cornerCount, const BoundingBox* box) {
  if (!g_RendererSlots.prs_SetIndexedVertexBuffer) return {};
  return g_RendererSlots.prs_SetIndexedVertexBuffer(positions, positionCount, coords, coordCount, corners, cornerCount, box);
}
int prs_IsBBoxVisible(const BoundingBox* box) {
  if (!g_RendererSlots.prs_IsBBoxVisible) return {};
  return g_RendererSlots.prs_IsBBoxVisible(box);
}
int prs_3dLine(const PolyVertex* from, const PolyVertex* to) {
  if (!g_RendererSlots.prs_3dLine) return {};
  return g_RendererSlots.prs_3dLine(from, to);
}
int prs_3dLine_COL(const PolyVertexCOL* from, const PolyVertexCOL* to) {
  if (!g_RendererSlots.prs_3dLine_COL) return {};
  return g_RendererSlots.prs_3dLine_COL(from, to);
}
int prs_3dPoly(const PolyVertex* v, int count) {
  if (!g_RendererSlots.prs_3dPoly) return {};
  return g_RendererSlots.prs_3dPoly(v, count);
}
int prs_3dPoly_COL(const PolyVertexCOL* v, int count) {
  if (!g_RendererSlots.prs_3dPoly_COL) return {};
  return g_RendererSlots.prs_3dPoly_COL(v, count);
}
int prs_3dPoly_COLUV(const PolyVertexCOLUV* v, int count) {
  if (!g_RendererSlots.prs_3dPoly_COLUV) return {};
  return g_RendererSlots.prs_3dPoly_COLUV(v, count);
}
int prs_3dPoly_UV(const PolyVertexUV* v, int count) {
  if (!g_RendererSlots.prs_3dPoly_UV) return {};
  return g_RendererSlots.prs_3dPoly_UV(v, count);
}
int prs_3dPoly_indexed_dw(const PolyVertex* v, const int32_t* indices, int count) {
  if (!g_RendererSlots.prs_3dPoly_indexed_dw) return {};
  return g_RendererSlots.prs_3dPoly_indexed_dw(v, indices, count);
}
int prs_3dPoly_COL_indexed_dw(const PolyVertexCOL* v, const int32_t* indices, int count) {
  if (!g_RendererSlots.prs_3dPoly_COL_indexed_dw) return {};
  return g_RendererSlots.prs_3dPoly_COL_indexed_dw(v, indices, count);
}
int prs_3dPoly_COLUV_indexed_dw(const PolyVertexCOLUV* v, const int32_t* indices, int count) {
  if (!g_RendererSlots.prs_3dPoly_COLUV_indexed_dw) return {};
  return g_RendererSlots.prs_3dPoly_COLUV_indexed_dw(v, indices, count);
}
int prs_3dPoly_UV_indexed_dw(const PolyVertexUV* v, const int32_t* indices, int count) {
  if (!g_RendererSlots.prs_3dPoly_UV_indexed_dw) return {};
  return g_RendererSlots.prs_3dPoly_UV_indexed_dw(v, indices, count);
}
int prs_2dPoly(const PolyVertex* v, int count) {
  if (!g_RendererSlots.prs_2dPoly) return {};
  return g_RendererSlots.prs_2dPoly(v, count);
}
int prs_2dPoly_COL(const PolyVertexCOL* v, int count) {
  if (!g_RendererSlots.prs_2dPoly_COL) return {};
  return g_RendererSlots.prs_2dPoly_COL(v, count);
}
int prs_2dPoly_COLUV(const PolyVertexCOLUV* v, int count) {
  if (!g_RendererSlots.prs_2dPoly_COLUV) return {};
  return g_RendererSlots.prs_2dPoly_COLUV(v, count);
}
int prs_2dPoly_UV(const PolyVertexUV* v, int count) {
  if (!g_RendererSlots.prs_2dPoly_UV) return {};
  return g_RendererSlots.prs_2dPoly_UV(v, count);
}
int prs_2dPoly_indexed_dw(const PolyVertex* v, const int32_t* indices, int count) {
  if (!g_RendererSlots.prs_2dPoly_indexed_dw) return {};
  return g_RendererSlots.prs_2dPoly_indexed_dw(v, indices, count);
}
int prs_2dPoly_COL_indexed_dw(const PolyVertexCOL* v, const int32_t* indices, int count) {
  if (!g_RendererSlots.prs_2dPoly_COL_indexed_dw) return {};
  return g_RendererSlots.prs_2dPoly_COL_indexed_dw(v, indices, count);
}
int prs_2dPoly_COLUV_indexed_dw(const PolyVertexCOLUV* v, const int32_t* indices, int count) {
  if (!g_RendererSlots.prs_2dPoly_COLUV_indexed_dw) return {};
  return g_RendererSlots.prs_2dPoly_COLUV_indexed_dw(v, indices, count);
}
int prs_2dPoly_UV_indexed_dw(const PolyVertexUV* v, const int32_t* indices, int count) {
  if (!g_RendererSlots.prs_2dPoly_UV_indexed_dw) return {};
  return g_RendererSlots.prs_2dPoly_UV_indexed_dw(v, indices, count);
}
void prs_3dTrans_FromObject(ObjectHandle object) {
  if (g_RendererSlots.prs_3dTrans_FromObject) g_RendererSlots.prs_3dTrans_FromObject(object);
}
void prs_3dTrans_LoadIdentityMatrix(void) {
  if (g_RendererSlots.prs_3dTrans_LoadIdentityMatrix) g_RendererSlots.prs_3dTrans_LoadIdentityMatrix();
}
void prs_3dTrans_LoadMatrix(const float m[9]) {
  if (g_RendererSlots.prs_3dTrans_LoadMatrix) g_RendererSlots.prs_3dTrans_LoadMatrix(m);
}
void prs_3dTrans_SetPivotPoint(float x, float y, float z) {
  if (g_RendererSlots.prs_3dTrans_SetPivotPoint) g_RendererSlots.prs_3dTrans_SetPivotPoint(x, y, z);
}
void prs_3dTrans_SetTranslation(float x, float y, float z) {
  if (g_RendererSlots.prs_3dTrans_SetTranslation) g_RendererSlots.prs_3dTrans_SetTranslation(x, y, z);
}
void prs_3dTrans_SetLightMatrix(const float m[9]) {
  if (g_RendererSlots.prs_3dTrans_SetLightMatrix) g_RendererSlots.prs_3dTrans_SetLightMatrix(m);
}
ObjectHandle prs_AddChildObject(ObjectHandle child, ObjectHandle parent, float x, float y, float z, int list, float radius) {
  if (!g_RendererSlots.prs_AddChildObject) return {};
  return g_RendererSlots.prs_AddChildObject(child, parent, x, y, z, list, radius);
}
int prs_AddClipRect_4i(int left, int top, int right, int bottom) {
  if (!g_RendererSlots.prs_AddClipRect_4i) return {};
  return g_RendererSlots.prs_AddClipRect_4i(left, top, right, bottom);
}
int prs_AddClipRect_r(const ClipRect* rect) {
  if (!g_RendererSlots.prs_AddClipRect_r) return {};
  return g_RendererSlots.prs_AddClipRect_r(rect);
}
LightHandle prs_AddDirectionalLight(float x, float y, float z, uint32_t argb, int value) {
  if (!g_RendererSlots.prs_AddDirectionalLight) return {};
  return g_RendererSlots.prs_AddDirectionalLight(x, y, z, argb, value);
}
ObjectHandle prs_AddNullObject(ObjectHandle parent, float x, float y, float z, int list, float radius) {
  if (!g_RendererSlots.prs_AddNullObject) return {};
  return g_RendererSlots.prs_AddNullObject(parent, x, y, z, list, radius);
}
LightHandle prs_AddPointLight(float x, float y, float z, uint32_t argb, int value, int intensity) {
  if (!g_RendererSlots.prs_AddPointLight) return {};
  return g_RendererSlots.prs_AddPointLight(x, y, z, argb, value, intensity);
}
int prs_AddZObjectToObject(ZObjectHandle zobject, ObjectHandle object) {
  if (!g_RendererSlots.prs_AddZObjectToObject) return {};
  return g_RendererSlots.prs_AddZObjectToObject(zobject, object);
}
int prs_RemoveZObject(ZObjectHandle zobject, ObjectHandle object) {
  if (!g_RendererSlots.prs_RemoveZObject) return {};
  return g_RendererSlots.prs_RemoveZObject(zobject, object);
}
void prs_Begin3D(void) {
  if (g_RendererSlots.prs_Begin3D) g_RendererSlots.prs_Begin3D();
}
int prs_ChangePalette(TextureHandle texture, const uint32_t colors[256]) {
  if (!g_RendererSlots.prs_ChangePalette) return {};
  return g_RendererSlots.prs_ChangePalette(texture, colors);
}
uint32_t prs_ChangeTextureFlags(TextureHandle texture, uint32_t flags) {
  if (!g_RendererSlots.prs_ChangeTextureFlags) return {};
  return g_RendererSlots.prs_ChangeTextureFlags(texture, flags);
}
void prs_CheckWindowSize(void) {
  if (g_RendererSlots.prs_CheckWindowSize) g_RendererSlots.prs_CheckWindowSize();
}
void prs_CleanUp(void) {
  if (g_RendererSlots.prs_CleanUp) g_RendererSlots.prs_CleanUp();
}
int prs_CleanupSorttable(void) {
  if (!g_RendererSlots.prs_CleanupSorttable) return {};
  return g_RendererSlots.prs_CleanupSorttable();
}
int prs_ClearBuffer(int flags, uint32_t color, uint32_t value) {
  if (!g_RendererSlots.prs_ClearBuffer) return {};
  return g_RendererSlots.prs_ClearBuffer(flags, color, value);
}
ObjectHandle prs_CloneObject(ObjectHandle object) {
  if (!g_RendererSlots.prs_CloneObject) return {};
  return g_RendererSlots.prs_CloneObject(object);
}
void prs_CopyClipper(ClipperHandle source) {
  if (g_RendererSlots.prs_CopyClipper) g_RendererSlots.prs_CopyClipper(source);
}
int prs_CreateHardwareTexture(void) {
  if (!g_RendererSlots.prs_CreateHardwareTexture) return {};
  return g_RendererSlots.prs_CreateHardwareTexture();
}
TextureHandle prs_CreateMemoryTexture(int width, int height, uint32_t flags) {
  if (!g_RendererSlots.prs_CreateMemoryTexture) return {};
  return g_RendererSlots.prs_CreateMemoryTexture(width, height, flags);
}
TextureHandle prs_CreateTexture(int width, int height, uint32_t flags, TextureId id) {
  if (!g_RendererSlots.prs_CreateTexture) return {};
  return g_RendererSlots.prs_CreateTexture(width, height, flags, id);
}
void prs_CreateTextureFinish(void) {
  if (g_RendererSlots.prs_CreateTextureFinish) g_RendererSlots.prs_CreateTextureFinish();
}
void prs_CreateTextureStart(void) {
  if (g_RendererSlots.prs_CreateTextureStart) g_RendererSlots.prs_CreateTextureStart();
}
WorldHandle prs_CreateWorld(void) {
  if (!g_RendererSlots.prs_CreateWorld) return {};
  return g_RendererSlots.prs_CreateWorld();
}
WorldHandle prs_SetActiveWorld(WorldHandle world) {
  if (!g_RendererSlots.prs_SetActiveWorld) return {};
  return g_RendererSlots.prs_SetActiveWorld(world);
}
void prs_FreeWorld(WorldHandle world) {
  if (g_RendererSlots.prs_FreeWorld) g_RendererSlots.prs_FreeWorld(world);
}
void prs_DisableSortFlags(int bits) {
  if (g_RendererSlots.prs_DisableSortFlags) g_RendererSlots.prs_DisableSortFlags(bits);
}
int prs_DrawBackdrop(int unused) {
  if (!g_RendererSlots.prs_DrawBackdrop) return {};
  return g_RendererSlots.prs_DrawBackdrop(unused);
}
int prs_DrawBitmapRect(int srcX, int srcY, int dstX, int dstY, int width, int height) {
  if (!g_RendererSlots.prs_DrawBitmapRect) return {};
  return g_RendererSlots.prs_DrawBitmapRect(srcX, srcY, dstX, dstY, width, height);
}
int prs_DrawIsoTile(int srcX, int srcY, int dstX, int dstY, int width, int height, int start) {
  if (!g_RendererSlots.prs_DrawIsoTile) return {};
  return g_RendererSlots.prs_DrawIsoTile(srcX, srcY, dstX, dstY, width, height, start);
}
int prs_DrawBitmapRectWithAlphaMask(TextureHandle mask, int srcX, int srcY, int dstX, int dstY, int width, int height) {
  if (!g_RendererSlots.prs_DrawBitmapRectWithAlphaMask) return {};
  return g_RendererSlots.prs_DrawBitmapRectWithAlphaMask(mask, srcX, srcY, dstX, dstY, width, height);
}
int prs_Blt(int srcX, int srcY, int dstX, int dstY, int width, int height, int flags) {
  if (!g_RendererSlots.prs_Blt) return {};
  return g_RendererSlots.prs_Blt(srcX, srcY, dstX, dstY, width, height, flags);
}
int prs_Blt_RC(int flags) {
  if (!g_RendererSlots.prs_Blt_RC) return {};
  return g_RendererSlots.prs_Blt_RC(flags);
}
void prs_DrawHardwareText(void) {
  if (g_RendererSlots.prs_DrawHardwareText) g_RendererSlots.prs_DrawHardwareText();
}
int prs_DrawLine(float x1, float y1, float x2, float y2) {
  if (!g_RendererSlots.prs_DrawLine) return {};
  return g_RendererSlots.prs_DrawLine(x1, y1, x2, y2);
}
int prs_DrawScene(SceneStats* stats) {
  if (!g_RendererSlots.prs_DrawScene) return {};
  return g_RendererSlots.prs_DrawScene(stats);
}
void prs_DrawSingleObject(ObjectHandle object) {
  if (g_RendererSlots.prs_DrawSingleObject) g_RendererSlots.prs_DrawSingleObject(object);
}
void prs_DrawText(int x, int y, const char* text) {
  if (g_RendererSlots.prs_DrawText) g_RendererSlots.prs_DrawText(x, y, text);
}
void prs_DrawText_Rect(int x, int y, const ClipRect* clip, const char* text) {
  if (g_RendererSlots.prs_DrawText_Rect) g_RendererSlots.prs_DrawText_Rect(x, y, clip, text);
}
int prs_EnableFog(int on) {
  if (!g_RendererSlots.prs_EnableFog) return {};
  return g_RendererSlots.prs_EnableFog(on);
}
void prs_EnableSortFlags(int bits) {
  if (g_RendererSlots.prs_EnableSortFlags) g_RendererSlots.prs_EnableSortFlags(bits);
}
int prs_EnableBackfaceCulling(int on) {
  if (!g_RendererSlots.prs_EnableBackfaceCulling) return {};
  return g_RendererSlots.prs_EnableBackfaceCulling(on);
}
int prs_FillSolidRect(int x, int y, int width, int height) {
  if (!g_RendererSlots.prs_FillSolidRect) return {};
  return g_RendererSlots.prs_FillSolidRect(x, y, width, height);
}
void prs_Finish3D(void) {
  if (g_RendererSlots.prs_Finish3D) g_RendererSlots.prs_Finish3D();
}
int prs_Flip(void) {
  if (!g_RendererSlots.prs_Flip) return {};
  return g_RendererSlots.prs_Flip();
}
int prs_SwapBuffer(int flags) {
  if (!g_RendererSlots.prs_SwapBuffer) return {};
  return g_RendererSlots.prs_SwapBuffer(flags);
}
int prs_FreeAllTextures(void) {
  if (!g_RendererSlots.prs_FreeAllTextures) return {};
  return g_RendererSlots.prs_FreeAllTextures();
}
void prs_FreeFont(FontHandle font) {
  if (g_RendererSlots.prs_FreeFont) g_RendererSlots.prs_FreeFont(font);
}
TextureHandle prs_FreeMemoryTexture(TextureHandle texture) {
  if (!g_RendererSlots.prs_FreeMemoryTexture) return {};
  return g_RendererSlots.prs_FreeMemoryTexture(texture);
}
TextureHandle prs_FreeTexture(TextureHandle texture) {
  if (!g_RendererSlots.prs_FreeTexture) return {};
  return g_RendererSlots.prs_FreeTexture(texture);
}
void prs_FreeHardwareTexture(TextureId id) {
  if (g_RendererSlots.prs_FreeHardwareTexture) g_RendererSlots.prs_FreeHardwareTexture(id);
}
void prs_FreeRectClipper(ClipperHandle clipper) {
  if (g_RendererSlots.prs_FreeRectClipper) g_RendererSlots.prs_FreeRectClipper(clipper);
}
void prs_FreeClipper(ClipperHandle clipper) {
  if (g_RendererSlots.prs_FreeClipper) g_RendererSlots.prs_FreeClipper(clipper);
}
int prs_GetAdapterInfos(AdapterInfo** out) {
  if (!g_RendererSlots.prs_GetAdapterInfos) return {};
  return g_RendererSlots.prs_GetAdapterInfos(out);
}
CursorData* prs_GetCursorData(CursorData* out) {
  if (!g_RendererSlots.prs_GetCursorData) return {};
  return g_RendererSlots.prs_GetCursorData(out);
}
void prs_GetDllInfo(char* buffer) {
  if (g_RendererSlots.prs_GetDllInfo) g_RendererSlots.prs_GetDllInfo(buffer);
}
ProjectionData* prs_GetProjectionData(ProjectionData* out) {
  if (!g_RendererSlots.prs_GetProjectionData) return {};
  return g_RendererSlots.prs_GetProjectionData(out);
}
ClipperHandle prs_GetRectClipper(void) {
  if (!g_RendererSlots.prs_GetRectClipper) return {};
  return g_RendererSlots.prs_GetRectClipper();
}
ClipperHandle prs_CreateClipper(void) {
  if (!g_RendererSlots.prs_CreateClipper) return {};
  return g_RendererSlots.prs_CreateClipper();
}
TextureHandle prs_GetTexture(TextureId id) {
  if (!g_RendererSlots.prs_GetTexture) return {};
  return g_RendererSlots.prs_GetTexture(id);
}
int prs_GrabScreen(unsigned type, const char* name) {
  if (!g_RendererSlots.prs_GrabScreen) return {};
  return g_RendererSlots.prs_GrabScreen(type, name);
}
int prs_SaveTexture(TextureHandle texture, int type, const char* name) {
  if (!g_RendererSlots.prs_SaveTexture) return {};
  return g_RendererSlots.prs_SaveTexture(texture, type, name);
}
int prs_SetImageFilter(int mode) {
  if (!g_RendererSlots.prs_SetImageFilter) return {};
  return g_RendererSlots.prs_SetImageFilter(mode);
}
void prs_SetMonoFilterRamp(const uint32_t ramp[256]) {
  if (g_RendererSlots.prs_SetMonoFilterRamp) g_RendererSlots.prs_SetMonoFilterRamp(ramp);
}
int prs_InitHardware_vid(int unused1, int unused2) {
  if (!g_RendererSlots.prs_InitHardware_vid) return {};
  return g_RendererSlots.prs_InitHardware_vid(unused1, unused2);
}
int prs_InitHardware(void) {
  if (!g_RendererSlots.prs_InitHardware) return {};
  return g_RendererSlots.prs_InitHardware();
}
ScreenHandle prs_InitScreen(void* window, int fullScreen, const char* adapter, ScreenMode* mode) {
  if (!g_RendererSlots.prs_InitScreen) return {};
  return g_RendererSlots.prs_InitScreen(window, fullScreen, adapter, mode);
}
void prs_DestroyActiveScreen(void) {
  if (g_RendererSlots.prs_DestroyActiveScreen) g_RendererSlots.prs_DestroyActiveScreen();
}
int prs_InitSorttable(int bits, int size) {
  if (!g_RendererSlots.prs_InitSorttable) return {};
  return g_RendererSlots.prs_InitSorttable(bits, size);
}
TextureHandle prs_LoadMemoryTexture(const char* name, uint32_t flags) {
  if (!g_RendererSlots.prs_LoadMemoryTexture) return {};
  return g_RendererSlots.prs_LoadMemoryTexture(name, flags);
}
ObjectHandle prs_LoadObject(const char* name, int value, double maxDistance) {
  if (!g_RendererSlots.prs_LoadObject) return {};
  return g_RendererSlots.prs_LoadObject(name, value, maxDistance);
}
void prs_FreeObject(ObjectHandle object) {
  if (g_RendererSlots.prs_FreeObject) g_RendererSlots.prs_FreeObject(object);
}
void prs_FreeZObject(ZObjectHandle zobject) {
  if (g_RendererSlots.prs_FreeZObject) g_RendererSlots.prs_FreeZObject(zobject);
}
void prs_FreeAllObjects(void) {
  if (g_RendererSlots.prs_FreeAllObjects) g_RendererSlots.prs_FreeAllObjects();
}
TextureHandle prs_LoadTexture(const char* name, TextureId id, uint32_t flags) {
  if (!g_RendererSlots.prs_LoadTexture) return {};
  return g_RendererSlots.prs_LoadTexture(name, id, flags);
}
TextureHandle prs_LoadTextureFromMem(const TextureMemoryImage* image) {
  if (!g_RendererSlots.prs_LoadTextureFromMem) return {};
  return g_RendererSlots.prs_LoadTextureFromMem(image);
}
int prs_LoadTextureImage(const char* name) {
  if (!g_RendererSlots.prs_LoadTextureImage) return {};
  return g_RendererSlots.prs_LoadTextureImage(name);
}
void prs_FreeTextureImage(const char* name) {
  if (g_RendererSlots.prs_FreeTextureImage) g_RendererSlots.prs_FreeTextureImage(name);
}
int prs_SetTextureDetail(int detail) {
  if (!g_RendererSlots.prs_SetTextureDetail) return {};
  return g_RendererSlots.prs_SetTextureDetail(detail);
}
ZObjectHandle prs_LoadZObject(const char* name, int value, double maxDistance) {
  if (!g_RendererSlots.prs_LoadZObject) return {};
  return g_RendererSlots.prs_LoadZObject(name, value, maxDistance);
}
FontHandle prs_MemoryFont_CreateFixed(const char* charset, TextureHandle texture, int cellWidth, int cellHeight, int advance) {
  if (!g_RendererSlots.prs_MemoryFont_CreateFixed) return {};
  return g_RendererSlots.prs_MemoryFont_CreateFixed(charset, texture, cellWidth, cellHeight, advance);
}
FontHandle prs_MemoryFont_CreateKerning(const char* charset, TextureHandle texture, int cellWidth, int cellHeight, int spacing, int emptyWidth) {
  if (!g_RendererSlots.prs_MemoryFont_CreateKerning) return {};
  return g_RendererSlots.prs_MemoryFont_CreateKerning(charset, texture, cellWidth, cellHeight, spacing, emptyWidth);
}
FontHandle prs_MemoryFont_CreateProportional(const char* charset, TextureHandle texture, int cellWidth, int cellHeight, int spacing, int emptyWidth) {
  if (!g_RendererSlots.prs_MemoryFont_CreateProportional) return {};
  return g_RendererSlots.prs_MemoryFont_CreateProportional(charset, texture, cellWidth, cellHeight, spacing, emptyWidth);
}
int prs_OffscreenToFront(void) {
  if (!g_RendererSlots.prs_OffscreenToFront) return {};
  return g_RendererSlots.prs_OffscreenToFront();
}
int prs_OffscreenToFront_RC(void) {
  if (!g_RendererSlots.prs_OffscreenToFront_RC) return {};
  return g_RendererSlots.prs_OffscreenToFront_RC();
}
void prs_RecalcHirarchy(void) {
  if (g_RendererSlots.prs_RecalcHirarchy) g_RendererSlots.prs_RecalcHirarchy();
}
TextureHandle prs_ReLoadMemoryTexture(TextureHandle texture, const char* name) {
  if (!g_RendererSlots.prs_ReLoadMemoryTexture) return {};
  return g_RendererSlots.prs_ReLoadMemoryTexture(texture, name);
}
int prs_ReLoadTexture(void) {
  if (!g_RendererSlots.prs_ReLoadTexture) return {};
  return g_RendererSlots.prs_ReLoadTexture();
}
int prs_RemoveChildObject(ObjectHandle object) {
  if (!g_RendererSlots.prs_RemoveChildObject) return {};
  return g_RendererSlots.prs_RemoveChildObject(object);
}
int prs_RemoveLight(LightHandle light) {
  if (!g_RendererSlots.prs_RemoveLight) return {};
  return g_RendererSlots.prs_RemoveLight(light);
}
int prs_ReportUnfreedTextures(const char* name) {
  if (!g_RendererSlots.prs_ReportUnfreedTextures) return {};
  return g_RendererSlots.prs_ReportUnfreedTextures(name);
}
void prs_ResetClipper(void) {
  if (g_RendererSlots.prs_ResetClipper) g_RendererSlots.prs_ResetClipper();
}
void prs_RotatePointBuffer(ObjectHandle object, void* out) {
  if (g_RendererSlots.prs_RotatePointBuffer) g_RendererSlots.prs_RotatePointBuffer(object, out);
}
int prs_Set2dClippingMode(int mode) {
  if (!g_RendererSlots.prs_Set2dClippingMode) return {};
  return g_RendererSlots.prs_Set2dClippingMode(mode);
}
int prs_Get2dClippingMode(void) {
  if (!g_RendererSlots.prs_Get2dClippingMode) return {};
  return g_RendererSlots.prs_Get2dClippingMode();
}
ClipperHandle prs_SetActiveClipper(ClipperHandle clipper) {
  if (!g_RendererSlots.prs_SetActiveClipper) return {};
  return g_RendererSlots.prs_SetActiveClipper(clipper);
}
struct ArcContainer* prs_SetArchive(struct ArcContainer* archive) {
  if (!g_RendererSlots.prs_SetArchive) return {};
  return g_RendererSlots.prs_SetArchive(archive);
}
int prs_SetBlendMode(int mode) {
  if (!g_RendererSlots.prs_SetBlendMode) return {};
  return g_RendererSlots.prs_SetBlendMode(mode);
}
void prs_SetMaxMipMapCount(TextureHandle texture, int count) {
  if (g_RendererSlots.prs_SetMaxMipMapCount) g_RendererSlots.prs_SetMaxMipMapCount(texture, count);
}
void prs_SetClipRect(int left, int top, int right, int bottom) {
  if (g_RendererSlots.prs_SetClipRect) g_RendererSlots.prs_SetClipRect(left, top, right, bottom);
}
void prs_SetClipRect_4i(int left, int top, int right, int bottom) {
  if (g_RendererSlots.prs_SetClipRect_4i) g_RendererSlots.prs_SetClipRect_4i(left, top, right, bottom);
}
void prs_SetClipRect_r(const ClipRect* rect) {
  if (g_RendererSlots.prs_SetClipRect_r) g_RendererSlots.prs_SetClipRect_r(rect);
}
void prs_GetClipRect_4i(int* left, int* top, int* right, int* bottom) {
  if (g_RendererSlots.prs_GetClipRect_4i) g_RendererSlots.prs_GetClipRect_4i(left, top, right, bottom);
}
void prs_GetClipRect_r(ClipRect* out) {
  if (g_RendererSlots.prs_GetClipRect_r) g_RendererSlots.prs_GetClipRect_r(out);
}
int prs_IsRectInClippingRegion(const ClipRect* rect) {
  if (!g_RendererSlots.prs_IsRectInClippingRegion) return {};
  return g_RendererSlots.prs_IsRectInClippingRegion(rect);
}
int prs_IsRectInClippingRegion_r(const ClipRect* rect) {
  if (!g_RendererSlots.prs_IsRectInClippingRegion_r) return {};
  return g_RendererSlots.prs_IsRectInClippingRegion_r(rect);
}
int prs_IsRectInClippingRegion_4i(int left, int top, int right, int bottom) {
  if (!g_RendererSlots.prs_IsRectInClippingRegion_4i) return {};
  return g_RendererSlots.prs_IsRectInClippingRegion_4i(left, top, right, bottom);
}
void prs_GetActiveClipperInfo(ClipperInfo* out) {
  if (g_RendererSlots.prs_GetActiveClipperInfo) g_RendererSlots.prs_GetActiveClipperInfo(out);
}
uint32_t prs_SetColorKey(uint32_t key) {
  if (!g_RendererSlots.prs_SetColorKey) return {};
  return g_RendererSlots.prs_SetColorKey(key);
}
uint32_t prs_GetColorKey(TextureHandle texture) {
  if (!g_RendererSlots.prs_GetColorKey) return {};
  return g_RendererSlots.prs_GetColorKey(texture);
}
uint32_t prs_SetConstantColor(uint32_t argb) {
  if (!g_RendererSlots.prs_SetConstantColor) return {};
  return g_RendererSlots.prs_SetConstantColor(argb);
}
uint32_t prs_GetConstantColor(void) {
  if (!g_RendererSlots.prs_GetConstantColor) return {};
  return g_RendererSlots.prs_GetConstantColor();
}
float prs_SetConstantZVal(float z) {
  if (!g_RendererSlots.prs_SetConstantZVal) return {};
  return g_RendererSlots.prs_SetConstantZVal(z);
}
void prs_SetFogColor(uint32_t argb) {
  if (g_RendererSlots.prs_SetFogColor) g_RendererSlots.prs_SetFogColor(argb);
}
void prs_SetFogExp(float density) {
  if (g_RendererSlots.prs_SetFogExp) g_RendererSlots.prs_SetFogExp(density);
}
void prs_SetFogExp2(float density) {
  if (g_RendererSlots.prs_SetFogExp2) g_RendererSlots.prs_SetFogExp2(density);
}
void prs_SetFogLinear(float start, float end) {
  if (g_RendererSlots.prs_SetFogLinear) g_RendererSlots.prs_SetFogLinear(start, end);
}
FontHandle prs_SetFont(FontHandle font) {
  if (!g_RendererSlots.prs_SetFont) return {};
  return g_RendererSlots.prs_SetFont(font);
}
int prs_GetCharInfo(FontCharInfo* info) {
  if (!g_RendererSlots.prs_GetCharInfo) return {};
  return g_RendererSlots.prs_GetCharInfo(info);
}
int prs_SetCharInfo(const FontCharInfo* info) {
  if (!g_RendererSlots.prs_SetCharInfo) return {};
  return g_RendererSlots.prs_SetCharInfo(info);
}
void prs_SetHardwareTextScale(void) {
  if (g_RendererSlots.prs_SetHardwareTextScale) g_RendererSlots.prs_SetHardwareTextScale();
}
void prs_SetLightColor(LightHandle light, uint32_t argb) {
  if (g_RendererSlots.prs_SetLightColor) g_RendererSlots.prs_SetLightColor(light, argb);
}
uint32_t prs_SetLightColorAmbient(uint32_t argb) {
  if (!g_RendererSlots.prs_SetLightColorAmbient) return {};
  return g_RendererSlots.prs_SetLightColorAmbient(argb);
}
int prs_SetLightDirection(LightHandle light, float x, float y, float z) {
  if (!g_RendererSlots.prs_SetLightDirection) return {};
  return g_RendererSlots.prs_SetLightDirection(light, x, y, z);
}
int prs_SetLightPosition(LightHandle light, float x, float y, float z) {
  if (!g_RendererSlots.prs_SetLightPosition) return {};
  return g_RendererSlots.prs_SetLightPosition(light, x, y, z);
}
void prs_SetPolygonDrawMode(int mode) {
  if (g_RendererSlots.prs_SetPolygonDrawMode) g_RendererSlots.prs_SetPolygonDrawMode(mode);
}
TextureHandle prs_SetRenderDest(TextureHandle texture) {
  if (!g_RendererSlots.prs_SetRenderDest) return {};
  return g_RendererSlots.prs_SetRenderDest(texture);
}
TextureHandle prs_SetRenderSource(TextureHandle texture) {
  if (!g_RendererSlots.prs_SetRenderSource) return {};
  return g_RendererSlots.prs_SetRenderSource(texture);
}
void prs_SetScreenDimensions(int x, int y, int width, int height, float zNear, float zFar) {
  if (g_RendererSlots.prs_SetScreenDimensions) g_RendererSlots.prs_SetScreenDimensions(x, y, width, height, zNear, zFar);
}
void prs_Set3DOrigin(int x, int y) {
  if (g_RendererSlots.prs_Set3DOrigin) g_RendererSlots.prs_Set3DOrigin(x, y);
}
void prs_SetSortScaleValue(float scale) {
  if (g_RendererSlots.prs_SetSortScaleValue) g_RendererSlots.prs_SetSortScaleValue(scale);
}
int prs_SetTextMode(int mode) {
  if (!g_RendererSlots.prs_SetTextMode) return {};
  return g_RendererSlots.prs_SetTextMode(mode);
}
int prs_SetYAxis(int mode) {
  if (!g_RendererSlots.prs_SetYAxis) return {};
  return g_RendererSlots.prs_SetYAxis(mode);
}
int prs_SetZBufferMode(int mode) {
  if (!g_RendererSlots.prs_SetZBufferMode) return {};
  return g_RendererSlots.prs_SetZBufferMode(mode);
}
int prs_SetZWrite(int on) {
  if (!g_RendererSlots.prs_SetZWrite) return {};
  return g_RendererSlots.prs_SetZWrite(on);
}
int prs_SetZoomFactor(float zoomX, float zoomY) {
  if (!g_RendererSlots.prs_SetZoomFactor) return {};
  return g_RendererSlots.prs_SetZoomFactor(zoomX, zoomY);
}
void prs_ShotDown(void) {
  if (g_RendererSlots.prs_ShotDown) g_RendererSlots.prs_ShotDown();
}
int prs_StretchBitmapRect(int srcX, int srcY, int dstX, int dstY, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
  if (!g_RendererSlots.prs_StretchBitmapRect) return {};
  return g_RendererSlots.prs_StretchBitmapRect(srcX, srcY, dstX, dstY, srcWidth, srcHeight, dstWidth, dstHeight);
}
int prs_StrLen(const char* text) {
  if (!g_RendererSlots.prs_StrLen) return {};
  return g_RendererSlots.prs_StrLen(text);
}
int prs_SubClipRect_4i(int left, int top, int right, int bottom) {
  if (!g_RendererSlots.prs_SubClipRect_4i) return {};
  return g_RendererSlots.prs_SubClipRect_4i(left, top, right, bottom);
}
int prs_SubClipRect_r(const ClipRect* rect) {
  if (!g_RendererSlots.prs_SubClipRect_r) return {};
  return g_RendererSlots.prs_SubClipRect_r(rect);
}
int prs_SwitchActiveScreen(ScreenHandle screen) {
  if (!g_RendererSlots.prs_SwitchActiveScreen) return {};
  return g_RendererSlots.prs_SwitchActiveScreen(screen);
}
int prs_SwitchScreenMode(ScreenModeSize* size) {
  if (!g_RendererSlots.prs_SwitchScreenMode) return {};
  return g_RendererSlots.prs_SwitchScreenMode(size);
}
void prs_Wait(void) {
  if (g_RendererSlots.prs_Wait) g_RendererSlots.prs_Wait();
}
void prs_PrefetchTexture(TextureHandle texture) {
  if (g_RendererSlots.prs_PrefetchTexture) g_RendererSlots.prs_PrefetchTexture(texture);
}
int prs_LockTexture(TextureHandle texture, TextureLockInfo* out, int flags) {
  if (!g_RendererSlots.prs_LockTexture) return {};
  return g_RendererSlots.prs_LockTexture(texture, out, flags);
}
int prs_UnlockTexture(TextureHandle texture) {
  if (!g_RendererSlots.prs_UnlockTexture) return {};
  return g_RendererSlots.prs_UnlockTexture(texture);
}
void prs_GetTextureInfo(TextureHandle texture, TextureInfo* out) {
  if (g_RendererSlots.prs_GetTextureInfo) g_RendererSlots.prs_GetTextureInfo(texture, out);
}
int prs_MessageBox(const char* text) {
  if (!g_RendererSlots.prs_MessageBox) return {};
  return g_RendererSlots.prs_MessageBox(text);
}
void prs_GetState(RendererStateInfo* info) {
  if (g_RendererSlots.prs_GetState) g_RendererSlots.prs_GetState(info);
}
void prs_DrawShadedRect(void) {
  if (g_RendererSlots.prs_DrawShadedRect) g_RendererSlots.prs_DrawShadedRect();
}
