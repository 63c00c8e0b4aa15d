/*
 * Files objects in a grid of square cells, each holding a singly linked list of nodes from one
 * shared pool. An object gets one node per cell it reaches, up to four, all with the same id, and
 * removal finds them by computing the same cells again. Collision_Reset has to run before the
 * first insertion, since it empties the cells and chains the free list. Area events take a stamp
 * and a cell range here, then walk copies of the cell lists.
 */
#include "game/sim/collision_grid.h"

#include <cstdio>

#include "game/sim/collision_shapes.h"
#include "game/sim/player_records.h"

CollisionGrid g_Collision;
const uint8_t* g_TerrainFlags = nullptr;

void Collision_Reset() {
  for (CollisionCell& c : g_Collision.cells) c = CollisionCell{-1, 0};
  for (int i = 0; i < kCollisionNodes; ++i) {
    CollisionNode& n = g_Collision.nodes[i];
    n = CollisionNode{};
    n.next = static_cast<int16_t>(i + 1 < kCollisionNodes ? i + 1 : -1);
    n.objectId = 0xFFFFFFFFu;
  }
  g_Collision.freeHead = 0;
  g_Collision.areaStamp = 0;
  g_Collision.refused = 0;
}

// Overwrites the node's next, so the node must already be off the free list.
void Collision_LinkNode(int cell, int16_t node) {
  CollisionCell& c = g_Collision.cells[cell];
  g_Collision.nodes[node].next = c.head;
  c.head = node;
}

namespace {

// The cells an object's extents reach: its own, an x and a z neighbour and the diagonal.
int CellsOf(int32_t x, int32_t z, int kind, int cells[4]) {
  const int32_t rx = Collision_KindHalfExtent(kind);
  const int32_t rz = rx;  // every row has equal half-extents for all rotations
  const int cx = Collision_CellOf(x);
  const int cz = Collision_CellOf(z);
  // A centre outside the grid yields no cells: Collision_Insert then enters nothing yet returns
  // true.
  if (cx < 0 || cx >= kCollisionSide || cz < 0 || cz >= kCollisionSide) return 0;
  int nx = -1, nz = -1;
  // Cells are 1024 wide, so x & 1023 is the offset within one, for negative x too. With
  // half-extent 150, x = 100 lies in column 32 and reaches 50 units into column 31. Half-extents
  // go up to 511, under half a cell, so an object never reaches both neighbours and the else loses
  // nothing.
  if ((x & 1023) - rx < 0 && x - rx >= -32768) {
    nx = cx - 1;
  } else if ((x & 1023) + rx > 1023 && x + rx < kWorldEdge) {
    nx = cx + 1;
  }
  if ((z & 1023) - rz < 0 && z - rz >= -32768) {
    nz = cz - 1;
  } else if ((z & 1023) + rz > 1023 && z + rz < kWorldEdge) {
    nz = cz + 1;
  }
  int n = 0;
  cells[n++] = cz * kCollisionSide + cx;
  if (nx >= 0 && nx < kCollisionSide) cells[n++] = cz * kCollisionSide + nx;
  if (nz >= 0 && nz < kCollisionSide) cells[n++] = nz * kCollisionSide + cx;
  if (nx >= 0 && nx < kCollisionSide && nz >= 0 && nz < kCollisionSide) {
    cells[n++] = nz * kCollisionSide + nx;
  }
  return n;
}

}  // namespace

