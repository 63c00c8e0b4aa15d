// A stand-in for the renderer library: exports every name the game binds, records each call
// in order and answers with success, except for the calls a test told it to fail. Built as a
// shared library by the core's tests; the binding test builds it once more without its last
// export.
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <type_traits>

#include "renderer/include/prismara.h"

namespace {

// Keeps a text log and a small failure table behind a set of C functions that do no drawing. In
// nearly all of them the path is the same: Record appends the function's name to the log and tells
// the callback, then, where there is a result, Answer picks a success or failure value from the
// return type and the failure table. The fake_ functions are the test's side, reading the log and
// setting up failures, and they share the globals below with the prs_ functions. That state lasts
// as long as the library stays loaded, so a test calls fake_Reset before it relies on the log or
// on a clean failure table.
std::string g_Log;
// Names that now fail. A name enters through fake_FailCall or when its count in g_SuccessesLeft
// runs out, and leaves only through fake_Reset, so a failure is permanent until then.
std::set<std::string> g_Failing;
// A name without an entry has no limit. Answer lowers the count, so it moves only for functions
// that return their result through Answer.
std::map<std::string, int> g_SuccessesLeft;  // calls that still succeed before the name fails
// Called from inside Record, before the recorded function returns to the game. The function it
// points to must stay valid until it is replaced or fake_Reset clears it.
void (*g_Callback)(const char* name) = nullptr;
// The one object behind each successful pointer result. It has static storage, so it starts as
// zeros, and code that reads through a returned handle finds zeros as long as nobody has written
// there. Since textures, fonts and objects share this address, a test cannot tell two handles
// apart by value. fake_Reset does not clear it.
char g_Dummy[4096];

// The name must be the exact exported name, because tests compare the log as text. Two calls give
// one name per line, such as "prs_Flip" and then "prs_Wait", each ended by a newline.
void Record(const char* name) {
  g_Log += name;
  g_Log += '\n';
  // The log is extended first, so a callback that reads fake_CallLog already finds the current
  // call in it. Functions with a result ask Answer only after this, so a callback that calls
  // fake_FailCall with the name it was given makes that same call fail.
  if (g_Callback) g_Callback(name);
}

// Turns the failure table into a return value of type T. The template argument has to be the
// function's own return type, as it alone decides what success and failure look like; the name
// must match the one given to Record, or a failure set for the logged name would not take effect.
template <typename T>
T Answer(const char* name) {
  // find is used rather than the index operator, which would insert a count of 0 for an unknown
  // name and make its first call fail.
  auto left = g_SuccessesLeft.find(name);
  // The count is compared before it is lowered. With 2 successes the first call sees 2, the second
  // sees 1, and the third sees 0 and enters the name in g_Failing; with 0 the very first call
  // fails. The insertion comes before the lookup below so that the call that uses up the count
  // already fails itself.
  if (left != g_SuccessesLeft.end() && left->second-- <= 0) g_Failing.insert(name);
  const bool fail = g_Failing.count(name) != 0;
  // The branches are chosen at compile time because the returns of one would not compile for the
  // types of another: nullptr is no int, and an int is no pointer.
  if constexpr (std::is_pointer_v<T>) {
    // A handle type that is a pointer gets a non-null address, enough for a null check in the
    // caller. It was not allocated, so it must not be passed to free or delete.
    return fail ? nullptr : reinterpret_cast<T>(g_Dummy);
  } else if constexpr (std::is_integral_v<T>) {
    // Covers int as well as uint32_t, so colors and flags are answered with 1 too, not with a
    // value that was set earlier.
    return fail ? T(0) : T(1);
  } else {
    // Other types, such as float, get their zero value whether or not the name is set to fail, so
    // a failure cannot be seen in the result.
    return T{};
  }
}

}  // namespace

