/*
 * Draws the active world's object tree. prs_DrawScene saves and sets render state, and Traverse
 * readies the lights and walks the tree, updating an object's matrices before testing its spheres
 * and drawing it. DrawObject chooses a level of detail and hands it to the mesh, BSP, node-list or
 * shadow path. Sorted polygons collect during the walk and are drawn after it, followed by the
 * objects marked to draw late. World matrices here lead into camera space, with the eye at the
 * origin. Work slots, pipeline flags and the palette are shared, so one object's geometry must be
 * finished before the next begins.
 */
#include "renderer/scene/scene_draw.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "renderer/core/back_buffer.h"
#include "renderer/core/d3d_batch.h"
#include "renderer/core/display_objects.h"
#include "renderer/core/library_frame.h"
#include "renderer/core/registry.h"
#include "renderer/core/render_state.h"
#include "renderer/include/prismara.h"
#include "renderer/scene/float_convert.h"
#include "renderer/scene/hierarchy.h"
#include "renderer/scene/node_drawers.h"
#include "renderer/scene/node_validation.h"
#include "renderer/scene/polygon_pipeline.h"
#include "renderer/scene/projection.h"
#include "renderer/scene/scene_graph.h"
#include "renderer/scene/scene_memory.h"
#include "renderer/scene/sort_table.h"
#include "renderer/scene/talvar_mesh.h"
#include "renderer/scene/vertex_buffer.h"

