/*
 * Carries one polygon at a time from object space to the batch or the sort table. The transform
 * step fills camera and screen fields and drops polygons that face away. The emit step then counts
 * the leading corners that are inside: a polygon wholly inside goes out as a strip, otherwise its
 * inside prefix goes out as a strip and the rest as clipped triangles. The corner buffer, sort
 * switch, object flags and shadow depth are shared by the whole program, so they must be set
 * before a polygon is submitted. Pointers to clipped corners hold their values only until the next
 * triangle is clipped.
 */
#include "renderer/scene/polygon_pipeline.h"

#include <cstddef>
#include <cstring>

#include "renderer/scene/float_convert.h"
#include "renderer/scene/projection.h"
#include "renderer/scene/sort_table.h"

namespace prs {
namespace {

PolygonBuffer g_buffer;
uint32_t g_sortSwitch = 0;
uint32_t g_objectFlags = 0;
float g_shadowDepth = 0.0f, g_shadowRhw = 0.0f;
bool g_shadowDepthSet = false;
uint32_t g_stats[3] = {};

// The clipper's new corners live in their own pool, reset for every triangle: a triangle
// gains at most two corners per boundary, 12 in all.
constexpr int kClipPool = 16;
PolygonVertex g_clipPool[kClipPool];
int g_clipUsed = 0;

// Points corner i at record i during static initialisation. All later stages read corners through
// these pointers, which would otherwise be null.
struct BufferInit {
  BufferInit() {
    for (int i = 0; i < kPolygonCorners; ++i) g_buffer.corners[i] = &g_buffer.v[i];
  }
} g_bufferInit;

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}
// Read as signed integers, the patterns of non-negative floats sort as their values do, and a set
// sign bit sorts below them all.
int32_t SBits(float f) { return static_cast<int32_t>(Bits(f)); }

// Returns null once the pool is used up; ClipAgainst then reports 0 corners and the triangle is
// dropped.
PolygonVertex* NewCorner() {
  if (g_clipUsed >= kClipPool) return nullptr;
  return &g_clipPool[g_clipUsed++];
}

// The texture command goes out only when the polygon's texture changed.
void SelectTexture() {
  if (g_buffer.texture != g_buffer.lastTexture) {
    g_buffer.lastTexture = g_buffer.texture;
    Batch_SetTexture(g_buffer.texture);
  }
}

BatchVertex* const* AsBatch(PolygonVertex* const* list) {
  // PolygonVertex begins with its BatchVertex, so a corner's address is its vertex's.
  static_assert(offsetof(PolygonVertex, b) == 0, "the batch vertex leads the corner");
  return reinterpret_cast<BatchVertex* const*>(list);
}

// ---- the clipper's boundaries ----

enum Boundary { kNear, kFar, kLeft, kRight, kTop, kBottom };
constexpr Boundary kBoundaries[6] = {kNear, kFar, kLeft, kRight, kTop, kBottom};

// One bit per boundary the corner lies beyond (bit b for boundary b). A corner never changes
// once made, so its bits are taken once instead of at every boundary.
uint32_t Outside(const PolygonVertex& v, const ProjectionState& s) {
  uint32_t code = 0;
  // The tests are negated comparisons so that a NaN coordinate counts as outside.
  if (!(v.b.z >= s.nearZ)) code |= 1u << kNear;
  if (!(v.b.z <= s.farZ)) code |= 1u << kFar;
  // The sign bit test puts -0.0 beyond the edge as well, in agreement with
  // Pipeline_CornerOnScreen.
  if (!(v.b.x >= 0.0f && !(Bits(v.b.x) & 0x80000000u))) code |= 1u << kLeft;
  if (!(v.b.x <= s.screenWidthF)) code |= 1u << kRight;
  if (!(v.b.y >= 0.0f && !(Bits(v.b.y) & 0x80000000u))) code |= 1u << kTop;
  if (!(v.b.y <= s.screenHeightF)) code |= 1u << kBottom;
  return code;
}

// The 8-bit weight of t, as the processor's truncating conversion gives it.
int Weight(float t) { return Float_ToInt(t * 255.0f) & 0xFF; }

// A new corner on boundary b between x (beyond it) and y (inside).
PolygonVertex* Intersect(const PolygonVertex& x, const PolygonVertex& y, Boundary b,
                         const ProjectionState& s) {
  PolygonVertex* n = NewCorner();
  if (!n) return nullptr;
  *n = x;
  if (b == kNear || b == kFar) {
    const float d = b == kNear ? s.nearZ : s.farZ;
    const float r = b == kNear ? s.invNear : s.invFar;
    // Position and texture coordinates are linear in camera depth. With nearZ 1, x at depth 0.5
    // and y at 2.5, t is 0.5 / 2 = 0.25 and the colour weight is 63.
    const float t = (d - x.b.z) / (y.b.z - x.b.z);
    n->camX = x.camX + (y.camX - x.camX) * t;
    n->camY = x.camY + (y.camY - x.camY) * t;
    // The boundary's own value is stored, not an interpolated one, so rounding cannot leave the
    // new corner outside the boundary that made it.
    n->b.z = d;
    n->b.rhw = r;
    // The screen position is projected anew from camera coordinates, because a corner in front of
    // the near plane was given none by the transform.
    n->b.x = s.ox + s.zx * n->camX * r;
    n->b.y = s.oy + s.zy * n->camY * r;
    n->b.u = x.b.u + (y.b.u - x.b.u) * t;
    n->b.v = x.b.v + (y.b.v - x.b.v) * t;
    n->b.diffuse = Pipeline_BlendColor(x.b.diffuse, y.b.diffuse, Weight(t));
    return n;
  }
  const bool horizontal = b == kLeft || b == kRight;
  const float edge = b == kLeft || b == kTop ? 0.0f
                     : b == kRight           ? s.screenWidthF
                                             : s.screenHeightF;
  const float xa = horizontal ? x.b.x : x.b.y;
  const float ya = horizontal ? y.b.x : y.b.y;
  const float t = (edge - xa) / (ya - xa);
  if (horizontal) {
    n->b.x = edge;
    n->b.y = x.b.y + (y.b.y - x.b.y) * t;
  } else {
    n->b.y = edge;
    n->b.x = x.b.x + (y.b.x - x.b.x) * t;
  }
  const float r = x.b.rhw + (y.b.rhw - x.b.rhw) * t;
  n->b.rhw = r;
  // Depth and texture coordinates are interpolated perspective-correct through 1/depth.
  auto pc = [&](float a, float c) {
    // Example: depths 2 and 4 have rhw 0.5 and 0.25, so halfway across the screen r is 0.375. A u
    // running from 0 to 1 becomes 0.125 / 0.375 = 0.333 there, not 0.5, and the depth becomes 1 /
    // 0.375 = 2.667.
    const float ar = a * x.b.rhw;
    return (ar + (c * y.b.rhw - ar) * t) / r;
  };
  n->b.z = pc(x.b.z, y.b.z);
  n->b.u = pc(x.b.u, y.b.u);
  n->b.v = pc(x.b.v, y.b.v);
  n->camX = x.camX + (y.camX - x.camX) * t;
  n->camY = x.camY + (y.camY - x.camY) * t;
  n->b.diffuse = Pipeline_BlendColor(x.b.diffuse, y.b.diffuse, Weight(t));
  return n;
}

// A polygon under clipping: its corners and their outside bits.
struct ClipList {
  // A crossed boundary removes at least one corner of a convex polygon and adds two, so a triangle
  // ends with at most 3 + 6 = 9 corners.
  PolygonVertex* v[16];
  uint32_t code[16];
  int n = 0;
};

// One boundary of Sutherland-Hodgman over a convex polygon.
int ClipAgainst(const ClipList& in, ClipList& out, Boundary b, const ProjectionState& s) {
  const uint32_t bit = 1u << b;
  const int n = in.n;
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const int j = i + 1 == n ? 0 : i + 1;
    const bool ia = !(in.code[i] & bit), ic = !(in.code[j] & bit);
    if (ia) {
      out.v[m] = in.v[i];
      out.code[m++] = in.code[i];
    }
    if (ia != ic) {
      // The outside corner is passed first whichever way the edge runs. Two triangles that walk a
      // shared edge in opposite directions thus compute the identical point and leave no crack.
      PolygonVertex* p =
          ia ? Intersect(*in.v[j], *in.v[i], b, s) : Intersect(*in.v[i], *in.v[j], b, s);
      if (!p) return 0;
      out.v[m] = p;
      // The new corner may still lie beyond a later boundary, and after a near cut its screen
      // position is new, so its bits are taken afresh.
      out.code[m++] = Outside(*p, s);
    }
  }
  out.n = m;
  return m;
}

