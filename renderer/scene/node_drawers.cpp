/*
 * Turns node entries into polygons in the pipeline's shared buffer and hands them on to be emitted
 * or clipped. Block polygons read vertices that an earlier vertex block left in the work buffer,
 * while indexed polygons transform theirs on demand and use the same slots as a cache. Both
 * remember the last lit colour per slot, so corners that share a vertex and a colour are lit once.
 * The ambient lanes have to be copied before any lighting, and the vertex cache has to be reset
 * before indexed polygons of another object or matrix are drawn.
 */
#include "renderer/scene/node_drawers.h"

#include <cstring>

#include "renderer/scene/hierarchy.h"
#include "renderer/scene/node_validation.h"
#include "renderer/scene/polygon_pipeline.h"
#include "renderer/scene/projection.h"
#include "renderer/scene/scene_graph.h"

namespace prs {
namespace {

WorkBuffer g_work;
// Each word packs two colour channels 16 bits apart, which lets one multiplication or addition
// treat both.
uint32_t g_ambientLanes[2] = {0x00FF00FFu, 0x00FF00FFu};

// Clamps the two lanes separately: 0x01200040 becomes 0x00FF0040.
uint32_t Sat(uint32_t lanes) {
  uint32_t lo = lanes & 0xFFFF, hi = lanes >> 16;
  if (lo > 255) lo = 255;
  if (hi > 255) hi = 255;
  return hi << 16 | lo;
}

void FillCorner(PolygonVertex& p, int slot) {
  const WorkBuffer& w = g_work;
  p.b.x = w.sx[slot];
  p.b.y = w.sy[slot];
  p.b.z = w.cz[slot];
  p.b.rhw = w.rhw[slot];
  p.b.specular = 0;
  p.camX = w.cx[slot];
  p.camY = w.cy[slot];
}

int TextureOf(const NodeEntry* e, const ObjectFrame& f, int index) {
  const int32_t* list = f.object->textureList;
  if (!list || index < 0 || index >= f.textures) return -1;
  return list[index];
}

// Inside test while copying: the count of corners before the first outside one.
void Emit(int c) {
  PolygonBuffer& pb = Pipeline_Buffer();
  // The clipper is passed only the first outside corner, so the corner count has to be in the
  // buffer before it is called.
  pb.n = c;
  int k = 0;
  while (k < c && Pipeline_CornerInside(*pb.corners[k])) ++k;
  if (k == c) Pipeline_EmitPrepared(c, pb.corners);
  else Pipeline_ClipPolygon(k);
}

}  // namespace

WorkBuffer& Work() { return g_work; }

// The lighting reads this copy, so a change of the scene's ambient has no effect on corners until
// the next call.
void Pipeline_UnpackAmbient() {
  const uint32_t* lanes = Scene_AmbientLanes();
  g_ambientLanes[0] = lanes[0];
  g_ambientLanes[1] = lanes[1];
}

void Slot_Project(int slot, float x, float y, float z) {
  const ProjectionState& s = Projection_State();
  WorkBuffer& w = g_work;
  w.cx[slot] = x;
  w.cy[slot] = y;
  w.cz[slot] = z;
  // A vertex in front of the near plane gets no screen position: its sx, sy and rhw keep whatever
  // an earlier vertex left there, and only cx, cy and cz are valid.
  if (z >= s.nearZ) {
    const float r = 1.0f / z;
    w.rhw[slot] = r;
    w.sx[slot] = s.ox + s.zx * x * r;
    w.sy[slot] = s.oy + s.zy * y * r;
  }
}

// Vertex i goes to slot i, so count must not exceed kWorkSlots; nothing here checks it.
void Block_TransformProject(const SceneObject* o, const uint8_t* positions, int count) {
  const float(*m)[4] = o->worldMatrix;
  const float* t = o->worldPosition;
  for (int i = 0; i < count; ++i) {
    float p[3];
    Group_Read(positions, i, p);
    Slot_Project(i, m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2] + t[0],
                 m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2] + t[1],
                 m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2] + t[2]);
  }
}

