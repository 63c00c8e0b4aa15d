#include "game/core/renderer_binding.h"

#include <cstdio>

#include "platform/window/library.h"
#include "platform/window/message_box.h"

namespace {

void* g_Module = nullptr;
void* g_Bound = nullptr;

}  // namespace

RendererSlots g_RendererSlots;

RendererBinding g_RendererBindings[kRendererExportCount] = {
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DrawTalvarMesh), "prs_DrawTalvarMesh"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GetLocalTextureList), "prs_GetLocalTextureList"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_FreeTalvarMesh), "prs_FreeTalvarMesh"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_LoadTalvarMesh), "prs_LoadTalvarMesh"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DrawMesh), "prs_DrawMesh"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DrawIndexedTriangleListVB), "prs_DrawIndexedTriangleListVB"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DrawTriangleListVB), "prs_DrawTriangleListVB"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetVertexBuffer_COLUV), "prs_SetVertexBuffer_COLUV"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetIndexedVertexBuffer), "prs_SetIndexedVertexBuffer"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_IsBBoxVisible), "prs_IsBBoxVisible"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dLine), "prs_3dLine"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dLine_COL), "prs_3dLine_COL"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dPoly), "prs_3dPoly"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dPoly_COL), "prs_3dPoly_COL"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dPoly_COLUV), "prs_3dPoly_COLUV"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dPoly_UV), "prs_3dPoly_UV"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dPoly_indexed_dw), "prs_3dPoly_indexed_dw"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dPoly_COL_indexed_dw), "prs_3dPoly_COL_indexed_dw"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dPoly_COLUV_indexed_dw), "prs_3dPoly_COLUV_indexed_dw"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dPoly_UV_indexed_dw), "prs_3dPoly_UV_indexed_dw"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_2dPoly), "prs_2dPoly"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_2dPoly_COL), "prs_2dPoly_COL"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_2dPoly_COLUV), "prs_2dPoly_COLUV"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_2dPoly_UV), "prs_2dPoly_UV"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_2dPoly_indexed_dw), "prs_2dPoly_indexed_dw"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_2dPoly_COL_indexed_dw), "prs_2dPoly_COL_indexed_dw"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_2dPoly_COLUV_indexed_dw), "prs_2dPoly_COLUV_indexed_dw"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_2dPoly_UV_indexed_dw), "prs_2dPoly_UV_indexed_dw"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dTrans_FromObject), "prs_3dTrans_FromObject"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dTrans_LoadIdentityMatrix), "prs_3dTrans_LoadIdentityMatrix"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dTrans_LoadMatrix), "prs_3dTrans_LoadMatrix"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dTrans_SetPivotPoint), "prs_3dTrans_SetPivotPoint"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dTrans_SetTranslation), "prs_3dTrans_SetTranslation"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_3dTrans_SetLightMatrix), "prs_3dTrans_SetLightMatrix"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_AddChildObject), "prs_AddChildObject"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_AddClipRect_4i), "prs_AddClipRect_4i"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_AddClipRect_r), "prs_AddClipRect_r"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_AddDirectionalLight), "prs_AddDirectionalLight"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_AddNullObject), "prs_AddNullObject"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_AddPointLight), "prs_AddPointLight"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_AddZObjectToObject), "prs_AddZObjectToObject"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_RemoveZObject), "prs_RemoveZObject"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_Begin3D), "prs_Begin3D"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_ChangePalette), "prs_ChangePalette"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_ChangeTextureFlags), "prs_ChangeTextureFlags"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_CheckWindowSize), "prs_CheckWindowSize"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_CleanUp), "prs_CleanUp"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_CleanupSorttable), "prs_CleanupSorttable"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_ClearBuffer), "prs_ClearBuffer"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_CloneObject), "prs_CloneObject"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_CopyClipper), "prs_CopyClipper"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_CreateHardwareTexture), "prs_CreateHardwareTexture"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_CreateMemoryTexture), "prs_CreateMemoryTexture"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_CreateTexture), "prs_CreateTexture"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_CreateTextureFinish), "prs_CreateTextureFinish"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_CreateTextureStart), "prs_CreateTextureStart"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_CreateWorld), "prs_CreateWorld"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetActiveWorld), "prs_SetActiveWorld"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_FreeWorld), "prs_FreeWorld"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DisableSortFlags), "prs_DisableSortFlags"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DrawBackdrop), "prs_DrawBackdrop"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DrawBitmapRect), "prs_DrawBitmapRect"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DrawIsoTile), "prs_DrawIsoTile"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DrawBitmapRectWithAlphaMask), "prs_DrawBitmapRectWithAlphaMask"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_Blt), "prs_Blt"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_Blt_RC), "prs_Blt_RC"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DrawHardwareText), "prs_DrawHardwareText"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DrawLine), "prs_DrawLine"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DrawScene), "prs_DrawScene"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DrawSingleObject), "prs_DrawSingleObject"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DrawText), "prs_DrawText"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DrawText_Rect), "prs_DrawText_Rect"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_EnableFog), "prs_EnableFog"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_EnableSortFlags), "prs_EnableSortFlags"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_EnableBackfaceCulling), "prs_EnableBackfaceCulling"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_FillSolidRect), "prs_FillSolidRect"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_Finish3D), "prs_Finish3D"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_Flip), "prs_Flip"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SwapBuffer), "prs_SwapBuffer"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_FreeAllTextures), "prs_FreeAllTextures"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_FreeFont), "prs_FreeFont"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_FreeMemoryTexture), "prs_FreeMemoryTexture"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_FreeTexture), "prs_FreeTexture"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_FreeHardwareTexture), "prs_FreeHardwareTexture"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_FreeRectClipper), "prs_FreeRectClipper"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_FreeClipper), "prs_FreeClipper"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GetAdapterInfos), "prs_GetAdapterInfos"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GetCursorData), "prs_GetCursorData"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GetDllInfo), "prs_GetDllInfo"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GetProjectionData), "prs_GetProjectionData"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GetRectClipper), "prs_GetRectClipper"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_CreateClipper), "prs_CreateClipper"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GetTexture), "prs_GetTexture"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GrabScreen), "prs_GrabScreen"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SaveTexture), "prs_SaveTexture"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetImageFilter), "prs_SetImageFilter"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetMonoFilterRamp), "prs_SetMonoFilterRamp"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_InitHardware_vid), "prs_InitHardware_vid"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_InitHardware), "prs_InitHardware"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_InitScreen), "prs_InitScreen"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DestroyActiveScreen), "prs_DestroyActiveScreen"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_InitSorttable), "prs_InitSorttable"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_LoadMemoryTexture), "prs_LoadMemoryTexture"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_LoadObject), "prs_LoadObject"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_FreeObject), "prs_FreeObject"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_FreeZObject), "prs_FreeZObject"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_FreeAllObjects), "prs_FreeAllObjects"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_LoadTexture), "prs_LoadTexture"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_LoadTextureFromMem), "prs_LoadTextureFromMem"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_LoadTextureImage), "prs_LoadTextureImage"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_FreeTextureImage), "prs_FreeTextureImage"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetTextureDetail), "prs_SetTextureDetail"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_LoadZObject), "prs_LoadZObject"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_MemoryFont_CreateFixed), "prs_MemoryFont_CreateFixed"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_MemoryFont_CreateKerning), "prs_MemoryFont_CreateKerning"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_MemoryFont_CreateProportional), "prs_MemoryFont_CreateProportional"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_OffscreenToFront), "prs_OffscreenToFront"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_OffscreenToFront_RC), "prs_OffscreenToFront_RC"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_RecalcHirarchy), "prs_RecalcHirarchy"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_ReLoadMemoryTexture), "prs_ReLoadMemoryTexture"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_ReLoadTexture), "prs_ReLoadTexture"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_RemoveChildObject), "prs_RemoveChildObject"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_RemoveLight), "prs_RemoveLight"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_ReportUnfreedTextures), "prs_ReportUnfreedTextures"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_ResetClipper), "prs_ResetClipper"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_RotatePointBuffer), "prs_RotatePointBuffer"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_Set2dClippingMode), "prs_Set2dClippingMode"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_Get2dClippingMode), "prs_Get2dClippingMode"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetActiveClipper), "prs_SetActiveClipper"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetArchive), "prs_SetArchive"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetBlendMode), "prs_SetBlendMode"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetMaxMipMapCount), "prs_SetMaxMipMapCount"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetClipRect), "prs_SetClipRect"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetClipRect_4i), "prs_SetClipRect_4i"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetClipRect_r), "prs_SetClipRect_r"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GetClipRect_4i), "prs_GetClipRect_4i"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GetClipRect_r), "prs_GetClipRect_r"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_IsRectInClippingRegion), "prs_IsRectInClippingRegion"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_IsRectInClippingRegion_r), "prs_IsRectInClippingRegion_r"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_IsRectInClippingRegion_4i), "prs_IsRectInClippingRegion_4i"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GetActiveClipperInfo), "prs_GetActiveClipperInfo"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetColorKey), "prs_SetColorKey"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GetColorKey), "prs_GetColorKey"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetConstantColor), "prs_SetConstantColor"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GetConstantColor), "prs_GetConstantColor"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetConstantZVal), "prs_SetConstantZVal"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetFogColor), "prs_SetFogColor"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetFogExp), "prs_SetFogExp"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetFogExp2), "prs_SetFogExp2"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetFogLinear), "prs_SetFogLinear"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetFont), "prs_SetFont"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GetCharInfo), "prs_GetCharInfo"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetCharInfo), "prs_SetCharInfo"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetHardwareTextScale), "prs_SetHardwareTextScale"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetLightColor), "prs_SetLightColor"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetLightColorAmbient), "prs_SetLightColorAmbient"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetLightDirection), "prs_SetLightDirection"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetLightPosition), "prs_SetLightPosition"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetPolygonDrawMode), "prs_SetPolygonDrawMode"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetRenderDest), "prs_SetRenderDest"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetRenderSource), "prs_SetRenderSource"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetScreenDimensions), "prs_SetScreenDimensions"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_Set3DOrigin), "prs_Set3DOrigin"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetSortScaleValue), "prs_SetSortScaleValue"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetTextMode), "prs_SetTextMode"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetYAxis), "prs_SetYAxis"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetZBufferMode), "prs_SetZBufferMode"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetZWrite), "prs_SetZWrite"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SetZoomFactor), "prs_SetZoomFactor"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_ShotDown), "prs_ShotDown"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_StretchBitmapRect), "prs_StretchBitmapRect"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_StrLen), "prs_StrLen"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SubClipRect_4i), "prs_SubClipRect_4i"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SubClipRect_r), "prs_SubClipRect_r"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SwitchActiveScreen), "prs_SwitchActiveScreen"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_SwitchScreenMode), "prs_SwitchScreenMode"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_Wait), "prs_Wait"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_PrefetchTexture), "prs_PrefetchTexture"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_LockTexture), "prs_LockTexture"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_UnlockTexture), "prs_UnlockTexture"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GetTextureInfo), "prs_GetTextureInfo"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_MessageBox), "prs_MessageBox"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_GetState), "prs_GetState"},
    {reinterpret_cast<void**>(&g_RendererSlots.prs_DrawShadedRect), "prs_DrawShadedRect"},
};