namespace prs {
namespace {

// Head of a list linked through deferredLink. New objects go in front, so late objects are drawn
// in reverse order of the walk.
SceneObject* g_deferred = nullptr;
bool g_drawingDeferred = false;
CFrameTimer g_sceneTimer;
// Bounds the recursion over both the object tree and BSP trees.
constexpr int kMaxDepth = 1024;

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// Stands in for a level without a colour table, so drawers can index colours without a null test.
const uint32_t* WhiteTable() {
  static uint32_t table[256];
  static bool filled = false;
  if (!filled) {
    for (uint32_t& c : table) c = 0xFFFFFFFFu;
    filled = true;
  }
  return table;
}

// The bytes of one of a level's arrays, as the reader noted them.
size_t Scene_ArrayBytes(const SceneObject* level, const void* array) {
  if (!array) return 0;
  if (array == level->positions) return level->arrayBytes[0];
  if (array == level->normals) return level->arrayBytes[1];
  return 0;
}

// Steps back from the embedded chain member to its record; the node must be the chain field of a
// SceneObject.
SceneObject* RecordOfNode(const ZChainNode* node) {
  return reinterpret_cast<SceneObject*>(reinterpret_cast<uintptr_t>(node) -
                                        offsetof(SceneObject, chain));
}

// Takes the first level whose limit reaches the object's distance, so limits must rise along the
// chain. With squared limits 100 and 400, a squared distance of 225 takes the second and 500 takes
// none, which draws nothing. The patterns compare like the values because neither is negative. The
// guard ends a chain that loops.
const ZChainNode* ChooseLevel(const SceneObject* o) {
  const uint32_t d = Bits(o->cameraDistanceSquared);
  int guard = GlobalZObjectList().Count() + 1;
  for (const ZChainNode* n = &o->chain; n && guard-- >= 0; n = n->next) {
    if (Bits(n->maxDistanceSquared) >= d) return n;
  }
  return nullptr;
}

void Walk(SceneObject* first, SceneObject* parent, int depth);

// Finds the direction from the object's origin to each point light and the light's strength there.
// The results are stored in the lights and replaced for the next object, so this must run just
// before the object is drawn.
void PointLights(const SceneObject* o) {
  const SceneObject* w = Scene_ActiveWorld();
  for (SceneLight* l = Scene_Lights(); l; l = l->next) {
    if (l->type != PRS_LIGHT_POINT) continue;
    float L[3];
    for (int i = 0; i < 3; ++i) {
      L[i] = w->worldMatrix[i][0] * l->vector[0] + w->worldMatrix[i][1] * l->vector[1] +
             w->worldMatrix[i][2] * l->vector[2] + w->worldPosition[i] - o->worldPosition[i];
    }
    const float len = std::sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
    // Scales the vector to length 255 and makes intensity fall with distance. Intensity 100 at
    // distance 200 gives 100 * 1.275, stored as 127; at distance 50 it gives 510, capped to 255. A
    // light exactly at the origin gives zero for both.
    const float k = len > 0.0f ? 255.0f / len : 0.0f;
    for (int i = 0; i < 3; ++i) l->cameraVector[i] = k * L[i];
    const float intensity = static_cast<float>(l->intensity) * k;
    int v = Float_ToInt(intensity);
    if (v >= 256 || v < 0) v = 255;
    l->objectIntensity = v;
  }
}

// ---- BSP objects ----

void DrawBspPolygons(const BspNode* n, const ObjectFrame& f, bool sideSet) {
  for (const NodeEntry* e = n->polygons; e; e = e->next) {
    const bool set = (e->corners & 8) != 0;
    // Bit 3 of corners tells which side of the node's plane the polygon belongs to; those for the
    // side away from the eye are skipped.
    if (e->kind < 8 && set != sideSet) continue;
    // This path fills no work slots from vertex blocks, so the polygon goes to the indexed drawer
    // instead.
    if (e->kind == PRS_NODE_BLOCK_POLYGON) Node_DrawIndexedPolygon(e, f);
  }
}

// True when the node's sphere lies wholly beyond one plane. Nodes no larger than bspCullRadius are
// not tested. A rejected node takes its whole subtree with it, so the sphere must enclose the
// children too.
bool BspCulled(const BspNode* n, const ObjectFrame& f) {
  if (!(n->radius > f.object->bspCullRadius)) return false;
  for (const float* p : f.planes) {
    if (p[0] * n->centre[0] + p[1] * n->centre[1] + p[2] * n->centre[2] + p[3] + n->radius < 0) {
      return true;
    }
  }
  return false;
}

void BspWalk(const BspNode* n, const ObjectFrame& f, bool cull, bool frontToBack, int depth) {
  if (!n || depth > kMaxDepth) return;
  if (cull && BspCulled(n, f)) return;
  const float side =
      f.eye[0] * n->normal[0] + f.eye[1] * n->normal[1] + f.eye[2] * n->normal[2] + n->distance;
  // An eye exactly on the plane counts as in front.
  const bool front = !(side < 0.0f);
  const BspNode* nearChild = front ? n->front : n->back;
  const BspNode* farChild = front ? n->back : n->front;
  const bool sideSet = !front;
  // The subtree on the eye's side comes first when drawing front to back and last when drawing
  // back to front; the node's own polygons fall between the two in either case.
  if (frontToBack) {
    BspWalk(nearChild, f, cull, frontToBack, depth + 1);
    DrawBspPolygons(n, f, sideSet);
    BspWalk(farChild, f, cull, frontToBack, depth + 1);
  } else {
    BspWalk(farChild, f, cull, frontToBack, depth + 1);
    DrawBspPolygons(n, f, sideSet);
    BspWalk(nearChild, f, cull, frontToBack, depth + 1);
  }
}

void Bsp_DrawObject(const ObjectFrame& f, const SceneObject* o) {
  Bsp_ResetVertexCache();
  const auto* root = static_cast<const BspNode*>(f.level->nodes);
  if (!root) return;
  ProjectionState& s = Projection_State();
  const float far = s.farZ, invFar = s.invFar;
  // The far depth is only ever shortened, and its inverse changes with it because the clipper uses
  // both. They are global, so both must be put back before the next object; the culling planes
  // keep the full depth.
  if (Bits(s.farZ) > Bits(o->bspFarLimit)) {
    s.farZ = o->bspFarLimit;
    s.invFar = o->bspFarLimit != 0.0f ? 1.0f / o->bspFarLimit : 0.0f;
  }
  BspWalk(root, f, (o->flags & PRS_OBJ_OBJECT_SPACE_CULL) != 0,
          (o->flags & PRS_OBJ_BSP_FRONT_TO_BACK) != 0, 0);
  s.farZ = far;
  s.invFar = invFar;
}

void DrawObject(SceneObject* o, int depth) {
  const ZChainNode* level = nullptr;
  // A limit of zero on the first level switches off the object's own geometry, but its children in
  // slot 1 are still walked below.
  if (!(o->flags & PRS_OBJ_HIDDEN) && o->chain.maxDistanceSquared != 0.0f) level = ChooseLevel(o);
  // A level whose geometry has the other layout (a BSP tree against a node list) would be read
  // as what it is not: it draws nothing.
  if (level && level != &o->chain &&
      (RecordOfNode(level)->type == PRS_OBJECT_6QM_F) != (o->type == PRS_OBJECT_6QM_F)) {
    level = nullptr;
  }
  if (level) {
    ObjectFrame f;
    f.object = o;
    f.level = RecordOfNode(level);
    f.colors = f.level->colorTable ? f.level->colorTable : WhiteTable();
    f.textures = TextureList_Length(o->textureList);
    const float(*m)[4] = o->worldMatrix;
    const float* p = o->worldPosition;
    // The eye is the point that the object's matrix sends to the camera origin, found with the
    // transposed rotation. With no rotation and the object at (0, 0, 10), it is (0, 0, -10). This
    // needs a matrix without scaling.
    for (int j = 0; j < 3; ++j) f.eye[j] = -(p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j]);
    if (o->flags & PRS_OBJ_OBJECT_SPACE_CULL) {
      const ProjectionState& s = Projection_State();
      // Moves the planes into object space once, so that BSP nodes are tested untransformed: n .
      // (R v + p) + d equals (R^T n) . v + (n . p + d). The planes are left unfilled without this
      // flag, and BspWalk then does not read them.
      for (int k = 0; k < 6; ++k) {
        const float* n = s.planes[k];
        for (int j = 0; j < 3; ++j)
          f.planes[k][j] = n[0] * m[0][j] + n[1] * m[1][j] + n[2] * m[2][j];
        f.planes[k][3] = n[0] * p[0] + n[1] * p[1] + n[2] * p[2] + n[3];
      }
    }
    const uint32_t flags = o->flags;
    Pipeline_ObjectFlags() = flags;
    if (flags & PRS_OBJ_FOG) Batch_FogOn();
    else Batch_FogOff();
    if (flags & PRS_OBJ_Z_WRITE_OFF) Batch_ZWriteOff();
    else Batch_ZWriteOn();
    // Bits 6 to 8 of the flags hold the depth mode; flags 0x140 give mode 5.
    Batch_SetZMode(static_cast<uint8_t>((flags >> 6) & 7));
    Pipeline_SortSwitch() = (flags & PRS_OBJ_SORTED) ? 1 : 0;
    if (o->type == PRS_OBJECT_MESH) {
      // A mesh is drawn from the object's own arrays; the chosen level decides only whether it is
      // drawn.
      if (o->positions && o->positionCount) {
        Transform_FromObject(o);
        Mesh_Draw(static_cast<const uint8_t*>(o->positions), o->positionCount,
                  reinterpret_cast<const uint32_t*>(o->textureList));
      }
    } else {
      PointLights(o);
      f.shadowColor = o->shadowColor;
      if (o->type == PRS_OBJECT_6QM_F) {
        // A BSP object with the shadow flag draws nothing.
        if (!(flags & PRS_OBJ_SHADOW)) Bsp_DrawObject(f, o);
      } else if (flags & PRS_OBJ_SHADOW) {
        if (o->rootSubObject) SubObject_BuildPalette(o);
        Shadow_DrawObject(f, o->rootSubObject != nullptr);
      } else if (o->rootSubObject) {
        // The palette is shared between objects, so it is rebuilt before this object's weighted
        // blocks are read.
        SubObject_BuildPalette(o);
        Scene_NodeLoop(f, true);
      } else {
        Scene_NodeLoop(f, false);
      }
    }
  }
  // Slot 1 children depend on the object itself: they are reached only when its own sphere is
  // visible, and they follow a late object into the late pass. Slot 0 children are walked by Walk
  // under the group sphere.
  if (o->firstChild[1]) Walk(o->firstChild[1], o, depth + 1);
}

void Walk(SceneObject* first, SceneObject* parent, int depth) {
  if (depth > kMaxDepth) return;
  const ProjectionState& s = Projection_State();
  int guard = GlobalPRSObjectList().Count() + 1;
  for (SceneObject* o = first; o && guard-- > 0; o = o->nextSibling) {
    o->deferredLink = nullptr;
    // Runs before the matrices are updated, so a change the callback makes to the object's
    // placement counts in this frame.
    if (o->preDraw) o->preDraw(o);
    Hierarchy_UpdateObject(o, parent);
    bool groupOut = false, ownOut = false;
    const float* p = o->worldPosition;
    // The planes have unit length, so d is a distance. With d = -3, an own radius of 2 puts the
    // object outside while a group radius of 5 keeps its children in play.
    for (const float* pl : s.planes) {
      const float d = pl[0] * p[0] + pl[1] * p[1] + pl[2] * p[2] + pl[3];
      if (d + o->groupRadius < 0.0f) groupOut = true;
      if (d + o->ownRadius < 0.0f) ownOut = true;
    }
    o->visibleOwn = ownOut ? 0 : 0x80;
    o->visibleGroup = groupOut ? 0 : 0x80;
    if (!ownOut) {
      // The eye is at the origin, so the squared position is the squared distance; lodScale then
      // corrects it for zoom.
      o->cameraDistanceSquared = (p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) * s.lodScale;
      if (o->flags & PRS_OBJ_DRAW_LATE) {
        // While the deferred list is drawn no new object joins it.
        if (!g_drawingDeferred) {
          o->deferredLink = g_deferred;
          g_deferred = o;
        }
      } else {
        DrawObject(o, depth);
      }
    }
    // Called for objects outside the view too, and before the slot 0 children are walked.
    if (o->postDraw) o->postDraw(o);
    if (!groupOut && o->firstChild[0]) Walk(o->firstChild[0], o, depth + 1);
  }
}

void Traverse() {
  PolygonBuffer& pb = Pipeline_Buffer();
  // The two values differ, so the first polygon sends its texture command even when its texture is
  // -1.
  pb.texture = -1;
  pb.lastTexture = -2;
  Pipeline_UnpackAmbient();
  Sort_ClearBuckets();
  g_deferred = nullptr;
  SceneObject* w = Scene_ActiveWorld();
  // Must come before the lights, which are turned by the world's matrix, and before the walk,
  // whose first objects take it as parent.
  Hierarchy_UpdateWorld(w);
  for (SceneLight* l = Scene_Lights(); l; l = l->next) {
    // A directional light has one direction for the whole scene, so it is turned once here; point
    // lights are worked out per object.
    if (l->type != PRS_LIGHT_DIRECTIONAL) continue;
    for (int i = 0; i < 3; ++i) {
      l->cameraVector[i] = w->worldMatrix[i][0] * l->vector[0] +
                           w->worldMatrix[i][1] * l->vector[1] +
                           w->worldMatrix[i][2] * l->vector[2];
    }
  }
  Walk(w->firstChild[0], w, 0);
  // Drawn before the late objects, so those come on top of the sorted polygons.
  Sort_DrawBuckets();
  g_drawingDeferred = true;
  int guard = GlobalPRSObjectList().Count() + 1;
  for (SceneObject* o = g_deferred; o && guard-- > 0; o = o->deferredLink) DrawObject(o, 0);
  g_drawingDeferred = false;
  g_deferred = nullptr;
}

}  // namespace