// Normals take the rotation part only, without the position. The cached lit colours depend on the
// normal, so they are dropped with it.
void Block_TransformNormals(const SceneObject* o, const uint8_t* normals, int count) {
  const float(*m)[4] = o->worldMatrix;
  WorkBuffer& w = g_work;
  for (int i = 0; i < count; ++i) {
    float n[3];
    Group_Read(normals, i, n);
    w.nx[i] = m[0][0] * n[0] + m[0][1] * n[1] + m[0][2] * n[2];
    w.ny[i] = m[1][0] * n[0] + m[1][1] * n[1] + m[1][2] * n[2];
    w.nz[i] = m[2][0] * n[0] + m[2][1] * n[1] + m[2][2] * n[2];
    // An invalidated slot matches no corner colour.
    w.tagValid[i] = false;
  }
}

// This is a . (b x c) with the camera at the origin; its sign tells which way the triangle winds
// as seen from there, and 0 means edge-on. For a = (0,0,1), b = (1,0,1), c = (0,1,1) it is 1, and
// swapping b and c gives -1.
float Slot_Facing(int a, int b, int c) {
  const WorkBuffer& w = g_work;
  const float bx = w.cx[b], by = w.cy[b], bz = w.cz[b];
  const float cx = w.cx[c], cy = w.cy[c], cz = w.cz[c];
  return w.cx[a] * (by * cz - bz * cy) + w.cy[a] * (bz * cx - bx * cz) +
         w.cz[a] * (bx * cy - by * cx);
}

uint32_t Light_Corner(uint32_t color, float nx, float ny, float nz) {
  uint32_t acc0 = 0, acc1 = 0;
  for (const SceneLight* l = Scene_Lights(); l; l = l->next) {
    if (l->flags & PRS_LIGHT_FLAG_OFF) continue;
    const float d = nx * l->cameraVector[0] + ny * l->cameraVector[1] + nz * l->cameraVector[2];
    // A negative product, or one of 524288 or more, adds nothing; the rest is truncated.
    if (!(d >= 0.0f) || d >= 524288.0f) continue;
    const uint32_t i = static_cast<uint32_t>(d);
    // The product is a factor in 256ths. With i = 128, lanes of 0x00FF0040 become 0x007F0020, that
    // is 127 and 32; the mask removes the upper lane's fraction bits, which the shift moves down
    // between the lanes.
    acc0 += ((i * l->colorLanes[0]) >> 8) & 0x00FF00FFu;
    acc1 += ((i * l->colorLanes[1]) >> 8) & 0x00FF00FFu;
  }
  // A light adds at most 255 to a 16-bit lane, so clamping can wait until the ambient is in.
  acc0 = Sat(acc0 + g_ambientLanes[0]);
  acc1 = Sat(acc1 + g_ambientLanes[1]);
  // The first word carries alpha low and green high, the second red low and blue high. Dividing by
  // 256 makes a fully lit 255 come out as 254.
  const uint32_t a = ((color >> 24) * (acc0 & 0xFFFF)) >> 8;
  const uint32_t g = (((color >> 8) & 0xFF) * (acc0 >> 16)) >> 8;
  const uint32_t r = (((color >> 16) & 0xFF) * (acc1 & 0xFFFF)) >> 8;
  const uint32_t b = ((color & 0xFF) * (acc1 >> 16)) >> 8;
  return a << 24 | r << 16 | g << 8 | b;
}

