/*
 * Generates three synthetic frames as streams of textures and pre-transformed triangles, ready for
 * any player of such streams. The helpers supply a repeatable number sequence, patterned textures
 * and filled-in vertices; each public function combines them into one self-contained stream. No
 * state outlives a call and the random seed is a constant, so the same size gives the same frame
 * again. Corners are given in screen pixels, so the size changes the geometry and not just the
 * target.
 */
#include "tools/bench/device_workloads.h"

#include <algorithm>
#include <cmath>

namespace zw::bench {

using display::TLVertex;
using display::bench::Stream;
using display::bench::StreamDraw;
using display::bench::StreamTexture;

namespace {

// A 64-bit linear congruential step that relies on unsigned wraparound. The result is the top 31
// bits, because the low bits of such a generator repeat with short periods.
uint32_t Next(uint64_t& s) {
  s = s * 6364136223846793005ull + 1442695040888963407ull;
  return uint32_t(s >> 33);
}
// Yields steps of 1/100000 from 0 to 0.99999, so 1 is not reached.
float Unit(uint64_t& s) { return float(Next(s) % 100000) / 100000.0f; }

// Red ramps along x and green along y, blue is an xor pattern, and the tint flips bits in all
// three. Alpha rises by up to 63 from left to right and is capped at 255: a start of 96 gives 96
// to 159, a start of 255 stays opaque.
StreamTexture Pattern(int size, uint32_t tint, uint32_t alpha) {
  StreamTexture t;
  t.width = t.height = size;
  t.argb.resize(size_t(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const uint32_t v = uint32_t((x ^ y) & 255),
                     a = std::min<uint32_t>(255, alpha + uint32_t(x * 64 / size));
      t.argb[size_t(y) * size + x] =
          (a << 24) | ((uint32_t(x * 255 / size) ^ (tint >> 16)) & 255) << 16 |
          ((uint32_t(y * 255 / size) ^ (tint >> 8)) & 255) << 8 | ((v ^ tint) & 255);
    }
  }
  return t;
}

TLVertex V(float x, float y, float z, float rhw, uint32_t diffuse, float u, float v) {
  TLVertex t;
  t.x = x;
  t.y = y;
  t.z = z;
  t.rhw = rhw;
  t.diffuse = diffuse;
  // Black specular adds no colour; in Direct3D's transformed vertices its alpha is the fog factor,
  // where 255 means no fog.
  t.specular = 0xFF000000u;
  t.u = u;
  t.v = v;
  return t;
}

}  // namespace

Stream QuadLayers(int w, int h) {
  Stream s;
  s.name = "quads";
  s.width = w;
  s.height = h;
  StreamTexture tex;
  tex.width = tex.height = 256;
  tex.argb.resize(256 * 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      tex.argb[size_t(y) * 256 + x] =
          0xC0000000u | (uint32_t(x) << 16) | (uint32_t(y) << 8) | uint32_t((x ^ y) & 255);
  s.textures.push_back(tex);
  StreamDraw d;
  d.texture = 0;
  d.blend = true;
  const int cw = 64, ch = 48;
  // Rounded up so the grid covers the edges: 800 x 600 gives 13 x 13 cells, the last ones cut by
  // the clamp below, and 1024 x 768 gives exactly 16 x 16.
  const int cols = (w + cw - 1) / cw, rows = (h + ch - 1) / ch;
  for (int layer = 0; layer < 4; ++layer) {
    // Layers start at 0.8, 0.6, 0.4 and 0.2 and come only 0.05 nearer down the screen, so their
    // depths never overlap and each layer lies in front of the one before.
    const float baseZ = 0.8f - 0.2f * float(layer);
    for (int r = 0; r <= rows; ++r) {
      for (int c = 0; c <= cols; ++c) {
        const float x = std::min(float(c * cw), float(w)), y = std::min(float(r * ch), float(h));
        const float depth = 1.0f + 2.0f * y / float(h) + 0.5f * x / float(w);
        const uint32_t diffuse = 0xA0000000u | ((0xFFu - uint32_t(c * 5 % 96)) << 16) |
                                 ((0xE0u - uint32_t(r * 7 % 96)) << 8) |
                                 (0xC0u + uint32_t(layer) * 0x10u);
        d.vertices.push_back(V(x, y, baseZ - 0.05f * y / float(h), 1.0f / depth, diffuse,
                               float(c * cw) / 256.0f, float(r * ch) / 256.0f));
      }
    }
    // All layers share one draw, so indices continue across them. They must fit in 16 bits: 1024 x
    // 768 needs 4 * 17 * 17 = 1156 vertices.
    const uint16_t base = uint16_t(layer * (rows + 1) * (cols + 1));
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        const uint16_t i0 = uint16_t(base + r * (cols + 1) + c), i1 = uint16_t(i0 + 1);
        const uint16_t i2 = uint16_t(i0 + cols + 1), i3 = uint16_t(i2 + 1);
        d.indices.insert(d.indices.end(), {i0, i1, i3, i0, i3, i2});
      }
    }
  }
  s.draws.push_back(std::move(d));
  return s;
}

