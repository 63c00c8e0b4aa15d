// Drawing helpers of the menus' sample pictures: colours, a picture buffer with blocks, frames
// and discs, and the writers to TGA and JPEG.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/tga_writer.h"

namespace sampledata::menupictures {

uint32_t Rgb(int r, int g, int b, int a = 255);

struct Picture {
  int width, height;
  std::vector<uint32_t> px;
  Picture(int w, int h, uint32_t fill = 0)
      : width(w), height(h), px(static_cast<size_t>(w) * h, fill) {}
  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height) px[static_cast<size_t>(y) * width + x] = c;
  }
  void Fill(int x0, int y0, int x1, int y1, uint32_t c);
  void Disc(int cx, int cy, int r, uint32_t c);
  // A framed block: light top and left, dark bottom and right.
  void Block(int x0, int y0, int x1, int y1, int r, int g, int b);
  // A frame two pixels wide: `light` top and left, `dark` bottom and right.
  void Frame(int x0, int y0, int x1, int y1, uint32_t light, uint32_t dark);
};

datakit::Bytes Tga(const Picture& p);
datakit::Bytes Jpeg(const Picture& p);
// Any width x height ARGB pixels, row by row from the top, as the sample set's JPEG.
datakit::Bytes Jpeg(int width, int height, const std::vector<uint32_t>& argb);

}  // namespace sampledata::menupictures