void Node_DrawBlockPolygon(const NodeEntry* e, const ObjectFrame& f) {
  const int c = NodeCorners(e);
  if (c < 3) return;
  const uint8_t* d = NodeData(e);
  // The texture coordinates follow two bytes per corner, padded to four: for 3 corners the 6 bytes
  // round up to 8.
  const auto* uv = reinterpret_cast<const float*>(d + ((2 * c + 3) & ~3));
  PolygonBuffer& pb = Pipeline_Buffer();
  WorkBuffer& w = g_work;
  for (int i = 0; i < c; ++i) {
    const int slot = d[2 * i] & (kWorkSlots - 1);
    uint32_t color = f.colors[d[2 * i + 1]];
    // A shadow colour replaces the corner colour and leaves the lighting cache untouched.
    if (f.shadow) {
      color = f.shadowColor;
    } else if (e->flags & 1) {
      // A slot remembers just one colour, so a vertex used with alternating colours is lit again
      // each time.
      if (w.tagValid[slot] && w.tag[slot] == color) {
        color = w.lit[slot];
      } else {
        w.tag[slot] = color;
        w.tagValid[slot] = true;
        color = w.lit[slot] = Light_Corner(color, w.nx[slot], w.ny[slot], w.nz[slot]);
      }
    }
    PolygonVertex& p = pb.v[i];
    FillCorner(p, slot);
    p.b.diffuse = color;
    if (e->flags & 2) {
      p.b.u = uv[2 * i];
      p.b.v = uv[2 * i + 1];
    } else if (e->flags & 4) {
      p.b.u = w.u[slot];
      p.b.v = w.v[slot];
    }
  }
  // With neither bit set, u and v keep the values of an earlier polygon, and the texture is -1.
  pb.texture = (e->flags & 6) ? TextureOf(e, f, e->param) : -1;
  Emit(c);
}

void Node_DrawSprite(const NodeEntry* e, const ObjectFrame& f) {
  const auto* s = reinterpret_cast<const SpriteEntry*>(e);
  const ProjectionState& ps = Projection_State();
  const SceneObject* o = f.object;
  const float(*m)[4] = o->worldMatrix;
  float c[3];
  for (int i = 0; i < 3; ++i) {
    c[i] = m[i][0] * s->centre[0] + m[i][1] * s->centre[1] + m[i][2] * s->centre[2] +
           o->worldPosition[i];
  }
  // The four corners share the centre's depth, so one test accepts or drops the whole sprite, and
  // below only the screen edges remain to be checked.
  if (c[2] < ps.nearZ || c[2] > ps.farZ) return;
  const float r = 1.0f / c[2];
  const float w = s->halfWidth, h = s->halfHeight;
  const float xs[4] = {c[0] - w, c[0] + w, c[0] - w, c[0] + w};
  const float ys[4] = {c[1] - h, c[1] - h, c[1] + h, c[1] + h};
  // Corners 2 and 3 are the left and right ones at +h and take uv[3] and uv[2], because the stored
  // pairs run round the quad instead of row by row.
  static const int kUv[4] = {0, 1, 3, 2};
  PolygonBuffer& pb = Pipeline_Buffer();
  int k = -1;
  for (int i = 0; i < 4; ++i) {
    PolygonVertex& p = pb.v[i];
    p.camX = xs[i];
    p.camY = ys[i];
    p.b.z = c[2];
    p.b.rhw = r;
    p.b.x = ps.ox + ps.zx * xs[i] * r;
    p.b.y = ps.oy + ps.zy * ys[i] * r;
    p.b.diffuse = s->color;
    p.b.specular = 0;
    p.b.u = s->uv[kUv[i]][0];
    p.b.v = s->uv[kUv[i]][1];
    if (k < 0 && !Pipeline_CornerOnScreen(p)) k = i;
  }
  pb.texture = TextureOf(e, f, s->textureIndex);
  pb.n = 4;
  if (k < 0) Pipeline_EmitPrepared(4, pb.corners);
  else Pipeline_ClipPolygon(k);
}