void* Renderer_Load(const char* fileName) {
  g_Module = win_LoadLibrary(fileName);
  if (!g_Module) return nullptr;
  if (Renderer_BindExports(g_Module)) {
    g_Bound = g_Module;
    return g_Module;
  }
  win_FreeLibrary(g_Module);
  g_Module = nullptr;
  // The slots must not point into the released library.
  for (RendererBinding& b : g_RendererBindings) *b.slot = nullptr;
  return nullptr;
}

void* Renderer_BindExports(void* module) {
  bool missing = false;
  for (RendererBinding& b : g_RendererBindings) {
    *b.slot = win_GetProcAddress(module, b.name);
    if (!*b.slot) {
      char text[128];
      std::snprintf(text, sizeof(text), "Missing Dll Entry: %s", b.name);
      win_MessageBox(nullptr, text, "Talvar");
      missing = true;
    }
  }
  return missing ? nullptr : module;
}

void Renderer_Unload() {
  if (g_Bound) {
    if (g_RendererSlots.prs_ShotDown) g_RendererSlots.prs_ShotDown();
    win_FreeLibrary(g_Bound);
    g_Bound = nullptr;
    for (RendererBinding& b : g_RendererBindings) *b.slot = nullptr;
  }
  g_Module = nullptr;
}

void* Renderer_ModuleHandle() { return g_Module; }
void* Renderer_BoundHandle() { return g_Bound; }