void Transform_FromObject(const SceneObject* o) {
  ObjectTransform& t = Transform_Current();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) t.r[3 * i + j] = o->worldMatrix[i][j];
    t.translation[i] = o->translation[i];
    t.pivot[i] = o->pivot[i];
    // Written from the world position, because translation and pivot are relative to the parent.
    // Calling Transform_UpdateOffset afterwards would lose the parent's part.
    t.offset[i] = o->worldPosition[i];
  }
}

// Runs the node list in order. A vertex block fills the work slots, and the polygons after it
// refer to those slots until the next block replaces them, so entries cannot be reordered.
void Scene_NodeLoop(const ObjectFrame& f, bool skinned) {
  const SceneObject* level = f.level;
  const SceneObject* o = f.object;
  const auto* pos = static_cast<const uint8_t*>(level->positions);
  const auto* nor = static_cast<const uint8_t*>(level->normals);
  const uint8_t* posEnd = pos ? pos + Scene_ArrayBytes(level, pos) : nullptr;
  const uint8_t* norEnd = nor ? nor + Scene_ArrayBytes(level, nor) : nullptr;
  WorkBuffer& w = Work();
  int guard = 1 << 24;
  for (const NodeEntry* e = static_cast<const NodeEntry*>(level->nodes); e && guard-- > 0;
       e = e->next) {
    switch (e->kind) {
      case PRS_NODE_VERTEX_BLOCK: {
        // The entry stores the vertex count less one: param 127 means 128 vertices. The cap keeps
        // writes inside the work buffer.
        const int count = e->param + 1 > kWorkSlots ? kWorkSlots : e->param + 1;
        const bool normals = (e->corners & 1) != 0;
        if (!pos) break;
        if (skinned) {
          // Weighted runs differ in length, so Weighted_Block itself moves the cursor past what it
          // read.
          Weighted_Block(pos, posEnd, false, [](int slot, const float*, float x, float y, float z) {
            Slot_Project(slot, x, y, z);
          });
          if (normals && nor) {
            Weighted_Block(nor, norEnd, true,
                           [&w](int slot, const float*, float x, float y, float z) {
                             w.nx[slot] = x;
                             w.ny[slot] = y;
                             w.nz[slot] = z;
                             // The slot has a new normal, so a result tagged for the old one must
                             // not be reused.
                             w.tagValid[slot] = false;
                           });
          }
        } else {
          // A block past the array's end (a variant with another layout) ends the list.
          if (posEnd - pos < static_cast<ptrdiff_t>(kBlockBytes)) return;
          Block_TransformProject(o, pos, count);
          if (normals && nor && norEnd - nor >= static_cast<ptrdiff_t>(kBlockBytes)) {
            Block_TransformNormals(o, nor, count);
          }
          // Blocks have a fixed size, so the cursor moves a full block however few vertices are in
          // use. Normals move along even when this block ignores them, to stay level with the
          // positions.
          pos += kBlockBytes;
          if (nor) nor += kBlockBytes;
        }
        break;
      }
      case PRS_NODE_BLOCK_POLYGON: {
        const uint8_t* d = NodeData(e);
        // Corner slots sit at every second byte, and the mask keeps them within the 128 slots.
        const float facing = Slot_Facing(d[0] & 127, d[2] & 127, d[4] & 127);
        // A facing of exactly zero is drawn in either mode.
        if (f.reverseFacing ? facing > 0.0f : facing < 0.0f) break;
        Node_DrawBlockPolygon(e, f);
        break;
      }
      case PRS_NODE_SPRITE: Node_DrawSprite(e, f); break;
      case PRS_NODE_INDEXED_POLYGON: Node_DrawIndexedPolygon(e, f); break;
      default: break;
    }
  }
}

