#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "renderer/core/d3d_batch.h"
#include "renderer/core/render_state.h"
#include "renderer/scene/node_drawers.h"
#include "renderer/scene/polygon_pipeline.h"
#include "renderer/scene/scene_graph.h"
#include "renderer/scene/tests/scene_fixture.h"

namespace prs_test {
namespace {

class NodeDrawersTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_NE(Open(640, 480, 32, 1), nullptr);
    prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
    prs_SetScreenDimensions(0, 0, 640, 480, 1.0f, 100.0f);
    world = prs_CreateWorld();
  }
  std::vector<uint32_t> Colors() {
    const prs::BatchView v = prs::Batch_View();
    std::vector<uint32_t> out;
    for (int i = 0; i < v.vertexCount; ++i) out.push_back(v.vertices[i].diffuse);
    return out;
  }
  void Draw() {
    prs::Batch_Flush();
    prs_DrawScene(nullptr);
  }
  WorldHandle world = nullptr;
};

TEST_F(NodeDrawersTest, CornerLightingLanes) {
  prs_SetLightColorAmbient(0);
  LightHandle l = prs_AddDirectionalLight(0, 0, 1, 0xFF808080u, 0);
  l->cameraVector[0] = 0;
  l->cameraVector[1] = 0;
  l->cameraVector[2] = -255.0f;  // towards a normal of (0, 0, -1)
  prs::Pipeline_UnpackAmbient();
  struct Case {
    const char* what;
    float nz;
    uint32_t ambient, color, out;
  } cases[] = {
      // A light adds its colour times the cosine: lanes (255 x 0xFF) >> 8 = 254 for alpha and
      // (255 x 0x80) >> 8 = 127, which then scale the corner colour: 0xFD, 0x7E.
      {"facing", -1, 0, 0xFFFFFFFFu, 0xFD7E7E7Eu},
      {"facing away adds nothing", 1, 0, 0xFFFFFFFFu, 0},
      // Ambient plus light saturate at 255 before the modulation.
      {"saturated", -1, 0xFFFFFFFFu, 0x80402010u, 0x7F3F1F0Fu},
  };
  for (const Case& c : cases) {
    prs_SetLightColorAmbient(c.ambient);
    prs::Pipeline_UnpackAmbient();
    EXPECT_EQ(prs::Light_Corner(c.color, 0, 0, c.nz), c.out) << c.what;
  }
  // No light and full ambient: each channel becomes (c x 255) >> 8.
  l->flags |= PRS_LIGHT_FLAG_OFF;
  EXPECT_EQ(prs::Light_Corner(0xFF804000u, 0, 0, -1), 0xFE7F3F00u);
}

TEST_F(NodeDrawersTest, LitQuadUsesTheLightsAndTheCache) {
  prs_SetLightColorAmbient(0xFF000000u);
  prs_AddDirectionalLight(0, 0, 1, 0xFFFFFFFFu, 0);  // shining along +z onto the quad
  ObjectHandle o = LoadBytes("lit.6qm", QuadObject(0xFFFFFFFFu, 0, 2.0f, true));
  ASSERT_NE(o, nullptr);
  prs_AddChildObject(o, world, 0, 0, 10, 0, 2.0f);
  Draw();
  const std::vector<uint32_t> c = Colors();
  ASSERT_EQ(c.size(), 4u);
  // Alpha: the ambient 255 saturates. Colour: the product N . L of the unit normal and the
  // 255-long light vector comes to 254.99, truncated to 254; (254 x 255) >> 8 = 253 per lane,
  // then (0xFF x 253) >> 8 = 0xFC.
  for (uint32_t v : c) EXPECT_EQ(v, 0xFEFCFCFCu);
}

