/*
 * Keeps one current vertex buffer: pointers to the caller's arrays, a copy of their box, and the
 * place where the projected vertices sit in the shared batch. The set calls check the arrays,
 * remember them and upload at once; the draw calls then add just triangle indexes on top of the
 * base. When the batch is reset the base is lost, and the next draw uploads again from the
 * remembered pointers, so the caller's arrays must stay alive and unchanged until another set call
 * or a clear. Buffers whose box needs clipping skip the batch and go triangle by triangle through
 * the back buffer.
 */
#include "renderer/scene/vertex_buffer.h"

#include <cstdint>

#include "renderer/core/back_buffer.h"
#include "renderer/core/d3d_batch.h"
#include "renderer/core/render_state.h"
#include "renderer/core/texture_cache.h"
#include "renderer/include/prismara.h"
#include "renderer/scene/projection.h"
#include "renderer/scene/talvar_mesh.h"

namespace prs {
namespace {

enum Kind { kNone = 0, kPlain = 1, kIndexed = 2 };

// The pointers belong to the caller. kind tells which group is in use: vertices and count for
// kPlain; positions, coords and corners for kIndexed.
struct State {
  Kind kind = kNone;
  const PolyVertexCOLUV* vertices = nullptr;
  int count = 0;
  const PolyVertexCOL* positions = nullptr;
  int positionCount = 0;
  const float* coords = nullptr;
  int coordCount = 0;
  const uint8_t* corners = nullptr;
  int cornerCount = 0;
  float box[6] = {};
  int base = -1;
  int visibility = kMeshHidden;
} g_vb;

// Corner entries and triangle lists are bytes, so 256 is as far as they can reach; it is also the
// size of the projected array in Upload.
constexpr int kMaxVertices = 256;

void Clear() { g_vb = State{}; }

// Turns and shifts the point into view space, then divides by its depth. There is no test for z =
// 0 here: Upload comes this far just when the box test asked for no clipping.
void ProjectInto(BatchVertex& out, float px, float py, float pz) {
  const ObjectTransform& t = Transform_Current();
  const ProjectionState& s = Projection_State();
  const float z = t.r[6] * px + t.r[7] * py + t.r[8] * pz + t.offset[2];
  const float x = t.r[0] * px + t.r[1] * py + t.r[2] * pz + t.offset[0];
  const float y = t.r[3] * px + t.r[4] * py + t.r[5] * pz + t.offset[1];
  const float r = 1.0f / z;
  out.x = s.zx * x * r + s.ox;
  out.y = s.zy * y * r + s.oy;
  out.z = z;
  out.rhw = r;
}

// The corner's u or v from the float table (indexes were checked at set time).
float Coord(int index) { return g_vb.coords[index]; }

// Puts the remembered vertices into the batch again; the result as the set exports give it.
int Upload() {
  const int out = g_vb.kind == kPlain ? g_vb.count : g_vb.cornerCount;
  // The flush must come before the vertex count is read as the base, because it empties the batch
  // that the base counts into.
  if (Batch_VertexCount() + out >= 2048) Batch_Flush();
  Batch_CommitVertices();
  g_vb.base = -1;
  g_vb.visibility = BoundingBox_Test(g_vb.box);
  // A hidden or clipped buffer puts nothing into the batch and leaves base at -1; hidden is
  // reported as -4, clipped as 0.
  if (g_vb.visibility & kClipMask) return g_vb.visibility == kMeshHidden ? -4 : 0;
  BatchVertex* v = Batch_VertexWrite();
  if (!v) return 0;  // no batch: the draws find no base
  const int base = Batch_VertexCount();
  if (g_vb.kind == kPlain) {
    // Works in groups of at most 32, committing after each: 70 vertices go as 32, 32 and 6. v
    // stays at the first vertex, so i runs on across the groups.
    for (int g = 0; g < out; g += 32) {
      const int n = g + 32 < out ? 32 : out - g;
      for (int i = g; i < g + n; ++i) {
        const PolyVertexCOLUV& p = g_vb.vertices[i];
        ProjectInto(v[i], p.x, p.y, p.z);
        v[i].diffuse = p.color;
        v[i].specular = 0;
        v[i].u = p.u;
        v[i].v = p.v;
      }
      Batch_AddVertices(n);
      Batch_CommitVertices();
    }
  } else {
    // Every position is projected once and then copied to the corners that use it: 8 positions
    // with 24 corners cost 8 projections.
    static BatchVertex projected[kMaxVertices];
    for (int i = 0; i < g_vb.positionCount; ++i) {
      const PolyVertexCOL& p = g_vb.positions[i];
      ProjectInto(projected[i], p.x, p.y, p.z);
    }
    for (int g = 0; g < out; g += 32) {
      const int n = g + 32 < out ? 32 : out - g;
      for (int i = g; i < g + n; ++i) {
        // Three bytes per corner: position, u, v. Corner (5, 2, 9) takes position 5 with its
        // colour, u from coords[2] and v from coords[9].
        const uint8_t* c = g_vb.corners + 3 * i;
        v[i] = projected[c[0]];
        v[i].diffuse = g_vb.positions[c[0]].color;
        v[i].specular = 0;
        v[i].u = Coord(c[1]);
        v[i].v = Coord(c[2]);
      }
      Batch_AddVertices(n);
      Batch_CommitVertices();
    }
  }
  // Set last, so an early return above leaves -1 and the draws can tell.
  g_vb.base = base;
  return 0;
}

void Remember(const BoundingBox* box) {
  g_vb.box[0] = box->minX;
  g_vb.box[1] = box->minY;
  g_vb.box[2] = box->minZ;
  g_vb.box[3] = box->sizeX;
  g_vb.box[4] = box->sizeY;
  g_vb.box[5] = box->sizeZ;
}

// Shared by both draws: triangles given as vertex numbers (or 0, 1, 2, ... when null).
int Draw(const uint8_t* triangles, int count) {
  if (count < 0 || count > 2048) return -3;
  if (g_vb.kind == kNone) {
    // Without a buffer nothing can be drawn on any path.
    return -5;
  }
  const int limit = g_vb.kind == kPlain ? g_vb.count : g_vb.cornerCount;
  // Without a list, triangles use consecutive vertices: 10 vertices are enough for 3 triangles,
  // while 4 would need 12.
  if (!triangles && 3 * count > limit) return -3;
  if (Batch_IndexCount() + 3 * count > 6143 || Batch_StreamLength() > 2048 - 2) Batch_Flush();
  Batch_SetTexture(TextureCache().GetSourceTextureId());
  // The visibility dates from the last upload, so the transform has to be in place before the
  // buffer is set.
  if (g_vb.visibility == kMeshHidden) return 0;
  auto vertexNumber = [&](int t, int c) { return triangles ? triangles[3 * t + c] : 3 * t + c; };
  if (g_vb.visibility & kClipMask) {
    CVideoOffscreenTexture* back = BackBuffer_Current();
    for (int t = 0; t < count; ++t) {
      int32_t idx[3];
      bool ok = true;
      for (int c = 0; c < 3; ++c) {
        idx[c] = vertexNumber(t, c);
        ok = ok && idx[c] < limit;
      }
      if (!ok || !back) continue;
      if (g_vb.kind == kPlain) {
        back->Poly3D_COLUV_Indexed(g_vb.vertices, idx, 3);
      } else {
        PolyVertexCOLUV corner[3];
        for (int c = 0; c < 3; ++c) {
          const uint8_t* k = g_vb.corners + 3 * idx[c];
          const PolyVertexCOL& p = g_vb.positions[k[0]];
          // The clipping path gets the untransformed position, not the projected one.
          corner[c] = PolyVertexCOLUV{p.x, p.y, p.z, p.color, Coord(k[1]), Coord(k[2])};
        }
        back->Poly3D_COLUV(corner, 3);
      }
    }
    return 0;
  }
  // Also covers a flush a few lines above that dropped the vertices. If the upload yields no base,
  // the draw returns -5.
  if (g_vb.base < 0) Upload();
  if (g_vb.base < 0) return -5;
  const bool culling = Render_Culling() != 0;
  const float yAxis = Projection_State().yAxis;
  const BatchVertex* v = Batch_View().vertices;
  int appended = 0;
  for (int t = 0; t < count; ++t) {
    int n[3];
    bool ok = true;
    for (int c = 0; c < 3; ++c) {
      n[c] = vertexNumber(t, c);
      ok = ok && n[c] < limit;
    }
    if (!ok) continue;  // a vertex number past the buffer draws nothing
    if (culling && v) {
      const BatchVertex& a = v[g_vb.base + n[0]];
      const BatchVertex& b = v[g_vb.base + n[1]];
      const BatchVertex& c = v[g_vb.base + n[2]];
      // Twice the signed screen area: (0,0), (10,0), (0,10) gives 100. With a list, a triangle is
      // dropped when area * yAxis is negative, so zero area stays; without a list just a negative
      // area is kept, whatever yAxis is.
      const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (triangles ? area * yAxis < 0.0f : !(area < 0.0f)) continue;
    }
    for (int c = 0; c < 3; ++c) Batch_AppendIndex(g_vb.base + n[c]);
    ++appended;
  }
  if (appended) Batch_AppendTriangles(appended);
  return 0;
}

}  // namespace

void VertexBuffer_Invalidate() { g_vb.base = -1; }
void VertexBuffer_Clear() { Clear(); }
int VertexBuffer_Base() { return g_vb.base; }
int VertexBuffer_Visibility() { return g_vb.visibility; }

}  // namespace prs

