// The scene object and mesh readers under fixed-seed damage of valid files from the data kit's
// writers: each damaged file is refused or taken, and what was taken is then drawn, turned
// through the point buffer and freed without a read or write outside a buffer (the
// sanitizers watch).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "renderer/core/registry.h"
#include "renderer/scene/scene_graph.h"
#include "renderer/scene/scene_object_reader.h"
#include "renderer/scene/tests/scene_builders.h"
#include "renderer/scene/tests/scene_fixture.h"
#include "tools/testkit/byte_mutations.h"

namespace prs_test {
namespace {

using datakit::Bytes;

// Eight cube corners that also serve as normals, split over a two-node tree: the root holds the
// face z = -1 (vertices 0 to 3) and its back child the face z = 1 (4 to 7), so drawing has a child
// to descend into.
Bytes BspPair() {
  datakit::SceneRecord r;
  r.type = 0x66;
  r.positions = r.nodes = r.normals = true;
  r.positionCount = r.normalCount = 8;
  r.ownRadius = r.groupRadius = 5.0f;
  r.flags = 0x20;
  datakit::SceneObjectWriter w;
  w.Header(r);
  const std::vector<datakit::Vec3> p = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                        {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
  w.Positions(datakit::GroupArray(p)).Normals(datakit::GroupArray(p));
  datakit::BspSpec root;
  root.polygons = {datakit::IndexedPolygonNode(4, 1, 0, true, {0, 1, 2, 3}, {1, 1, 1, 1})};
  root.back = std::make_unique<datakit::BspSpec>();
  root.back->polygons = {datakit::IndexedPolygonNode(4, 0, 0, false, {4, 5, 6, 7}, {2, 2, 2, 2})};
  return w.BspTree(root).ColorTable({0, 0xFF0000FFu, 0xFF00FF00u}).Finish();
}

// Two sub-objects over weighted runs. Run a names slot 0, with -1 for no second slot; run b blends
// offset 80, the arm, with offset 0, its weights going to the arm and the rest to the root. The
// normals reuse the position runs, so both arrays split at the same vertices.
Bytes Skinned() {
  datakit::SceneRecord r;
  r.type = 0x64;
  r.positions = r.normals = r.nodes = r.rootSubObject = r.textureList = true;
  r.ownRadius = r.groupRadius = 5.0f;
  datakit::SubObjectSpec root, arm;
  arm.slotOffset = 80;
  arm.translation = {0, 1, 0};
  arm.flags = 0x400;
  root.children = {arm};
  datakit::WeightedRun a{0, -1, {{-1, -1, 0, 1}, {1, -1, 0, 1}}};
  datakit::WeightedRun b{80, 0, {{-1, 1, 0, 0.5f}, {1, 1, 0, 0.25f}}};
  datakit::SceneObjectWriter w;
  w.Header(r).Positions(datakit::WeightedArray({{a, b}})).Normals(datakit::WeightedArray({{a, b}}));
  w.Reserved().NodeList({datakit::VertexBlockNode(4, true),
                         datakit::BlockPolygonNode(3, 0, {{{0, 1}}, {{1, 1}}, {{2, 1}}, {{3, 1}}},
                                                   {{{0, 0}}, {{1, 0}}, {{0, 1}}, {{1, 1}}})});
  w.SubObjectTable(2).SubObjectTree({root}).TextureList({9}).ColorTable({0, 0xFFFFFFFFu});
  return w.Finish();
}

// A two-triangle mesh close to the accepted limits: the shorts scale by 0.01 to corners at -1 and
// 1, normal index 251 is the last one allowed, and the primitives use texture slots 0 and 1 with
// one triangle each, which takes all six indexes.
Bytes Mesh() {
  datakit::MeshWriter m;
  m.Palette({0xFF0000FFu, 0xFF00FF00u}).Box({-1, -1, -1}, {2, 2, 2});
  m.PositionsShort(0.01f, {{-100, -100, 0}, {100, -100, 0}, {-100, 100, 0}, {100, 100, 0}});
  m.TexCoords16({0, 0xFFFF, 0xFFFF0000u, 0xFFFFFFFFu}).PaletteColors({0, 1, 1, 0});
  m.NormalIndexes({0, 11, 100, 251}).Indices({0, 1, 2, 1, 3, 2});
  m.Primitives({{0, 1}, {1, 1}}).TextureList({4, 5}).NormalCone({0, 0, -1}, 0.5f).Draw();
  return m.Finish();
}

class SceneDamageTest : public SceneTest {};

TEST_F(SceneDamageTest, ReadersRefuseOrSurviveDamagedFiles) {
  ASSERT_NE(Open(640, 480, 32, 1), nullptr);
  prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
  prs_SetScreenDimensions(0, 0, 640, 480, 1.0f, 100.0f);
  prs_InitSorttable(8, 1 << 16);
  prs_AddDirectionalLight(0, 0, 1, 0xFFFFFFFFu, 0);
  prs_AddPointLight(0, 2, 4, 0xFFFF0000u, 0, 200);
  WorldHandle world = prs_CreateWorld();
  struct Format {
    const char* name;
    Bytes valid;
    bool mesh;
    uint32_t flags;
  } formats[] = {
      {"quad", QuadObject(0xFF808080u, 0, 2.0f, true), false, 0x40000},
      {"box", BoxObject({1, 1, 1}, {1, 2, 3, 4, 5, 6}), false, 0},
      {"shadow box", BoxObject({1, 1, 1}, {1, 2, 3, 4, 5, 6}), false, 0x10000},
      {"bsp", BspPair(), false, 0x4000},
      {"skinned", Skinned(), false, 0},
      {"skinned shadow", Skinned(), false, 0x10000},
      {"mesh", Mesh(), true, 0},
  };
  // Normal (0, 1, 0), then a point on the plane, (0, -2, 0). Objects keep the pointer, so the
  // array has to outlive them.
  static float plane[6] = {0, 1, 0, 0, -2, 0};
  std::vector<float> points(8 * 4096);
  for (const Format& f : formats) {
    // Seeded again for each format, so adding or reordering table rows leaves the damage done to
    // the others unchanged.
    testkit::ByteMutator mutator(0x5CE7E001u);
    int taken = 0;
    for (int i = 0; i < 400; ++i) {
      const Bytes b =
          i == 0 ? f.valid : mutator.Next(f.valid, {4, 8, 16, 44, 68, 80, 268, 324, 328, 1536});
      prs::SceneBlock* block = f.mesh ? prs::SceneObjectReader_Mesh(b.data(), b.size())
                                      : prs::SceneObjectReader_Tagged(b.data(), b.size());
      if (i == 0) {
        ASSERT_NE(block, nullptr) << f.name;
      }
      if (!block) continue;
      ++taken;
      SceneObject* o = block->record;
      prs::Registry_AddObject(o);
      // Damaged distances and radii could hide the object, so they are overwritten: a squared
      // reach of 1.0e6 is 1000 units, far beyond the z of 4.
      o->chain.maxDistanceSquared = 1.0e6f;
      o->chain.next = nullptr;
      o->flags = (o->flags & ~0x7u) | f.flags;
      o->shadowPlane = plane;
      o->ownRadius = o->groupRadius = 100.0f;
      prs::SceneObject_SetDefaultRotations(o);
      ASSERT_EQ(prs_AddChildObject(o, world, 0.1f, 0.2f, 4.0f, 0, 100.0f), o);
      o->rotations[1].angle = 0.3f * i;
      prs_DrawScene(nullptr);
      // points has 8 floats for each of 4096 vertices. A damaged count can be larger, so a 6QM_F
      // object above that is not written out.
      if (o->positionCount <= 4096 || o->type != PRS_OBJECT_6QM_F) {
        prs_RotatePointBuffer(o, points.data());
      }
      prs_FreeObject(o);
    }
    // Pass 0, the undamaged file, accounts for one, so more than one means that damaged files were
    // drawn too and not just refused.
    EXPECT_GT(taken, 1) << f.name;
  }
}

}  // namespace
}  // namespace prs_test