TEST_F(NodeDrawersTest, SpritesAtAndInFrontOfNear) {
  datakit::SceneRecord r;
  r.type = 0x65;
  r.nodes = r.textureList = true;
  r.ownRadius = r.groupRadius = 1.0e6f;
  datakit::SceneObjectWriter w;
  w.Header(r);
  const std::array<std::array<float, 2>, 4> uv = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  w.NodeList({datakit::SpriteNode({0, 0, 0}, 0.5f, 0.5f, 0xFF00FF00u, 0, uv)});
  w.TextureList({5});
  ObjectHandle o = LoadBytes("sprite.6qm", w.Finish());
  ASSERT_NE(o, nullptr);
  prs_AddChildObject(o, world, 0, 0, 1.0f, 0, 1.0e6f);
  struct Case {
    float z;
    size_t vertices;
  } cases[] = {{1.0f, 4}, {0.999f, 0}, {10.0f, 4}, {100.5f, 0}};
  for (const Case& c : cases) {
    o->translation[2] = c.z;
    Draw();
    EXPECT_EQ(Colors().size(), c.vertices) << c.z;
  }
  // The game's own sprite chain: a record beginning with a sprite entry, linked in place.
  SpriteEntry a{}, b{};
  a.head.kind = b.head.kind = PRS_NODE_SPRITE;
  a.head.next = &b.head;
  a.color = 0xFF0000FFu;
  b.color = 0xFFFF0000u;
  b.centre[0] = 1.0f;
  a.halfWidth = a.halfHeight = b.halfWidth = b.halfHeight = 0.25f;
  b.textureIndex = 7;  // past the list: drawn without a texture, never read past it
  o->nodes = &a;
  o->translation[2] = 10.0f;
  Draw();
  const std::vector<uint32_t> colors = Colors();
  ASSERT_EQ(colors.size(), 8u);
  EXPECT_EQ(colors[0], 0xFF0000FFu);
  EXPECT_EQ(colors[4], 0xFFFF0000u);
  o->nodes = nullptr;
}

// A BSP object of two parallel quads split by the plane z = 0, both facing its negative side
// (side bit set): the walk order decides which one reaches the batch first.
std::vector<uint8_t> BspObject(uint32_t flags) {
  datakit::SceneRecord r;
  r.type = 0x66;
  r.flags = flags;
  r.positions = r.nodes = true;
  r.positionCount = 8;
  r.ownRadius = r.groupRadius = 5.0f;
  datakit::SceneObjectWriter w;
  w.Header(r);
  w.Positions(datakit::GroupArray({{-1, -1, -1},
                                   {1, -1, -1},
                                   {-1, 1, -1},
                                   {1, 1, -1},
                                   {-1, -1, 1},
                                   {1, -1, 1},
                                   {-1, 1, 1},
                                   {1, 1, 1}}));
  datakit::BspSpec root;
  root.normal = {0, 0, 1};
  root.back = std::make_unique<datakit::BspSpec>();
  root.back->normal = {0, 0, 1};
  root.back->distance = 1;
  root.back->polygons = {datakit::IndexedPolygonNode(4, 0, 0, true, {0, 1, 2, 3}, {1, 1, 1, 1})};
  root.front = std::make_unique<datakit::BspSpec>();
  root.front->normal = {0, 0, 1};
  root.front->distance = -1;
  root.front->polygons = {datakit::IndexedPolygonNode(4, 0, 0, true, {4, 5, 6, 7}, {2, 2, 2, 2})};
  w.BspTree(root);
  w.ColorTable({0, 0xFF0000FFu, 0xFF00FF00u});
  return w.Finish();
}

TEST_F(NodeDrawersTest, BspWalkOrders) {
  struct Case {
    uint32_t flags;
    uint32_t first;
  } cases[] = {
      // The eye at z = -10 in object space lies on the back side of z = 0: back to front draws
      // the far (z = +1) quad first, front to back the near one.
      {0, 0xFF00FF00u},
      {PRS_OBJ_BSP_FRONT_TO_BACK, 0xFF0000FFu},
      {PRS_OBJ_OBJECT_SPACE_CULL, 0xFF00FF00u},
  };
  int i = 0;
  for (const Case& c : cases) {
    ObjectHandle o = LoadBytes("bsp" + std::to_string(i++) + ".6qm", BspObject(c.flags));
    ASSERT_NE(o, nullptr);
    prs_AddChildObject(o, world, 0, 0, 10, 0, 5.0f);
    Draw();
    const std::vector<uint32_t> colors = Colors();
    ASSERT_EQ(colors.size(), 8u) << c.flags;
    EXPECT_EQ(colors[0], c.first) << c.flags;
    prs_FreeObject(o);
  }
}

}  // namespace
}  // namespace prs_test
