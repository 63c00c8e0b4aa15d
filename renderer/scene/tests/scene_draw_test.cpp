/*
 * Tests the scene walk from object tree to batched vertices: matrices, visibility, detail levels,
 * sub-object blending, draw order and shadows. The fixture opens a 640 by 480 screen and creates a
 * world; the drawing tests hang objects in it, draw, and read back the colours left in the batch
 * or the visits noted by a callback. Where order or choice matters the quads differ in colour, so
 * a colour tells which one was drawn. Draw flushes the batch first, or vertices of the previous
 * scene would still be counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "renderer/core/d3d_batch.h"
#include "renderer/core/render_state.h"
#include "renderer/scene/hierarchy.h"
#include "renderer/scene/projection.h"
#include "renderer/scene/tests/scene_fixture.h"

namespace prs_test {
namespace {

std::vector<SceneObject*> g_visited;
void Record(SceneObject* o) { g_visited.push_back(o); }

class SceneDrawTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_NE(Open(640, 480, 32, 1), nullptr);
    prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
    prs_SetScreenDimensions(0, 0, 640, 480, 1.0f, 100.0f);
    // At this zoom half the view's width at z = 10 is 320 / 640 * 10 = 5 units, which decides what
    // counts as outside in the tests below.
    prs_SetZoomFactor(640.0f, 640.0f);  // level-of-detail scale 1
    g_visited.clear();
    world = prs_CreateWorld();
  }
  void TearDown() override {
    prs_CleanupSorttable();
    SceneTest::TearDown();
  }
  // The diffuse colours of the vertices the last scene left in the batch.
  std::vector<uint32_t> Colors() {
    const prs::BatchView v = prs::Batch_View();
    std::vector<uint32_t> out;
    for (int i = 0; i < v.vertexCount; ++i) out.push_back(v.vertices[i].diffuse);
    return out;
  }
  ObjectHandle Quad(const std::string& name, uint32_t color, uint32_t flags, float z) {
    ObjectHandle o = LoadBytes(name, QuadObject(color, flags), 1000.0);
    EXPECT_NE(o, nullptr);
    return prs_AddChildObject(o, world, 0, 0, z, 0, 2.0f);
  }
  void Draw() {
    prs::Batch_Flush();
    prs_DrawScene(nullptr);
  }
  WorldHandle world = nullptr;
};

TEST_F(SceneDrawTest, RotationOrderZeroTurnsXIntoY) {
  // Only the last entry is turned, by pi/2, so the x axis lands on y: column 0 is (cos, sin, 0) =
  // (0, 1, 0).
  SceneRotation r[3] = {{0, 1234.0f, 0, 1}, {0, 1234.0f, 0, 1}, {1.5707964f, 1234.0f, 0, 1}};
  prs::Rotation_UpdateSines(r);
  float m[3][4] = {};
  prs::Rotation_BuildLocal(0, r, m);
  EXPECT_NEAR(m[0][0], 0.0f, 1e-6);  // (1, 0, 0) -> column 0
  EXPECT_NEAR(m[1][0], 1.0f, 1e-6);
  EXPECT_NEAR(m[2][0], 0.0f, 1e-6);
  // Every order builds a rotation: rows of length 1.
  for (int order = 0; order < 6; ++order) {
    SceneRotation q[3] = {{0.3f, 1234.0f, 0, 1}, {-1.1f, 1234.0f, 0, 1}, {2.0f, 1234.0f, 0, 1}};
    prs::Rotation_UpdateSines(q);
    prs::Rotation_BuildLocal(order, q, m);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(m[i][0] * m[i][0] + m[i][1] * m[i][1] + m[i][2] * m[i][2], 1.0f, 1e-5) << order;
    }
  }
}

TEST_F(SceneDrawTest, HierarchyPassVisitsEverythingAndKeepsFixedMatrices) {
  ObjectHandle a = prs_AddNullObject(world, 0, 0, 500, 0, 1.0f);  // far outside the view
  ObjectHandle b = prs_AddNullObject(a, 1, 0, 0, 1, 1.0f);
  b->rotations[2].angle = 1.5707964f;
  // With this flag the angle just given to b must not reach its local matrix. Its translation of 1
  // along x still applies, and the world's half turn makes that -1.
  b->flags |= PRS_OBJ_FIXED_MATRIX;
  world->rotations[1].angle = 3.1415927f;
  prs_RecalcHirarchy();
  // b keeps its identity local matrix but follows the world's half turn about y.
  EXPECT_NEAR(b->localMatrix[1][0], 0.0f, 1e-6);
  EXPECT_NEAR(b->worldMatrix[0][0], -1.0f, 1e-6);
  EXPECT_NEAR(a->worldPosition[2], -500.0f, 1e-3);
  EXPECT_NEAR(b->worldPosition[0], -1.0f, 1e-3);
}

TEST_F(SceneDrawTest, BlendedVerticesFollowTheirWeights) {
  // The palette is shared state that outlives the test, so it is filled by hand here and cleared
  // at the end. Both slots have identity rotations and differ only in x, so the result shows the
  // blend alone.
  auto& palette = prs::SubObject_Palette();
  palette.assign(2, prs::PaletteSlot{});
  for (int s = 0; s < 2; ++s) {
    for (int i = 0; i < 3; ++i) palette[s].rot[i][i] = 1.0f;
  }
  palette[0].pos[0] = 10.0f;
  palette[1].pos[0] = 20.0f;
  // Offsets 0 and 80 name palette slots 0 and 1. The weight belongs to the first and the remainder
  // to the second: 0.25 * 10 + 0.75 * 20 = 17.5.
  datakit::WeightedRun run{0, 80, {{0, 0, 5, 1.0f}, {0, 0, 5, 0.0f}, {0, 0, 5, 0.25f}}};
  const datakit::Bytes a = datakit::WeightedArray({{run}});
  const uint8_t* cursor = a.data();
  std::vector<float> xs;
  const int n =
      prs::Weighted_Block(cursor, a.data() + a.size(), false,
                          [&](int, const float*, float x, float, float) { xs.push_back(x); });
  ASSERT_EQ(n, 3);
  EXPECT_FLOAT_EQ(xs[0], 10.0f);
  EXPECT_FLOAT_EQ(xs[1], 20.0f);
  EXPECT_FLOAT_EQ(xs[2], 17.5f);
  palette.clear();
}

TEST_F(SceneDrawTest, WalkRulesOfTheTwoSpheresAndTheTwoLists) {
  // a's own sphere lies left of the view, its group sphere covers it.
  ObjectHandle a = prs_AddNullObject(world, -100, 0, 10, 0, 1000.0f);
  ObjectHandle b = prs_AddNullObject(a, 100, 0, 0, 0, 1.0f);
  ObjectHandle c = prs_AddNullObject(a, 100, 0, 0, 1, 1.0f);
  for (ObjectHandle o : {a, b, c}) o->preDraw = Record;
  // Only a's group sphere is in view, so its list 0 (b) is walked and its list 1 (c) is not. a
  // itself is recorded although its own sphere is outside, as preDraw does not depend on that
  // sphere.
  EXPECT_EQ(prs_DrawScene(nullptr), 1);
  EXPECT_EQ(a->visibleOwn, 0);
  EXPECT_EQ(a->visibleGroup, 0x80);
  EXPECT_EQ(g_visited, (std::vector<SceneObject*>{a, b}));
  // Visible but without a level (a null object): not drawn, its list 1 still walked.
  g_visited.clear();
  // a's own sphere is now in view, which opens list 1, and that list is walked before list 0. c
  // still sits at x = 100, outside the view, and is recorded nonetheless.
  a->translation[0] = 0;
  b->translation[0] = 0;
  prs_DrawScene(nullptr);
  EXPECT_EQ(g_visited, (std::vector<SceneObject*>{a, c, b}));
  // An empty list 0 draws nothing even with objects in list 1.
  prs_RemoveChildObject(a);
  prs_AddChildObject(a, world, 0, 0, 10, 1, 1000.0f);
  EXPECT_EQ(prs_DrawScene(nullptr), 0);
  prs_SetActiveWorld(nullptr);
  EXPECT_EQ(prs_DrawScene(nullptr), 0);
}

TEST_F(SceneDrawTest, DeferredObjectsComeAfterTheSortedPolygons) {
  ASSERT_EQ(prs_InitSorttable(8, 1 << 16), 1);
  // Added in the reverse of the order expected in the batch. Each quad leaves 4 vertices, so the
  // three colours start at 0, 4 and 8.
  Quad("late.6qm", 0xFF0000FFu, PRS_OBJ_DRAW_LATE, 8.0f);
  Quad("sorted.6qm", 0xFF00FF00u, PRS_OBJ_SORTED, 12.0f);
  Quad("plain.6qm", 0xFFFF0000u, 0, 20.0f);
  Draw();
  const std::vector<uint32_t> c = Colors();
  ASSERT_EQ(c.size(), 12u);
  EXPECT_EQ(c[0], 0xFFFF0000u);  // walked
  EXPECT_EQ(c[4], 0xFF00FF00u);  // sorted, after the walk
  EXPECT_EQ(c[8], 0xFF0000FFu);  // deferred, last
}

TEST_F(SceneDrawTest, LevelOfDetailByScaledDistance) {
  ObjectHandle o = LoadBytes("near.6qm", QuadObject(0xFF111111u), 20.0);
  ZObjectHandle z = LoadZBytes("far.6qm", QuadObject(0xFF222222u), 50.0);
  ASSERT_TRUE(o && z);
  // The object serves up to distance 20 and the chained variant up to 50; past both nothing is
  // drawn. At zoom 1280 the z of 30 counts as 15, back within the first range.
  ASSERT_EQ(prs_AddZObjectToObject(z, o), 1);
  prs_AddChildObject(o, world, 0, 0, 10, 0, 2.0f);
  struct Case {
    float z, zoom;
    std::vector<uint32_t> colors;
  } cases[] = {
      {10, 640, {0xFF111111u}},
      {30, 640, {0xFF222222u}},
      {60, 640, {}},
      // Twice the zoom halves the distance the choice sees.
      {30, 1280, {0xFF111111u}},
  };
  for (const Case& c : cases) {
    prs_SetZoomFactor(c.zoom, c.zoom);
    o->translation[2] = c.z;
    Draw();
    const std::vector<uint32_t> got = Colors();
    std::set<uint32_t> distinct(got.begin(), got.end());
    EXPECT_EQ(std::vector<uint32_t>(distinct.begin(), distinct.end()), c.colors) << c.z;
  }
}

TEST_F(SceneDrawTest, PointBufferAndTransformFromAnObject) {
  ObjectHandle o = LoadBytes("points.6qm", QuadObject(0xFFFFFFFFu), 1000.0);
  ASSERT_NE(o, nullptr);
  prs_AddChildObject(o, world, 1, 2, 10, 0, 2.0f);
  o->rotations[2].angle = 1.5707964f;  // a quarter turn about z
  prs_RecalcHirarchy();
  // Eight floats a vertex: 0 to 2 the stored position, 3 to 5 the transformed one, 6 and 7 the
  // screen position. Screen x is 320 + 128 = 448; screen y grows downwards, so it is 240 - 192 =
  // 48.
  float out[4][8] = {};
  prs_RotatePointBuffer(o, out);
  // Vertex 1 (1, -1, 0) turns to (1, 1, 0) and moves by (1, 2, 10).
  EXPECT_FLOAT_EQ(out[1][0], 1.0f);
  EXPECT_FLOAT_EQ(out[1][1], -1.0f);
  EXPECT_NEAR(out[1][3], 2.0f, 1e-5);
  EXPECT_NEAR(out[1][4], 3.0f, 1e-5);
  EXPECT_NEAR(out[1][5], 10.0f, 1e-5);
  EXPECT_NEAR(out[1][6], 320.0f + 640.0f * 2.0f / 10.0f, 1e-3);
  EXPECT_NEAR(out[1][7], 240.0f - 640.0f * 3.0f / 10.0f, 1e-3);
  prs_3dTrans_FromObject(o);
  float x = 1, y = -1, z = 0;
  prs::Transform_Point(&x, &y, &z);
  EXPECT_NEAR(x, 2.0f, 1e-5);
  EXPECT_NEAR(y, 3.0f, 1e-5);
  EXPECT_NEAR(z, 10.0f, 1e-5);
  prs_RotatePointBuffer(o, nullptr);  // nothing to write into: nothing happens
}

TEST_F(SceneDrawTest, SubObjectPaletteWithItsExtraMatrix) {
  datakit::SceneRecord r;
  r.type = 0x64;
  r.positions = r.nodes = r.rootSubObject = true;
  r.positionCount = 4;  // the point buffer writes nothing for an object without vertices
  r.ownRadius = r.groupRadius = 5.0f;
  datakit::SubObjectSpec root, arm;
  arm.slotOffset = 80;
  arm.translation = {0, 1, 0};
  arm.flags = 0x400;
  arm.extraMatrix = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};  // doubles x
  root.children = {arm};
  datakit::WeightedRun single{0, -1, {{-1, -1, 0, 1}, {1, -1, 0, 1}}};
  datakit::WeightedRun blended{80, 0, {{-1, 1, 0, 0.5f}, {1, 1, 0, 0.25f}}};
  datakit::SceneObjectWriter w;
  w.Header(r).Positions(datakit::WeightedArray({{single, blended}}));
  w.Reserved().NodeList({datakit::VertexBlockNode(4, false)});
  w.SubObjectTable(2).SubObjectTree({root});
  ObjectHandle o = LoadBytes("arm.6qm", w.Finish(), 1000.0);
  ASSERT_NE(o, nullptr);
  prs_AddChildObject(o, world, 0, 0, 10, 0, 5.0f);
  prs_RecalcHirarchy();
  float out[4][8] = {};
  prs_RotatePointBuffer(o, out);
  // The first run stays with the root and only moves by z = 10. For vertex 2 the arm gives (-2, 2)
  // and the root (-1, 1), half each: (-1.5, 1.5). For vertex 3 the arm gives (2, 2) with weight
  // 0.25 and the root (1, 1) with 0.75: (1.25, 1.25).
  const float expected[4][3] = {{-1, -1, 10}, {1, -1, 10}, {-1.5f, 1.5f, 10}, {1.25f, 1.25f, 10}};
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[i][3 + k], expected[i][k], 1e-5) << i << " " << k;
  }
}

TEST_F(SceneDrawTest, VariantsOfAnotherLayoutDrawNothing) {
  // A BSP variant behind a node-list object, and a variant whose arrays are weighted runs
  // (much shorter than a plain block): neither is read as the other layout.
  datakit::SceneRecord bsp;
  bsp.type = 0x66;
  bsp.nodes = true;
  datakit::SceneObjectWriter bw;
  datakit::BspSpec root;
  bw.Header(bsp).BspTree(root);
  datakit::SceneRecord skinned;
  // The same type as the quad it is attached to, so comparing types is not enough: only the
  // weighted arrays and sub-objects tell the two layouts apart.
  skinned.type = 0x65;
  skinned.positions = skinned.nodes = skinned.rootSubObject = true;
  datakit::SceneObjectWriter sw;
  sw.Header(skinned).Positions(datakit::WeightedArray({{{0, -1, {{0, 0, 0, 1}}}}}));
  sw.NodeList({datakit::VertexBlockNode(1, false)}).SubObjectTable(1).SubObjectTree({{}});
  const std::vector<uint8_t> variants[] = {bw.Finish(), sw.Finish()};
  int i = 0;
  for (const std::vector<uint8_t>& bytes : variants) {
    const std::string n = std::to_string(i++);
    ObjectHandle o = LoadBytes("base" + n + ".6qm", QuadObject(0xFF123456u), 5.0);
    ZObjectHandle z = LoadZBytes("variant" + n + ".6qm", bytes, 100.0);
    ASSERT_TRUE(o && z) << n;
    ASSERT_EQ(prs_AddZObjectToObject(z, o), 1);
    // At z = 20 the base, good to 5, is out of range and the variant, good to 100, is chosen.
    prs_AddChildObject(o, world, 0, 0, 20, 0, 2.0f);
    Draw();
    EXPECT_TRUE(Colors().empty()) << n;
    prs_FreeObject(o);
  }
}

class ShadowTest : public SceneDrawTest {
 protected:
  ObjectHandle ShadowQuad() {
    ObjectHandle o = LoadBytes("shadow.6qm", QuadObject(0xFFFFFFFFu, PRS_OBJ_SHADOW), 1000.0);
    EXPECT_NE(o, nullptr);
    o->shadowColor = 0x78000000u;
    o->shadowPlane = plane_;
    return prs_AddChildObject(o, world, 0, 0, 10, 0, 2.0f);
  }
  // A light takes its shadow depth as an int holding the bits of a float; memcpy moves them
  // without breaking the aliasing rules.
  static int Bits(float f) {
    int v;
    std::memcpy(&v, &f, 4);
    return v;
  }
  // Objects point at this member, so they must be freed in TearDown, before the fixture is
  // destroyed.
  float plane_[6] = {0, 1, 0, 0, -2, 0};  // the floor y = -2
};

TEST_F(ShadowTest, OncePerEnabledLight) {
  ShadowQuad();
  LightHandle l1 = prs_AddDirectionalLight(0, -1, -1, 0xFFFFFFFFu, Bits(50.0f));
  Draw();
  const size_t one = Colors().size();
  ASSERT_GT(one, 0u);
  // The quad is white, so finding just the shadow colour shows that the object itself is not
  // drawn.
  for (uint32_t c : Colors()) EXPECT_EQ(c, 0x78000000u);
  // Shadow vertices sit at the light's shadow depth (its value read as a float).
  for (int i = 0; i < prs::Batch_View().vertexCount; ++i) {
    EXPECT_FLOAT_EQ(prs::Batch_View().vertices[i].rhw, 1.0f / 50.0f);
  }
  LightHandle l2 = prs_AddDirectionalLight(0.2f, -1, -1, 0xFFFFFFFFu, Bits(50.0f));
  Draw();
  EXPECT_EQ(Colors().size(), 2 * one);
  l2->flags |= PRS_LIGHT_FLAG_OFF;
  Draw();
  EXPECT_EQ(Colors().size(), one);
  l1->flags |= PRS_LIGHT_FLAG_OFF;
  Draw();
  EXPECT_EQ(Colors().size(), 0u);
}

TEST_F(ShadowTest, PointLightIntensityScalesTheAlpha) {
  ShadowQuad();
  // 255 units from the object: the per-object intensity is the intensity itself.
  prs_AddPointLight(0, 153, 214, 0xFFFFFFFFu, Bits(50.0f), 128);
  // The offset from object to light is (0, 153, 204), length 255. Intensity 128 then takes alpha
  // 120 (0x78) to 60 (0x3C) and leaves the black colour alone.
  Draw();
  const std::vector<uint32_t> c = Colors();
  ASSERT_FALSE(c.empty());
  for (uint32_t v : c) EXPECT_EQ(v, 0x3C000000u);  // 0x78 halved
}

}  // namespace
}  // namespace prs_test