void Node_DrawIndexedPolygon(const NodeEntry* e, const ObjectFrame& f) {
  const int c = NodeCorners(e);
  if (c < 3) return;
  const uint8_t* d = NodeData(e);
  const SceneObject* level = f.level;
  const auto* positions = static_cast<const uint8_t*>(level->positions);
  const auto* normals = static_cast<const uint8_t*>(level->normals);
  if (!positions) return;
  const bool lit = (e->flags & 1) != 0 && normals;
  // After four bytes of vertex number per corner come the colour indices, padded to four: with 5
  // corners the colours start at byte 20 and the coordinates at byte 28.
  const uint8_t* colorIndex = d + 4 * c;
  const auto* uv = reinterpret_cast<const float*>(colorIndex + ((c + 3) & ~3));
  const SceneObject* o = f.object;
  const float(*m)[4] = o->worldMatrix;
  WorkBuffer& w = g_work;
  PolygonBuffer& pb = Pipeline_Buffer();
  for (int i = 0; i < c; ++i) {
    uint32_t v;
    std::memcpy(&v, d + 4 * i, 4);
    if (v >= level->positionCount) return;  // checked at load; the game may edit lists
    const int slot = static_cast<int>(v % kWorkSlots);
    // Vertices 5 and 133 both map to slot 5; their keys, 52 and 1588, tell them apart. The key is
    // the byte offset of the vertex's x in the position array.
    const int32_t key = static_cast<int32_t>((v / 4) * 48 + (v % 4) * 4);
    if (w.key[slot] != key) {
      w.key[slot] = key;
      float p[3];
      Group_Read(positions, static_cast<int>(v), p);
      Slot_Project(slot, m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2] + o->worldPosition[0],
                   m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2] + o->worldPosition[1],
                   m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2] + o->worldPosition[2]);
      if (lit) {
        float n[3];
        Group_Read(normals, static_cast<int>(v), n);
        w.nx[slot] = m[0][0] * n[0] + m[0][1] * n[1] + m[0][2] * n[2];
        w.ny[slot] = m[1][0] * n[0] + m[1][1] * n[1] + m[1][2] * n[2];
        w.nz[slot] = m[2][0] * n[0] + m[2][1] * n[1] + m[2][2] * n[2];
        // Colour 0 lights to 0 for any normal, so a valid pair of zeros is a true cache entry and
        // also removes the previous vertex's colour.
        w.tag[slot] = 0;
        w.lit[slot] = 0;
        w.tagValid[slot] = true;
      }
    }
    PolygonVertex& p = pb.v[i];
    FillCorner(p, slot);
    // In this path obj carries the camera-space normal of the slot.
    p.obj[0] = w.nx[slot];
    p.obj[1] = w.ny[slot];
    p.obj[2] = w.nz[slot];
    uint32_t color = f.colors[colorIndex[i]];
    if (f.shadow) {
      color = f.shadowColor;
    } else if (lit) {
      if (w.tagValid[slot] && w.tag[slot] == color) {
        color = w.lit[slot];
      } else {
        w.tag[slot] = color;
        w.tagValid[slot] = true;
        color = w.lit[slot] = Light_Corner(color, w.nx[slot], w.ny[slot], w.nz[slot]);
      }
    }
    p.litTag = w.tag[slot];
    p.litColor = w.lit[slot];
    p.b.diffuse = color;
    if (e->flags & 2) {
      p.b.u = uv[2 * i];
      p.b.v = uv[2 * i + 1];
    } else if (e->flags & 4) {
      p.b.u = w.u[slot];
      p.b.v = w.v[slot];
    }
  }
  pb.texture = (e->flags & 6) ? TextureOf(e, f, e->param) : -1;
  pb.n = c;
  Pipeline_EmitPolygon();
}

// No vertex has the offset -1, so the next use of every slot transforms afresh. A key names only a
// place in the position array, so it cannot show that the matrix or level has changed, or that a
// vertex block has overwritten the slot.
void Bsp_ResetVertexCache() {
  for (int i = 0; i < kWorkSlots; ++i) {
    g_work.key[i] = -1;
    g_work.tag[i] = 0;
    g_work.lit[i] = 0;
    g_work.tagValid[i] = true;
  }
}

}  // namespace prs