Stream Battle(int w, int h) {
  Stream s;
  s.name = "battle";
  s.width = w;
  s.height = h;
  for (int i = 0; i < 8; ++i)
    s.textures.push_back(Pattern(i < 4 ? 64 : 128, 0x102030u * uint32_t(i + 1), i < 4 ? 255 : 96));
  uint64_t seed = 20261218;
  const int draws = 100, perDraw = 200;
  for (int k = 0; k < draws; ++k) {
    StreamDraw d;
    // Integer division makes draws 0 to 65 opaque and 66 to 99 blended. Blended draws pick
    // textures 4 to 7, whose alpha varies, and leave depth unwritten.
    const bool blended = k >= draws * 2 / 3;
    d.texture = int(Next(seed) % 4) + (blended ? 4 : 0);
    d.blend = blended;
    d.zWrite = !blended;
    const float texSize = float(s.textures[size_t(d.texture)].width);
    for (int t = 0; t < perDraw; ++t) {
      // Legs of 8-40 pixels in any direction from a corner anywhere on the screen.
      const float x0 = Unit(seed) * float(w), y0 = Unit(seed) * float(h);
      // The second leg is turned 0.6 to 2.2 radians from the first, less than half a turn, so
      // triangles do not collapse to a line and all wind the same way.
      const float a1 = Unit(seed) * 6.2831853f, a2 = a1 + 0.6f + Unit(seed) * 1.6f;
      const float l1 = 8.0f + Unit(seed) * 32.0f, l2 = 8.0f + Unit(seed) * 32.0f;
      const float xs[3] = {x0, x0 + l1 * std::cos(a1), x0 + l2 * std::cos(a2)};
      const float ys[3] = {y0, y0 + l1 * std::sin(a1), y0 + l2 * std::sin(a2)};
      const float z = Unit(seed) * 0.9f;
      // Each channel is 128 plus at most 127, so no sum carries into its neighbour.
      const uint32_t colour =
          (blended ? 0x90000000u : 0xFF000000u) | (0x808080u + (Next(seed) & 0x7F7F7Fu));
      const float u0 = Unit(seed), v0 = Unit(seed);
      const uint16_t base = uint16_t(d.vertices.size());
      for (int i = 0; i < 3; ++i) {
        const float depth = 1.0f + 3.0f * (z + 0.03f * float(i));
        // Dividing the pixel offset by the texture size steps one texel per pixel at the corners,
        // whichever texture was picked.
        d.vertices.push_back(V(xs[i], ys[i], z + 0.03f * float(i), 1.0f / depth, colour,
                               u0 + (xs[i] - x0) / texSize, v0 + (ys[i] - y0) / texSize));
      }
      d.indices.insert(d.indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2)});
    }
    s.draws.push_back(std::move(d));
  }
  return s;
}

Stream FullScreenLayers(int w, int h) {
  Stream s;
  s.name = "layers";
  s.width = w;
  s.height = h;
  s.textures.push_back(Pattern(256, 0x406080u, 64));
  for (int layer = 0; layer < 8; ++layer) {
    StreamDraw d;
    d.texture = 0;
    d.blend = true;
    d.zTest = false;
    d.zWrite = false;
    const uint32_t colour = 0xC0000000u | (0x606060u + uint32_t(layer) * 0x141008u);
    // Each layer shifts the texture by 0.125, which is 32 of its 256 texels, so the patterns do
    // not line up.
    const float fw = float(w), fh = float(h), du = float(layer) * 0.125f;
    // The half-pixel shift suits Direct3D's pixel centres at whole coordinates: pixel 0 samples u
    // = 0.5 / 256, the middle of the first texel. At rhw 1 there is no perspective.
    d.vertices = {V(-0.5f, -0.5f, 0.5f, 1, colour, du, 0),
                  V(fw - 0.5f, -0.5f, 0.5f, 1, colour, du + fw / 256.0f, 0),
                  V(fw - 0.5f, fh - 0.5f, 0.5f, 1, colour, du + fw / 256.0f, fh / 256.0f),
                  V(-0.5f, fh - 0.5f, 0.5f, 1, colour, du, fh / 256.0f)};
    d.indices = {0, 1, 2, 0, 2, 3};
    s.draws.push_back(std::move(d));
  }
  return s;
}

}  // namespace zw::bench
