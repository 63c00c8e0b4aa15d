// Tracing one tick of a projectile's flight across the triangulated height map, the magic
// shields and the collision shapes of the objects in every crossed cell.
#include <cstdlib>

#include "game/sim/collision_grid.h"
#include "game/sim/collision_shapes.h"
#include "game/sim/hit_damage.h"
#include "game/sim/int_math.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"

namespace {

struct Point {
  int32_t x, y, z;
};

constexpr int32_t kUnderLimit = 8192;
// Bounds the number of triangles one trace walks, so the loop ends whatever the steps do.
constexpr int kWalkGuard = 4096;

// The height map extends 32 cells before the world's cell 0, hence the shift. Without a map, or
// outside it, the height is 0.
int16_t MapAt(int cx, int cz) {
  if (g_HeightMap == nullptr) return 0;
  const int ix = cx + 32;
  const int iz = cz + 32;
  if (ix < 0 || ix >= kHeightMapSide || iz < 0 || iz >= kHeightMapSide) return 0;
  return g_HeightMap[iz * kHeightMapSide + ix];
}

// Height on the plane of the triangle of cell (cx, cz) at the fractions (which may lie outside
// the cell when the plane is extended).
int32_t TriangleHeight(int cx, int cz, bool upperLeft, int32_t fx, int32_t fz) {
  // The diagonal from h00 to h11 splits the cell. With h00 = 0, h01 = -100, h11 = -300, fx = 256
  // and fz = 512, the upper left half gives (-200 * 256 - 100 * 512) >> 10 = -100.
  const int32_t h00 = MapAt(cx, cz);
  const int32_t h10 = MapAt(cx + 1, cz);
  const int32_t h01 = MapAt(cx, cz + 1);
  const int32_t h11 = MapAt(cx + 1, cz + 1);
  const int64_t t = upperLeft ? (int64_t{h11 - h01} * fx + int64_t{h01 - h00} * fz)
                              : (int64_t{h11 - h10} * fz + int64_t{h10 - h00} * fx);
  return h00 + static_cast<int32_t>(t >> 10);
}

struct Place {
  int cx, cz;
  int32_t fx, fz;
  bool upperLeft;
};

// Cells count from -32768, so x = -1 is cell 31 with fraction 1023. A point on the diagonal
// belongs to the upper left triangle, and FindExit's diagonal exits depend on that.
Place PlaceOf(int32_t x, int32_t z) {
  Place p;
  p.cx = (x + 32768) >> 10;
  p.cz = (z + 32768) >> 10;
  p.fx = x & 1023;
  p.fz = z & 1023;
  p.upperLeft = p.fx <= p.fz;
  return p;
}

// y grows downwards, so a point at or below the ground has y >= h. At a depth of 8192 or more it
// no longer counts as under.
bool Under(int32_t y, int32_t h) { return y - h >= 0 && y - h < kUnderLimit; }

int32_t FlagResult(const Point& hit) {
  const int cx = Collision_CellOf(hit.x);
  const int cz = Collision_CellOf(hit.z);
  if (g_TerrainFlags != nullptr && cx >= 0 && cx < 64 && cz >= 0 && cz < 64 &&
      (g_TerrainFlags[cz * 64 + cx] & 0x80) != 0) {
    return kHitWater;
  }
  return kHitGround;
}

// The ground crossing between a point above (d0 = y - h < 0 or deep below) and one under.
Point Crossing(const Point& s, const Point& e, int32_t d0, int32_t d1) {
  if (d1 == d0) return e;
  // With d0 = -100 and d1 = 300 the result is s + (s - e) * -100 / 400, a quarter of the way from
  // s to e.
  const int64_t den = int64_t{d1} - d0;
  return Point{static_cast<int32_t>(s.x + (int64_t{s.x} - e.x) * d0 / den),
               static_cast<int32_t>(s.y + (int64_t{s.y} - e.y) * d0 / den),
               static_cast<int32_t>(s.z + (int64_t{s.z} - e.z) * d0 / den)};
}

void SetHit(ProjectileRecord* r, const Point& p, int32_t result) {
  r->hitX = static_cast<int16_t>(p.x);
  r->hitY = static_cast<int16_t>(p.y);
  r->hitZ = static_cast<int16_t>(p.z);
  r->result = result;
}

int64_t Dist2(const Point& a, int32_t x, int32_t y, int32_t z) {
  const int64_t dx = a.x - x, dy = a.y - y, dz = a.z - z;
  return dx * dx + dy * dy + dz * dz;
}

int64_t PlaneValue(const ShapePlane& p, int64_t x, int64_t y, int64_t z) {
  return p.nx * x + p.ny * y + p.nz * z + p.d;
}

// Searches only the cell that holds s. A ground or world-edge hit already in r competes with the
// objects: one of them replaces it only when its own hit lies nearer to s.
void TestObjects(ProjectileRecord* r, const Point& s, const Point& e, const Place& ps) {
  if (ps.cx < 0 || ps.cx >= kCollisionSide || ps.cz < 0 || ps.cz >= kCollisionSide) return;
  const CollisionCell& cell = g_Collision.cells[ps.cz * kCollisionSide + ps.cx];
  const int32_t top = cell.top;
  const int32_t hs = Terrain_GroundAt(s.x, s.z);
  const int32_t he = Terrain_GroundAt(e.x, e.z);
  // When both ends are at least top above the ground, the cell's object list is skipped.
  if (!(s.y > hs - top || e.y > he - top)) return;
  int16_t i = cell.head;
  for (int guard = 0; i >= 0 && guard < kCollisionNodes; ++guard, i = g_Collision.nodes[i].next) {
    const CollisionNode& n = g_Collision.nodes[i];
    if (n.kind >= kinds::kFirstWeapon) continue;
    // A shot passes through the carrier that fired it.
    if (static_cast<int32_t>(n.objectId) == g_ShotContext.carrierId) continue;
    int hp = 255;
    const bool piece = Collision_ObjectIsPiece(n.objectId);
    if (piece) {
      const int slot = n.objectId & 0xFFFF;
      // A piece's current hit points help choose its shape, so damage can change what a shot
      // meets; other objects use 255.
      hp = slot < kPieceSlots ? g_Players[(n.objectId >> 16) & 3].pieces[slot].hitPoints : 255;
    }
    const uint8_t shape = Collision_ShapeFor(n.kind, hp, piece);
    if (shape == kNoShape) continue;
    const int64_t sx = s.x - n.x, sy = s.y - n.y, sz = s.z - n.z;
    const int64_t ex = e.x - n.x, ey = e.y - n.y, ez = e.z - n.z;
    for (int16_t q = Shape_FirstPolygon(shape, n.rotation); q >= 0; q = Shape_Polygon(q).next) {
      const ShapePolygon& poly = Shape_Polygon(q);
      const int64_t s0 = PlaneValue(poly.face, sx, sy, sz);
      const int64_t s1 = PlaneValue(poly.face, ex, ey, ez);
      // Both ends on one side means no crossing; a face can be hit from either side.
      if ((s0 < 0) == (s1 < 0)) continue;
      // Dropping 14 bits keeps the products below small. The crossing lies at a / (a - b) of the
      // segment: a = 3 and b = -1 put it three quarters along.
      const int64_t a = s0 >> 14;
      const int64_t b = s1 >> 14;
      if (a == b) continue;
      const int64_t ix = sx + (ex - sx) * a / (a - b);
      const int64_t iy = sy + (ey - sy) * a / (a - b);
      const int64_t iz = sz + (ez - sz) * a / (a - b);
      bool inside = true;
      for (int k = 0; k < poly.corners && inside; ++k) {
        inside = PlaneValue(poly.edges[k], ix, iy, iz) <= 0;
      }
      if (!inside) continue;
      const Point h{static_cast<int32_t>(ix + n.x), static_cast<int32_t>(iy + n.y),
                    static_cast<int32_t>(iz + n.z)};
      if (r->result == 0 || Dist2(h, s.x, s.y, s.z) < Dist2(s, r->hitX, r->hitY, r->hitZ)) {
        SetHit(r, h, static_cast<int32_t>(n.objectId | kHitObject));
      }
    }
  }
}

int32_t TestShields(ProjectileRecord* r, const Point& e) {
  const int cls = Projectile_KindRow(r->kind).shield;
  // The class is also the bit number in magicShield; a kind with a class above 1 passes every
  // shield.
  if (cls > 1) return 0;
  const int ownPlayer = g_ShotContext.carrierId == -1 ? -1 : (g_ShotContext.carrierId >> 16) & 3;
  for (int p = 0; p < kPlayers; ++p) {
    if (p == ownPlayer) continue;
    const PlayerRecord& pr = g_Players[p];
    if ((pr.magicShield & (1 << cls)) == 0) continue;
    const Point c{(pr.boxXMin + pr.boxXMax) >> 1, pr.baseHeight, (pr.boxZMin + pr.boxZMax) >> 1};
    const int32_t dx = (e.x - c.x) >> 4, dy = (e.y - c.y) >> 4, dz = (e.z - c.z) >> 4;
    const int64_t q = int64_t{dx} * dx + int64_t{dy} * dy + int64_t{dz} * dz;
    // Offsets are in units of 16, so 140625 = 375 * 375 means a radius of 375 * 16 = 6000. An end
    // 1600 along x from the centre has dx = 100 and l = 100, and its hit point moves out to 6000.
    if (q >= 140625) continue;
    const int32_t l = static_cast<int32_t>(Math_ISqrt(static_cast<uint32_t>(q)));
    // A shot exactly at the centre is turned back from the shield's top.
    const Point h = l == 0 ? Point{c.x, c.y - 6000, c.z}
                           : Point{c.x + dx * 6000 / l, c.y + dy * 6000 / l, c.z + dz * 6000 / l};
    SetHit(r, h, kHitShield);
    if (g_ShotContext.shooter == g_Sim.localPlayer && p != g_Sim.localPlayer) {
      Comment_Say(340, "Kugelschlepper/D204", 4, 1);
    }
    return kHitShield;
  }
  return 0;
}

// The mode steps after each sub-segment; true when a shield turned the shot.
bool ModeSteps(ProjectileRecord* r, int mode, const Point& s, const Point& e, const Place& ps) {
  // Mode 1 stops at the terrain result. Only mode 0 tests shields, and a turned shot returns
  // before objects and Shot_ProcessHit are reached.
  if (mode == 1) return false;
  if (mode == 0 && TestShields(r, e) == kHitShield) return true;
  TestObjects(r, s, e, ps);
  // This also runs with result 0, once for each sub-segment without a hit.
  if (!g_CollisionPickFlag) Shot_ProcessHit(r->result);
  return false;
}

// The exit of the segment s..p1 from s's triangle, just across the edge; false when no edge
// qualifies.
bool FindExit(const Point& s, const Point& p1, const Place& ps, Point* out) {
  // Each exit is placed where PlaceOf assigns it to another triangle: one unit past the top or
  // left edge, at fraction 0 beyond the right or bottom edge, or on the diagonal's other side.
  // Without that the walk would find the same triangle again.
  const int32_t dx = p1.x - s.x;
  const int32_t dz = p1.z - s.z;
  const int32_t fx = ps.fx, fz = ps.fz;
  const int32_t cornerX = s.x - fx, cornerZ = s.z - fz;
  const int64_t x1 = p1.x - cornerX, z1 = p1.z - cornerZ;
  auto yAlongZ = [&](int32_t ze) {
    return static_cast<int32_t>(s.y + (int64_t{p1.y} - s.y) * (ze - s.z) / dz);
  };
  auto yAlongX = [&](int32_t xe) {
    return static_cast<int32_t>(s.y + (int64_t{p1.y} - s.y) * (xe - s.x) / dx);
  };
  // On the diagonal the height follows the segment's major axis, so the step never divides by 0.
  auto yDiagonal = [&](int32_t xe, int32_t ze) {
    return std::abs(dx) >= std::abs(dz) ? yAlongX(xe) : yAlongZ(ze);
  };
  if (!ps.upperLeft) {
    if (dz < 0 && -dz >= fz + 1) {
      // For fx = 600, fz = 99, dx = 50 and dz = -200 this is 600 - (100 * 50) / -200 = 625,
      // reached at z = cornerZ - 1.
      const int32_t ex = static_cast<int32_t>(fx - (int64_t{fz + 1} * dx) / dz);
      if (ex >= -1 && ex <= 1024) {
        *out = Point{cornerX + ex, yAlongZ(cornerZ - 1), cornerZ - 1};
        return true;
      }
    }
    if (dx > 0 && dx >= 1024 - fx) {
      const int32_t ez = static_cast<int32_t>(fz + (int64_t{1024 - fx} * dz) / dx);
      if (ez >= -1 && ez <= 1024) {
        *out = Point{cornerX + 1024, yAlongX(cornerX + 1024), cornerZ + ez};
        return true;
      }
    }
    if (dx != dz && int64_t{dz} - dx >= fx - fz) {
      // Solves for the point where both fractions equal k. From fx = 300, fz = 100 with dx = 0 and
      // dz = 400 it is (300 * 100 - 500 * 300) / -400 = 300.
      const int32_t k = static_cast<int32_t>((x1 * fz - z1 * fx) / (int64_t{dx} - dz));
      if (k >= -1 && k <= 1024) {
        *out = Point{cornerX + k, yDiagonal(cornerX + k, cornerZ + k), cornerZ + k};
        return true;
      }
    }
    return false;
  }
  if (dz > 0 && dz >= 1024 - fz) {
    const int32_t ex = static_cast<int32_t>(fx + (int64_t{1024 - fz} * dx) / dz);
    if (ex >= -1 && ex <= 1025) {
      *out = Point{cornerX + ex, yAlongZ(cornerZ + 1024), cornerZ + 1024};
      return true;
    }
  }
  if (dx < 0 && -dx >= fx + 1) {
    const int32_t ez = static_cast<int32_t>(fz - (int64_t{fx + 1} * dz) / dx);
    if (ez >= -2 && ez <= 1024) {
      *out = Point{cornerX - 1, yAlongX(cornerX - 1), cornerZ + ez};
      return true;
    }
  }
  if (dx != dz && int64_t{dx} - dz >= fz - fx + 1) {
    // The added dx shifts the target to (k, k - 1), since a point on the diagonal itself would
    // still be in this triangle.
    const int32_t k = static_cast<int32_t>((x1 * fz - z1 * fx + dx) / (int64_t{dx} - dz));
    if (k >= -1 && k <= 1025) {
      *out = Point{cornerX + k, yDiagonal(cornerX + k, cornerZ + k - 1), cornerZ + k - 1};
      return true;
    }
  }
  return false;
}

int32_t LeaveWorld(ProjectileRecord* r, int mode, const Point& p0, Point p1) {
  // Undoes 16-bit wrapping: from 32000 to -32536 is a difference of -64536, so the end becomes
  // 33000 and the direction of flight is right again.
  if (p1.x - p0.x >= 32768) p1.x -= 65536;
  if (p1.x - p0.x < -32768) p1.x += 65536;
  if (p1.z - p0.z >= 32768) p1.z -= 65536;
  if (p1.z - p0.z < -32768) p1.z += 65536;
  auto clip = [](int32_t& a, int32_t& b, int32_t a0, int32_t b0) {
    const int32_t limit = a > kWorldEdge - 1 ? kWorldEdge - 1 : (a < -32768 ? -32768 : a);
    if (limit != a) {
      // Moves the other coordinate back along the segment to where this one meets the limit; the
      // test avoids a division by zero.
      if (a != a0)
        b = static_cast<int32_t>(b0 + (int64_t{b} - b0) * (limit - a0) / (int64_t{a} - a0));
      a = limit;
    }
  };
  clip(p1.x, p1.z, p0.x, p0.z);
  clip(p1.z, p1.x, p0.z, p0.x);
  // The edge hit is stored before the mode steps, so that an object nearer to p0 can replace it.
  SetHit(r, p1, kHitLeftWorld);
  if (ModeSteps(r, mode, p0, p1, PlaceOf(p0.x, p0.z))) return kHitShield;
  return r->result;
}

}  // namespace

