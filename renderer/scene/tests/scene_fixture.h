// Shared helpers of the scene tests: files written with the data kit's writers and loaded
// through the library, and a headless screen with a camera.
#pragma once

#include <string>
#include <vector>

#include "renderer/core/tests/screen_fixture.h"
#include "renderer/include/prs_scene_types.h"
#include "tools/datakit/mesh_writer.h"
#include "tools/datakit/scene_object_writer.h"

namespace prs_test {

class SceneTest : public ScreenTest {
 protected:
  void TearDown() override;
  // Writes the bytes as a file of the test's archive and loads it as an object.
  ObjectHandle LoadBytes(const std::string& name, const std::vector<uint8_t>& bytes,
                         double maxDistance = 1000.0);
  ZObjectHandle LoadZBytes(const std::string& name, const std::vector<uint8_t>& bytes,
                           double maxDistance);
};

// A one-block object of kind 'e': a quad (two triangles as one 4-corner polygon) of the given
// colour at z = 0, size 2, facing -z (towards a camera looking along +z).
std::vector<uint8_t> QuadObject(uint32_t color, uint32_t flags = 0, float radius = 2.0f,
                                bool lit = false);

}  // namespace prs_test