// Flattens the object onto its shadow plane along the direction of each light that is on, and
// draws the result in the shadow colour. It works block by block: positions are transformed once,
// then projected and drawn again per light.
void Shadow_DrawObject(const ObjectFrame& frame, bool skinned) {
  const SceneObject* o = frame.object;
  const SceneObject* level = frame.level;
  const SceneObject* world = Scene_ActiveWorld();
  bool any = false;
  for (const SceneLight* l = Scene_Lights(); l; l = l->next)
    any = any || !(l->flags & PRS_LIGHT_FLAG_OFF);
  if (!any || !o->shadowPlane || !level->nodes) return;
  // The plane is six floats: a normal, then a point on the plane, both in world space.
  const float* a = o->shadowPlane;
  const float* q = o->shadowPlane + 3;
  float n[3], wq[3];
  for (int i = 0; i < 3; ++i) {
    n[i] = world->worldMatrix[i][0] * a[0] + world->worldMatrix[i][1] * a[1] +
           world->worldMatrix[i][2] * a[2];
    wq[i] = world->worldMatrix[i][0] * q[0] + world->worldMatrix[i][1] * q[1] +
            world->worldMatrix[i][2] * q[2] + world->worldPosition[i];
  }
  // Chosen so that n . p + D is zero for points on the plane.
  const float D = -(wq[0] * n[0] + wq[1] * n[1] + wq[2] * n[2]);
  ObjectFrame f = frame;
  f.shadow = true;
  f.reverseFacing = true;
  WorkBuffer& w = Work();
  const auto* pos = static_cast<const uint8_t*>(level->positions);
  const uint8_t* posEnd = pos ? pos + Scene_ArrayBytes(level, pos) : nullptr;
  const NodeEntry* e = static_cast<const NodeEntry*>(level->nodes);
  while (e && e->kind != PRS_NODE_VERTEX_BLOCK) e = e->next;
  // Entries ahead of the first vertex block have no positions to refer to and were passed over.
  // Each round takes one block and the entries up to the next.
  while (e) {
    const NodeEntry* block = e;
    const NodeEntry* end = block->next;
    while (end && end->kind != PRS_NODE_VERTEX_BLOCK) end = end->next;
    int count = block->param + 1 > kWorkSlots ? kWorkSlots : block->param + 1;
    bool transformed = false;
    for (const SceneLight* l = Scene_Lights(); l; l = l->next) {
      if (l->flags & PRS_LIGHT_FLAG_OFF) continue;
      // Done once per block, under the first light that is on. The position cursor also advances
      // here, so a repeat would read the wrong block.
      if (!transformed) {
        transformed = true;
        if (!pos) return;
        if (skinned) {
          count = Weighted_Block(pos, posEnd, false,
                                 [&w](int s, const float*, float x, float y, float z) {
                                   w.px[s] = x;
                                   w.py[s] = y;
                                   w.pz[s] = z;
                                 });
        } else {
          if (posEnd - pos < static_cast<ptrdiff_t>(kBlockBytes)) return;
          const float(*m)[4] = o->worldMatrix;
          for (int i = 0; i < count; ++i) {
            float p[3];
            Group_Read(pos, i, p);
            w.px[i] = m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2] + o->worldPosition[0];
            w.py[i] = m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2] + o->worldPosition[1];
            w.pz[i] = m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2] + o->worldPosition[2];
          }
          pos += kBlockBytes;
        }
      }
      const float* L = l->cameraVector;
      // Moving p by s L brings n . p + D to zero. With n (0, 1, 0), D 0, p (0, 10, 0) and L (3,
      // -5, 0), k is 5 and s is 2, so p lands on (6, 0, 0).
      const float k = -(n[0] * L[0] + n[1] * L[1] + n[2] * L[2]);
      for (int i = 0; i < count; ++i) {
        float p[3] = {w.px[i], w.py[i], w.pz[i]};
        // A light nearly parallel to the plane would throw points towards infinity, so the vertex
        // stays where it is.
        if (std::fabs(k) > 0.001f) {
          const float s = (n[0] * p[0] + n[1] * p[1] + n[2] * p[2] + D) / k;
          for (int j = 0; j < 3; ++j) p[j] += s * L[j];
        }
        Slot_Project(i, p[0], p[1], p[2]);
      }
      uint32_t color = o->shadowColor;
      if (l->type == PRS_LIGHT_POINT) {
        // Fades the shadow with the point light's strength at the object: alpha 255 at intensity
        // 128 becomes 32640 >> 8 = 127.
        const uint32_t alpha = ((color >> 24) * static_cast<uint32_t>(l->objectIntensity)) >> 8;
        color = (color & 0x00FFFFFFu) | (alpha << 24);
      }
      f.shadowColor = color;
      float depth;
      // The light keeps its shadow depth as a float's bits in an integer field, so the bits are
      // copied, not converted.
      std::memcpy(&depth, &l->value, 4);
      Pipeline_SetShadowDepth(depth);
      for (const NodeEntry* g = block->next; g != end; g = g->next) {
        if (g->kind == PRS_NODE_BLOCK_POLYGON) {
          const uint8_t* d = NodeData(g);
          if (Slot_Facing(d[0] & 127, d[2] & 127, d[4] & 127) > 0.0f) continue;
          Node_DrawBlockPolygon(g, f);
        } else if (g->kind == PRS_NODE_SPRITE) {
          Node_DrawSprite(g, f);
        } else if (g->kind == PRS_NODE_INDEXED_POLYGON) {
          Node_DrawIndexedPolygon(g, f);
        }
      }
    }
    e = end;
  }
  // Switches the depth off so that polygons drawn later do not take the last light's.
  Pipeline_SetShadowDepth(0.0f);
}

