/*
 * Works out object, world and sub-object matrices from cached angles, passing each result down its
 * tree as the parent of the next level. The recalculation entry point finishes the active world
 * first, then walks its tree, so a parent's matrix is complete before its children read it. The
 * palette walk starts from the object's world matrix and position, which therefore have to be
 * current before it runs. The palette is one shared vector that holds the slots of the object
 * built last, and the weighted vertex runs read it from there.
 */
#include "renderer/scene/hierarchy.h"

#include <cmath>
#include <cstring>

#include "renderer/core/registry.h"
#include "renderer/include/prismara.h"
#include "renderer/scene/projection.h"
#include "renderer/scene/scene_graph.h"
#include "renderer/scene/scene_object_reader.h"

namespace prs {
namespace {

std::vector<PaletteSlot> g_palette;
constexpr int kMaxDepth = 1024;

// Compared as bits, a NaN angle equals its cached copy and is not recomputed on every pass, as it
// would be with a float comparison.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

using M3 = float[3][3];

void Mul(const M3 a, const M3 b, M3 d) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) d[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  }
}

void Visit(SceneObject* first, const SceneObject* parent, int depth) {
  if (depth > kMaxDepth) return;
  // The sibling walk stops after the list's count plus one objects, so a sibling chain that loops
  // back still ends.
  int guard = GlobalPRSObjectList().Count() + 1;
  for (SceneObject* o = first; o && guard-- > 0; o = o->nextSibling) {
    Hierarchy_UpdateObject(o, parent);
    Visit(o->firstChild[0], o, depth + 1);
    Visit(o->firstChild[1], o, depth + 1);
  }
}

struct Frame {
  const float (*m)[4];
  const float* pos;
};

void PaletteChain(const SubObject* first, Frame parent, int depth) {
  if (depth > kMaxDepth) return;
  for (const SubObject* c = first; c; c = c->nextSibling) {
    // The walk stores sines and matrices in the sub-objects themselves, although the object is
    // passed as const.
    auto* s = const_cast<SubObject*>(c);
    Rotation_UpdateSines(s->rotations);
    Rotation_BuildLocal(static_cast<int>(s->flags & 7), s->rotations, s->localMatrix);
    Mat3_ParentTimesLocal(parent.m, s->localMatrix, s->worldMatrix);
    for (int i = 0; i < 3; ++i) {
      s->worldPosition[i] = parent.m[i][0] * s->translation[0] +
                            parent.m[i][1] * s->translation[1] +
                            parent.m[i][2] * s->translation[2] + parent.pos[i];
    }
    // The offset counts bytes in 80-byte slots, so 160 is slot 2. The sign needs its own test
    // below because -1 / 80 truncates to 0, a valid index.
    const int index = s->slotOffset / 80;
    if (s->slotOffset >= 0 && index < static_cast<int>(g_palette.size())) {
      PaletteSlot& slot = g_palette[index];
      std::memcpy(slot.rot, s->worldMatrix, sizeof slot.rot);
      std::memcpy(slot.pos, s->worldPosition, 12);
      std::memcpy(slot.pivot, s->pivot, 12);
      // The extra matrix goes into the slot's copy only; the children below still chain from the
      // world matrix without it.
      if (s->flags & 0x400u) Mat3_PostMultiply(slot.rot, s->extraMatrix);
    }
    PaletteChain(s->firstChild, Frame{s->worldMatrix, s->worldPosition}, depth + 1);
  }
}

}  // namespace

void Rotation_UpdateSines(SceneRotation* r) {
  for (int i = 0; i < 3; ++i) {
    if (Bits(r[i].angle) == Bits(r[i].cachedAngle)) continue;
    r[i].cachedAngle = r[i].angle;
    r[i].sine = std::sin(r[i].angle);
    r[i].cosine = std::cos(r[i].angle);
  }
}

