// A small ARGB drawing surface for the sample pictures: fills, bevels, stone speckle, discs and
// triangles, written out as 32-bit TGA.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/tga_writer.h"

namespace sampledata {

// Each channel is clamped to 0-255 before it is shifted, as a value outside that range would spill
// into its neighbours.
inline uint32_t Argb(int a, int r, int g, int b) {
  auto c = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}
// Alpha stays as it is. Shade(0xFF8A6A2A, -60) gives 0xFF4E2E00: blue would be 42 - 60 and stops
// at 0.
inline uint32_t Shade(uint32_t argb, int delta) {
  return Argb(static_cast<int>(argb >> 24), static_cast<int>((argb >> 16) & 255) + delta,
              static_cast<int>((argb >> 8) & 255) + delta, static_cast<int>(argb & 255) + delta);
}

struct Canvas {
  int width, height;
  std::vector<uint32_t> px;
  Canvas(int w, int h, uint32_t fill = 0)
      : width(w), height(h), px(static_cast<size_t>(w) * h, fill) {}
  // Pixels outside the canvas are dropped. The shapes below all draw through here, so they may
  // hang over the edge.
  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height) px[static_cast<size_t>(y) * width + x] = c;
  }
  // x1 and y1 are exclusive; a rectangle with x1 <= x0 or y1 <= y0 draws nothing.
  void Fill(int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
  }
  // A raised block: light top and left edges, dark bottom and right ones.
  void Bevel(int x0, int y0, int x1, int y1, uint32_t c, int depth = 2) {
    Fill(x0, y0, x1, y1, c);
    for (int d = 0; d < depth; ++d) {
      for (int x = x0 + d; x < x1 - d; ++x) {
        Set(x, y0 + d, Shade(c, 50));
        Set(x, y1 - 1 - d, Shade(c, -60));
      }
      // The columns come after the rows, so the corners take the shades of the sides.
      for (int y = y0 + d; y < y1 - d; ++y) {
        Set(x0 + d, y, Shade(c, 40));
        Set(x1 - 1 - d, y, Shade(c, -50));
      }
    }
  }
  // Stone: a deterministic speckle over a base colour.
  void Stone(int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // The speckle depends on the position alone, so each run draws the same picture; the shade
        // moves by -12 to 12.
        const uint32_t h =
            static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
        Set(x, y, Shade(c, static_cast<int>((h >> 7) % 25) - 12));
      }
    }
  }
  void Disc(int cx, int cy, int r, uint32_t c) {
    for (int y = -r; y <= r; ++y) {
      for (int x = -r; x <= r; ++x) {
        if (x * x + y * y <= r * r) Set(cx + x, cy + y, c);
      }
    }
  }
  // A row is 2 * w + 1 pixels wide. Pointing down, the first row has the full half width; pointing
  // up, the first row is one pixel and the last stays just short of it: half 6 and height 6 end at
  // w = 5.
  void Triangle(int cx, int top, int half, int height, bool down, uint32_t c) {
    for (int i = 0; i < height; ++i) {
      const int w = half * (down ? height - i : i) / height;
      Fill(cx - w, top + i, cx + w + 1, top + i + 1, c);
    }
  }
};

inline datakit::Bytes Tga(const Canvas& c) { return datakit::WriteTga32(c.width, c.height, c.px); }

}  // namespace sampledata
