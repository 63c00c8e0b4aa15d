// The collision grid over the playing field: castle pieces and units are entered here so that
// shots can be traced against them.
#pragma once

#include <cstdint>

#include "game/sim/shot_context.h"

constexpr int kCollisionSide = 64;
constexpr int kCollisionCells = kCollisionSide * kCollisionSide;
constexpr int kCollisionNodes = 2476;
constexpr int32_t kWorldEdge = 31744;  // x or z at or beyond this has left the world

struct CollisionCell {
  int16_t head;  // -1 empty
  int16_t top;   // greatest object height entered since the last reset
};

struct CollisionNode {
  int16_t next;
  int16_t x, y, z;  // reference point: ground position; y the base height
  uint8_t kind;     // castle-piece kind, or a unit's shape kind (30, 33)
  uint8_t rotation;
  uint16_t visitStamp;
  uint32_t objectId;  // slot 0-15, player 16-17, class 20-23 (1 a castle piece)
};

struct CollisionGrid {
  CollisionCell cells[kCollisionCells];
  CollisionNode nodes[kCollisionNodes];
  int16_t freeHead;  // -1 when every node is in use
  uint16_t areaStamp;
  int32_t refused;  // insertions refused because the pool was full (since the last reset)
};
extern CollisionGrid g_Collision;

// The terrain flag map of the level (64 x 64, bit 7 water); null: no water anywhere.
extern const uint8_t* g_TerrainFlags;

inline int Collision_CellOf(int32_t v) { return (v + 32768) >> 10; }
inline bool Collision_ObjectIsPiece(uint32_t id) { return ((id >> 20) & 15) == 1; }

void Collision_Reset();
// Enters the object into its cell and the neighbour cells its extents reach. Returns false when
// the node pool could not hold all of them (the cells already entered keep their entries).
bool Collision_Insert(int32_t x, int32_t y, int32_t z, int kind, int rotation, uint32_t objectId);
void Collision_Remove(int32_t x, int32_t y, int32_t z, int kind, int rotation, uint32_t objectId);
void Collision_LinkNode(int cell, int16_t node);
// Unlinks the first entry with the id from the cell; false (and a debug line) when absent.
bool Collision_UnlinkEntry(int cell, uint32_t objectId);
// Copies the node indexes of cell (cx, cz) into entries (room for kCollisionNodes) and returns
// their count; 0 outside the grid. Walks that destroy what they hit use the copy, since a
// destruction unlinks entries from the list being walked.
int Collision_CopyCellList(int cx, int cz, int16_t* entries);

// The grid cells an area event at (x, z) reaches: the first castle whose box, widened by margin,
// holds the point, its box cut to radius around the point. False when no castle is that near.
struct AreaCells {
  int player;
  int cx0, cx1, cz0, cz1;
};
bool Collision_AreaCells(int32_t x, int32_t z, int32_t margin, int32_t radius, AreaCells* out);

// Raises the area stamp for a new area-damage event (clearing every stamp when it wraps).
uint16_t Collision_NextAreaStamp();

// Traces the record from its previous to its current position. Mode 0: shields, objects and
// hit processing; 1: terrain only; other: objects and hit processing without shields.
int32_t Collision_TraceShot(ProjectileRecord* r, int mode);
// Set around the interface's ray picks (Collision_BeginPick/EndPick): a trace then reports what it
// meets and processes no hit, so a pick never damages anything.
extern uint8_t g_CollisionPickFlag;
// Opens a ray pick: hits are not processed, and the shot being processed (g_ShotContext) is kept
// to be given back as it was found, whatever the pick's traces set. Picks do not nest.
void Collision_BeginPick();
void Collision_EndPick();
// The ground height at a world point, by the triangle of its terrain cell.
int32_t Terrain_GroundAt(int32_t x, int32_t z);
