#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/window/library.h"
#include "renderer/core/clip_state.h"
#include "renderer/core/screen.h"
#include "renderer/core/texture.h"
#include "renderer/core/tests/renderer_fixture.h"

namespace {

using prs_test::RendererTest;

TextureHandle H(intptr_t v) { return reinterpret_cast<TextureHandle>(v); }

class LibraryFrameTest : public RendererTest {};

TEST_F(LibraryFrameTest, PseudoHandlesResolve) {
  prs::CMemoryTexture* null = prs::Texture_Null();
  prs::CMemoryTexture* back = prs::Screen_GetBackBuffer();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(prs::Texture_FromHandle(H(0)), null);
  EXPECT_EQ(prs::Texture_FromHandle(H(-5)), null);
  EXPECT_EQ(prs::Texture_FromHandle(H(-1)), back);
  EXPECT_EQ(prs::Texture_FromHandle(H(-3)), back);
  EXPECT_EQ(prs::Texture_FromHandle(H(-2)), prs::Screen_GetCurrent());
  EXPECT_EQ(prs::Texture_FromHandle(H(-4)), prs::Texture_NullTarget());
  EXPECT_EQ(prs::Texture_ToHandle(back), H(-3));
  EXPECT_EQ(prs::Texture_ToHandle(null), H(0));
  EXPECT_EQ(prs::Texture_ToHandle(prs::Texture_NullTarget()), H(-4));
  // A pointer the renderer never handed out resolves to the null texture.
  int notATexture = 0;
  EXPECT_EQ(prs::Texture_FromHandle(reinterpret_cast<TextureHandle>(&notATexture)), null);
  // Without a screen, -1 is the null texture.
  prs::CScreen* screen = prs::Screen_GetCurrent();
  prs::Screen_SetCurrent(nullptr);
  EXPECT_EQ(prs::Texture_FromHandle(H(-1)), null);
  prs::Screen_SetCurrent(screen);
  // Render source -1 means the back buffer; the target starts on it.
  EXPECT_EQ(prs_GetRenderDest(), H(-3));
  prs_SetRenderSource(H(-1));
  EXPECT_EQ(prs_GetRenderSource(), H(-3));
}

TEST_F(LibraryFrameTest, ArchiveExchangeReturnsThePrevious) {
  ArcContainer* a = reinterpret_cast<ArcContainer*>(0x1000);
  prs_SetArchive(nullptr);
  EXPECT_EQ(prs_SetArchive(a), nullptr);
  EXPECT_EQ(prs_SetArchive(a), a);
  prs_SetArchive(nullptr);
}

TEST_F(LibraryFrameTest, StateRecordIsFilledBySize) {
  RendererStateInfo info{};
  std::memset(&info, 0x55, sizeof info);
  info.size = 40;
  prs_GetState(&info);
  EXPECT_EQ(info.size, 40);
  EXPECT_EQ(info.width, 0x55555555);  // untouched
  info.size = 64;
  prs_GetState(&info);
  EXPECT_STREQ(info.apiName, "D3D");
  EXPECT_EQ(info.refreshRate, 60);
  EXPECT_EQ(info.maxTextureWidth, 256);
  EXPECT_EQ(info.forceSquareTextures, 0);
  RendererStateInfo28 small{};
  small.size = 28;
  prs_GetState(reinterpret_cast<RendererStateInfo*>(&small));
  EXPECT_STREQ(small.apiName, "D3D");
  prs_GetState(nullptr);
  char text[128] = {};
  prs_GetDllInfo(text);
  EXPECT_GT(std::strlen(text), 0u);
}

TEST_F(LibraryFrameTest, RenderContextTravelsWithTheScreen) {
  prs::RenderContext* a = prs::RenderContext_Create();
  prs::RenderContext* b = prs::RenderContext_Create();
  prs_Set2dClippingMode(2);
  prs_SetConstantColor(0xFFFF0000);
  prs::RenderContext_Save(a);
  prs::RenderContext_Load(b);
  EXPECT_EQ(prs_Get2dClippingMode(), 0);
  EXPECT_EQ(prs_GetConstantColor(), 0u);
  EXPECT_EQ(prs::Clip_State().active, prs::Clip_DefaultClipper());
  prs::RenderContext_Load(a);
  EXPECT_EQ(prs_Get2dClippingMode(), 2);
  EXPECT_EQ(prs_GetConstantColor(), 0xFFFF0000u);
  prs::RenderContext_Free(a);
  prs::RenderContext_Free(b);
}

// The names of a binding table, read from the header of the exports in table order.
std::vector<std::string> GameTable() {
  return {
      "prs_DrawTalvarMesh", "prs_GetLocalTextureList", "prs_FreeTalvarMesh", "prs_LoadTalvarMesh",
      "prs_DrawMesh", "prs_DrawIndexedTriangleListVB", "prs_DrawTriangleListVB",
      "prs_SetVertexBuffer_COLUV", "prs_SetIndexedVertexBuffer", "prs_IsBBoxVisible", "prs_3dLine",
      "prs_3dLine_COL", "prs_3dPoly", "prs_3dPoly_COL", "prs_3dPoly_COLUV", "prs_3dPoly_UV",
      "prs_3dPoly_indexed_dw", "prs_3dPoly_COL_indexed_dw", "prs_3dPoly_COLUV_indexed_dw",
      "prs_3dPoly_UV_indexed_dw", "prs_2dPoly", "prs_2dPoly_COL", "prs_2dPoly_COLUV",
      "prs_2dPoly_UV", "prs_2dPoly_indexed_dw", "prs_2dPoly_COL_indexed_dw",
      "prs_2dPoly_COLUV_indexed_dw", "prs_2dPoly_UV_indexed_dw", "prs_3dTrans_FromObject",
      "prs_3dTrans_LoadIdentityMatrix", "prs_3dTrans_LoadMatrix", "prs_3dTrans_SetPivotPoint",
      "prs_3dTrans_SetTranslation", "prs_3dTrans_SetLightMatrix", "prs_AddChildObject",
      "prs_AddClipRect_4i", "prs_AddClipRect_r", "prs_AddDirectionalLight", "prs_AddNullObject",
      "prs_AddPointLight", "prs_AddZObjectToObject", "prs_RemoveZObject", "prs_Begin3D",
      "prs_ChangePalette", "prs_ChangeTextureFlags", "prs_CheckWindowSize", "prs_CleanUp",
      "prs_CleanupSorttable", "prs_ClearBuffer", "prs_CloneObject", "prs_CopyClipper",
      "prs_CreateHardwareTexture", "prs_CreateMemoryTexture", "prs_CreateTexture",
      "prs_CreateTextureFinish", "prs_CreateTextureStart", "prs_CreateWorld", "prs_SetActiveWorld",
      "prs_FreeWorld", "prs_DisableSortFlags", "prs_DrawBackdrop", "prs_DrawBitmapRect",
      "prs_DrawIsoTile", "prs_DrawBitmapRectWithAlphaMask", "prs_Blt", "prs_Blt_RC",
      "prs_DrawHardwareText", "prs_DrawLine", "prs_DrawScene", "prs_DrawSingleObject",
      "prs_DrawText", "prs_DrawText_Rect", "prs_EnableFog", "prs_EnableSortFlags",
      "prs_EnableBackfaceCulling", "prs_FillSolidRect", "prs_Finish3D", "prs_Flip",
      "prs_SwapBuffer", "prs_FreeAllTextures", "prs_FreeFont", "prs_FreeMemoryTexture",
      "prs_FreeTexture", "prs_FreeHardwareTexture", "prs_FreeRectClipper", "prs_FreeClipper",
      "prs_GetAdapterInfos", "prs_GetCursorData", "prs_GetDllInfo", "prs_GetProjectionData",
      "prs_GetRectClipper", "prs_CreateClipper", "prs_GetTexture", "prs_GrabScreen",
      "prs_SaveTexture", "prs_SetImageFilter", "prs_SetMonoFilterRamp", "prs_InitHardware_vid",
      "prs_InitHardware", "prs_InitScreen", "prs_DestroyActiveScreen", "prs_InitSorttable",
      "prs_LoadMemoryTexture", "prs_LoadObject", "prs_FreeObject", "prs_FreeZObject",
      "prs_FreeAllObjects", "prs_LoadTexture", "prs_LoadTextureFromMem", "prs_LoadTextureImage",
      "prs_FreeTextureImage", "prs_SetTextureDetail", "prs_LoadZObject",
      "prs_MemoryFont_CreateFixed", "prs_MemoryFont_CreateKerning",
      "prs_MemoryFont_CreateProportional", "prs_OffscreenToFront", "prs_OffscreenToFront_RC",
      "prs_RecalcHirarchy", "prs_ReLoadMemoryTexture", "prs_ReLoadTexture",
      "prs_RemoveChildObject", "prs_RemoveLight", "prs_ReportUnfreedTextures", "prs_ResetClipper",
      "prs_RotatePointBuffer", "prs_Set2dClippingMode", "prs_Get2dClippingMode",
      "prs_SetActiveClipper", "prs_SetArchive", "prs_SetBlendMode", "prs_SetMaxMipMapCount",
      "prs_SetClipRect", "prs_SetClipRect_4i", "prs_SetClipRect_r", "prs_GetClipRect_4i",
      "prs_GetClipRect_r", "prs_IsRectInClippingRegion", "prs_IsRectInClippingRegion_r",
      "prs_IsRectInClippingRegion_4i", "prs_GetActiveClipperInfo", "prs_SetColorKey",
      "prs_GetColorKey", "prs_SetConstantColor", "prs_GetConstantColor", "prs_SetConstantZVal",
      "prs_SetFogColor", "prs_SetFogExp", "prs_SetFogExp2", "prs_SetFogLinear", "prs_SetFont",
      "prs_GetCharInfo", "prs_SetCharInfo", "prs_SetHardwareTextScale", "prs_SetLightColor",
      "prs_SetLightColorAmbient", "prs_SetLightDirection", "prs_SetLightPosition",
      "prs_SetPolygonDrawMode", "prs_SetRenderDest", "prs_SetRenderSource",
      "prs_SetScreenDimensions", "prs_Set3DOrigin", "prs_SetSortScaleValue", "prs_SetTextMode",
      "prs_SetYAxis", "prs_SetZBufferMode", "prs_SetZWrite", "prs_SetZoomFactor", "prs_ShotDown",
      "prs_StretchBitmapRect", "prs_StrLen", "prs_SubClipRect_4i", "prs_SubClipRect_r",
      "prs_SwitchActiveScreen", "prs_SwitchScreenMode", "prs_Wait", "prs_PrefetchTexture",
      "prs_LockTexture", "prs_UnlockTexture", "prs_GetTextureInfo", "prs_MessageBox",
      "prs_GetState", "prs_DrawShadedRect"};
}

std::vector<std::string> VideoTable() {
  return {
      "prs_3dLine", "prs_3dLine_COL", "prs_3dPoly", "prs_3dPoly_COL", "prs_3dPoly_COLUV",
      "prs_3dPoly_UV", "prs_3dPoly_indexed_dw", "prs_3dPoly_COL_indexed_dw",
      "prs_3dPoly_COLUV_indexed_dw", "prs_3dPoly_UV_indexed_dw", "prs_2dPoly", "prs_2dPoly_COL",
      "prs_2dPoly_COLUV", "prs_2dPoly_UV", "prs_2dPoly_indexed_dw", "prs_2dPoly_COL_indexed_dw",
      "prs_2dPoly_COLUV_indexed_dw", "prs_2dPoly_UV_indexed_dw", "prs_3dTrans_FromObject",
      "prs_3dTrans_LoadIdentityMatrix", "prs_3dTrans_LoadMatrix", "prs_3dTrans_SetPivotPoint",
      "prs_3dTrans_SetTranslation", "prs_AddChildObject", "prs_AddClipRect_4i",
      "prs_AddClipRect_r", "prs_AddDirectionalLight", "prs_AddNullObject", "prs_AddPointLight",
      "prs_AddZObjectToObject", "prs_RemoveZObject", "prs_Begin3D", "prs_ChangePalette",
      "prs_CheckWindowSize", "prs_CleanUp", "prs_CleanupSorttable", "prs_ClearBuffer",
      "prs_CloneObject", "prs_CopyClipper", "prs_CreateHardwareTexture", "prs_CreateMemoryTexture",
      "prs_CreateTextureFinish", "prs_CreateTextureStart", "prs_CreateWorld",
      "prs_SetActiveWorld", "prs_FreeWorld", "prs_DisableSortFlags", "prs_DrawBackdrop",
      "prs_DrawBitmapRect", "prs_DrawHardwareText", "prs_DrawLine", "prs_DrawScene",
      "prs_DrawSingleObject", "prs_DrawText", "prs_DrawText_Rect", "prs_EnableFog",
      "prs_EnableSortFlags", "prs_EnableBackfaceCulling", "prs_FillSolidRect", "prs_Finish3D",
      "prs_Flip", "prs_FreeAllTextures", "prs_FreeFont", "prs_FreeMemoryTexture",
      "prs_FreeHardwareTexture", "prs_FreeRectClipper", "prs_GetAdapterInfos",
      "prs_GetCursorData", "prs_GetDllInfo", "prs_GetProjectionData", "prs_GetRectClipper",
      "prs_GetTexture", "prs_GrabScreen", "prs_InitHardware", "prs_InitScreen",
      "prs_DestroyActiveScreen", "prs_InitSorttable", "prs_LoadMemoryTexture", "prs_LoadObject",
      "prs_FreeObject", "prs_FreeZObject", "prs_LoadTexture", "prs_LoadTextureFromMem",
      "prs_LoadTextureImage", "prs_SetTextureDetail", "prs_LoadZObject",
      "prs_MemoryFont_CreateFixed", "prs_MemoryFont_CreateKerning",
      "prs_MemoryFont_CreateProportional", "prs_OffscreenToFront", "prs_OffscreenToFront_RC",
      "prs_RecalcHirarchy", "prs_ReLoadMemoryTexture", "prs_ReLoadTexture",
      "prs_RemoveChildObject", "prs_RemoveLight", "prs_ReportUnfreedTextures", "prs_ResetClipper",
      "prs_RotatePointBuffer", "prs_Set2dClippingMode", "prs_SetActiveClipper", "prs_SetArchive",
      "prs_SetBlendMode", "prs_SetClipRect", "prs_SetClipRect_r", "prs_IsRectInClippingRegion",
      "prs_SetColorKey", "prs_SetConstantColor", "prs_SetConstantZVal", "prs_SetFogColor",
      "prs_SetFogExp", "prs_SetFogExp2", "prs_SetFogLinear", "prs_SetFont",
      "prs_SetHardwareTextScale", "prs_SetLightColor", "prs_SetLightColorAmbient",
      "prs_SetLightDirection", "prs_SetLightPosition", "prs_SetPolygonDrawMode",
      "prs_SetRenderDest", "prs_SetRenderSource", "prs_SetScreenDimensions",
      "prs_SetSortScaleValue", "prs_SetTextMode", "prs_SetYAxis", "prs_SetZBufferMode",
      "prs_SetZWrite", "prs_SetZoomFactor", "prs_ShotDown", "prs_StretchBitmapRect", "prs_StrLen",
      "prs_SubClipRect_4i", "prs_SubClipRect_r", "prs_SwitchActiveScreen",
      "prs_SwitchScreenMode", "prs_Wait", "prs_UnlockTexture", "prs_LockTexture",
      "prs_GetTextureInfo"};
}

TEST(LibraryExportsTest, BuiltLibraryHasEveryNameOfBothTables) {
  const std::vector<std::string> game = GameTable();
  const std::vector<std::string> video = VideoTable();
  ASSERT_EQ(game.size(), 184u);
  ASSERT_EQ(video.size(), 140u);
  const std::string path = std::string(ZW_BINARY_DIR) + "/bin/libprismara.so";
  WinLibrary library = win_LoadLibrary(path.c_str());
  ASSERT_NE(library, nullptr) << path;
  for (const auto& table : {game, video}) {
    for (const std::string& name : table) EXPECT_NE(win_GetProcAddress(library, name.c_str()), nullptr) << name;
  }
  for (const char* extra : {"prs_CreateFont", "prs_EnableMessageBoxes", "prs_GetRenderSource",
                            "prs_GetRenderDest", "prs_SaveFntDat", "prs_GetFontInf",
                            "prs_CreateTrueTypeFont", "prs_FreeTrueTypeFont",
                            "prs_CreateTrueTypeFontFace", "prs_FreeTrueTypeFontFace",
                            "prs_DrawTrueTypeText", "prs_DrawTrueTypeTextUnicode"}) {
    EXPECT_NE(win_GetProcAddress(library, extra), nullptr) << extra;
  }
  // Only the interface leaves the library.
  EXPECT_EQ(win_GetProcAddress(library, "arc_CreateFile"), nullptr);
  // The loaded library starts and stops on its own.
  using Init = int (*)();
  using Stop = void (*)();
  auto init = reinterpret_cast<Init>(win_GetProcAddress(library, "prs_InitHardware"));
  auto stop = reinterpret_cast<Stop>(win_GetProcAddress(library, "prs_ShotDown"));
  auto enable = reinterpret_cast<int (*)(int)>(win_GetProcAddress(library, "prs_EnableMessageBoxes"));
  ASSERT_TRUE(init && stop && enable);
  enable(0);
  EXPECT_NE(init(), 0);
  stop();
  win_FreeLibrary(library);
}

}  // namespace