// Order 0 gives rz x ry x rx, so a vertex turns about x first and z last. The sines must be up to
// date, and the fourth column of the local matrix is not written.
void Rotation_BuildLocal(int order, const SceneRotation* r, float local[3][4]) {
  if (order < 0 || order > 5) return;
  const float sa = r[0].sine, ca = r[0].cosine;
  const float sb = r[1].sine, cb = r[1].cosine;
  const float sc = r[2].sine, cc = r[2].cosine;
  const M3 rx = {{1, 0, 0}, {0, ca, -sa}, {0, sa, ca}};
  const M3 ry = {{cb, 0, sb}, {0, 1, 0}, {-sb, 0, cb}};
  const M3 rz = {{cc, -sc, 0}, {sc, cc, 0}, {0, 0, 1}};
  // The product's first factor is applied last.
  static const int kOrder[6][3] = {{2, 1, 0}, {1, 2, 0}, {2, 0, 1},
                                   {0, 2, 1}, {1, 0, 2}, {0, 1, 2}};
  const float(*m[3])[3] = {rx, ry, rz};
  M3 t, d;
  Mul(m[kOrder[order][0]], m[kOrder[order][1]], t);
  Mul(t, m[kOrder[order][2]], d);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) local[i][j] = d[i][j];
  }
}

void Mat3_ParentTimesLocal(const float a[3][4], const float b[3][4], float d[3][4]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) d[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  }
}

void Mat3_PostMultiply(float d[3][4], const float e[3][4]) {
  // The product needs a temporary, since d is both a factor and the destination.
  float r[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r[i][j] = d[i][0] * e[0][j] + d[i][1] * e[1][j] + d[i][2] * e[2][j];
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) d[i][j] = r[i][j];
  }
}

// The object turns about its pivot: the pivot point lands at the parent's transform of translation
// + pivot whatever the rotation, which is why world matrix x pivot is taken off again. The world
// matrix must be written before the position, which reads it.
void Hierarchy_UpdateObject(SceneObject* o, const SceneObject* p) {
  if (!(o->flags & PRS_OBJ_FIXED_MATRIX)) {
    Rotation_UpdateSines(o->rotations);
    Rotation_BuildLocal(static_cast<int>(o->flags & 7), o->rotations, o->localMatrix);
  }
  Mat3_ParentTimesLocal(p->worldMatrix, o->localMatrix, o->worldMatrix);
  float tp[3];
  for (int i = 0; i < 3; ++i) tp[i] = o->translation[i] + o->pivot[i];
  for (int i = 0; i < 3; ++i) {
    o->worldPosition[i] = p->worldMatrix[i][0] * tp[0] + p->worldMatrix[i][1] * tp[1] +
                          p->worldMatrix[i][2] * tp[2] + p->worldPosition[i] -
                          (o->worldMatrix[i][0] * o->pivot[0] + o->worldMatrix[i][1] * o->pivot[1] +
                           o->worldMatrix[i][2] * o->pivot[2]);
  }
}

// A world has no parent, and its translation is subtracted after the rotation: with no rotation
// the pivot cancels out and a translation of 10 gives a position of -10.
void Hierarchy_UpdateWorld(SceneObject* w) {
  if (!(w->flags & PRS_OBJ_FIXED_MATRIX)) {
    Rotation_UpdateSines(w->rotations);
    Rotation_BuildLocal(static_cast<int>(w->flags & 7), w->rotations, w->localMatrix);
  }
  std::memcpy(w->worldMatrix, w->localMatrix, sizeof w->worldMatrix);
  for (int i = 0; i < 3; ++i) {
    const float mp = w->worldMatrix[i][0] * w->pivot[0] + w->worldMatrix[i][1] * w->pivot[1] +
                     w->worldMatrix[i][2] * w->pivot[2];
    w->worldPosition[i] = w->pivot[i] - mp - w->translation[i];
  }
}

std::vector<PaletteSlot>& SubObject_Palette() { return g_palette; }

void SubObject_BuildPalette(const SceneObject* o) {
  // The palette only grows, so slots past this object's own may still hold an earlier object's
  // data.
  const size_t slots = static_cast<size_t>(SceneObject_PaletteSlots(o));
  // Sized from the object's own table: every slot offset it holds was checked against it.
  if (g_palette.size() < slots) g_palette.resize(slots);
  if (!o->rootSubObject) return;
  PaletteChain(o->rootSubObject, Frame{o->worldMatrix, o->worldPosition}, 0);
}

}  // namespace prs

using namespace prs;

extern "C" {

void prs_RecalcHirarchy(void) {
  SceneObject* w = Scene_ActiveWorld();
  if (!w) return;
  Hierarchy_UpdateWorld(w);
  // Only the world's first child list is walked, while objects below it have both of theirs
  // visited.
  Visit(w->firstChild[0], w, 0);
}

}  // extern "C"