using namespace prs;

extern "C" {

int prs_SetVertexBuffer_COLUV(const PolyVertexCOLUV* vertices, int count, const BoundingBox* box) {
  // Clearing comes before the checks, so a refused call leaves no buffer and later draws return -5
  // instead of using the old one.
  Clear();
  if (!vertices || !box || count < 0 || count > kMaxVertices) return -3;
  g_vb.vertices = vertices;
  g_vb.count = count;
  Remember(box);
  g_vb.kind = kPlain;
  return Upload();
}

int prs_SetIndexedVertexBuffer(const PolyVertexCOL* positions, int positionCount,
                               const float* coords, int coordCount, const uint8_t* corners,
                               int cornerCount, const BoundingBox* box) {
  Clear();
  if (!positions || !coords || !corners || !box) return -3;
  if (positionCount < 0 || positionCount > kMaxVertices || coordCount < 0 ||
      coordCount > kMaxVertices || cornerCount < 0 || cornerCount > kMaxVertices) {
    return -3;
  }
  // Every corner's indexes must address the arrays it was given.
  for (int i = 0; i < cornerCount; ++i) {
    const uint8_t* c = corners + 3 * i;
    if (c[0] >= positionCount || c[1] >= coordCount || c[2] >= coordCount) return -3;
  }
  g_vb.positions = positions;
  g_vb.positionCount = positionCount;
  g_vb.coords = coords;
  g_vb.coordCount = coordCount;
  g_vb.corners = corners;
  g_vb.cornerCount = cornerCount;
  Remember(box);
  // Upload chooses its path by kind, so this must be set before it runs.
  g_vb.kind = kIndexed;
  return Upload();
}

int prs_DrawIndexedTriangleListVB(const uint8_t* triangles, int count) {
  if (!triangles && count > 0) return -3;
  static const uint8_t kNone = 0;
  // Draw reads a null list as consecutive vertices. An empty call without a list gets a dummy
  // pointer so that it is not taken for that.
  return Draw(triangles ? triangles : &kNone, count);
}

int prs_DrawTriangleListVB(int count) { return Draw(nullptr, count); }

}  // extern "C"
