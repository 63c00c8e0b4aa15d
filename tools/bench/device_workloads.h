// The recorded frames of the device benchmark, generated from fixed seeds.
#pragma once

#include "platform/display/bench/recorded_stream.h"

namespace zw::bench {

// display_bench's frame: four blended layers of a grid of 64 x 48 textured quads with depth and
// rhw varying across each layer.
display::bench::Stream QuadLayers(int width, int height);
// A battle: 20,000 textured triangles with legs of 8-40 pixels in 100 draws; the last third
// of the draws is alpha-blended over the rest.
display::bench::Stream Battle(int width, int height);
// Eight blended textured layers, each covering the whole screen.
display::bench::Stream FullScreenLayers(int width, int height);

}  // namespace zw::bench