// Clips one triangle and emits what is left, using two lists in turn as source and destination.
void ClipTriangle(PolygonVertex* a, PolygonVertex* b, PolygonVertex* c, uint32_t ca, uint32_t cb,
                  uint32_t cc) {
  // The boundaries are taken in order: a boundary all corners are inside leaves the polygon as
  // it was, and the first one that all lie beyond empties it.
  const uint32_t any = ca | cb | cc;
  if (any) {
    // Isolates the lowest set bit: 10100 (top and left) gives 00100 (left). Higher bits cannot
    // reject the triangle yet, since a corner in front of the near plane carries stale screen
    // fields and so unreliable screen bits.
    const uint32_t first = any & (0u - any);
    if (ca & cb & cc & first) return;
  }
  const ProjectionState& s = Projection_State();
  g_clipUsed = 0;
  ClipList lists[2];
  lists[0].v[0] = a;
  lists[0].v[1] = b;
  lists[0].v[2] = c;
  lists[0].code[0] = ca;
  lists[0].code[1] = cb;
  lists[0].code[2] = cc;
  lists[0].n = 3;
  int cur = 0;
  for (Boundary bound : kBoundaries) {
    const ClipList& in = lists[cur];
    uint32_t all = 0, common = ~0u;
    for (int i = 0; i < in.n; ++i) {
      all |= in.code[i];
      common &= in.code[i];
    }
    const uint32_t bit = 1u << bound;
    if (!(all & bit)) continue;
    if (common & bit) return;
    // Fewer than three corners enclose no area; 0 also reports an exhausted pool.
    if (ClipAgainst(in, lists[cur ^ 1], bound, s) < 3) return;
    cur ^= 1;
  }
  const ClipList& done = lists[cur];
  if (done.n > kMaxPolygonCorners) return;
  // Selected after the last rejection, so a triangle clipped away sends no texture command.
  SelectTexture();
  // Clipping yields the corners in order around the outline, hence a fan here where the buffer's
  // own order needs a strip.
  if (g_sortSwitch) Sort_InsertClippedPolygon(done.n, done.v);
  else Batch_FanEmitter()(done.n, AsBatch(done.v));
}

}  // namespace

