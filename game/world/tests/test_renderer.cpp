/*
 * Stands in for the renderer with small lambdas that record calls instead of drawing. A slot is a
 * plain function pointer, so its lambda captures nothing and finds the live recorder through one
 * shared pointer. Calls with simple arguments mostly become text lines, while vertices and
 * triangle runs go into typed lists. The constructor saves the slots and the previous recorder and
 * the destructor puts both back, so recorders can nest but must end in reverse order.
 */
#include "game/world/tests/test_renderer.h"

#include <cstring>

namespace {

// Null until a recorder is constructed; Current() dereferences it unchecked, so the lambdas need a
// live recorder.
TestRenderer* g_Current = nullptr;

// Joins the name and each value with one space: "prs_SetZWrite" with {1} gives "prs_SetZWrite 1".
std::string Args(const char* name, std::initializer_list<long long> values) {
  std::string s = name;
  for (long long v : values) s += " " + std::to_string(v);
  return s;
}

}  // namespace

TestRenderer& TestRenderer::Current() { return *g_Current; }

// Counts up from 0x1000, so a made handle is never null and no two from one recorder are equal.
TextureHandle TestRenderer::NewHandle() { return reinterpret_cast<TextureHandle>(nextHandle_++); }

// Matches at the start of a line only, so "prs_SetZ" counts both prs_SetZBufferMode and
// prs_SetZWrite lines.
int TestRenderer::Count(const std::string& prefix) const {
  int n = 0;
  for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

TestRenderer::TestRenderer() {
  saved_ = g_RendererSlots;
  previous_ = g_Current;
  // Must follow the save above, or the destructor would restore empty slots.
  std::memset(&g_RendererSlots, 0, sizeof g_RendererSlots);
  g_Current = this;
  RendererSlots& s = g_RendererSlots;
  s.prs_GetProjectionData = [](ProjectionData* out) {
    if (out) *out = Current().projection;
    return out;
  };
  s.prs_3dTrans_LoadIdentityMatrix = [] {
    Current().calls.push_back("prs_3dTrans_LoadIdentityMatrix");
  };
  // The casts drop the fraction toward zero: 1.75 is recorded as 1 and -0.5 as 0.
  s.prs_3dTrans_SetTranslation = [](float x, float y, float z) {
    Current().calls.push_back(
        Args("prs_3dTrans_SetTranslation", {(long long)x, (long long)y, (long long)z}));
  };
  s.prs_3dTrans_SetPivotPoint = [](float x, float y, float z) {
    Current().calls.push_back(
        Args("prs_3dTrans_SetPivotPoint", {(long long)x, (long long)y, (long long)z}));
  };
  s.prs_3dTrans_FromObject = [](ObjectHandle) {
    Current().calls.push_back("prs_3dTrans_FromObject");
  };
  // Resolves the indices while recording, so a quad holds its vertices in drawing order, with
  // shared ones repeated.
  s.prs_2dPoly_COLUV_indexed_dw = [](const PolyVertexCOLUV* v, const int32_t* idx, int count) {
    std::vector<PolyVertexCOLUV> quad;
    for (int i = 0; i < count; ++i) quad.push_back(v[idx[i]]);
    Current().spriteQuads.push_back(quad);
    return 1;
  };
  s.prs_2dPoly_UV = [](const PolyVertexUV* v, int count) {
    Current().flakes.emplace_back(v, v + count);
    return 1;
  };
  s.prs_3dPoly_COL = [](const PolyVertexCOL* v, int count) {
    Current().polygons.emplace_back(v, v + count);
    return 1;
  };
  s.prs_IsBBoxVisible = [](const BoundingBox*) { return Current().boxVisible; };
  s.prs_SetIndexedVertexBuffer = [](const PolyVertexCOL* positions, int positionCount,
                                    const float* coords, int coordCount, const uint8_t* corners,
                                    int cornerCount, const BoundingBox*) {
    IndexedBuffer b;
    b.positions.assign(positions, positions + positionCount);
    b.coords.assign(coords, coords + coordCount);
    // cornerCount counts vertices, not bytes: 6 corners copy 18 bytes.
    b.corners.assign(corners, corners + cornerCount * 3);
    Current().buffers.push_back(b);
    return 0;
  };
  s.prs_DrawIndexedTriangleListVB = [](const uint8_t* triangles, int count) {
    TestRenderer& r = Current();
    // Later lists are measured from this first pointer, so they must lie in the same array: a list
    // starting 12 bytes on gets firstIndex 12.
    if (!r.triangleBase) r.triangleBase = triangles;
    r.runs.push_back({r.source, static_cast<int>(triangles - r.triangleBase), count});
    return 0;
  };
  // Gives back the previous source, so a caller can restore it; the change shows up in the
  // triangle runs, not in calls.
  s.prs_SetRenderSource = [](TextureHandle t) {
    TestRenderer& r = Current();
    TextureHandle old = r.source;
    r.source = t;
    return old;
  };
  s.prs_SetRenderDest = [](TextureHandle t) {
    Current().calls.push_back(
        Args("prs_SetRenderDest", {(long long)reinterpret_cast<intptr_t>(t)}));
    return t;
  };
  s.prs_GetTexture = [](TextureId id) -> TextureHandle {
    auto it = Current().textures.find(id);
    return it == Current().textures.end() ? nullptr : it->second;
  };
  // A texture without an entry in widths reports size 0; otherwise its one number serves as both
  // width and height.
  s.prs_GetTextureInfo = [](TextureHandle t, TextureInfo* out) {
    auto it = Current().widths.find(t);
    const int w = it == Current().widths.end() ? 0 : it->second;
    *out = {w, w, t};
  };
  // Registers the new handle under its id, so a later prs_GetTexture finds it; an earlier texture
  // of that id is replaced in the map.
  s.prs_CreateTexture = [](int w, int h, uint32_t flags, TextureId id) {
    TestRenderer& r = Current();
    r.calls.push_back(Args("prs_CreateTexture", {w, h, flags, id}));
    TextureHandle t = r.NewHandle();
    r.textures[id] = t;
    return t;
  };
  s.prs_DrawBitmapRect = [](int a, int b, int c, int d, int e, int f) {
    Current().calls.push_back(Args("prs_DrawBitmapRect", {a, b, c, d, e, f}));
    return 1;
  };
  s.prs_StretchBitmapRect = [](int a, int b, int c, int d, int e, int f, int g, int h) {
    Current().calls.push_back(Args("prs_StretchBitmapRect", {a, b, c, d, e, f, g, h}));
    return 1;
  };
  s.prs_SetMaxMipMapCount = [](TextureHandle, int n) {
    Current().calls.push_back(Args("prs_SetMaxMipMapCount", {n}));
  };
  s.prs_Set2dClippingMode = [](int mode) {
    Current().calls.push_back(Args("prs_Set2dClippingMode", {mode}));
    return 0;
  };
  s.prs_FreeTexture = [](TextureHandle) {
    Current().calls.push_back("prs_FreeTexture");
    return static_cast<TextureHandle>(nullptr);
  };
  s.prs_SetZBufferMode = [](int mode) {
    Current().calls.push_back(Args("prs_SetZBufferMode", {mode}));
    return 0;
  };
  s.prs_SetZWrite = [](int on) {
    Current().calls.push_back(Args("prs_SetZWrite", {on}));
    return 0;
  };
  s.prs_SetBlendMode = [](int mode) {
    Current().calls.push_back(Args("prs_SetBlendMode", {mode}));
    return 0;
  };
  s.prs_EnableBackfaceCulling = [](int on) {
    Current().calls.push_back(Args("prs_EnableBackfaceCulling", {on}));
    return 0;
  };
  s.prs_Begin3D = [] { Current().calls.push_back("prs_Begin3D"); };
  s.prs_Finish3D = [] { Current().calls.push_back("prs_Finish3D"); };
}

TestRenderer::~TestRenderer() {
  g_RendererSlots = saved_;
  g_Current = previous_;
}