void Scene_FreeFrameBuffers() {
  Sort_FreeBuffers();
  SubObject_Palette().clear();
  // clear alone would keep the memory allocated.
  SubObject_Palette().shrink_to_fit();
}

namespace {
void FreeScene() {
  VertexBuffer_Clear();
  Scene_FreeEverything();
  Scene_FreeFrameBuffers();
}
// Registers the cleanup during static initialisation, so the frame code can reach it through the
// hook.
struct InstallHooks {
  InstallHooks() { Frame_Hooks().freeScene = FreeScene; }
} g_installHooks;
}  // namespace

}  // namespace prs

using namespace prs;

extern "C" {

// Returns 1 when the scene was begun, and 0 without a world, without children under it or when the
// back buffer refuses. The render state is put back even if nothing could be drawn.
int prs_DrawScene(SceneStats* stats) {
  SceneObject* w = Scene_ActiveWorld();
  if (!w) return 0;
  // Comes before the test for children, so the sort buffers are ready even when the world is
  // empty.
  Sort_PrepareBuffers();
  if (!w->firstChild[0]) return 0;
  const TextureHandle source = prs_SetRenderSource(PRS_TEXTURE_NULL);
  const TextureHandle target = prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
  const int zWrite = prs_SetZWrite(1);
  const int zMode = prs_SetZBufferMode(0) & 0xFF;
  const int fog = prs_EnableFog(0);
  g_sceneTimer.Start();
  CVideoOffscreenTexture* back = BackBuffer_Current();
  const bool begun = back && back->BeginScene();
  if (begun) {
    Batch_ResetZMode();
    Batch_ZWriteOn();
    Traverse();
    if (stats) {
      // Added to the caller's totals, which are not cleared here.
      for (int i = 0; i < 3; ++i) stats->counters[i] += Pipeline_Stats()[i];
    }
    back->EndScene();
  }
  g_sceneTimer.Lap();
  prs_EnableFog(fog);
  prs_SetRenderSource(source);
  prs_SetRenderDest(target);
  prs_SetZWrite(zWrite);
  prs_SetZBufferMode(zMode);
  // Polygons drawn after the scene must not inherit the last object's shadow bit or end up in the
  // sort table.
  Pipeline_ObjectFlags() = 0;
  Pipeline_SortSwitch() = 0;
  // Drawing may have left an object's world position as the offset; this derives it again from
  // translation and pivot.
  Transform_UpdateOffset();
  // A scene that could not be begun was not drawn.
  return begun ? 1 : 0;
}

void prs_3dTrans_FromObject(ObjectHandle o) {
  if (!o || !Registry_HasObject(o)) return;
  Batch_Flush();
  Transform_FromObject(o);
}

// Draws one object with the current transform by making it the only child of a blanked world. Both
// records are saved whole and copied back, so changes that drawing or its callbacks make to them
// are lost. The world itself is refused.
void prs_DrawSingleObject(ObjectHandle o) {
  SceneObject* w = Scene_ActiveWorld();
  if (!w || !o || !Registry_HasObject(o) || o == w) return;
  SceneObject savedWorld, savedObject;
  std::memcpy(static_cast<void*>(&savedWorld), w, sizeof savedWorld);
  std::memcpy(static_cast<void*>(&savedObject), o, sizeof savedObject);
  const uint8_t type = w->type;
  std::memset(static_cast<void*>(w), 0, sizeof *w);
  w->type = type;
  // Cut from its own tree first, so that its children and siblings are not drawn with it.
  o->firstChild[0] = o->firstChild[1] = nullptr;
  o->parent = o->nextSibling = o->prevSibling = nullptr;
  prs_AddChildObject(o, w, 0, 0, 0, 0, 10000.0f);
  // The cleared record has a cosine of 0, which is no valid rotation, so angle 0 is written out in
  // full with a cached angle that differs from it.
  for (SceneRotation& r : w->rotations) {
    r.angle = 0.0f;
    r.cachedAngle = 1234.0f;
    r.sine = 0.0f;
    r.cosine = 1.0f;
  }
  // Marks the matrix as given, so the one copied from the current transform below is used instead
  // of one built from the object's rotations.
  o->flags |= PRS_OBJ_FIXED_MATRIX;
  const ObjectTransform& t = Transform_Current();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      o->localMatrix[i][j] = t.r[3 * i + j];
      o->worldMatrix[i][j] = i == j ? 1.0f : 0.0f;
    }
    o->translation[i] = t.translation[i];
    o->pivot[i] = t.pivot[i];
  }
  prs_DrawScene(nullptr);
  std::memcpy(static_cast<void*>(w), &savedWorld, sizeof savedWorld);
  std::memcpy(static_cast<void*>(o), &savedObject, sizeof savedObject);
}

