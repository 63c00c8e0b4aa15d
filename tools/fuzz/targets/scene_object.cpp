// Scene object files: loaded as an object and as a level-of-detail variant through the
// archive, hung below a world, moved through the hierarchy, turned through the point buffer,
// cloned and freed.
#include <vector>

#include "renderer/include/prismara.h"
#include "renderer/include/prs_scene_types.h"
#include "renderer/scene/tests/scene_builders.h"
#include "tools/fuzz/targets/folder_archive.h"
#include "tools/fuzz/targets/renderer_start.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zwfuzz::StartRendererOnce();
  zwfuzz::FolderArchive archive("fuzz.6qm", data, size);
  prs_SetArchive(archive.get());
  WorldHandle world = prs_CreateWorld();
  ObjectHandle o = prs_LoadObject("fuzz.6qm", 1, 100.0);
  ZObjectHandle z = prs_LoadZObject("fuzz.6qm", 2, 200.0);
  if (o) {
    if (z) prs_AddZObjectToObject(z, o);
    prs_AddChildObject(o, world, 0, 0, 10, 0, 5.0f);
    ObjectHandle clone = prs_CloneObject(o);
    if (clone) prs_AddChildObject(clone, o, 1, 0, 0, 1, 5.0f);
    prs_RecalcHirarchy();
    // One 32-byte record per vertex; an object has at most one vertex per 12 array bytes
    // and 128 per block.
    std::vector<float> points((o->arrayBytes[0] / 12 + 256) * 8);
    prs_RotatePointBuffer(o, points.data());
    prs_DrawScene(nullptr);
    prs_FreeObject(o);
    if (clone) prs_FreeObject(clone);
  }
  if (z) prs_FreeZObject(z);
  prs_FreeAllObjects();
  prs_SetArchive(nullptr);
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  seeds.Add("box.6qm", prs_test::BoxObject({1, 2, 1}, {0xFF808080u, 0xFF404040u}));
  seeds.Add("ground.6qm", prs_test::GroundObject(3, 1.0f, 0xFF00FF00u, 0xFF008000u, true, 5));
  seeds.Add("particles.6qm", prs_test::ParticleObject(7));
  datakit::SceneRecord bsp;
  bsp.type = 0x66;
  bsp.positions = bsp.nodes = true;
  bsp.positionCount = 4;
  datakit::BspSpec root;
  root.polygons = {datakit::IndexedPolygonNode(4, 0, 0, true, {0, 1, 2, 3}, {1, 1, 1, 1})};
  root.back = std::make_unique<datakit::BspSpec>();
  datakit::SceneObjectWriter w;
  w.Header(bsp).Positions(datakit::GroupArray({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
  seeds.Add("bsp.6qm", w.BspTree(root).ColorTable({0, 0xFFFF0000u}).Finish());
  datakit::SceneRecord skinned;
  skinned.type = 0x64;
  skinned.positions = skinned.nodes = skinned.rootSubObject = true;
  skinned.positionCount = 2;
  datakit::SubObjectSpec arm;
  arm.slotOffset = 80;
  datakit::SubObjectSpec rootPart;
  rootPart.children = {arm};
  datakit::WeightedRun run{0, 80, {{0, 0, 0, 0.5f}, {1, 0, 0, 1.0f}}};
  datakit::SceneObjectWriter s;
  s.Header(skinned).Positions(datakit::WeightedArray({{run}}));
  s.NodeList({datakit::VertexBlockNode(2, false)}).SubObjectTable(2).SubObjectTree({rootPart});
  seeds.Add("skinned.6qm", s.Finish());
}