PolygonBuffer& Pipeline_Buffer() { return g_buffer; }
uint32_t& Pipeline_SortSwitch() { return g_sortSwitch; }
uint32_t& Pipeline_ObjectFlags() { return g_objectFlags; }
uint32_t* Pipeline_Stats() { return g_stats; }

// A positive depth below 3.0e38 counts as set. Zero, negative, NaN and infinite values switch the
// shadow depth off, which is how the shadow pass ends.
void Pipeline_SetShadowDepth(float depth) {
  g_shadowDepth = depth;
  g_shadowRhw = depth != 0.0f ? 1.0f / depth : 0.0f;
  g_shadowDepthSet = depth > 0.0f && depth == depth && depth < 3.0e38f;
}

// Leaves both outputs untouched when it returns false.
bool Pipeline_ShadowDepth(float* depth, float* rhw) {
  if (!(g_objectFlags & 0x10000u) || !g_shadowDepthSet) return false;
  *depth = g_shadowDepth;
  *rhw = g_shadowRhw;
  return true;
}

// The division truncates toward zero and full weight does not quite reach y: from 0 to 255 with w
// 255 gives 65025 / 256 = 254.
uint32_t Pipeline_BlendColor(uint32_t x, uint32_t y, int w) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((x >> shift) & 0xFF);
    const int c = static_cast<int>((y >> shift) & 0xFF);
    const int v = a + ((c - a) * w) / 256;
    out |= static_cast<uint32_t>(v & 0xFF) << shift;
  }
  return out;
}

bool Pipeline_CornerOnScreen(const PolygonVertex& v) {
  const ProjectionState& s = Projection_State();
  // Unsigned pattern compares: a set sign bit (negative, or -0.0) is outside.
  return Bits(v.b.x) <= Bits(s.screenWidthF) && Bits(v.b.y) <= Bits(s.screenHeightF);
}

