// Scorch marks on the terrain: a square cut along the terrain's cell grid and each cell's
// diagonal into flat polygons that follow the two triangles of each cell, owned by the castle
// nearest to the impact, faded and freed as they age.
#pragma once

#include <cstdint>

namespace world {

struct DecalVertex {
  float x, z;      // renderer units
  int32_t fx, fz;  // position inside the cell, 0-1024
  float u, v;
};

struct DecalNode {
  int32_t creationTick;
  int16_t previous, next;
  int32_t alpha;
  int32_t half;  // 0: fx <= fz, 1: fx > fz
  int32_t cell;  // index into the 128 x 128 height map
  int32_t vertexCount;
  DecalVertex vertices[5];
};

constexpr int kDecalNodes = 1024;

struct DecalPool {
  DecalNode nodes[kDecalNodes];
  // Empty until the first level load chains the nodes.
  int16_t freeHead = -1;
  int16_t head[4] = {-1, -1, -1, -1};  // per player, oldest first
  int16_t tail[4] = {-1, -1, -1, -1};
};
extern DecalPool g_Decals;

void Decal_InitPool();
void Decal_StampScorchAt(int32_t x, int32_t z, int32_t radius);
void Decal_AgeAll();
// One player's marks with the alpha scale 0-256.
void Decal_DrawList(int player, int alphaScale);
// The number of nodes in a player's list.
int Decal_Count(int player);
// The height of a node's vertex interpolated on its cell's half (world units).
int32_t Decal_VertexHeight(const DecalNode& node, const DecalVertex& v, const int16_t* heights);

}  // namespace world
