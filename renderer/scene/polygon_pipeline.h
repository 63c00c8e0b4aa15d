// The polygon pipeline every 3D polygon passes: a buffer of up to 20 corners in strip order,
// transform and projection, a facing test, the inside test against the depth range and the
// screen, a clipper for what is not wholly inside, and the emit step to the batch or the
// depth sort table.
#pragma once

#include <cstdint>

#include "renderer/core/d3d_batch.h"

namespace prs {

// One corner (84 bytes); the first 32 bytes are the batch's vertex.
struct PolygonVertex {
  BatchVertex b;  // screen x, y, depth, 1/depth, colour, fog colour, u, v
  uint32_t unused[6];
  float camX, camY;
  float obj[3];  // object-space position (or the camera-space normal of the indexed drawer)
  uint32_t litTag, litColor;
};
static_assert(sizeof(PolygonVertex) == 84, "a pipeline corner is 21 words");

inline constexpr int kPolygonCorners = 20;

struct PolygonBuffer {
  PolygonVertex v[kPolygonCorners + 1];  // the last record is spare
  int n = 0;
  PolygonVertex* corners[kPolygonCorners];
  int texture = -1;      // the current polygon texture
  int lastTexture = -2;  // the last texture sent to the batch
};
PolygonBuffer& Pipeline_Buffer();

// While not 0, emitted polygons go to the sort table.
uint32_t& Pipeline_SortSwitch();
// The flags word of the object being drawn (the batch reads its shadow bit).
uint32_t& Pipeline_ObjectFlags();
// The depth of shadow vertices while the shadow pass draws (the current light's).
void Pipeline_SetShadowDepth(float depth);
bool Pipeline_ShadowDepth(float* depth, float* rhw);

// Transforms the corners' object-space positions with the current object transform, tests
// the first triangle's facing and submits the polygon when it faces the viewer.
void Pipeline_TransformPolygon();
// For corners whose screen fields are filled: no texture command, then the emit step.
void Pipeline_SubmitPolygon(int n);
// The inside test on the buffer's n corners, then emit or clip.
void Pipeline_EmitPolygon();
void Pipeline_EmitPrepared(int n, PolygonVertex* const* list);
// Clips the buffer's strip whose first k corners are inside.
void Pipeline_ClipPolygon(int k);
// Whether one corner passes the inside test (depth range and screen rectangle).
bool Pipeline_CornerInside(const PolygonVertex& v);
// The same without the depth range (sprites test the screen only).
bool Pipeline_CornerOnScreen(const PolygonVertex& v);

// A colour between two corners: each channel x + ((y - x) w) / 256.
uint32_t Pipeline_BlendColor(uint32_t x, uint32_t y, int w);

// Statistics of the pipeline (raised by nothing; reset with the projection).
uint32_t* Pipeline_Stats();

}  // namespace prs
