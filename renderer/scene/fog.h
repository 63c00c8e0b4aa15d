// Vertex fog: a 4096-entry table of fog factors by depth (255 none, 0 all fog colour), looked
// up for every vertex the batch commits and written into the alpha of its specular colour.
#pragma once

#include <cstdint>

namespace prs {

struct BatchVertex;

struct FogParameters {
  int mode = 1;  // 0 none, 1 linear, 2 exponential, 3 squared exponential
  float start = 0.0f;
  float end = 100.0f;
  float density = 0.1f;
  uint32_t color = 0xFFB4B4B4;
};
FogParameters& Fog_Parameters();
const uint8_t* Fog_Table();
bool Fog_Disabled();

void Fog_BuildTable();
// fogOn: the batch's fog state when the vertices were appended.
void Fog_SetVertexFog(BatchVertex* vertices, int count, bool fogOn);

}  // namespace prs
