// The scene objects and meshes of the battlefield: every MeshId row's full, low-detail,
// highlight and ground-plane mesh, the shadow and light objects, and the effect, stage, cloud
// and misc objects, as simple textured solids. Castle pieces and units are sized from their
// collision extents; weapons from their footprint; parts, projectiles and effects are small.
#include <algorithm>
#include <string>
#include <vector>

#include "game/sim/collision_shapes.h"
#include "game/sim/kind_tables.h"
#include "game/world/mesh_names.h"
#include "tools/datakit/mesh_writer.h"
#include "tools/datakit/scene_object_writer.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {
namespace {

constexpr float kUnit = 0.01953125f;  // renderer units per world unit

// A box from (-half, -height, -half) to (half, 0, half); y grows downward.
datakit::Bytes BoxMesh(float half, float height, uint32_t texture) {
  const std::vector<datakit::Vec3> p = {{-half, -height, -half}, {half, -height, -half},
                                        {half, -height, half},   {-half, -height, half},
                                        {-half, 0, -half},       {half, 0, -half},
                                        {half, 0, half},         {-half, 0, half}};
  std::vector<std::pair<float, float>> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1},
                                             {0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const std::vector<uint8_t> corners = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                        1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
  datakit::MeshWriter m;
  m.PositionsFloat(p).TexCoords(uv).SingleColor(0xFFFFFFFFu);
  m.Indices(corners).Primitives({{0, 12}}).TextureList({texture});
  m.Box({-half, -height, -half}, {2 * half, height, 2 * half});
  m.Draw();
  return m.Finish();
}

// A flat quad on the ground (ground planes).
datakit::Bytes GroundMesh(float half, uint32_t texture) {
  datakit::MeshWriter m;
  m.PositionsFloat(
      {{-half, -0.05f, -half}, {half, -0.05f, -half}, {half, -0.05f, half}, {-half, -0.05f, half}});
  m.TexCoords({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).SingleColor(0x80FFFFFFu);
  m.Indices({0, 2, 1, 0, 3, 2}).Primitives({{0, 2}}).TextureList({texture});
  m.Box({-half, -0.05f, -half}, {2 * half, 0.01f, 2 * half});
  m.Draw();
  return m.Finish();
}

// A scene object with one polygon-free vertex block: enough to load, clone and place.
datakit::Bytes PlainObject(float radius) {
  datakit::SceneRecord r;
  r.type = 0x65;
  r.groupRadius = r.ownRadius = radius;
  datakit::SceneObjectWriter w;
  w.Header(r);
  return w.Finish();
}

struct Size {
  float half, height;
};

Size SizeOf(int id) {
  if (id < 34) {
    const float half = std::max<int>(Collision_KindHalfExtent(id), 128) * kUnit;
    const float height = std::max<int>(Collision_KindHeight(id), 128) * kUnit;
    return {half, height};
  }
  if (id < 54) return {static_cast<float>(kinds::Footprint(id) * 128) * kUnit, 600 * kUnit};
  if (id >= 155 && id < 241) return {2.5f, 6.0f};  // damage variants of pieces
  if (id >= 241 && id < 246) return {3.0f, 1.0f};  // ruins
  return {0.6f, 1.2f};
}

}  // namespace

void AddWorldMeshes(SampleSet& set) {
  for (const MeshFiles& row : MeshNames_Rows()) {
    const Size s = SizeOf(row.id);
    const uint32_t texture = row.id < 34 || (row.id >= 155 && row.id < 286) ? 1500 : 1700;
    for (const std::string* name : {&row.full, &row.lowDetail, &row.highlight}) {
      if (!name->empty()) set.archive[*name] = BoxMesh(s.half, s.height, texture);
    }
    if (!row.groundPlane.empty()) set.archive[row.groundPlane] = GroundMesh(s.half * 1.2f, 1600);
    if (!row.shadow.empty()) set.archive[row.shadow] = PlainObject(s.half * 2);
  }
  for (const LightObjectFiles& l : MeshNames_LightObjects()) {
    set.archive[l.normal] = PlainObject(10.0f);
    set.archive[l.alien] = PlainObject(10.0f);
  }
  for (const char* name :
       {"objects/Misc/ExploStreak.6qm", "objects/Misc/StreakExplo.6qm",
        "objects/Misc/Eiszapfen1.6qm", "objects/Misc/Eiszapfen2.6qm", "objects/Misc/Eiszapfen3.6qm",
        "objects/Misc/Blitz.6qm", "objects/Misc/SchildTreffer1.6qm",
        "objects/Misc/SchildTreffer2.6qm", "objects/Misc/Schatten.6qm", "objects/Misc/Kompass.6qm",
        "Objects/Buehnen/b_ga_01.6qm", "Objects/Wolken/WolkenLayer01_01.6qm",
        "Objects/Wolken/WolkenLayer01_02.6qm", "Objects/Wolken/WolkenLayer01_03.6qm"}) {
    set.archive[name] = PlainObject(100.0f);
  }
}

}  // namespace sampledata