extern "C" {

// The pointer belongs to g_Log and holds only until the log next changes, by a recorded call or by
// fake_Reset. A test that wants to compare two moments copies the text first.
__attribute__((visibility("default"))) const char* fake_CallLog() { return g_Log.c_str(); }
// Clears the failures together with the counts: a count left behind would put its name back into
// g_Failing on a later call. The callback goes as well, so one test's function is not called
// during the next.
__attribute__((visibility("default"))) void fake_Reset() {
  g_Log.clear();
  g_Failing.clear();
  g_SuccessesLeft.clear();
  g_Callback = nullptr;
}
// Takes effect from the next Answer for this exact name. Functions that return nothing do not ask
// Answer, so for them the entry changes nothing; they are still logged as usual.
__attribute__((visibility("default"))) void fake_FailCall(const char* name) { g_Failing.insert(name); }
// The name succeeds the given number of times, then fails.
__attribute__((visibility("default"))) void fake_FailCallAfter(const char* name, int successes) {
  // Assigning replaces an earlier count for the name. It does not take the name out of g_Failing,
  // so a name that already fails goes on failing until fake_Reset.
  g_SuccessesLeft[name] = successes;
}
// Every call is also reported to the callback (null: none), so a test sees one order of calls.
__attribute__((visibility("default"))) void fake_SetCallback(void (*callback)(const char*)) {
  // Replaces the former callback; there is only one at a time. Calls made before this are in the
  // log but are not reported again.
  g_Callback = callback;
}

// No display adapter: the game offers only 640 x 480 at 16 bits.
int prs_GetAdapterInfos(AdapterInfo** out) {
  Record("prs_GetAdapterInfos");
  // The caller's pointer is set to null so that it does not keep an old or uninitialized value
  // beside the count of 0.
  if (out) *out = nullptr;
  // A fixed 0 that bypasses Answer, so neither fake_FailCall nor fake_FailCallAfter changes it.
  return 0;
}

// The arguments are ignored here, as in the other drawing calls: mesh and textureList are not
// followed, so a test may pass g_Dummy or null. What was drawn does not reach the log, only that
// the call was made.
int prs_DrawTalvarMesh(TalvarMesh mesh, const uint32_t* textureList) {
  Record("prs_DrawTalvarMesh");
  return Answer<int>("prs_DrawTalvarMesh");
}
// Answers 1 but writes nothing to buffer, so its contents stay as the caller prepared them.
int prs_GetLocalTextureList(TalvarMesh mesh, void* buffer, int size) {
  Record("prs_GetLocalTextureList");
  return Answer<int>("prs_GetLocalTextureList");
}
// Releases nothing, because the mesh handed out by prs_LoadTalvarMesh is g_Dummy. The log line is
// what lets a test check that the game gave its mesh back.
void prs_FreeTalvarMesh(TalvarMesh mesh) { Record("prs_FreeTalvarMesh"); }
// No file is opened, so a name that does not exist loads as well. To test a missing mesh, set this
// name to fail, and the result is null.
TalvarMesh prs_LoadTalvarMesh(const char* name) {
  Record("prs_LoadTalvarMesh");
  return Answer<TalvarMesh>("prs_LoadTalvarMesh");
}
int prs_DrawMesh(void* mesh) {
  Record("prs_DrawMesh");
  return Answer<int>("prs_DrawMesh");
}
int prs_DrawIndexedTriangleListVB(const uint8_t* triangles, int count) {
  Record("prs_DrawIndexedTriangleListVB");
  return Answer<int>("prs_DrawIndexedTriangleListVB");
}
int prs_DrawTriangleListVB(int count) {
  Record("prs_DrawTriangleListVB");
  return Answer<int>("prs_DrawTriangleListVB");
}
int prs_SetVertexBuffer_COLUV(const PolyVertexCOLUV* vertices, int count, const BoundingBox* box) {
  Record("prs_SetVertexBuffer_COLUV");
  return Answer<int>("prs_SetVertexBuffer_COLUV");
}
int prs_SetIndexedVertexBuffer(const PolyVertexCOL* positions, int positionCount, const float* coords, int coordCount, const uint8_t* corners, int cornerCount, const BoundingBox* box) {
  Record("prs_SetIndexedVertexBuffer");
  return Answer<int>("prs_SetIndexedVertexBuffer");
}
// Answers 1 for any box, even one far away. A test that needs the 0 branch sets this name to fail.
int prs_IsBBoxVisible(const BoundingBox* box) {
  Record("prs_IsBBoxVisible");
  return Answer<int>("prs_IsBBoxVisible");
}
int prs_3dLine(const PolyVertex* from, const PolyVertex* to) {
  Record("prs_3dLine");
  return Answer<int>("prs_3dLine");
}
int prs_3dLine_COL(const PolyVertexCOL* from, const PolyVertexCOL* to) {
  Record("prs_3dLine_COL");
  return Answer<int>("prs_3dLine_COL");
}
int prs_3dPoly(const PolyVertex* v, int count) {
  Record("prs_3dPoly");
  return Answer<int>("prs_3dPoly");
}
int prs_3dPoly_COL(const PolyVertexCOL* v, int count) {
  Record("prs_3dPoly_COL");
  return Answer<int>("prs_3dPoly_COL");
}
int prs_3dPoly_COLUV(const PolyVertexCOLUV* v, int count) {
  Record("prs_3dPoly_COLUV");
  return Answer<int>("prs_3dPoly_COLUV");
}
int prs_3dPoly_UV(const PolyVertexUV* v, int count) {
  Record("prs_3dPoly_UV");
  return Answer<int>("prs_3dPoly_UV");
}
// The indexed variants have names of their own in the failure table. Failing "prs_3dPoly" leaves
// "prs_3dPoly_indexed_dw" working, since whole names are compared, not beginnings.
int prs_3dPoly_indexed_dw(const PolyVertex* v, const int32_t* indices, int count) {
  Record("prs_3dPoly_indexed_dw");
  return Answer<int>("prs_3dPoly_indexed_dw");
}
int prs_3dPoly_COL_indexed_dw(const PolyVertexCOL* v, const int32_t* indices, int count) {
  Record("prs_3dPoly_COL_indexed_dw");
  return Answer<int>("prs_3dPoly_COL_indexed_dw");
}
int prs_3dPoly_COLUV_indexed_dw(const PolyVertexCOLUV* v, const int32_t* indices, int count) {
  Record("prs_3dPoly_COLUV_indexed_dw");
  return Answer<int>("prs_3dPoly_COLUV_indexed_dw");
}
int prs_3dPoly_UV_indexed_dw(const PolyVertexUV* v, const int32_t* indices, int count) {
  Record("prs_3dPoly_UV_indexed_dw");
  return Answer<int>("prs_3dPoly_UV_indexed_dw");
}
int prs_2dPoly(const PolyVertex* v, int count) {
  Record("prs_2dPoly");
  return Answer<int>("prs_2dPoly");
}
int prs_2dPoly_COL(const PolyVertexCOL* v, int count) {
  Record("prs_2dPoly_COL");
  return Answer<int>("prs_2dPoly_COL");
}
int prs_2dPoly_COLUV(const PolyVertexCOLUV* v, int count) {
  Record("prs_2dPoly_COLUV");
  return Answer<int>("prs_2dPoly_COLUV");
}
int prs_2dPoly_UV(const PolyVertexUV* v, int count) {
  Record("prs_2dPoly_UV");
  return Answer<int>("prs_2dPoly_UV");
}
int prs_2dPoly_indexed_dw(const PolyVertex* v, const int32_t* indices, int count) {
  Record("prs_2dPoly_indexed_dw");
  return Answer<int>("prs_2dPoly_indexed_dw");
}
int prs_2dPoly_COL_indexed_dw(const PolyVertexCOL* v, const int32_t* indices, int count) {
  Record("prs_2dPoly_COL_indexed_dw");
  return Answer<int>("prs_2dPoly_COL_indexed_dw");
}
int prs_2dPoly_COLUV_indexed_dw(const PolyVertexCOLUV* v, const int32_t* indices, int count) {
  Record("prs_2dPoly_COLUV_indexed_dw");
  return Answer<int>("prs_2dPoly_COLUV_indexed_dw");
}
int prs_2dPoly_UV_indexed_dw(const PolyVertexUV* v, const int32_t* indices, int count) {
  Record("prs_2dPoly_UV_indexed_dw");
  return Answer<int>("prs_2dPoly_UV_indexed_dw");
}
void prs_3dTrans_FromObject(ObjectHandle object) { Record("prs_3dTrans_FromObject"); }
void prs_3dTrans_LoadIdentityMatrix(void) { Record("prs_3dTrans_LoadIdentityMatrix"); }
void prs_3dTrans_LoadMatrix(const float m[9]) { Record("prs_3dTrans_LoadMatrix"); }
void prs_3dTrans_SetPivotPoint(float x, float y, float z) { Record("prs_3dTrans_SetPivotPoint"); }
void prs_3dTrans_SetTranslation(float x, float y, float z) { Record("prs_3dTrans_SetTranslation"); }
void prs_3dTrans_SetLightMatrix(const float m[9]) { Record("prs_3dTrans_SetLightMatrix"); }
// Returns g_Dummy, not the child that was passed in, and keeps no tree of objects.
ObjectHandle prs_AddChildObject(ObjectHandle child, ObjectHandle parent, float x, float y, float z, int list, float radius) {
  Record("prs_AddChildObject");
  return Answer<ObjectHandle>("prs_AddChildObject");
}
int prs_AddClipRect_4i(int left, int top, int right, int bottom) {
  Record("prs_AddClipRect_4i");
  return Answer<int>("prs_AddClipRect_4i");
}
int prs_AddClipRect_r(const ClipRect* rect) {
  Record("prs_AddClipRect_r");
  return Answer<int>("prs_AddClipRect_r");
}
LightHandle prs_AddDirectionalLight(float x, float y, float z, uint32_t argb, int value) {
  Record("prs_AddDirectionalLight");
  return Answer<LightHandle>("prs_AddDirectionalLight");
}
ObjectHandle prs_AddNullObject(ObjectHandle parent, float x, float y, float z, int list, float radius) {
  Record("prs_AddNullObject");
  return Answer<ObjectHandle>("prs_AddNullObject");
}
LightHandle prs_AddPointLight(float x, float y, float z, uint32_t argb, int value, int intensity) {
  Record("prs_AddPointLight");
  return Answer<LightHandle>("prs_AddPointLight");
}
int prs_AddZObjectToObject(ZObjectHandle zobject, ObjectHandle object) {
  Record("prs_AddZObjectToObject");
  return Answer<int>("prs_AddZObjectToObject");
}
int prs_RemoveZObject(ZObjectHandle zobject, ObjectHandle object) {
  Record("prs_RemoveZObject");
  return Answer<int>("prs_RemoveZObject");
}
void prs_Begin3D(void) { Record("prs_Begin3D"); }
int prs_ChangePalette(TextureHandle texture, const uint32_t colors[256]) {
  Record("prs_ChangePalette");
  return Answer<int>("prs_ChangePalette");
}
uint32_t prs_ChangeTextureFlags(TextureHandle texture, uint32_t flags) {
  Record("prs_ChangeTextureFlags");
  return Answer<uint32_t>("prs_ChangeTextureFlags");
}
void prs_CheckWindowSize(void) { Record("prs_CheckWindowSize"); }
void prs_CleanUp(void) { Record("prs_CleanUp"); }
int prs_CleanupSorttable(void) {
  Record("prs_CleanupSorttable");
  return Answer<int>("prs_CleanupSorttable");
}
int prs_ClearBuffer(int flags, uint32_t color, uint32_t value) {
  Record("prs_ClearBuffer");
  return Answer<int>("prs_ClearBuffer");
}
// The copy has the same address as the original if that came from this library, so a test tells
// them apart by the logged calls, not by comparing handles.
ObjectHandle prs_CloneObject(ObjectHandle object) {
  Record("prs_CloneObject");
  return Answer<ObjectHandle>("prs_CloneObject");
}
void prs_CopyClipper(ClipperHandle source) { Record("prs_CopyClipper"); }
int prs_CreateHardwareTexture(void) {
  Record("prs_CreateHardwareTexture");
  return Answer<int>("prs_CreateHardwareTexture");
}
TextureHandle prs_CreateMemoryTexture(int width, int height, uint32_t flags) {
  Record("prs_CreateMemoryTexture");
  return Answer<TextureHandle>("prs_CreateMemoryTexture");
}
TextureHandle prs_CreateTexture(int width, int height, uint32_t flags, TextureId id) {
  Record("prs_CreateTexture");
  return Answer<TextureHandle>("prs_CreateTexture");
}
void prs_CreateTextureFinish(void) { Record("prs_CreateTextureFinish"); }
// Start and finish are only logged. Nothing checks that they come in pairs, so a test that cares
// compares their places in the log.
void prs_CreateTextureStart(void) { Record("prs_CreateTextureStart"); }
WorldHandle prs_CreateWorld(void) {
  Record("prs_CreateWorld");
  return Answer<WorldHandle>("prs_CreateWorld");
}
// Does not remember the world. The result is g_Dummy, whichever world was set before.
WorldHandle prs_SetActiveWorld(WorldHandle world) {
  Record("prs_SetActiveWorld");
  return Answer<WorldHandle>("prs_SetActiveWorld");
}
void prs_FreeWorld(WorldHandle world) { Record("prs_FreeWorld"); }
void prs_DisableSortFlags(int bits) { Record("prs_DisableSortFlags"); }
int prs_DrawBackdrop(int unused) {
  Record("prs_DrawBackdrop");
  return Answer<int>("prs_DrawBackdrop");
}
int prs_DrawBitmapRect(int srcX, int srcY, int dstX, int dstY, int width, int height) {
  Record("prs_DrawBitmapRect");
  return Answer<int>("prs_DrawBitmapRect");
}
int prs_DrawIsoTile(int srcX, int srcY, int dstX, int dstY, int width, int height, int start) {
  Record("prs_DrawIsoTile");
  return Answer<int>("prs_DrawIsoTile");
}
int prs_DrawBitmapRectWithAlphaMask(TextureHandle mask, int srcX, int srcY, int dstX, int dstY, int width, int height) {
  Record("prs_DrawBitmapRectWithAlphaMask");
  return Answer<int>("prs_DrawBitmapRectWithAlphaMask");
}
int prs_Blt(int srcX, int srcY, int dstX, int dstY, int width, int height, int flags) {
  Record("prs_Blt");
  return Answer<int>("prs_Blt");
}
int prs_Blt_RC(int flags) {
  Record("prs_Blt_RC");
  return Answer<int>("prs_Blt_RC");
}
void prs_DrawHardwareText(void) { Record("prs_DrawHardwareText"); }
int prs_DrawLine(float x1, float y1, float x2, float y2) {
  Record("prs_DrawLine");
  return Answer<int>("prs_DrawLine");
}
// stats is left untouched, so a caller that reads it finds the values it put there itself.
int prs_DrawScene(SceneStats* stats) {
  Record("prs_DrawScene");
  return Answer<int>("prs_DrawScene");
}
void prs_DrawSingleObject(ObjectHandle object) { Record("prs_DrawSingleObject"); }
// The text is not kept: the log shows that something was written, not what or where.
void prs_DrawText(int x, int y, const char* text) { Record("prs_DrawText"); }
void prs_DrawText_Rect(int x, int y, const ClipRect* clip, const char* text) { Record("prs_DrawText_Rect"); }
int prs_EnableFog(int on) {
  Record("prs_EnableFog");
  return Answer<int>("prs_EnableFog");
}
void prs_EnableSortFlags(int bits) { Record("prs_EnableSortFlags"); }
int prs_EnableBackfaceCulling(int on) {
  Record("prs_EnableBackfaceCulling");
  return Answer<int>("prs_EnableBackfaceCulling");
}
int prs_FillSolidRect(int x, int y, int width, int height) {
  Record("prs_FillSolidRect");
  return Answer<int>("prs_FillSolidRect");
}
void prs_Finish3D(void) { Record("prs_Finish3D"); }
int prs_Flip(void) {
  Record("prs_Flip");
  return Answer<int>("prs_Flip");
}
int prs_SwapBuffer(int flags) {
  Record("prs_SwapBuffer");
  return Answer<int>("prs_SwapBuffer");
}
int prs_FreeAllTextures(void) {
  Record("prs_FreeAllTextures");
  return Answer<int>("prs_FreeAllTextures");
}
void prs_FreeFont(FontHandle font) { Record("prs_FreeFont"); }
TextureHandle prs_FreeMemoryTexture(TextureHandle texture) {
  Record("prs_FreeMemoryTexture");
  return Answer<TextureHandle>("prs_FreeMemoryTexture");
}
// Success is the non-null g_Dummy here and null is the failure. Freeing the same handle twice adds
// two log lines and has no other effect.
TextureHandle prs_FreeTexture(TextureHandle texture) {
  Record("prs_FreeTexture");
  return Answer<TextureHandle>("prs_FreeTexture");
}
void prs_FreeHardwareTexture(TextureId id) { Record("prs_FreeHardwareTexture"); }
void prs_FreeRectClipper(ClipperHandle clipper) { Record("prs_FreeRectClipper"); }
void prs_FreeClipper(ClipperHandle clipper) { Record("prs_FreeClipper"); }
// The returned pointer is g_Dummy, not out, and out is not filled. Code that reads through the
// result finds the bytes of g_Dummy; code that reads its own structure finds what it stored there.
CursorData* prs_GetCursorData(CursorData* out) {
  Record("prs_GetCursorData");
  return Answer<CursorData*>("prs_GetCursorData");
}
void prs_GetDllInfo(char* buffer) { Record("prs_GetDllInfo"); }
ProjectionData* prs_GetProjectionData(ProjectionData* out) {
  Record("prs_GetProjectionData");
  return Answer<ProjectionData*>("prs_GetProjectionData");
}
ClipperHandle prs_GetRectClipper(void) {
  Record("prs_GetRectClipper");
  return Answer<ClipperHandle>("prs_GetRectClipper");
}
ClipperHandle prs_CreateClipper(void) {
  Record("prs_CreateClipper");
  return Answer<ClipperHandle>("prs_CreateClipper");
}
// Finds a texture for any id, including one that was never created or was freed before. Set the
// name to fail to get the null of an absent texture.
TextureHandle prs_GetTexture(TextureId id) {
  Record("prs_GetTexture");
  return Answer<TextureHandle>("prs_GetTexture");
}
// Reports success without writing a file, so a test cannot look for the picture on disk.
int prs_GrabScreen(unsigned type, const char* name) {
  Record("prs_GrabScreen");
  return Answer<int>("prs_GrabScreen");
}
int prs_SaveTexture(TextureHandle texture, int type, const char* name) {
  Record("prs_SaveTexture");
  return Answer<int>("prs_SaveTexture");
}
int prs_SetImageFilter(int mode) {
  Record("prs_SetImageFilter");
  return Answer<int>("prs_SetImageFilter");
}
void prs_SetMonoFilterRamp(const uint32_t ramp[256]) { Record("prs_SetMonoFilterRamp"); }
int prs_InitHardware_vid(int unused1, int unused2) {
  Record("prs_InitHardware_vid");
  return Answer<int>("prs_InitHardware_vid");
}
// Separate from prs_InitHardware_vid in both the log and the failure table, so a test can fail one
// and let the other succeed.
int prs_InitHardware(void) {
  Record("prs_InitHardware");
  return Answer<int>("prs_InitHardware");
}
// mode is not written to, and the window is not used, so null will do for it.
ScreenHandle prs_InitScreen(void* window, int fullScreen, const char* adapter, ScreenMode* mode) {
  Record("prs_InitScreen");
  return Answer<ScreenHandle>("prs_InitScreen");
}
void prs_DestroyActiveScreen(void) { Record("prs_DestroyActiveScreen"); }
int prs_InitSorttable(int bits, int size) {
  Record("prs_InitSorttable");
  return Answer<int>("prs_InitSorttable");
}
TextureHandle prs_LoadMemoryTexture(const char* name, uint32_t flags) {
  Record("prs_LoadMemoryTexture");
  return Answer<TextureHandle>("prs_LoadMemoryTexture");
}
ObjectHandle prs_LoadObject(const char* name, int value, double maxDistance) {
  Record("prs_LoadObject");
  return Answer<ObjectHandle>("prs_LoadObject");
}
void prs_FreeObject(ObjectHandle object) { Record("prs_FreeObject"); }
void prs_FreeZObject(ZObjectHandle zobject) { Record("prs_FreeZObject"); }
void prs_FreeAllObjects(void) { Record("prs_FreeAllObjects"); }
TextureHandle prs_LoadTexture(const char* name, TextureId id, uint32_t flags) {
  Record("prs_LoadTexture");
  return Answer<TextureHandle>("prs_LoadTexture");
}
TextureHandle prs_LoadTextureFromMem(const TextureMemoryImage* image) {
  Record("prs_LoadTextureFromMem");
  return Answer<TextureHandle>("prs_LoadTextureFromMem");
}
int prs_LoadTextureImage(const char* name) {
  Record("prs_LoadTextureImage");
  return Answer<int>("prs_LoadTextureImage");
}
void prs_FreeTextureImage(const char* name) { Record("prs_FreeTextureImage"); }
int prs_SetTextureDetail(int detail) {
  Record("prs_SetTextureDetail");
  return Answer<int>("prs_SetTextureDetail");
}
ZObjectHandle prs_LoadZObject(const char* name, int value, double maxDistance) {
  Record("prs_LoadZObject");
  return Answer<ZObjectHandle>("prs_LoadZObject");
}
FontHandle prs_MemoryFont_CreateFixed(const char* charset, TextureHandle texture, int cellWidth, int cellHeight, int advance) {
  Record("prs_MemoryFont_CreateFixed");
  return Answer<FontHandle>("prs_MemoryFont_CreateFixed");
}
FontHandle prs_MemoryFont_CreateKerning(const char* charset, TextureHandle texture, int cellWidth, int cellHeight, int spacing, int emptyWidth) {
  Record("prs_MemoryFont_CreateKerning");
  return Answer<FontHandle>("prs_MemoryFont_CreateKerning");
}
FontHandle prs_MemoryFont_CreateProportional(const char* charset, TextureHandle texture, int cellWidth, int cellHeight, int spacing, int emptyWidth) {
  Record("prs_MemoryFont_CreateProportional");
  return Answer<FontHandle>("prs_MemoryFont_CreateProportional");
}
int prs_OffscreenToFront(void) {
  Record("prs_OffscreenToFront");
  return Answer<int>("prs_OffscreenToFront");
}
int prs_OffscreenToFront_RC(void) {
  Record("prs_OffscreenToFront_RC");
  return Answer<int>("prs_OffscreenToFront_RC");
}
void prs_RecalcHirarchy(void) { Record("prs_RecalcHirarchy"); }
TextureHandle prs_ReLoadMemoryTexture(TextureHandle texture, const char* name) {
  Record("prs_ReLoadMemoryTexture");
  return Answer<TextureHandle>("prs_ReLoadMemoryTexture");
}
int prs_ReLoadTexture(void) {
  Record("prs_ReLoadTexture");
  return Answer<int>("prs_ReLoadTexture");
}
int prs_RemoveChildObject(ObjectHandle object) {
  Record("prs_RemoveChildObject");
  return Answer<int>("prs_RemoveChildObject");
}
int prs_RemoveLight(LightHandle light) {
  Record("prs_RemoveLight");
  return Answer<int>("prs_RemoveLight");
}
int prs_ReportUnfreedTextures(const char* name) {
  Record("prs_ReportUnfreedTextures");
  return Answer<int>("prs_ReportUnfreedTextures");
}
void prs_ResetClipper(void) { Record("prs_ResetClipper"); }
void prs_RotatePointBuffer(ObjectHandle object, void* out) { Record("prs_RotatePointBuffer"); }
int prs_Set2dClippingMode(int mode) {
  Record("prs_Set2dClippingMode");
  return Answer<int>("prs_Set2dClippingMode");
}
// Not linked to prs_Set2dClippingMode: after a mode of 3 is set, this still answers 1.
int prs_Get2dClippingMode(void) {
  Record("prs_Get2dClippingMode");
  return Answer<int>("prs_Get2dClippingMode");
}
ClipperHandle prs_SetActiveClipper(ClipperHandle clipper) {
  Record("prs_SetActiveClipper");
  return Answer<ClipperHandle>("prs_SetActiveClipper");
}
struct ArcContainer* prs_SetArchive(struct ArcContainer* archive) {
  Record("prs_SetArchive");
  return Answer<struct ArcContainer*>("prs_SetArchive");
}
int prs_SetBlendMode(int mode) {
  Record("prs_SetBlendMode");
  return Answer<int>("prs_SetBlendMode");
}
void prs_SetMaxMipMapCount(TextureHandle texture, int count) { Record("prs_SetMaxMipMapCount"); }
void prs_SetClipRect(int left, int top, int right, int bottom) { Record("prs_SetClipRect"); }
void prs_SetClipRect_4i(int left, int top, int right, int bottom) { Record("prs_SetClipRect_4i"); }
void prs_SetClipRect_r(const ClipRect* rect) { Record("prs_SetClipRect_r"); }
// The four values are not written, so the caller must have set them before it reads them.
void prs_GetClipRect_4i(int* left, int* top, int* right, int* bottom) { Record("prs_GetClipRect_4i"); }
void prs_GetClipRect_r(ClipRect* out) { Record("prs_GetClipRect_r"); }
int prs_IsRectInClippingRegion(const ClipRect* rect) {
  Record("prs_IsRectInClippingRegion");
  return Answer<int>("prs_IsRectInClippingRegion");
}
int prs_IsRectInClippingRegion_r(const ClipRect* rect) {
  Record("prs_IsRectInClippingRegion_r");
  return Answer<int>("prs_IsRectInClippingRegion_r");
}
int prs_IsRectInClippingRegion_4i(int left, int top, int right, int bottom) {
  Record("prs_IsRectInClippingRegion_4i");
  return Answer<int>("prs_IsRectInClippingRegion_4i");
}
void prs_GetActiveClipperInfo(ClipperInfo* out) { Record("prs_GetActiveClipperInfo"); }
uint32_t prs_SetColorKey(uint32_t key) {
  Record("prs_SetColorKey");
  return Answer<uint32_t>("prs_SetColorKey");
}
uint32_t prs_GetColorKey(TextureHandle texture) {
  Record("prs_GetColorKey");
  return Answer<uint32_t>("prs_GetColorKey");
}
uint32_t prs_SetConstantColor(uint32_t argb) {
  Record("prs_SetConstantColor");
  return Answer<uint32_t>("prs_SetConstantColor");
}
// Answers 1 whatever color prs_SetConstantColor was given, so code that saves the color and
// restores it later restores 1.
uint32_t prs_GetConstantColor(void) {
  Record("prs_GetConstantColor");
  return Answer<uint32_t>("prs_GetConstantColor");
}
// The one function here that returns a float: 0 both on success and after fake_FailCall.
float prs_SetConstantZVal(float z) {
  Record("prs_SetConstantZVal");
  return Answer<float>("prs_SetConstantZVal");
}
void prs_SetFogColor(uint32_t argb) { Record("prs_SetFogColor"); }
void prs_SetFogExp(float density) { Record("prs_SetFogExp"); }
void prs_SetFogExp2(float density) { Record("prs_SetFogExp2"); }
void prs_SetFogLinear(float start, float end) { Record("prs_SetFogLinear"); }
FontHandle prs_SetFont(FontHandle font) {
  Record("prs_SetFont");
  return Answer<FontHandle>("prs_SetFont");
}
int prs_GetCharInfo(FontCharInfo* info) {
  Record("prs_GetCharInfo");
  return Answer<int>("prs_GetCharInfo");
}
int prs_SetCharInfo(const FontCharInfo* info) {
  Record("prs_SetCharInfo");
  return Answer<int>("prs_SetCharInfo");
}
void prs_SetHardwareTextScale(void) { Record("prs_SetHardwareTextScale"); }
void prs_SetLightColor(LightHandle light, uint32_t argb) { Record("prs_SetLightColor"); }
uint32_t prs_SetLightColorAmbient(uint32_t argb) {
  Record("prs_SetLightColorAmbient");
  return Answer<uint32_t>("prs_SetLightColorAmbient");
}
int prs_SetLightDirection(LightHandle light, float x, float y, float z) {
  Record("prs_SetLightDirection");
  return Answer<int>("prs_SetLightDirection");
}
int prs_SetLightPosition(LightHandle light, float x, float y, float z) {
  Record("prs_SetLightPosition");
  return Answer<int>("prs_SetLightPosition");
}
void prs_SetPolygonDrawMode(int mode) { Record("prs_SetPolygonDrawMode"); }
TextureHandle prs_SetRenderDest(TextureHandle texture) {
  Record("prs_SetRenderDest");
  return Answer<TextureHandle>("prs_SetRenderDest");
}
TextureHandle prs_SetRenderSource(TextureHandle texture) {
  Record("prs_SetRenderSource");
  return Answer<TextureHandle>("prs_SetRenderSource");
}
void prs_SetScreenDimensions(int x, int y, int width, int height, float zNear, float zFar) { Record("prs_SetScreenDimensions"); }
void prs_Set3DOrigin(int x, int y) { Record("prs_Set3DOrigin"); }
void prs_SetSortScaleValue(float scale) { Record("prs_SetSortScaleValue"); }
int prs_SetTextMode(int mode) {
  Record("prs_SetTextMode");
  return Answer<int>("prs_SetTextMode");
}
int prs_SetYAxis(int mode) {
  Record("prs_SetYAxis");
  return Answer<int>("prs_SetYAxis");
}
int prs_SetZBufferMode(int mode) {
  Record("prs_SetZBufferMode");
  return Answer<int>("prs_SetZBufferMode");
}
int prs_SetZWrite(int on) {
  Record("prs_SetZWrite");
  return Answer<int>("prs_SetZWrite");
}
int prs_SetZoomFactor(float zoomX, float zoomY) {
  Record("prs_SetZoomFactor");
  return Answer<int>("prs_SetZoomFactor");
}
void prs_ShotDown(void) { Record("prs_ShotDown"); }
int prs_StretchBitmapRect(int srcX, int srcY, int dstX, int dstY, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
  Record("prs_StretchBitmapRect");
  return Answer<int>("prs_StretchBitmapRect");
}
// Gives 1 for any text, even an empty one, and does not read it. Widths that the game works out
// from this result are therefore the same for all strings.
int prs_StrLen(const char* text) {
  Record("prs_StrLen");
  return Answer<int>("prs_StrLen");
}
int prs_SubClipRect_4i(int left, int top, int right, int bottom) {
  Record("prs_SubClipRect_4i");
  return Answer<int>("prs_SubClipRect_4i");
}
int prs_SubClipRect_r(const ClipRect* rect) {
  Record("prs_SubClipRect_r");
  return Answer<int>("prs_SubClipRect_r");
}
int prs_SwitchActiveScreen(ScreenHandle screen) {
  Record("prs_SwitchActiveScreen");
  return Answer<int>("prs_SwitchActiveScreen");
}
// size keeps the caller's values; 1 is answered for any size that is asked for.
int prs_SwitchScreenMode(ScreenModeSize* size) {
  Record("prs_SwitchScreenMode");
  return Answer<int>("prs_SwitchScreenMode");
}
void prs_Wait(void) { Record("prs_Wait"); }
void prs_PrefetchTexture(TextureHandle texture) { Record("prs_PrefetchTexture"); }
// out is not filled although the answer is 1, so no pixel memory comes with the lock. A caller
// that writes through out uses whatever address it held before.
int prs_LockTexture(TextureHandle texture, TextureLockInfo* out, int flags) {
  Record("prs_LockTexture");
  return Answer<int>("prs_LockTexture");
}
int prs_UnlockTexture(TextureHandle texture) {
  Record("prs_UnlockTexture");
  return Answer<int>("prs_UnlockTexture");
}
void prs_GetTextureInfo(TextureHandle texture, TextureInfo* out) { Record("prs_GetTextureInfo"); }
// Opens no window and returns at once, so a test run does not stop for a click. The text is not
// logged.
int prs_MessageBox(const char* text) {
  Record("prs_MessageBox");
  return Answer<int>("prs_MessageBox");
}
// Leaves info as the caller passed it.
void prs_GetState(RendererStateInfo* info) { Record("prs_GetState"); }
#ifndef FAKE_RENDERER_OMIT_LAST
// With FAKE_RENDERER_OMIT_LAST defined, this symbol is absent and a lookup by name fails for it
// alone. Nothing else here calls it, so the library still links without it. A new export belongs
// outside this condition, or the reduced build would lack two names.
void prs_DrawShadedRect(void) { Record("prs_DrawShadedRect"); }
#endif

}  // extern "C"
