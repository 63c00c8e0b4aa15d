/*
 * Lays scorch marks on the terrain as polygons that follow its triangles. A stamp is cut along the
 * height grid's cells and each cell's diagonal, and every piece takes a node from a fixed pool.
 * Nodes are linked by index, either in the free list or in one of four player lists that run from
 * oldest to newest; both ageing and recycling depend on that order. Decal_InitPool must run before
 * the first stamp, and drawing looks the heights up afresh each time.
 */
#include "game/world/scorch_decals.h"

#include <cstring>

#include "game/core/presentation_units.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/world/billboard_pools.h"
#include "game/world/day_cycle.h"
#include "game/world/level_assets.h"
#include "game/world/level_terrain.h"
#include "game/world/shared_assets.h"
#include "renderer/include/prismara.h"

namespace world {

DecalPool g_Decals;

namespace {

// The player must be the one whose list holds the node, or that list's head or tail would go on
// naming a freed node. The freed node goes to the front of the free list.
void Free(int player, int16_t n) {
  DecalNode& d = g_Decals.nodes[n];
  if (d.previous >= 0) g_Decals.nodes[d.previous].next = d.next;
  if (d.next >= 0) g_Decals.nodes[d.next].previous = d.previous;
  if (g_Decals.head[player] == n) g_Decals.head[player] = d.next;
  if (g_Decals.tail[player] == n) g_Decals.tail[player] = d.previous;
  d.previous = -1;
  d.next = g_Decals.freeHead;
  if (g_Decals.freeHead >= 0) g_Decals.nodes[g_Decals.freeHead].previous = n;
  g_Decals.freeHead = n;
}

// With no free node left, the oldest decal of all players is recycled. Comparing the four list
// heads is enough, because each list starts with its oldest. The returned node is in no list and
// its links are stale until Append sets them.
int16_t Alloc() {
  if (g_Decals.freeHead < 0) {
    int oldest = -1;
    for (int p = 0; p < 4; ++p) {
      const int16_t h = g_Decals.head[p];
      if (h < 0) continue;
      if (oldest < 0 ||
          g_Decals.nodes[h].creationTick < g_Decals.nodes[g_Decals.head[oldest]].creationTick) {
        oldest = p;
      }
    }
    if (oldest < 0) return -1;
    Free(oldest, g_Decals.head[oldest]);
  }
  const int16_t n = g_Decals.freeHead;
  g_Decals.freeHead = g_Decals.nodes[n].next;
  if (g_Decals.freeHead >= 0) g_Decals.nodes[g_Decals.freeHead].previous = -1;
  return n;
}

void Append(int player, int16_t n) {
  DecalNode& d = g_Decals.nodes[n];
  d.previous = g_Decals.tail[player];
  d.next = -1;
  if (d.previous >= 0) g_Decals.nodes[d.previous].next = n;
  else g_Decals.head[player] = n;
  g_Decals.tail[player] = n;
}

// Picks the player whose castle box has its centre nearest to the point; on a tie the lower player
// number wins. The sums are 64-bit because a distance of 50000 already squares to 2500000000, more
// than 32 signed bits hold.
int Owner(int32_t x, int32_t z) {
  int best = 0;
  int64_t bestDistance = -1;
  for (int p = 0; p < 4; ++p) {
    const PlayerRecord& r = g_Players[p];
    const int64_t dx = x - ((r.boxXMin + r.boxXMax) >> 1);
    const int64_t dz = z - ((r.boxZMin + r.boxZMax) >> 1);
    const int64_t d = dx * dx + dz * dz;
    if (bestDistance < 0 || d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  }
  return best;
}

struct Point {
  int32_t fx, fz;
};

// The polygon of one half of a piece: its border walked from (x0, z1) through (x0, z0),
// (x1, z0), (x1, z1) and back; each corner inside the half (the diagonal belongs to both) is
// kept, and where an edge crosses the diagonal the crossing point is added, once.
int CutHalf(int half, int32_t fx0, int32_t fx1, int32_t fz0, int32_t fz1, Point out[5]) {
  const Point corners[4] = {{fx0, fz1}, {fx0, fz0}, {fx1, fz0}, {fx1, fz1}};
  // Signed side of the diagonal, negative inside the half.
  const auto side = [half](const Point& p) { return half == 0 ? p.fx - p.fz : p.fz - p.fx; };
  // For a piece with fx 100 to 800 and fz 300 to 600, half 0 keeps (100, 600) and (100, 300), adds
  // the crossings (300, 300) and (600, 600), and returns 4. A whole cell gives a triangle, since
  // two of its corners lie on the diagonal itself.
  int n = 0;
  const auto add = [&](Point p) {
    if (n > 0 && out[n - 1].fx == p.fx && out[n - 1].fz == p.fz) return;
    if (n < 5) out[n++] = p;
  };
  for (int i = 0; i < 4; ++i) {
    const Point a = corners[i], b = corners[(i + 1) & 3];
    const int32_t da = side(a), db = side(b);
    if (da <= 0) add(a);
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
      // The edges are axis-parallel: the crossing lies where the moving coordinate meets the
      // fixed one.
      add(a.fx == b.fx ? Point{a.fx, a.fx} : Point{a.fz, a.fz});
    }
  }
  // The border is closed, so the last point can equal the first and is then dropped.
  if (n > 1 && out[n - 1].fx == out[0].fx && out[n - 1].fz == out[0].fz) --n;
  return n;
}

}  // namespace

void Decal_InitPool() {
  for (int i = 0; i < kDecalNodes; ++i) {
    DecalNode& d = g_Decals.nodes[i];
    std::memset(&d, 0, sizeof d);
    d.previous = static_cast<int16_t>(i - 1);
    d.next = static_cast<int16_t>(i + 1 < kDecalNodes ? i + 1 : -1);
  }
  // Index 0 is a real node, so empty lists and missing links are marked with -1.
  g_Decals.freeHead = 0;
  for (int p = 0; p < 4; ++p) g_Decals.head[p] = g_Decals.tail[p] = -1;
}

void Decal_StampScorchAt(int32_t x, int32_t z, int32_t r) {
  if (r <= 0) return;
  // A square that reaches past the 16-bit world range is refused whole, not clipped.
  if (x - r < -32768 || z - r < -32768 || x + r > 32767 || z + r > 32767) return;
  const int owner = Owner(x, z);
  const int32_t t = static_cast<int32_t>(g_Sim.tick);
  const float side = 2.0f * static_cast<float>(r);
  for (int32_t z0 = z - r; z0 < z + r;) {
    // The shift by 32768 makes the value non-negative before it is rounded down to a multiple of
    // 1024. For z0 = -100 this gives 32668, then 31744, and so a cell start of -1024.
    const int32_t zCellStart = ((z0 + 32768) & ~1023) - 32768;
    const int32_t z1 = zCellStart + 1024 < z + r ? zCellStart + 1024 : z + r;
    for (int32_t x0 = x - r; x0 < x + r;) {
      const int32_t xCellStart = ((x0 + 32768) & ~1023) - 32768;
      const int32_t x1 = xCellStart + 1024 < x + r ? xCellStart + 1024 : x + r;
      const int32_t fx0 = x0 - xCellStart, fx1 = x1 - xCellStart;
      const int32_t fz0 = z0 - zCellStart, fz1 = z1 - zCellStart;
      // Index of the cell's lowest corner in the height array, which has 128 entries per row. For
      // x0 = z0 = 0 it is 32 * 128 + 32 + 4128 = 8256.
      const int32_t cell = ((z0 + 32768) >> 10) * 128 + ((x0 + 32768) >> 10) + 4128;
      // Half 0 is the side with fx <= fz, half 1 the other. A piece that only touches the diagonal
      // at a corner can pass the first test and yield a single point; Decal_DrawList skips such
      // nodes.
      const bool halves[2] = {fx0 <= fz1, fx1 > fz0};
      for (int half = 0; half < 2; ++half) {
        if (!halves[half]) continue;
        const int16_t n = Alloc();
        if (n < 0) return;
        DecalNode& d = g_Decals.nodes[n];
        d.creationTick = t;
        d.alpha = 255;
        d.half = half;
        d.cell = cell;
        Point p[5];
        d.vertexCount = CutHalf(half, fx0, fx1, fz0, fz1, p);
        for (int i = 0; i < d.vertexCount; ++i) {
          const int32_t wx = xCellStart + p[i].fx, wz = zCellStart + p[i].fz;
          DecalVertex& v = d.vertices[i];
          v.x = static_cast<float>(wx) * kRenderPerWorld;
          v.z = static_cast<float>(wz) * kRenderPerWorld;
          v.fx = p[i].fx;
          v.fz = p[i].fz;
          // Texture coordinates run over the whole square and not over the piece, so neighbouring
          // pieces join without a seam. With x = 200 and r = 300, the cell border at wx = 0 gets u
          // = 100 / 600.
          v.u = static_cast<float>(wx - (x - r)) / side;
          v.v = static_cast<float>(wz - (z - r)) / side;
        }
        Append(owner, n);
      }
      x0 = x1;
    }
    z0 = z1;
  }
}

// Meant for one call per tick: a decal keeps alpha 255 up to an age of 960 ticks, then loses 1 per
// call, reaching 0 at age 1215, and is freed after that.
void Decal_AgeAll() {
  const int32_t t = static_cast<int32_t>(g_Sim.tick);
  for (int p = 0; p < 4; ++p) {
    for (int16_t n = g_Decals.head[p], guard = 0; n >= 0 && guard < kDecalNodes; ++guard) {
      DecalNode& d = g_Decals.nodes[n];
      // Everything behind this node is at least as new, so the rest of the list needs no look.
      if (d.creationTick >= t - 960) break;
      // Free rewires the node's next link into the free list, so the successor is read beforehand.
      const int16_t next = d.next;
      if (d.creationTick < t - 1215) Free(p, n);
      else --d.alpha;
      n = next;
    }
  }
}

int Decal_Count(int player) {
  int c = 0;
  for (int16_t n = g_Decals.head[player & 3]; n >= 0 && c < kDecalNodes; n = g_Decals.nodes[n].next)
    ++c;
  return c;
}

// Interpolates over the terrain triangle the decal lies on: half 1 uses corners h0, h1 and h129,
// half 0 uses h0, h128 and h129. With h0 = 100, h1 = 200, h129 = 300, fx = 512 and fz = 256, half
// 1 gives 100 + (76800 >> 10) = 175. Both formulas agree on the diagonal, so the halves meet
// without a gap.
int32_t Decal_VertexHeight(const DecalNode& node, const DecalVertex& v, const int16_t* h) {
  const int c = node.cell;
  if (c < 0 || c + 129 >= kTerrainVertices) return 0;
  const int32_t h0 = h[c], h1 = h[c + 1], h128 = h[c + 128], h129 = h[c + 129];
  if (node.half == 1) return h0 + (((h1 - h0) * v.fx + (h129 - h1) * v.fz) >> 10);
  return h0 + (((h128 - h0) * v.fz + (h129 - h128) * v.fx) >> 10);
}

void Decal_DrawList(int player, int alphaScale) {
  const int p = player & 3;
  prs_Begin3D();
  prs_3dTrans_FromObject(g_SceneRoots.mainWorld);
  prs_SetRenderSource(g_LevelHandles.crater);
  prs_SetZBufferMode(1);
  // Decals are tested against the depth buffer but don't write to it, so overlapping ones don't
  // cut each other out.
  prs_SetZWrite(0);
  prs_SetConstantColor(0xFFFFFFFFu);
  const int16_t* heights = g_LevelTerrain.heightsValid ? g_LevelTerrain.heights : nullptr;
  for (int16_t n = g_Decals.head[p], guard = 0; n >= 0 && guard < kDecalNodes;
       n = g_Decals.nodes[n].next, ++guard) {
    const DecalNode& d = g_Decals.nodes[n];
    if (d.vertexCount < 3) continue;
    // A scale of 256 leaves the alpha unchanged; 128 halves it, so 200 becomes 100.
    const uint8_t alpha = static_cast<uint8_t>((d.alpha * alphaScale) >> 8);
    const uint32_t colour = EffectColour_Argb(4, alpha);
    PolyVertexCOLUV v[5];
    for (int i = 0; i < d.vertexCount; ++i) {
      // Takes the stored vertices backwards, which reverses the winding CutHalf produced.
      const DecalVertex& s = d.vertices[d.vertexCount - 1 - i];
      v[i] = PolyVertexCOLUV{};
      v[i].x = s.x;
      v[i].y =
          heights ? static_cast<float>(Decal_VertexHeight(d, s, heights)) * kRenderPerWorld : 0.0f;
      v[i].z = s.z;
      v[i].color = colour;
      v[i].u = s.u;
      v[i].v = s.v;
    }
    prs_3dPoly_COLUV(v, d.vertexCount);
  }
  prs_Finish3D();
}

}  // namespace world