bool Collision_Insert(int32_t x, int32_t y, int32_t z, int kind, int rotation, uint32_t objectId) {
  int cells[4];
  const int count = CellsOf(x, z, kind, cells);
  const int16_t height = Collision_KindHeight(kind);
  // A full pool refuses the whole object, so it never stands half-entered in the grid.
  int16_t probe = g_Collision.freeHead;
  for (int i = 0; i < count; ++i) {
    if (probe < 0) {
      ++g_Collision.refused;
      return false;
    }
    probe = g_Collision.nodes[probe].next;
  }
  for (int i = 0; i < count; ++i) {
    const int16_t node = g_Collision.freeHead;
    CollisionNode& n = g_Collision.nodes[node];
    // The free list must move on before Collision_LinkNode reuses next for the cell's list.
    g_Collision.freeHead = n.next;
    n.x = static_cast<int16_t>(x);
    n.y = static_cast<int16_t>(y);
    n.z = static_cast<int16_t>(z);
    n.kind = static_cast<uint8_t>(kind);
    n.rotation = static_cast<uint8_t>(rotation & 3);
    n.objectId = objectId;
    Collision_LinkNode(cells[i], node);
    CollisionCell& c = g_Collision.cells[cells[i]];
    if (height > c.top) c.top = height;
  }
  return true;
}

bool Collision_UnlinkEntry(int cell, uint32_t objectId) {
  if (cell < 0 || cell >= kCollisionCells) return false;
  // Points at the head or at the previous node's next, so the first entry and later ones are
  // unlinked by the same assignment.
  int16_t* link = &g_Collision.cells[cell].head;
  for (int guard = 0; *link >= 0 && guard < kCollisionNodes; ++guard) {
    CollisionNode& n = g_Collision.nodes[*link];
    if (n.objectId == objectId) {
      const int16_t node = *link;
      *link = n.next;
      n.next = g_Collision.freeHead;
      g_Collision.freeHead = node;
      n.objectId = 0xFFFFFFFFu;
      return true;
    }
    link = &n.next;
  }
  std::fputs("Error: Der Entry existiert nicht in der CollisionsListe!\n", stdout);
  return false;
}

// Height and rotation play no part, but x, z and kind must give the cells of the insertion: with
// half-extent 150, an object entered at x = 100 and removed at x = 200 would keep its node in the
// neighbour column.
void Collision_Remove(int32_t x, int32_t, int32_t z, int kind, int, uint32_t objectId) {
  int cells[4];
  const int count = CellsOf(x, z, kind, cells);
  for (int i = 0; i < count; ++i) Collision_UnlinkEntry(cells[i], objectId);
}

// Where widened boxes overlap, the lowest player number wins. If radius is smaller than margin, a
// point outside the box can give an end cell below the start cell, an empty range for an ascending
// loop.
bool Collision_AreaCells(int32_t x, int32_t z, int32_t margin, int32_t radius, AreaCells* out) {
  for (int p = 0; p < kPlayers; ++p) {
    const PlayerRecord& b = g_Players[p];
    if (x < b.boxXMin - margin || x > b.boxXMax + margin || z < b.boxZMin - margin ||
        z > b.boxZMax + margin) {
      continue;
    }
    out->player = p;
    out->cx0 = Collision_CellOf(x - radius > b.boxXMin ? x - radius : b.boxXMin);
    out->cx1 = Collision_CellOf(x + radius < b.boxXMax ? x + radius : b.boxXMax);
    out->cz0 = Collision_CellOf(z - radius > b.boxZMin ? z - radius : b.boxZMin);
    out->cz1 = Collision_CellOf(z + radius < b.boxZMax ? z + radius : b.boxZMax);
    return true;
  }
  return false;
}

uint16_t Collision_NextAreaStamp() {
  // The counter starts at 0 after a reset, so the first stamp is 1, above the 0 of fresh nodes; 0
  // itself is never handed out.
  if (++g_Collision.areaStamp == 0) {
    // After a wrap old stamps would lie above the counter and skip their entries.
    for (CollisionNode& n : g_Collision.nodes) n.visitStamp = 0;
    g_Collision.areaStamp = 1;
  }
  return g_Collision.areaStamp;
}

int Collision_CopyCellList(int cx, int cz, int16_t* entries) {
  if (cx < 0 || cx >= kCollisionSide || cz < 0 || cz >= kCollisionSide) return 0;
  int count = 0;
  // Newest entries come first, because linking puts nodes at the head.
  for (int16_t i = g_Collision.cells[cz * kCollisionSide + cx].head;
       i >= 0 && count < kCollisionNodes; i = g_Collision.nodes[i].next) {
    entries[count++] = i;
  }
  return count;
}
