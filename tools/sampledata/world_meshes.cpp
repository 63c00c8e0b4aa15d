// The scene objects and meshes of the battlefield: every MeshId row's full, low-detail,
// highlight and ground-plane mesh, the shadow and light objects, and the effect, stage, cloud
// and misc objects, as simple textured solids. Castle pieces and units are sized from their
// collision extents, walls and towers up to their walk; weapons from their footprint; parts,
// projectiles and effects are small.
#include <algorithm>
#include <string>
#include <vector>

#include "game/sim/collision_shapes.h"
#include "game/sim/kind_tables.h"
#include "game/world/mesh_names.h"
#include "tools/datakit/mesh_writer.h"
#include "tools/datakit/scene_object_writer.h"
#include "tools/sampledata/sample_set.h"

using namespace world;

namespace sampledata {
namespace {

constexpr float kUnit = 0.01953125f;  // renderer units per world unit

// A box from (-half, -height, -half) to (half, 0, half); y grows downward. Each face has its
// own corners so its texture lies square on it; the two level faces take `top` (the one the
// cameras see of a placed piece is the one at y 0), the sides `side`. A lit box carries its
// faces' normals, so the lights colour it: the highlight meshes, which the world draws in the
// selection and placement colours through the ambient light.
datakit::Bytes BoxMesh(float half, float height, uint32_t side, uint32_t top, bool lit = false) {
  const float h = -height;
  // Four corners per face, the level faces first, each face's corners in one turning sense.
  const std::vector<datakit::Vec3> p = {
      {-half, h, -half}, {half, h, -half},  {half, h, half},   {-half, h, half},   // y -height
      {-half, 0, half},  {half, 0, half},   {half, 0, -half},  {-half, 0, -half},  // y 0
      {-half, 0, -half}, {half, 0, -half},  {half, h, -half},  {-half, h, -half},  // front
      {half, 0, -half},  {half, 0, half},   {half, h, half},   {half, h, -half},   // right
      {half, 0, half},   {-half, 0, half},  {-half, h, half},  {half, h, half},    // back
      {-half, 0, half},  {-half, 0, -half}, {-half, h, -half}, {-half, h, half}};  // left
  std::vector<std::pair<float, float>> uv;
  std::vector<uint8_t> corners;
  for (uint8_t f = 0; f < 6; ++f) {
    for (auto c : {std::pair<float, float>{0, 1}, {1, 1}, {1, 0}, {0, 0}}) uv.push_back(c);
    const uint8_t b = static_cast<uint8_t>(f * 4);
    for (uint8_t k : {0, 1, 2, 0, 2, 3}) corners.push_back(static_cast<uint8_t>(b + k));
  }
  datakit::MeshWriter m;
  m.PositionsFloat(p).TexCoords(uv).SingleColor(0xFFFFFFFFu);
  if (lit) {
    const datakit::Vec3 faces[6] = {{0, -1, 0}, {0, 1, 0}, {0, 0, -1},
                                    {1, 0, 0},  {0, 0, 1}, {-1, 0, 0}};
    std::vector<datakit::Vec3> normals;
    for (const datakit::Vec3& n : faces) normals.insert(normals.end(), 4, n);
    m.NormalsFloat(normals);
  }
  m.Indices(corners).Primitives({{0, 4}, {1, 8}}).TextureList({top, side});
  m.Box({-half, -height, -half}, {2 * half, height, 2 * half});
  m.Draw();
  return m.Finish();
}

// The castle pieces' textures by kind: timber for the farm, tavern, powder mill, store,
// windmill and inventor, masonry for the rest; towers and buildings carry a roof.
struct PieceLook {
  uint32_t side, top;
};
PieceLook LookOf(int id) {
  if (id >= 34 && !(id >= 155 && id < 286)) return {1700, 1700};
  if (id >= 34) return {kMasonryTexture, kMasonryTexture};
  const bool timber = id == 18 || id == 19 || id == 21 || id == 23 || id == 25 || id == 26;
  const bool roofed = (id >= 12 && id <= 14) || (id >= 18 && id <= 29);
  const uint32_t side = timber ? kTimberTexture : kMasonryTexture;
  return {side, roofed ? static_cast<uint32_t>(kRoofTexture) : side};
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

// The stage behind the sky: an empty object with a colour table, whose first colour the frame
// sets to the horizon's colour of the hour.
datakit::Bytes StageObject() {
  datakit::SceneRecord r;
  r.type = 0x65;
  r.groupRadius = r.ownRadius = 100.0f;
  datakit::SceneObjectWriter w;
  w.Header(r);
  w.ColorTable({0xFF808080u});
  return w.Finish();
}

struct Size {
  float half, height;
};

Size SizeOf(int id) {
  if (id < 34) {
    const float half = std::max<int>(Collision_KindHalfExtent(id), 128) * kUnit;
    // Walls and towers end at the walk their weapons stand on: a taller box would enclose a
    // weapon set on it, and its aiming camera with it.
    const int top = kinds::TopHeight(id);
    const float height = std::max<int>(top > 0 ? top : Collision_KindHeight(id), 128) * kUnit;
    return {half, height};
  }
  // A weapon's box stays below the eye of its aiming camera (at least 1.23 above the weapon's
  // foot, behind it), so that the aiming view looks out over the weapon.
  if (id < 54) return {static_cast<float>(kinds::Footprint(id)) * 2.0f, 1.0f};
  // The moving parts of the weapons (barrels, beams, turntables) stay small: they hang at the
  // aiming camera's eye, just in front of it.
  if ((id >= 100 && id < 144) || (id >= 151 && id < 155)) return {0.3f, 0.5f};
  if (id >= 155 && id < 241) return {2.5f, 6.0f};  // damage variants of pieces
  if (id >= 241 && id < 246) return {3.0f, 1.0f};  // ruins
  return {0.6f, 1.2f};
}

// The compass needle: a flat diamond across the view, its north half red, its south half
// white, each triangle in both windings so it shows whichever way the compass is turned. It
// reaches past the wind-number plate drawn over its middle, to the inside of the wind arrows.
datakit::Bytes NeedleObject() {
  constexpr float kHalfLength = 5.5f, kHalfWidth = 1.0f;
  datakit::SceneRecord r;
  r.type = 0x65;
  r.groupRadius = r.ownRadius = kHalfLength;
  r.positions = r.nodes = true;
  r.positionCount = 4;
  datakit::SceneObjectWriter w;
  w.Header(r);
  w.Positions(datakit::BlockArray(
      {{0, -kHalfLength, 0}, {kHalfWidth, 0, 0}, {-kHalfWidth, 0, 0}, {0, kHalfLength, 0}}));
  w.Reserved();
  w.NodeList({datakit::VertexBlockNode(4, false),
              datakit::BlockPolygonNode(0, 0, {{{0, 1}}, {{1, 1}}, {{2, 1}}}),
              datakit::BlockPolygonNode(0, 0, {{{0, 1}}, {{2, 1}}, {{1, 1}}}),
              datakit::BlockPolygonNode(0, 0, {{{3, 2}}, {{2, 2}}, {{1, 2}}}),
              datakit::BlockPolygonNode(0, 0, {{{3, 2}}, {{1, 2}}, {{2, 2}}})});
  w.ColorTable({0, 0xFFD03020u, 0xFFE8E8E8u});
  return w.Finish();
}

}  // namespace

void AddWorldMeshes(SampleSet& set) {
  for (const MeshFiles& row : MeshNames_Rows()) {
    const Size s = SizeOf(row.id);
    const PieceLook look = LookOf(row.id);
    // A highlight that is the full mesh itself stays unlit, as the full mesh is drawn.
    const bool ownHighlight = row.highlight != row.full && row.highlight != row.lowDetail;
    for (const std::string* name : {&row.full, &row.lowDetail, &row.highlight}) {
      if (!name->empty()) {
        const bool lit = ownHighlight && name == &row.highlight;
        set.archive[*name] = BoxMesh(s.half, s.height, look.side, look.top, lit);
      }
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
        "objects/Misc/SchildTreffer2.6qm", "objects/Misc/Schatten.6qm",
        "Objects/Wolken/WolkenLayer01_01.6qm", "Objects/Wolken/WolkenLayer01_02.6qm",
        "Objects/Wolken/WolkenLayer01_03.6qm"}) {
    set.archive[name] = PlainObject(100.0f);
  }
  set.archive["Objects/Buehnen/b_ga_01.6qm"] = StageObject();
  set.archive["objects/Misc/Kompass.6qm"] = NeedleObject();
}

}  // namespace sampledata
