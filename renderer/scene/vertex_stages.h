// The per-vertex stages of the mesh drawing and the vertex buffers: one tight loop per packed
// stream, each filling one field group of a run of output vertices (at most 32).
#pragma once

#include <cstdint>

#include "renderer/core/d3d_batch.h"

namespace prs {

inline constexpr int kNormalTableSize = 252;
// 252 directions of length about 126 (a subdivided icosahedron); 252-255 are invalid.
const int8_t (*NormalTable())[3];
// b / 127 (-128 gives -1) and b x 0.5 / 127 (-128 gives -0.5).
float SignedUnit(int8_t b);
float SignedHalf(int8_t b);

struct LightSlots {
  int count = 0;
  float factor[8][4] = {};  // A, R, G, B / 255
  float dir[8][3] = {};     // towards the light, model space
  float ambient[4] = {};
};
LightSlots& Stage_Lights();
// The enabled directional lights (at most eight) in model space of the current transform.
void Mesh_PrepareLights();

// Positions straight to the screen: x, y, depth, 1 / depth.
void Stage_PositionsDirect(BatchVertex* out, const uint8_t* in, int stride, int n);
void Stage_PositionsDirectShort(BatchVertex* out, const uint8_t* in, float scale, int n);
// Model-space copies for the clipped path.
void Stage_PositionsCopy(BatchVertex* out, const uint8_t* in, int stride, int n);
void Stage_PositionsCopyShort(BatchVertex* out, const uint8_t* in, float scale, int n);

// Texture coordinate kinds 1-6.
void Stage_Texture(int kind, BatchVertex* out, const uint8_t* in, int n);
// The byte step of a texture kind's stream (0 for kind 0).
int Stage_TextureStride(int kind);
// Colour formats 1-3 (format 2 through the palette).
void Stage_Color(int format, BatchVertex* out, const uint8_t* in, const uint32_t* palette, int n);
int Stage_ColorStride(int format);
// Lighting formats 1-3: the stored colour lit by the slots.
void Stage_Lighting(int format, BatchVertex* out, const uint8_t* in, int n);
int Stage_LightingStride(int format);
// The lit colour of one stored colour word for a model-space unit normal.
uint32_t Stage_LightColor(uint32_t stored, const float* normal);

}  // namespace prs
