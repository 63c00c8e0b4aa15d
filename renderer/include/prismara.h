// The renderer library's exported interface (libprismara.so). The game loads the library at
// run time and binds these names with dlsym; the video library binds them on the handle the
// game passes. Nobody links against them, but decltype(&prs_Name) gives a slot's type.
//
// Exports return 1 or 0, a previous value (setters), a handle or null. Blits return 0 on
// success and -3 on failure. The 2D copy exports take the source position first. Drawing acts
// on the render target (prs_SetRenderDest) and reads the render source (prs_SetRenderSource).
#pragma once

#include "renderer/include/prs_scene_types.h"
#include "renderer/include/prs_types.h"

#ifdef __cplusplus
typedef char16_t PrsWideChar;
extern "C" {
#else
typedef uint16_t PrsWideChar;
#endif

#if defined(PRISMARA_BUILD)
#define PRS_API __attribute__((visibility("default")))
#else
#define PRS_API
#endif

// ==== Start-up, shutdown and library information =============================================

// Creates the null objects, the default clipper and the adapter list; nonzero when at least
// one display adapter was found. Called once, after prs_SetArchive.
PRS_API int prs_InitHardware(void);
// The same start-up; both arguments are ignored.
PRS_API int prs_InitHardware_vid(int unused1, int unused2);
// Destroys the screen, every texture, the adapters and the default clipper. Call before the
// library is unloaded.
PRS_API void prs_ShotDown(void);
// Does nothing.
PRS_API void prs_CleanUp(void);
// Every resource read (textures, fonts, scene objects, meshes) goes through this container;
// null reads plain files. Returns the previous container.
PRS_API struct ArcContainer* prs_SetArchive(struct ArcContainer* archive);
// Copies the library's description (at most 128 bytes with its terminating zero).
PRS_API void prs_GetDllInfo(char* buffer);
// Fills the record by its size field (28, 36, 56 or 64); other sizes or null leave it alone.
PRS_API void prs_GetState(RendererStateInfo* info);

// ==== Messages ===============================================================================

// Shows text in a modal error box captioned "PRS"; 0 when boxes are switched off.
PRS_API int prs_MessageBox(const char* text);
// Nonzero enables, 0 disables the renderer's message boxes; returns the argument.
PRS_API int prs_EnableMessageBoxes(int on);

// ==== Adapters, screens and presentation =====================================================

// *out = the adapter list (null before start-up); returns the adapter count.
PRS_API int prs_GetAdapterInfos(AdapterInfo** out);
// Opens the screen for a window (mode null: 640 x 480 x 16); the screen or null.
PRS_API ScreenHandle prs_InitScreen(void* window, int fullScreen, const char* adapter,
                                    ScreenMode* mode);
// Activates the null screen and destroys the real one, if any.
PRS_API void prs_DestroyActiveScreen(void);
// Activates the given screen (null: the null screen); the activation's result.
PRS_API int prs_SwitchActiveScreen(ScreenHandle screen);
// Changes the current screen's mode; 1 changed, 0 failed (the old mode is put back).
PRS_API int prs_SwitchScreenMode(ScreenModeSize* size);
// Do nothing.
PRS_API void prs_CheckWindowSize(void);
PRS_API void prs_Wait(void);
// Present the back buffer on the screen; each returns 0.
PRS_API int prs_OffscreenToFront(void);
PRS_API int prs_OffscreenToFront_RC(void);
PRS_API int prs_Flip(void);
// Flushes and presents: bit 0 flip, bit 1 wait for the vertical blank, bit 2 asynchronous
// blit, bit 3 sync the render source. Returns 0.
PRS_API int prs_SwapBuffer(int flags);
// Cursor position in render coordinates; returns out (left unfilled without a window).
PRS_API CursorData* prs_GetCursorData(CursorData* out);
// Saves the back buffer: type 1-2 ".bmp", 3-6 ".tga", 110-200 ".jpg" appended to name (null:
// "grabs/Grab_%.4d"). Nonzero when saved.
PRS_API int prs_GrabScreen(unsigned type, const char* name);

// ==== Textures ===============================================================================

// Do nothing.
PRS_API void prs_CreateTextureStart(void);
PRS_API void prs_CreateTextureFinish(void);
// The texture in a table entry; null when empty or the null texture.
PRS_API TextureHandle prs_GetTexture(TextureId id);
// Sets the mip count and its maximum, then drops the cached device image.
PRS_API void prs_SetMaxMipMapCount(TextureHandle texture, int count);
// Texture detail of later device images (0 high, 1 medium, 2 low); returns the previous one.
PRS_API int prs_SetTextureDetail(int detail);
// Width, height and the handle itself; zeros for null.
PRS_API void prs_GetTextureInfo(TextureHandle texture, TextureInfo* out);
// Loads every picture of a texture container into its entry's id; the number of entries
// processed, 0 when the file cannot be opened or an id is bad.
PRS_API int prs_LoadTextureImage(const char* name);
// Frees the textures in the ids a texture container names.
PRS_API void prs_FreeTextureImage(const char* name);
// A non-reloadable texture from pixels in memory, entered in image->textureId (0..2047).
PRS_API TextureHandle prs_LoadTextureFromMem(const TextureMemoryImage* image);
// Loads a picture file into id (0..2047), replacing what the id held once the new one loaded.
PRS_API TextureHandle prs_LoadTexture(const char* name, TextureId id, uint32_t flags);
// Returns 0.
PRS_API int prs_ReLoadTexture(void);
// Sets the colour key (low 24 bits) of later loads; returns the previous key.
PRS_API uint32_t prs_SetColorKey(uint32_t key);
// The texture's colour key when it uses one (flags 1, 2 or 4), else 0.
PRS_API uint32_t prs_GetColorKey(TextureHandle texture);
// A picture of any size: a hardware texture with an id of its own when the size fits the
// device, else a tiled texture.
PRS_API TextureHandle prs_LoadMemoryTexture(const char* name, uint32_t flags);
// Reloads a texture's pixels from another file; returns the texture.
PRS_API TextureHandle prs_ReLoadMemoryTexture(TextureHandle texture, const char* name);
// Frees the texture in an id (never the null texture).
PRS_API void prs_FreeHardwareTexture(TextureId id);
// Free a texture; null and the null texture are kept and returned as the null texture.
PRS_API TextureHandle prs_FreeTexture(TextureHandle texture);
PRS_API TextureHandle prs_FreeMemoryTexture(TextureHandle texture);
// Frees every texture a caller created and clears the table; returns 0.
PRS_API int prs_FreeAllTextures(void);
// Flushes the batch; returns 0.
PRS_API int prs_CreateHardwareTexture(void);
// An empty, writable texture of any size (a tiled texture); null on failure.
PRS_API TextureHandle prs_CreateMemoryTexture(int width, int height, uint32_t flags);
// An empty texture in id; null when the id is taken or bad.
PRS_API TextureHandle prs_CreateTexture(int width, int height, uint32_t flags, TextureId id);
// The current render source / target (pseudo-handles mapped back).
PRS_API TextureHandle prs_GetRenderSource(void);
PRS_API TextureHandle prs_GetRenderDest(void);
// Select what blits and textured polygons read / what drawing writes; return the previous.
PRS_API TextureHandle prs_SetRenderSource(TextureHandle texture);
PRS_API TextureHandle prs_SetRenderDest(TextureHandle texture);
// Writes a line per texture still allocated to a text file; 0 without a file.
PRS_API int prs_ReportUnfreedTextures(const char* name);
// Uploads the texture for 3D drawing when needed.
PRS_API void prs_PrefetchTexture(TextureHandle texture);
// Replaces the changeable flag bits (mask 0x7018197); returns their old values.
PRS_API uint32_t prs_ChangeTextureFlags(TextureHandle texture, uint32_t flags);
// Replaces a palettised texture's palette; returns 0.
PRS_API int prs_ChangePalette(TextureHandle texture, const uint32_t colors[256]);
// Locks the pixels (flag PRS_LOCK_WRITE: they will change); nonzero on success.
PRS_API int prs_LockTexture(TextureHandle texture, TextureLockInfo* out, int flags);
PRS_API int prs_UnlockTexture(TextureHandle texture);
// Saves the picture by type (see prs_GrabScreen) with the extension appended.
PRS_API int prs_SaveTexture(TextureHandle texture, int type, const char* name);
// Filter of later device images: 0 none, 1 sepia, 2 mono ramp; returns the mode.
PRS_API int prs_SetImageFilter(int mode);
// The 256-entry ramp of the mono filter.
PRS_API void prs_SetMonoFilterRamp(const uint32_t ramp[256]);

// ==== 2D drawing (on the render target, from the render source) ==============================

PRS_API int prs_DrawBitmapRect(int srcX, int srcY, int dstX, int dstY, int width, int height);
PRS_API int prs_StretchBitmapRect(int srcX, int srcY, int dstX, int dstY, int srcWidth,
                                  int srcHeight, int dstWidth, int dstHeight);
PRS_API int prs_DrawIsoTile(int srcX, int srcY, int dstX, int dstY, int width, int height,
                            int start);
// Returns 1.
PRS_API int prs_DrawBitmapRectWithAlphaMask(TextureHandle mask, int srcX, int srcY, int dstX,
                                            int dstY, int width, int height);
// Format-converting copy without blending; 0 on success, -3 on failure.
PRS_API int prs_Blt(int srcX, int srcY, int dstX, int dstY, int width, int height, int flags);
// The same copy within every rectangle of the active clipper.
PRS_API int prs_Blt_RC(int flags);
// The whole render source at the origin.
PRS_API int prs_DrawBackdrop(int unused);
// In the constant colour, clipped.
PRS_API int prs_DrawLine(float x1, float y1, float x2, float y2);
PRS_API int prs_FillSolidRect(int x, int y, int width, int height);
// Bit 0 clears to colour, bit 1 the depth buffer (3D back buffer only).
PRS_API int prs_ClearBuffer(int flags, uint32_t color, uint32_t value);

// ==== Polygons and lines (3D: model coordinates through the object transform; 2D: screen) ====

PRS_API int prs_3dLine(const PolyVertex* from, const PolyVertex* to);
PRS_API int prs_3dLine_COL(const PolyVertexCOL* from, const PolyVertexCOL* to);
// At most 8 corners; the indexed forms at most 10.
PRS_API int prs_3dPoly(const PolyVertex* v, int count);
PRS_API int prs_3dPoly_COL(const PolyVertexCOL* v, int count);
PRS_API int prs_3dPoly_COLUV(const PolyVertexCOLUV* v, int count);
PRS_API int prs_3dPoly_UV(const PolyVertexUV* v, int count);
PRS_API int prs_3dPoly_indexed_dw(const PolyVertex* v, const int32_t* indices, int count);
PRS_API int prs_3dPoly_COL_indexed_dw(const PolyVertexCOL* v, const int32_t* indices, int count);
PRS_API int prs_3dPoly_COLUV_indexed_dw(const PolyVertexCOLUV* v, const int32_t* indices,
                                        int count);
PRS_API int prs_3dPoly_UV_indexed_dw(const PolyVertexUV* v, const int32_t* indices, int count);
PRS_API int prs_2dPoly(const PolyVertex* v, int count);
PRS_API int prs_2dPoly_COL(const PolyVertexCOL* v, int count);
PRS_API int prs_2dPoly_COLUV(const PolyVertexCOLUV* v, int count);
PRS_API int prs_2dPoly_UV(const PolyVertexUV* v, int count);
PRS_API int prs_2dPoly_indexed_dw(const PolyVertex* v, const int32_t* indices, int count);
PRS_API int prs_2dPoly_COL_indexed_dw(const PolyVertexCOL* v, const int32_t* indices, int count);
PRS_API int prs_2dPoly_COLUV_indexed_dw(const PolyVertexCOLUV* v, const int32_t* indices,
                                        int count);
PRS_API int prs_2dPoly_UV_indexed_dw(const PolyVertexUV* v, const int32_t* indices, int count);

// ==== Render state ===========================================================================

// Colour of lines, fills, untextured polygons, text and tinting; returns the previous one.
PRS_API uint32_t prs_SetConstantColor(uint32_t argb);
PRS_API uint32_t prs_GetConstantColor(void);
// Depth of 2D quads and lines on the 3D back buffer; returns the previous value.
PRS_API float prs_SetConstantZVal(float z);
// Global blend mode (low byte); returns the previous one in the low byte.
PRS_API int prs_SetBlendMode(int mode);
// Returns 1 when writes were on.
PRS_API int prs_SetZWrite(int on);
// 0 <=, 1 always, 2 <, 3 >, 4 >=, 5 ==, 6 !=; returns the previous mode in the low byte.
PRS_API int prs_SetZBufferMode(int mode);
// Returns the previous culling byte (the argument when it does not change).
PRS_API int prs_EnableBackfaceCulling(int on);
// 0 draws polygons, 1 draws nothing; other values change nothing.
PRS_API void prs_SetPolygonDrawMode(int mode);
// Do nothing.
PRS_API void prs_Begin3D(void);
PRS_API void prs_Finish3D(void);
// Draws one scene object alone with the current object transform.
PRS_API void prs_DrawSingleObject(ObjectHandle object);

// ==== Clipping of 2D drawing =================================================================

PRS_API void prs_SetClipRect_r(const ClipRect* rect);
PRS_API void prs_SetClipRect_4i(int left, int top, int right, int bottom);
PRS_API void prs_SetClipRect(int left, int top, int right, int bottom);
PRS_API void prs_GetClipRect_r(ClipRect* out);
PRS_API void prs_GetClipRect_4i(int* left, int* top, int* right, int* bottom);
// 0 off, 1 clip rectangle, 2 active clipper's region, 3 region cut to the rectangle; returns
// the previous mode.
PRS_API int prs_Set2dClippingMode(int mode);
PRS_API int prs_Get2dClippingMode(void);
// 1 when the rectangle would be visible under the current mode.
PRS_API int prs_IsRectInClippingRegion_r(const ClipRect* rect);
PRS_API int prs_IsRectInClippingRegion(const ClipRect* rect);
PRS_API int prs_IsRectInClippingRegion_4i(int left, int top, int right, int bottom);
// null activates the default clipper; returns the previous active clipper.
PRS_API ClipperHandle prs_SetActiveClipper(ClipperHandle clipper);
// New empty regions; free them with prs_FreeClipper.
PRS_API ClipperHandle prs_CreateClipper(void);
PRS_API ClipperHandle prs_GetRectClipper(void);
PRS_API void prs_FreeClipper(ClipperHandle clipper);
PRS_API void prs_FreeRectClipper(ClipperHandle clipper);
// Add to / subtract from the active clipper's region.
PRS_API int prs_AddClipRect_4i(int left, int top, int right, int bottom);
PRS_API int prs_AddClipRect_r(const ClipRect* rect);
PRS_API int prs_SubClipRect_4i(int left, int top, int right, int bottom);
PRS_API int prs_SubClipRect_r(const ClipRect* rect);
// Copies a region into the active clipper.
PRS_API void prs_CopyClipper(ClipperHandle source);
PRS_API void prs_ResetClipper(void);
PRS_API void prs_GetActiveClipperInfo(ClipperInfo* out);

// ==== Bitmap fonts and text ==================================================================

// Fonts built from a texture of glyph cells and the characters they show, in order.
PRS_API FontHandle prs_MemoryFont_CreateFixed(const char* charset, TextureHandle texture,
                                              int cellWidth, int cellHeight, int advance);
PRS_API FontHandle prs_MemoryFont_CreateProportional(const char* charset, TextureHandle texture,
                                                     int cellWidth, int cellHeight, int spacing,
                                                     int emptyWidth);
PRS_API FontHandle prs_MemoryFont_CreateKerning(const char* charset, TextureHandle texture,
                                                int cellWidth, int cellHeight, int spacing,
                                                int emptyWidth);
// A font from a font data file for its texture; null when the file is missing or malformed.
PRS_API FontHandle prs_CreateFont(const char* name, TextureHandle texture);
PRS_API void prs_FreeFont(FontHandle font);
// Selects the current font; returns the argument.
PRS_API FontHandle prs_SetFont(FontHandle font);
// 2: x is the right end, 3: the centre, else the left end; returns the argument.
PRS_API int prs_SetTextMode(int mode);
// Pixel width of a text in the current font.
PRS_API int prs_StrLen(const char* text);
PRS_API void prs_DrawText(int x, int y, const char* text);
PRS_API void prs_DrawText_Rect(int x, int y, const ClipRect* clip, const char* text);
// Writes the current font as a font data file to disk; 1 on success.
PRS_API int prs_SaveFntDat(const char* name);
PRS_API int prs_GetFontInf(FontInfo* out);
PRS_API int prs_GetCharInfo(FontCharInfo* info);
PRS_API int prs_SetCharInfo(const FontCharInfo* info);
// Do nothing.
PRS_API void prs_DrawShadedRect(void);
PRS_API void prs_SetHardwareTextScale(void);
PRS_API void prs_DrawHardwareText(void);

// ==== TrueType text ==========================================================================

// Maps a TrueType file from the archive; option is the face index in a collection.
PRS_API TrueTypeFont* prs_CreateTrueTypeFont(const char* name, int option, int unused1, int unused2,
                                             int unused3, int unused4, int unused5, int unused6,
                                             int unused7);
PRS_API void prs_FreeTrueTypeFont(TrueTypeFont* font);
// A face with two 256 x 256 glyph textures; param1 is the pixel height.
PRS_API TrueTypeFace* prs_CreateTrueTypeFontFace(TrueTypeFont* font, int param1, int param2,
                                                 int param3, int unused1, int unused2, int unused3,
                                                 int unused4, int unused5, int unused6,
                                                 int unused7);
PRS_API void prs_FreeTrueTypeFontFace(TrueTypeFace* face);
// Lays out text at (x, y); bit 0 of flag draws, otherwise only measures. bounds (may be null)
// receives the covered rectangle. 1 when the text was laid out.
PRS_API int prs_DrawTrueTypeText(TrueTypeFace* face, int x, int y, const char* text,
                                 ClipRect* bounds, int flag);
PRS_API int prs_DrawTrueTypeTextUnicode(TrueTypeFace* face, int x, int y, const PrsWideChar* text,
                                        ClipRect* bounds, int flag);

// ==== Projection and object transform ========================================================

// 0: screen Y downwards (factor -1), 1: upwards.
PRS_API int prs_SetYAxis(int mode);
// Pixels per unit at depth 1; returns 1.
PRS_API int prs_SetZoomFactor(float zoomX, float zoomY);
// Viewport (0, 0, width, height) and depth range; x and y are not used.
PRS_API void prs_SetScreenDimensions(int x, int y, int width, int height, float zNear, float zFar);
PRS_API void prs_Set3DOrigin(int x, int y);
// Returns out, or null for null.
PRS_API ProjectionData* prs_GetProjectionData(ProjectionData* out);
PRS_API void prs_3dTrans_LoadIdentityMatrix(void);
PRS_API void prs_3dTrans_SetTranslation(float x, float y, float z);
PRS_API void prs_3dTrans_SetPivotPoint(float x, float y, float z);
// Rotation row by row.
PRS_API void prs_3dTrans_LoadMatrix(const float m[9]);
PRS_API void prs_3dTrans_SetLightMatrix(const float m[9]);
PRS_API void prs_3dTrans_FromObject(ObjectHandle object);

// ==== Scene: worlds, objects, z-objects and lights ===========================================

// A new empty world, which becomes the active one.
PRS_API WorldHandle prs_CreateWorld(void);
// Returns the previous active world.
PRS_API WorldHandle prs_SetActiveWorld(WorldHandle world);
PRS_API void prs_FreeWorld(WorldHandle world);
// A scene object file ("*.7qm" one mesh, else tagged 6qm); null when it cannot be read.
PRS_API ObjectHandle prs_LoadObject(const char* name, int value, double maxDistance);
PRS_API void prs_FreeObject(ObjectHandle object);
PRS_API void prs_FreeAllObjects(void);
PRS_API ZObjectHandle prs_LoadZObject(const char* name, int value, double maxDistance);
PRS_API void prs_FreeZObject(ZObjectHandle zobject);
PRS_API int prs_AddZObjectToObject(ZObjectHandle zobject, ObjectHandle object);
PRS_API int prs_RemoveZObject(ZObjectHandle zobject, ObjectHandle object);
PRS_API ObjectHandle prs_CloneObject(ObjectHandle object);
PRS_API ObjectHandle prs_AddNullObject(ObjectHandle parent, float x, float y, float z, int list,
                                       float radius);
PRS_API ObjectHandle prs_AddChildObject(ObjectHandle child, ObjectHandle parent, float x, float y,
                                        float z, int list, float radius);
PRS_API int prs_RemoveChildObject(ObjectHandle object);
PRS_API uint32_t prs_SetLightColorAmbient(uint32_t argb);
PRS_API void prs_SetLightColor(LightHandle light, uint32_t argb);
PRS_API int prs_SetLightDirection(LightHandle light, float x, float y, float z);
PRS_API int prs_SetLightPosition(LightHandle light, float x, float y, float z);
PRS_API LightHandle prs_AddDirectionalLight(float x, float y, float z, uint32_t argb, int value);
PRS_API LightHandle prs_AddPointLight(float x, float y, float z, uint32_t argb, int value,
                                      int intensity);
PRS_API int prs_RemoveLight(LightHandle light);
// The hierarchy pass over the active world.
PRS_API void prs_RecalcHirarchy(void);
// One 32-byte record per vertex of the object into out.
PRS_API void prs_RotatePointBuffer(ObjectHandle object, void* out);
// Draws the active world; 1 when drawn.
PRS_API int prs_DrawScene(SceneStats* stats);

// ==== Meshes and vertex buffers ==============================================================

PRS_API TalvarMesh prs_LoadTalvarMesh(const char* name);
PRS_API void prs_FreeTalvarMesh(TalvarMesh mesh);
// Copies at most size bytes of the mesh's texture list; the bytes copied.
PRS_API int prs_GetLocalTextureList(TalvarMesh mesh, void* buffer, int size);
PRS_API int prs_DrawTalvarMesh(TalvarMesh mesh, const uint32_t* textureList);
// Returns -3 and does nothing.
PRS_API int prs_DrawMesh(void* mesh);
PRS_API int prs_IsBBoxVisible(const BoundingBox* box);
// 0 ok, -4 box hidden, -3 bad arguments.
PRS_API int prs_SetVertexBuffer_COLUV(const PolyVertexCOLUV* vertices, int count,
                                      const BoundingBox* box);
PRS_API int prs_SetIndexedVertexBuffer(const PolyVertexCOL* positions, int positionCount,
                                       const float* coords, int coordCount, const uint8_t* corners,
                                       int cornerCount, const BoundingBox* box);
// 0 ok, -3 count out of range, -5 no vertex buffer.
PRS_API int prs_DrawIndexedTriangleListVB(const uint8_t* triangles, int count);
PRS_API int prs_DrawTriangleListVB(int count);

// ==== Fog and depth sorting ==================================================================

// Returns 1 when fog was on before.
PRS_API int prs_EnableFog(int on);
PRS_API void prs_SetFogColor(uint32_t argb);
PRS_API void prs_SetFogLinear(float start, float end);
PRS_API void prs_SetFogExp(float density);
PRS_API void prs_SetFogExp2(float density);
// bits 0..16; 0 refuses.
PRS_API int prs_InitSorttable(int bits, int size);
PRS_API int prs_CleanupSorttable(void);
PRS_API void prs_SetSortScaleValue(float scale);
PRS_API void prs_EnableSortFlags(int bits);
PRS_API void prs_DisableSortFlags(int bits);

#ifdef __cplusplus
}  // extern "C"
#endif