bool Pipeline_CornerInside(const PolygonVertex& v) {
  const ProjectionState& s = Projection_State();
  const int32_t z = SBits(v.b.z);
  // A negative depth sorts below a positive nearZ, and a NaN with a clear sign bit sorts above
  // farZ, so both fail.
  if (z < SBits(s.nearZ) || z > SBits(s.farZ)) return false;
  return Pipeline_CornerOnScreen(v);
}

void Pipeline_TransformPolygon() {
  PolygonBuffer& p = g_buffer;
  const ObjectTransform& t = Transform_Current();
  const ProjectionState& s = Projection_State();
  const int n = p.n;
  if (n < 3 || n > kPolygonCorners) return;
  for (int i = 0; i < n; ++i) {
    PolygonVertex& c = *p.corners[i];
    const float* o = c.obj;
    const float x = t.r[0] * o[0] + t.r[1] * o[1] + t.r[2] * o[2] + t.offset[0];
    const float y = t.r[3] * o[0] + t.r[4] * o[1] + t.r[5] * o[2] + t.offset[1];
    const float z = t.r[6] * o[0] + t.r[7] * o[1] + t.r[8] * o[2] + t.offset[2];
    c.camX = x;
    c.camY = y;
    c.b.z = z;
    // A nearer corner keeps the screen fields of earlier use. Its near bit makes the clipper
    // replace it before those fields can be drawn.
    if (z >= s.nearZ) {
      const float r = 1.0f / z;
      c.b.rhw = r;
      c.b.x = s.ox + s.zx * x * r;
      c.b.y = s.oy + s.zy * y * r;
    }
  }
  const PolygonVertex& a = *p.corners[0];
  const PolygonVertex& b = *p.corners[1];
  const PolygonVertex& c = *p.corners[2];
  // The cross product of corners 1 and 2, dotted with corner 0, tells on which side of the polygon
  // the eye lies, even for corners behind it. Corners (0,0,1), (1,0,1), (0,1,1) give 1 and are
  // drawn; swapping the last two gives -1. The other corners are assumed to lie in the same plane.
  const float cx = b.camY * c.b.z - b.b.z * c.camY;
  const float cy = b.b.z * c.camX - b.camX * c.b.z;
  const float cz = b.camX * c.camY - b.camY * c.camX;
  const float facing = a.camX * cx + a.camY * cy + a.b.z * cz;
  if (Bits(facing) & 0x80000000u) {
    if (facing != 0.0f) return;  // -0.0 counts as zero
  }
  Pipeline_SubmitPolygon(n);
}

void Pipeline_SubmitPolygon(int n) {
  g_buffer.n = n;
  // Equal values keep SelectTexture silent, so the caller must have set the texture. A later
  // polygon with a texture index then sends its command again.
  g_buffer.texture = g_buffer.lastTexture = -1;
  Pipeline_EmitPolygon();
}

void Pipeline_EmitPolygon() {
  PolygonBuffer& p = g_buffer;
  const int n = p.n;
  if (n < 3 || n > kPolygonCorners) return;
  int k = 0;
  while (k < n && Pipeline_CornerInside(*p.corners[k])) ++k;
  if (k == n) Pipeline_EmitPrepared(n, p.corners);
  else Pipeline_ClipPolygon(k);
}

// The corners are taken as inside without a test.
void Pipeline_EmitPrepared(int n, PolygonVertex* const* list) {
  if (n < 3) return;
  SelectTexture();
  if (g_sortSwitch) {
    Sort_InsertPolygon(n, list);
    return;
  }
  if (n > kMaxPolygonCorners) return;
  Batch_StripEmitter()(n, AsBatch(list));
}

void Pipeline_ClipPolygon(int k) {
  PolygonBuffer& p = g_buffer;
  const int n = p.n;
  int start = 0;
  if (k >= 3) {
    Pipeline_EmitPrepared(k, p.corners);
    // The next triangle of the strip shares the last two inside corners. With n 6 and k 4, corners
    // 0 to 3 go out whole and triangles 2-3-4 and 3-4-5 are clipped.
    start = k - 2;
  }
  const ProjectionState& s = Projection_State();
  uint32_t code[kPolygonCorners];
  for (int i = start; i < n; ++i) code[i] = Outside(*p.corners[i], s);
  for (int i = start; i + 2 < n; ++i) {
    ClipTriangle(p.corners[i], p.corners[i + 1], p.corners[i + 2], code[i], code[i + 1],
                 code[i + 2]);
  }
}

}  // namespace prs
