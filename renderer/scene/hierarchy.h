// Rotation matrices from three angles in six orders, the hierarchy pass that gives every
// object its world matrix and position, the sub-object palette of hierarchical objects, and
// the weighted vertex runs that read it.
#pragma once

#include <cstdint>
#include <vector>

#include "renderer/include/prs_scene_types.h"

namespace prs {

// Recomputes sine and cosine of every rotation whose angle changed (compared as bits).
void Rotation_UpdateSines(SceneRotation* rotations);
// Builds the local matrix of rotation order 0-5 (6 and 7 leave it unchanged).
void Rotation_BuildLocal(int order, const SceneRotation* rotations, float local[3][4]);
// D = A x B (3 x 3 parts of 3 x 4 matrices); D may not alias A or B.
void Mat3_ParentTimesLocal(const float a[3][4], const float b[3][4], float d[3][4]);
// D = D x E.
void Mat3_PostMultiply(float d[3][4], const float e[3][4]);

// The rotation update of one object unless its matrix is fixed, then its world matrix and
// position below its parent.
void Hierarchy_UpdateObject(SceneObject* o, const SceneObject* parent);
// The camera matrix of a world: rotations, local matrix, world matrix and position.
void Hierarchy_UpdateWorld(SceneObject* world);

// One palette slot: rotation rows, position and pivot (80 bytes).
struct PaletteSlot {
  float rot[3][4];
  float pos[4];
  float pivot[4];
};
std::vector<PaletteSlot>& SubObject_Palette();
// Fills the palette from the object's sub-object tree (sized from its table).
void SubObject_BuildPalette(const SceneObject* o);

// The weighted runs of one vertex block from a cursor: each vertex's input and camera-space
// position go to fn(slot, input, x, y, z). The cursor ends behind the block's ending header.
// Returns the number of vertices (capped at 128).
template <class Fn>
int Weighted_Block(const uint8_t*& cursor, const uint8_t* end, bool normals, Fn fn);

// The position of vertex i of a block of groups of four (x[4], y[4], z[4]).
inline void Group_Read(const uint8_t* base, int i, float* out) {
  const float* g = reinterpret_cast<const float*>(base + (i / 4) * 48) + (i % 4);
  out[0] = g[0];
  out[1] = g[4];
  out[2] = g[8];
}

}  // namespace prs

#include "renderer/scene/hierarchy_weighted.h"
