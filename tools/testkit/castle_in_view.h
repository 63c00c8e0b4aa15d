// Test support: whether a castle stands whole in a 3D view. Each built cell's corners, on the
// ground and at the height of the piece standing there, are projected with the view's camera
// onto its screen; a cell with a corner off the screen or behind the camera is outside. And
// what a view sees of the castles: how much of it the own castle covers, and whether the other
// castles' keeps show.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "game/core/presentation_units.h"
#include "game/core/world_services.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/collision_shapes.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"

namespace testkit {

// The pieces the player's weapons stand on (a weapon's platform, a cannon's tower), as a set of
// piece indexes: every piece under a cell of a weapon's footprint.
inline std::vector<bool> WeaponStands(int player) {
  const PlayerRecord& r = g_Players[player & 3];
  std::vector<bool> stands(kPieceSlots, false);
  for (int slot = 0; slot < kWeaponSlots; ++slot) {
    if (!Weapon_IsActive(player & 3, slot)) continue;
    const uint16_t w = r.weapons[slot].placement;
    const int size = kinds::Footprint(PlacementKind(w));
    for (int dx = 0; dx < size; ++dx) {
      for (int dz = 0; dz < size; ++dz) {
        const int idx = Castle_GridIndex(PlacementX(w) + dx, PlacementZ(w) + dz);
        if (idx >= 0 && r.pieceGrid[idx] < kPieceSlots) stands[r.pieceGrid[idx]] = true;
      }
    }
  }
  return stands;
}

// How many of a built cell's eight corners, on the ground and at the height of its piece, the
// view shows on its screen.
inline int CellCornersOnScreen(const FrameView& view, int player, int cx, int cz) {
  const PlayerRecord& r = g_Players[player & 3];
  const uint8_t piece = r.pieceGrid[Castle_GridIndex(cx, cz)];
  if (piece >= kPieceSlots) return 0;
  const CastleFrame<float> frame = Castle_RenderFrame(player);
  const float ground = r.baseHeight / kWorldPerRender;
  const int kind = PlacementKind(r.pieces[piece].placement);
  const float up = std::max<int>(kinds::TopHeight(kind), 0) / kWorldPerRender;
  int shown = 0;
  for (int corner = 0; corner < 8; ++corner) {
    float point[3];
    frame.ToWorld((cx + (corner & 1)) * 5.0f, (cz + ((corner >> 1) & 1)) * 5.0f, &point[0],
                  &point[2]);
    point[1] = ground - (corner >= 4 ? up : 0.0f);  // y grows downwards
    float c[3];
    for (int i = 0; i < 3; ++i)
      c[i] = view.rows[i][0] * point[0] + view.rows[i][1] * point[1] + view.rows[i][2] * point[2] +
             view.position[i];
    const float sx = view.originX + view.zoomX * c[0] / c[2];
    const float sy = view.originY + view.zoomY * c[1] / c[2];
    if (c[2] > 1.0f && sx >= 0.0f && sx < view.screenWidth && sy >= 0.0f && sy < view.screenHeight)
      ++shown;
  }
  return shown;
}

// Which built cells a view check takes: all, or all but the weapons' stands.
enum class CastleCells { kEvery, kButWeaponStands };

// The player's built cells outside the view (a corner off the screen or behind the camera);
// cells receives how many were checked.
inline int CastleCellsOutsideTheView(const FrameView& view, int player, int* cells,
                                     CastleCells which = CastleCells::kEvery) {
  const PlayerRecord& r = g_Players[player & 3];
  const std::vector<bool> stands = WeaponStands(player);
  int outside = 0;
  *cells = 0;
  for (int cx = 0; cx < kGridW; ++cx) {
    for (int cz = 0; cz < kGridH; ++cz) {
      const uint8_t piece = r.pieceGrid[Castle_GridIndex(cx, cz)];
      if (piece >= kPieceSlots) continue;
      if (which == CastleCells::kButWeaponStands && stands[piece]) continue;
      ++*cells;
      if (CellCornersOnScreen(view, player, cx, cz) < 8) ++outside;
    }
  }
  return outside;
}

// The player's weapons of which the view shows nothing: no corner of a cell of the stand under
// them is on its screen. weapons receives how many stand.
inline int WeaponsOutOfTheView(const FrameView& view, int player, int* weapons) {
  const PlayerRecord& r = g_Players[player & 3];
  int unseen = 0;
  *weapons = 0;
  for (int slot = 0; slot < kWeaponSlots; ++slot) {
    if (!Weapon_IsActive(player & 3, slot)) continue;
    ++*weapons;
    const uint16_t w = r.weapons[slot].placement;
    const int size = kinds::Footprint(PlacementKind(w));
    int shown = 0;
    for (int dx = 0; dx < size; ++dx)
      for (int dz = 0; dz < size; ++dz)
        if (Castle_GridIndex(PlacementX(w) + dx, PlacementZ(w) + dz) >= 0)
          shown += CellCornersOnScreen(view, player, PlacementX(w) + dx, PlacementZ(w) + dz);
    if (shown == 0) ++unseen;
  }
  return unseen;
}

}  // namespace testkit

