// A recorded frame for the benchmarks: textures and draws of pre-transformed vertices, played
// the same way by the software device and by the OpenGL reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/display.h"

namespace zw::display::bench {

struct StreamTexture {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // rows top to bottom
};

// One draw: an indexed triangle list with the texture modulated by the diffuse colour (colour
// and alpha), point sampled and wrapped, Z tested less-or-equal.
struct StreamDraw {
  int texture = -1;    // index into the stream's textures, -1 for none
  bool blend = false;  // source alpha over the target
  bool zTest = true, zWrite = true;
  std::vector<TLVertex> vertices;
  std::vector<uint16_t> indices;
};

struct Stream {
  std::string name;
  int width = 0, height = 0;
  uint32_t clearColor = 0xFF203040;  // the frame starts cleared, Z at 1
  std::vector<StreamTexture> textures;
  std::vector<StreamDraw> draws;
  size_t Triangles() const {
    size_t n = 0;
    for (const StreamDraw& d : draws) n += d.indices.size() / 3;
    return n;
  }
};

}  // namespace zw::display::bench
