/*
 * Shared helpers of the scene tests: bytes are added under a file name and then loaded by that
 * name through the public loader, and a builder supplies a small valid quad to load.
 */
#include "renderer/scene/tests/scene_fixture.h"

namespace prs_test {

void SceneTest::TearDown() {
  // Objects go first, while the screen that ScreenTest tears down is still there.
  prs_FreeAllObjects();
  ScreenTest::TearDown();
}

ObjectHandle SceneTest::LoadBytes(const std::string& name, const std::vector<uint8_t>& bytes,
                                  double maxDistance) {
  AddFile(name, bytes);
  return prs_LoadObject(name.c_str(), 7, maxDistance);
}

ZObjectHandle SceneTest::LoadZBytes(const std::string& name, const std::vector<uint8_t>& bytes,
                                    double maxDistance) {
  AddFile(name, bytes);
  return prs_LoadZObject(name.c_str(), 8, maxDistance);
}

std::vector<uint8_t> QuadObject(uint32_t color, uint32_t flags, float radius, bool lit) {
  datakit::SceneRecord r;
  r.type = 0x65;
  r.flags = flags;
  r.groupRadius = r.ownRadius = radius;
  r.positions = r.nodes = true;
  // lit has to agree in four places: this field, the normal array, the vertex block and the
  // polygon's kind.
  r.normals = lit;
  r.positionCount = 4;
  datakit::SceneObjectWriter w;
  w.Header(r);
  w.Positions(datakit::BlockArray({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}));
  if (lit) w.Normals(datakit::BlockArray({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}));
  w.Reserved();
  // Strip order 0, 1, 2, 3 faces a camera looking along +z.
  w.NodeList({datakit::VertexBlockNode(4, lit),
              datakit::BlockPolygonNode(lit ? 1 : 0, 0, {{{0, 1}}, {{1, 1}}, {{2, 1}}, {{3, 1}}})});
  // The corners name colour entry 1, so entry 0 is only a filler.
  w.ColorTable({0, color});
  return w.Finish();
}

}  // namespace prs_test