// Writes eight floats per point: the stored position, the camera position and the screen x and y.
// The caller must provide room for every point. The object's world matrix is used as it stands,
// without an update from its parents.
void prs_RotatePointBuffer(ObjectHandle o, void* out) {
  Sort_PrepareBuffers();
  if (!o || !out || !Registry_HasObject(o) || !o->positions || o->positionCount == 0) return;
  if (o->type == PRS_OBJECT_MESH) return;
  auto* rec = static_cast<float*>(out);
  const ProjectionState& s = Projection_State();
  auto emit = [&](const float* p, float x, float y, float z) {
    rec[0] = p[0];
    rec[1] = p[1];
    rec[2] = p[2];
    rec[3] = x;
    rec[4] = y;
    rec[5] = z;
    // For a point in front of the near plane the two screen values are left as the caller had
    // them.
    if (z >= s.nearZ) {
      rec[6] = s.ox + s.zx * x / z;
      rec[7] = s.oy + s.zy * y / z;
    }
    rec += 8;
  };
  const float(*m)[4] = o->worldMatrix;
  auto plain = [&](const uint8_t* base, int count) {
    for (int i = 0; i < count; ++i) {
      float p[3];
      Group_Read(base, i, p);
      emit(p, m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2] + o->worldPosition[0],
           m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2] + o->worldPosition[1],
           m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2] + o->worldPosition[2]);
    }
  };
  const auto* pos = static_cast<const uint8_t*>(o->positions);
  if (o->rootSubObject) {
    SubObject_BuildPalette(o);
    const uint8_t* end = pos + Scene_ArrayBytes(o, pos);
    // Each run starts with a 16-byte head: -2 ends the data, -1 is skipped as a head alone, and
    // anything else is a run that Weighted_Block reads, moving pos past it.
    while (end - pos >= 16) {
      int32_t head;
      std::memcpy(&head, pos, 4);
      if (head == -2) break;
      if (head == -1) {
        pos += 16;
        continue;
      }
      Weighted_Block(pos, end, false,
                     [&](int, const float* p, float x, float y, float z) { emit(p, x, y, z); });
    }
    return;
  }
  if (o->type == PRS_OBJECT_6QM_F) {
    // A BSP object's positions are numbered straight through, so no node entries are needed to
    // find them.
    plain(pos, static_cast<int>(o->positionCount));
    return;
  }
  for (const NodeEntry* e = static_cast<const NodeEntry*>(o->nodes); e; e = e->next) {
    if (e->kind != PRS_NODE_VERTEX_BLOCK) continue;
    plain(pos, e->param + 1);
    // The input moves by whole blocks while the output stays packed: a block of 10 points writes
    // 10 records, then reading resumes 1536 bytes on.
    pos += kBlockBytes;
  }
}

}  // extern "C"
