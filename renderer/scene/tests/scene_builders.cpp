/*
 * Builds scene objects as byte vectors for tests to load. Each builder generates geometry or none,
 * fills a record describing the parts present, and passes them to the writer in a fixed order:
 * header, positions, normals, reserved part, nodes, textures, colours. The record's part flags are
 * set to match the writer calls, so a change to one needs the same change to the other.
 */
#include "renderer/scene/tests/scene_builders.h"

#include <array>
#include <cmath>

namespace prs_test {
namespace {

using datakit::Vec3;

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

// Colours are taken in the face order +x, -x, +y, -y, +z, -z, so faceColors needs six entries; its
// length is not checked.
std::vector<uint8_t> BoxObject(const Vec3& h, const std::vector<uint32_t>& faceColors,
                               uint32_t flags) {
  std::vector<Vec3> corners, normals;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of the corner number choose the sign of x, y and z: corner 5 is (+, -, +).
    // Normals point along the diagonals, and 1 / sqrt(3) gives them unit length.
    const Vec3 s = {(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
    corners.push_back({s[0] * h[0], s[1] * h[1], s[2] * h[2]});
    const float k = 1.0f / std::sqrt(3.0f);
    normals.push_back({s[0] * k, s[1] * k, s[2] * k});
  }
  // Finds a corner number by position, with a tolerance for rounding. A point that matches none
  // yields 0, so callers must pass true box corners.
  auto index = [&](const Vec3& p) {
    for (int i = 0; i < 8; ++i) {
      if (std::fabs(corners[i][0] - p[0]) < 1e-4f && std::fabs(corners[i][1] - p[1]) < 1e-4f &&
          std::fabs(corners[i][2] - p[2]) < 1e-4f) {
        return static_cast<uint8_t>(i);
      }
    }
    return uint8_t{0};
  };
  std::vector<datakit::Bytes> nodes = {datakit::VertexBlockNode(8, true)};
  const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int f = 0; f < 6; ++f) {
    const Vec3& n = axes[f];
    const Vec3 u0 = std::fabs(n[0]) > 0.5f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    // Crossing the inward normal with u gives each face the same turning direction seen from
    // outside. For +x, u is (0, 1, 0) and v is (0, 0, -1), and the strip becomes corners 5, 7, 1,
    // 3.
    const Vec3 v0 = Cross({-n[0], -n[1], -n[2]}, u0);
    const Vec3 c = {n[0] * h[0], n[1] * h[1], n[2] * h[2]};
    const Vec3 u = {u0[0] * h[0], u0[1] * h[1], u0[2] * h[2]};
    const Vec3 v = {v0[0] * h[0], v0[1] * h[1], v0[2] * h[2]};
    auto at = [&](float a, float b) {
      return index(
          {c[0] + a * u[0] + b * v[0], c[1] + a * u[1] + b * v[1], c[2] + a * u[2] + b * v[2]});
    };
    const uint8_t color = static_cast<uint8_t>(1 + f);
    nodes.push_back(datakit::BlockPolygonNode(
        1, 0,
        {{{at(-1, -1), color}}, {{at(1, -1), color}}, {{at(-1, 1), color}}, {{at(1, 1), color}}}));
  }
  datakit::SceneRecord r;
  r.type = 0x65;
  r.flags = flags;
  r.positions = r.normals = r.nodes = true;
  r.positionCount = r.normalCount = 8;
  r.ownRadius = r.groupRadius = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
  datakit::SceneObjectWriter w;
  w.Header(r).Positions(datakit::BlockArray(corners)).Normals(datakit::BlockArray(normals));
  w.Reserved().NodeList(nodes);
  // Entry 0 is a filler, because the faces number their colours from 1.
  std::vector<uint32_t> table = {0};
  table.insert(table.end(), faceColors.begin(), faceColors.end());
  w.ColorTable(table);
  return w.Finish();
}

// Rows do not share vertices: each has its own block, and vertex numbers start again at 0 in it.
// They are 8-bit and reach 2n + 1, so n can be at most 127.
std::vector<uint8_t> GroundObject(int n, float s, uint32_t a, uint32_t b, bool textured,
                                  int textureId) {
  // One block per row of tiles: (n + 1) x 2 vertices, n quads.
  std::vector<datakit::Bytes> nodes;
  datakit::Bytes positions, normals;
  const float half = n * s * 0.5f;
  for (int row = 0; row < n; ++row) {
    std::vector<Vec3> p, up;
    for (int i = 0; i <= n; ++i) {
      // Vertices alternate between the row's two edges, so tile i uses 2i to 2i + 3. With n = 4
      // and s = 2, the first pair is (-4, 0, -4) and (-4, 0, -2).
      p.push_back({-half + i * s, 0, -half + row * s});
      p.push_back({-half + i * s, 0, -half + (row + 1) * s});
      up.push_back({0, 1, 0});
      up.push_back({0, 1, 0});
    }
    const datakit::Bytes block = datakit::BlockArray(p);
    const datakit::Bytes nblock = datakit::BlockArray(up);
    positions.insert(positions.end(), block.begin(), block.end());
    normals.insert(normals.end(), nblock.begin(), nblock.end());
    nodes.push_back(datakit::VertexBlockNode(2 * (n + 1), true));
    for (int i = 0; i < n; ++i) {
      const uint8_t color = ((row + i) & 1) ? 1 : 2;
      const uint8_t k = static_cast<uint8_t>(2 * i);
      // Seen from above: the near edge first keeps the strip facing up.
      const std::vector<std::array<uint8_t, 2>> quad = {{{k, color}},
                                                        {{uint8_t(k + 2), color}},
                                                        {{uint8_t(k + 1), color}},
                                                        {{uint8_t(k + 3), color}}};
      if (textured) {
        nodes.push_back(
            datakit::BlockPolygonNode(3, 0, quad, {{{0, 1}}, {{1, 1}}, {{0, 0}}, {{1, 0}}}));
      } else {
        nodes.push_back(datakit::BlockPolygonNode(1, 0, quad));
      }
    }
  }
  datakit::SceneRecord r;
  r.type = 0x65;
  r.flags = 0x20000;  // fogged
  r.positions = r.normals = r.nodes = true;
  r.textureList = textured;
  // The grid's corners are half * 1.414 from its centre, so 1.5 encloses them.
  r.ownRadius = r.groupRadius = half * 1.5f;
  datakit::SceneObjectWriter w;
  w.Header(r).Positions(positions).Normals(normals).Reserved().NodeList(nodes);
  if (textured) w.TextureList({textureId});
  w.ColorTable({0, a, b});
  return w.Finish();
}

// There are no positions to take a radius from, so a very large fixed one is given. The record
// announces only the texture list, and the writer is called for nothing else after the header.
std::vector<uint8_t> ParticleObject(int textureId) {
  datakit::SceneRecord r;
  r.type = 0x65;
  r.flags = 0x200 | 0x20000 | 0x40000;
  r.textureList = true;
  r.ownRadius = r.groupRadius = 1.0e6f;
  datakit::SceneObjectWriter w;
  w.Header(r).TextureList({textureId});
  return w.Finish();
}

}  // namespace prs_test