uint8_t g_CollisionPickFlag = 0;

namespace {
// There is one place for the saved context, so picks must not nest and each begin needs its end.
ShotContext g_PickSavedContext{};
}  // namespace

// Lets a trace find what lies on a line without processing the hit. Clearing carrierId means no
// object or shield is passed over as the shooter's own.
void Collision_BeginPick() {
  g_PickSavedContext = g_ShotContext;
  g_CollisionPickFlag = 1;
  g_ShotContext.carrierId = -1;
}

void Collision_EndPick() {
  g_CollisionPickFlag = 0;
  g_ShotContext = g_PickSavedContext;
}

int32_t Terrain_GroundAt(int32_t x, int32_t z) {
  const Place p = PlaceOf(x, z);
  return TriangleHeight(p.cx, p.cz, p.upperLeft, p.fx, p.fz);
}

// Follows the segment from the previous position to the current one, triangle by triangle. Each
// round finds the exit, checks the ground there, then lets ModeSteps test shields and objects on
// that stretch. Stretches come in flight order, so the first one with a result decides. The result
// is returned and kept in r, with 0 for a free flight.
int32_t Collision_TraceShot(ProjectileRecord* r, int mode) {
  r->result = 0;
  g_ShotContext.record = r;
  const Point p0{r->prevX, r->prevY, r->prevZ};
  const Point p1{r->x, r->y, r->z};
  // A vertical jump this large is not traced and reports no hit.
  if (p1.y - p0.y >= 32767 || p1.y - p0.y <= -32768) return 0;
  if (p1.x >= kWorldEdge || p1.z >= kWorldEdge || p1.x - p0.x < -32768 || p1.x - p0.x > 32767 ||
      p1.z - p0.z < -32768 || p1.z - p0.z > 32767) {
    return LeaveWorld(r, mode, p0, p1);
  }
  // A start already under the ground ends the trace at once, before any mode steps.
  if (Under(p0.y, Terrain_GroundAt(p0.x, p0.z))) {
    SetHit(r, p0, kHitGround);
    return kHitGround;
  }
  Point s = p0;
  const Place p1Place = PlaceOf(p1.x, p1.z);
  for (int step = 0; step < kWalkGuard; ++step) {
    const Place ps = PlaceOf(s.x, s.z);
    const int32_t hs = TriangleHeight(ps.cx, ps.cz, ps.upperLeft, ps.fx, ps.fz);
    Point e;
    const bool same =
        ps.cx == p1Place.cx && ps.cz == p1Place.cz && ps.upperLeft == p1Place.upperLeft;
    if (same || !FindExit(s, p1, ps, &e)) {
      // P1 lies in S's triangle (or is taken to): the plane of S's triangle decides; an
      // extended plane has no depth limit.
      const int32_t h1 =
          TriangleHeight(ps.cx, ps.cz, ps.upperLeft, p1.x - (s.x - ps.fx), p1.z - (s.z - ps.fz));
      const bool under = same ? Under(p1.y, h1) : p1.y - h1 >= 0;
      if (under) {
        // The ground hit is stored before ModeSteps, which compares object hits with it by
        // distance.
        const Point hit = Crossing(s, p1, s.y - hs, p1.y - h1);
        SetHit(r, hit, FlagResult(hit));
      }
      if (ModeSteps(r, mode, s, p1, ps)) return kHitShield;
      return r->result;
    }
    const int32_t he = Terrain_GroundAt(e.x, e.z);
    if (Under(e.y, he)) {
      const Point hit = Crossing(s, e, s.y - hs, e.y - he);
      SetHit(r, hit, FlagResult(hit));
    }
    // The walk moves on to e first, so the mode steps need the old start to test the stretch just
    // crossed.
    const Point old = s;
    s = e;
    if (ModeSteps(r, mode, old, e, ps)) return kHitShield;
    if (r->result != 0) return r->result;
  }
  return r->result;
}
