// The game's binding to the renderer library. The game never links against libprismara.so: it
// loads it from its own folder at start-up and looks every export up by name into a slot of
// its own. The prs_ functions of the game (declared in prismara.h) are call-throughs to these
// slots, so the rest of the game calls the renderer as if it were linked.
#pragma once

#include "renderer/include/prismara.h"

// The library's file name (the game's own folder is searched, never the search path).
inline constexpr const char* kRendererLibraryName = "libprismara.so";

constexpr int kRendererExportCount = 184;

struct RendererSlots {
  decltype(&::prs_DrawTalvarMesh) prs_DrawTalvarMesh;
  decltype(&::prs_GetLocalTextureList) prs_GetLocalTextureList;
  decltype(&::prs_FreeTalvarMesh) prs_FreeTalvarMesh;
  decltype(&::prs_LoadTalvarMesh) prs_LoadTalvarMesh;
  decltype(&::prs_DrawMesh) prs_DrawMesh;
  decltype(&::prs_DrawIndexedTriangleListVB) prs_DrawIndexedTriangleListVB;
  decltype(&::prs_DrawTriangleListVB) prs_DrawTriangleListVB;
  decltype(&::prs_SetVertexBuffer_COLUV) prs_SetVertexBuffer_COLUV;
  decltype(&::prs_SetIndexedVertexBuffer) prs_SetIndexedVertexBuffer;
  decltype(&::prs_IsBBoxVisible) prs_IsBBoxVisible;
  decltype(&::prs_3dLine) prs_3dLine;
  decltype(&::prs_3dLine_COL) prs_3dLine_COL;
  decltype(&::prs_3dPoly) prs_3dPoly;
  decltype(&::prs_3dPoly_COL) prs_3dPoly_COL;
  decltype(&::prs_3dPoly_COLUV) prs_3dPoly_COLUV;
  decltype(&::prs_3dPoly_UV) prs_3dPoly_UV;
  decltype(&::prs_3dPoly_indexed_dw) prs_3dPoly_indexed_dw;
  decltype(&::prs_3dPoly_COL_indexed_dw) prs_3dPoly_COL_indexed_dw;
  decltype(&::prs_3dPoly_COLUV_indexed_dw) prs_3dPoly_COLUV_indexed_dw;
  decltype(&::prs_3dPoly_UV_indexed_dw) prs_3dPoly_UV_indexed_dw;
  decltype(&::prs_2dPoly) prs_2dPoly;
  decltype(&::prs_2dPoly_COL) prs_2dPoly_COL;
  decltype(&::prs_2dPoly_COLUV) prs_2dPoly_COLUV;
  decltype(&::prs_2dPoly_UV) prs_2dPoly_UV;
  decltype(&::prs_2dPoly_indexed_dw) prs_2dPoly_indexed_dw;
  decltype(&::prs_2dPoly_COL_indexed_dw) prs_2dPoly_COL_indexed_dw;
  decltype(&::prs_2dPoly_COLUV_indexed_dw) prs_2dPoly_COLUV_indexed_dw;
  decltype(&::prs_2dPoly_UV_indexed_dw) prs_2dPoly_UV_indexed_dw;
  decltype(&::prs_3dTrans_FromObject) prs_3dTrans_FromObject;
  decltype(&::prs_3dTrans_LoadIdentityMatrix) prs_3dTrans_LoadIdentityMatrix;
  decltype(&::prs_3dTrans_LoadMatrix) prs_3dTrans_LoadMatrix;
  decltype(&::prs_3dTrans_SetPivotPoint) prs_3dTrans_SetPivotPoint;
  decltype(&::prs_3dTrans_SetTranslation) prs_3dTrans_SetTranslation;
  decltype(&::prs_3dTrans_SetLightMatrix) prs_3dTrans_SetLightMatrix;
  decltype(&::prs_AddChildObject) prs_AddChildObject;
  decltype(&::prs_AddClipRect_4i) prs_AddClipRect_4i;
  decltype(&::prs_AddClipRect_r) prs_AddClipRect_r;
  decltype(&::prs_AddDirectionalLight) prs_AddDirectionalLight;
  decltype(&::prs_AddNullObject) prs_AddNullObject;
  decltype(&::prs_AddPointLight) prs_AddPointLight;
  decltype(&::prs_AddZObjectToObject) prs_AddZObjectToObject;
  decltype(&::prs_RemoveZObject) prs_RemoveZObject;
  decltype(&::prs_Begin3D) prs_Begin3D;
  decltype(&::prs_ChangePalette) prs_ChangePalette;
  decltype(&::prs_ChangeTextureFlags) prs_ChangeTextureFlags;
  decltype(&::prs_CheckWindowSize) prs_CheckWindowSize;
  decltype(&::prs_CleanUp) prs_CleanUp;
  decltype(&::prs_CleanupSorttable) prs_CleanupSorttable;
  decltype(&::prs_ClearBuffer) prs_ClearBuffer;
  decltype(&::prs_CloneObject) prs_CloneObject;
  decltype(&::prs_CopyClipper) prs_CopyClipper;
  decltype(&::prs_CreateHardwareTexture) prs_CreateHardwareTexture;
  decltype(&::prs_CreateMemoryTexture) prs_CreateMemoryTexture;
  decltype(&::prs_CreateTexture) prs_CreateTexture;
  decltype(&::prs_CreateTextureFinish) prs_CreateTextureFinish;
  decltype(&::prs_CreateTextureStart) prs_CreateTextureStart;
  decltype(&::prs_CreateWorld) prs_CreateWorld;
  decltype(&::prs_SetActiveWorld) prs_SetActiveWorld;
  decltype(&::prs_FreeWorld) prs_FreeWorld;
  decltype(&::prs_DisableSortFlags) prs_DisableSortFlags;
  decltype(&::prs_DrawBackdrop) prs_DrawBackdrop;
  decltype(&::prs_DrawBitmapRect) prs_DrawBitmapRect;
  decltype(&::prs_DrawIsoTile) prs_DrawIsoTile;
  decltype(&::prs_DrawBitmapRectWithAlphaMask) prs_DrawBitmapRectWithAlphaMask;
  decltype(&::prs_Blt) prs_Blt;
  decltype(&::prs_Blt_RC) prs_Blt_RC;
  decltype(&::prs_DrawHardwareText) prs_DrawHardwareText;
  decltype(&::prs_DrawLine) prs_DrawLine;
  decltype(&::prs_DrawScene) prs_DrawScene;
  decltype(&::prs_DrawSingleObject) prs_DrawSingleObject;
  decltype(&::prs_DrawText) prs_DrawText;
  decltype(&::prs_DrawText_Rect) prs_DrawText_Rect;
  decltype(&::prs_EnableFog) prs_EnableFog;
  decltype(&::prs_EnableSortFlags) prs_EnableSortFlags;
  decltype(&::prs_EnableBackfaceCulling) prs_EnableBackfaceCulling;
  decltype(&::prs_FillSolidRect) prs_FillSolidRect;
  decltype(&::prs_Finish3D) prs_Finish3D;
  decltype(&::prs_Flip) prs_Flip;
  decltype(&::prs_SwapBuffer) prs_SwapBuffer;
  decltype(&::prs_FreeAllTextures) prs_FreeAllTextures;
  decltype(&::prs_FreeFont) prs_FreeFont;
  decltype(&::prs_FreeMemoryTexture) prs_FreeMemoryTexture;
  decltype(&::prs_FreeTexture) prs_FreeTexture;
  decltype(&::prs_FreeHardwareTexture) prs_FreeHardwareTexture;
  decltype(&::prs_FreeRectClipper) prs_FreeRectClipper;
  decltype(&::prs_FreeClipper) prs_FreeClipper;
  decltype(&::prs_GetAdapterInfos) prs_GetAdapterInfos;
  decltype(&::prs_GetCursorData) prs_GetCursorData;
  decltype(&::prs_GetDllInfo) prs_GetDllInfo;
  decltype(&::prs_GetProjectionData) prs_GetProjectionData;
  decltype(&::prs_GetRectClipper) prs_GetRectClipper;
  decltype(&::prs_CreateClipper) prs_CreateClipper;
  decltype(&::prs_GetTexture) prs_GetTexture;
  decltype(&::prs_GrabScreen) prs_GrabScreen;
  decltype(&::prs_SaveTexture) prs_SaveTexture;
  decltype(&::prs_SetImageFilter) prs_SetImageFilter;
  decltype(&::prs_SetMonoFilterRamp) prs_SetMonoFilterRamp;
  decltype(&::prs_InitHardware_vid) prs_InitHardware_vid;
  decltype(&::prs_InitHardware) prs_InitHardware;
  decltype(&::prs_InitScreen) prs_InitScreen;
  decltype(&::prs_DestroyActiveScreen) prs_DestroyActiveScreen;
  decltype(&::prs_InitSorttable) prs_InitSorttable;
  decltype(&::prs_LoadMemoryTexture) prs_LoadMemoryTexture;
  decltype(&::prs_LoadObject) prs_LoadObject;
  decltype(&::prs_FreeObject) prs_FreeObject;
  decltype(&::prs_FreeZObject) prs_FreeZObject;
  decltype(&::prs_FreeAllObjects) prs_FreeAllObjects;
  decltype(&::prs_LoadTexture) prs_LoadTexture;
  decltype(&::prs_LoadTextureFromMem) prs_LoadTextureFromMem;
  decltype(&::prs_LoadTextureImage) prs_LoadTextureImage;
  decltype(&::prs_FreeTextureImage) prs_FreeTextureImage;
  decltype(&::prs_SetTextureDetail) prs_SetTextureDetail;
  decltype(&::prs_LoadZObject) prs_LoadZObject;
  decltype(&::prs_MemoryFont_CreateFixed) prs_MemoryFont_CreateFixed;
  decltype(&::prs_MemoryFont_CreateKerning) prs_MemoryFont_CreateKerning;
  decltype(&::prs_MemoryFont_CreateProportional) prs_MemoryFont_CreateProportional;
  decltype(&::prs_OffscreenToFront) prs_OffscreenToFront;
  decltype(&::prs_OffscreenToFront_RC) prs_OffscreenToFront_RC;
  decltype(&::prs_RecalcHirarchy) prs_RecalcHirarchy;
  decltype(&::prs_ReLoadMemoryTexture) prs_ReLoadMemoryTexture;
  decltype(&::prs_ReLoadTexture) prs_ReLoadTexture;
  decltype(&::prs_RemoveChildObject) prs_RemoveChildObject;
  decltype(&::prs_RemoveLight) prs_RemoveLight;
  decltype(&::prs_ReportUnfreedTextures) prs_ReportUnfreedTextures;
  decltype(&::prs_ResetClipper) prs_ResetClipper;
  decltype(&::prs_RotatePointBuffer) prs_RotatePointBuffer;
  decltype(&::prs_Set2dClippingMode) prs_Set2dClippingMode;
  decltype(&::prs_Get2dClippingMode) prs_Get2dClippingMode;
  decltype(&::prs_SetActiveClipper) prs_SetActiveClipper;
  decltype(&::prs_SetArchive) prs_SetArchive;
  decltype(&::prs_SetBlendMode) prs_SetBlendMode;
  decltype(&::prs_SetMaxMipMapCount) prs_SetMaxMipMapCount;
  decltype(&::prs_SetClipRect) prs_SetClipRect;
  decltype(&::prs_SetClipRect_4i) prs_SetClipRect_4i;
  decltype(&::prs_SetClipRect_r) prs_SetClipRect_r;
  decltype(&::prs_GetClipRect_4i) prs_GetClipRect_4i;
  decltype(&::prs_GetClipRect_r) prs_GetClipRect_r;
  decltype(&::prs_IsRectInClippingRegion) prs_IsRectInClippingRegion;
  decltype(&::prs_IsRectInClippingRegion_r) prs_IsRectInClippingRegion_r;
  decltype(&::prs_IsRectInClippingRegion_4i) prs_IsRectInClippingRegion_4i;
  decltype(&::prs_GetActiveClipperInfo) prs_GetActiveClipperInfo;
  decltype(&::prs_SetColorKey) prs_SetColorKey;
  decltype(&::prs_GetColorKey) prs_GetColorKey;
  decltype(&::prs_SetConstantColor) prs_SetConstantColor;
  decltype(&::prs_GetConstantColor) prs_GetConstantColor;
  decltype(&::prs_SetConstantZVal) prs_SetConstantZVal;
  decltype(&::prs_SetFogColor) prs_SetFogColor;
  decltype(&::prs_SetFogExp) prs_SetFogExp;
  decltype(&::prs_SetFogExp2) prs_SetFogExp2;
  decltype(&::prs_SetFogLinear) prs_SetFogLinear;
  decltype(&::prs_SetFont) prs_SetFont;
  decltype(&::prs_GetCharInfo) prs_GetCharInfo;
  decltype(&::prs_SetCharInfo) prs_SetCharInfo;
  decltype(&::prs_SetHardwareTextScale) prs_SetHardwareTextScale;
  decltype(&::prs_SetLightColor) prs_SetLightColor;
  decltype(&::prs_SetLightColorAmbient) prs_SetLightColorAmbient;
  decltype(&::prs_SetLightDirection) prs_SetLightDirection;
  decltype(&::prs_SetLightPosition) prs_SetLightPosition;
  decltype(&::prs_SetPolygonDrawMode) prs_SetPolygonDrawMode;
  decltype(&::prs_SetRenderDest) prs_SetRenderDest;
  decltype(&::prs_SetRenderSource) prs_SetRenderSource;
  decltype(&::prs_SetScreenDimensions) prs_SetScreenDimensions;
  decltype(&::prs_Set3DOrigin) prs_Set3DOrigin;
  decltype(&::prs_SetSortScaleValue) prs_SetSortScaleValue;
  decltype(&::prs_SetTextMode) prs_SetTextMode;
  decltype(&::prs_SetYAxis) prs_SetYAxis;
  decltype(&::prs_SetZBufferMode) prs_SetZBufferMode;
  decltype(&::prs_SetZWrite) prs_SetZWrite;
  decltype(&::prs_SetZoomFactor) prs_SetZoomFactor;
  decltype(&::prs_ShotDown) prs_ShotDown;
  decltype(&::prs_StretchBitmapRect) prs_StretchBitmapRect;
  decltype(&::prs_StrLen) prs_StrLen;
  decltype(&::prs_SubClipRect_4i) prs_SubClipRect_4i;
  decltype(&::prs_SubClipRect_r) prs_SubClipRect_r;
  decltype(&::prs_SwitchActiveScreen) prs_SwitchActiveScreen;
  decltype(&::prs_SwitchScreenMode) prs_SwitchScreenMode;
  decltype(&::prs_Wait) prs_Wait;
  decltype(&::prs_PrefetchTexture) prs_PrefetchTexture;
  decltype(&::prs_LockTexture) prs_LockTexture;
  decltype(&::prs_UnlockTexture) prs_UnlockTexture;
  decltype(&::prs_GetTextureInfo) prs_GetTextureInfo;
  decltype(&::prs_MessageBox) prs_MessageBox;
  decltype(&::prs_GetState) prs_GetState;
  decltype(&::prs_DrawShadedRect) prs_DrawShadedRect;
};

extern RendererSlots g_RendererSlots;
// In table order: the order of the lookups and of the error messages.
extern RendererBinding g_RendererBindings[kRendererExportCount];

// Loads the library and binds every export; the module handle, or null when the library
// cannot be loaded (no message) or an export is missing (one box per missing name; the
// library is released again).
void* Renderer_Load(const char* fileName);
// Looks every name up in table order, storing each result (also a null one) in its slot.
// Returns the module when all were found, else null.
void* Renderer_BindExports(void* module);
// When bound: prs_ShotDown, then the library is freed. Always forgets the module handle.
void Renderer_Unload();

void* Renderer_ModuleHandle();
void* Renderer_BoundHandle();