namespace testkit {

// What a 3D view shows of the castles, sampled every step pixels of its screen: each sample's
// ray from the camera is followed to the first built cell it meets (a box of the cell's square
// up to the height of its piece, the piece's collision height or the top of a wall or tower).
struct CastleSight {
  int samples = 0;
  int own = 0;  // samples whose ray first meets a cell of the player's own castle
  // Per player: samples whose ray meets that player's keep before any own cell and before the
  // ground (the rules' height map) hides it.
  int keep[4] = {};
  double OwnShare() const { return samples ? static_cast<double>(own) / samples : 0.0; }
};

namespace castle_sight {

struct Box {
  float lo[3], hi[3];
};

// The distance along the ray to the box, or a negative value when the ray misses it.
inline float RayBox(const float* o, const float* d, const Box& b) {
  float t0 = 0.0f, t1 = 1e30f;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) {
      if (o[i] < b.lo[i] || o[i] > b.hi[i]) return -1.0f;
      continue;
    }
    float a = (b.lo[i] - o[i]) / d[i], c = (b.hi[i] - o[i]) / d[i];
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
    if (t0 > t1) return -1.0f;
  }
  return t0;
}

// A square of castle cells a sight leaves out: the stand of the weapon whose view it is, which
// lies under the camera (a tower's or a platform's collision box reaches above it).
struct CellSquare {
  int x = -1, z = -1, size = 0;
  bool Holds(int cx, int cz) const { return cx >= x && cx < x + size && cz >= z && cz < z + size; }
};

// The boxes of a player's built cells (keepOnly: of its keep alone), in renderer units.
inline std::vector<Box> CellBoxes(int player, bool keepOnly, CellSquare leftOut = {}) {
  std::vector<Box> boxes;
  const PlayerRecord& r = g_Players[player & 3];
  const CastleFrame<float> frame = Castle_RenderFrame(player);
  const float ground = r.baseHeight / kWorldPerRender;
  for (int cx = 0; cx < kGridW; ++cx) {
    for (int cz = 0; cz < kGridH; ++cz) {
      const uint8_t piece = r.pieceGrid[Castle_GridIndex(cx, cz)];
      if (piece >= kPieceSlots || leftOut.Holds(cx, cz)) continue;
      const int kind = PlacementKind(r.pieces[piece].placement);
      if (keepOnly && kind != kinds::kKeep) continue;
      const int height = std::max<int>(kinds::TopHeight(kind), Collision_KindHeight(kind));
      float x0, z0, x1, z1;
      frame.ToWorld(cx * 5.0f, cz * 5.0f, &x0, &z0);
      frame.ToWorld((cx + 1) * 5.0f, (cz + 1) * 5.0f, &x1, &z1);
      Box b;
      b.lo[0] = std::min(x0, x1), b.hi[0] = std::max(x0, x1);
      b.lo[2] = std::min(z0, z1), b.hi[2] = std::max(z0, z1);
      b.lo[1] = ground - std::max(height, 1) / kWorldPerRender;  // y grows downwards
      b.hi[1] = ground;
      boxes.push_back(b);
    }
  }
  return boxes;
}

inline float Nearest(const float* o, const float* d, const std::vector<Box>& boxes) {
  float best = -1.0f;
  for (const Box& b : boxes) {
    const float t = RayBox(o, d, b);
    if (t >= 0.0f && (best < 0.0f || t < best)) best = t;
  }
  return best;
}

// Whether the ground (heights, world units, y down) rises above the ray before distance t.
inline bool GroundHides(const float* o, const float* d, float t, const int16_t* heights) {
  if (!heights) return false;
  for (float s = 0.5f; s < t - 1.0f; s += 0.5f) {
    const float x = (o[0] + d[0] * s) * kWorldPerRender, z = (o[2] + d[2] * s) * kWorldPerRender;
    if (x < -32768.0f || x > 32767.0f || z < -32768.0f || z > 32767.0f) continue;
    const float ground = static_cast<float>(
        Terrain_HeightAt(static_cast<int32_t>(x), static_cast<int32_t>(z), heights));
    if ((o[1] + d[1] * s) * kWorldPerRender > ground) return true;
  }
  return false;
}

}  // namespace castle_sight

// The sight of the view over the castles that stand, from the point of view of the player's
// own castle (less the cells left out); the others' keeps with their hiding by the ground of
// heights (null: no ground).
inline CastleSight SightOfCastles(const FrameView& view, int player, const bool* stands,
                                  const int16_t* heights, castle_sight::CellSquare leftOut = {},
                                  int step = 2) {
  using namespace castle_sight;
  CastleSight sight;
  const std::vector<Box> own = CellBoxes(player, false, leftOut);
  std::vector<Box> keeps[4];
  for (int q = 0; q < 4; ++q) {
    if (q != (player & 3) && stands[q]) keeps[q] = CellBoxes(q, true);
  }
  // The camera's place: view = rows x world + position, so world = rows^T (view - position).
  float eye[3];
  for (int j = 0; j < 3; ++j) {
    eye[j] = 0.0f;
    for (int i = 0; i < 3; ++i) eye[j] -= view.rows[i][j] * view.position[i];
  }
  for (int sy = step / 2; sy < view.screenHeight; sy += step) {
    for (int sx = step / 2; sx < view.screenWidth; sx += step) {
      const float c[3] = {(sx - view.originX) / view.zoomX, (sy - view.originY) / view.zoomY, 1.0f};
      float d[3];
      for (int j = 0; j < 3; ++j)
        d[j] = view.rows[0][j] * c[0] + view.rows[1][j] * c[1] + view.rows[2][j] * c[2];
      ++sight.samples;
      const float mine = Nearest(eye, d, own);
      if (mine >= 0.0f) ++sight.own;
      for (int q = 0; q < 4; ++q) {
        if (keeps[q].empty()) continue;
        const float t = Nearest(eye, d, keeps[q]);
        if (t < 0.0f || (mine >= 0.0f && mine < t)) continue;
        if (!GroundHides(eye, d, t, heights)) ++sight.keep[q];
      }
    }
  }
  return sight;
}

}  // namespace testkit
