// The domes over castles under a magic shield: two scrolling, pulsing texture layers on a
// half sphere whose height grows with the shield's strength, drawn from both sides.
#pragma once

#include "renderer/include/prs_types.h"

namespace world {

// A point of the dome: ring q (-2 .. 8), point k (0-31) around a centre.
void Shield_DomePoint(const float centre[3], int ring, int k, float out[3]);
// The number of bands a shield strength draws (at most 10).
int Shield_BandCount(int strength);
// The alpha of layer 1 or 2 at a clock value.
int Shield_LayerAlpha(int layer, float clock);

void Shield_DrawDomes(ObjectHandle camera);

}  // namespace world
