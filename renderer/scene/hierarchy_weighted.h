// The weighted vertex runs of objects with sub-objects (included by hierarchy.h).
#pragma once

#include <cmath>
#include <cstring>

namespace prs {

// Each run is a 16-byte header (vertex count less one, then two slot offsets) followed by groups
// of 64 bytes: x[4], y[4], z[4], weight[4]. The cursor is a reference, so the next call goes on
// with the next block.
template <class Fn>
int Weighted_Block(const uint8_t*& cursor, const uint8_t* end, bool normals, Fn fn) {
  const std::vector<PaletteSlot>& palette = SubObject_Palette();
  const int slots = static_cast<int>(palette.size());
  int out = 0;
  while (end - cursor >= 16) {
    int32_t head[4];
    std::memcpy(head, cursor, 16);
    if (head[0] < 0) {
      if (head[0] == -1) cursor += 16;  // the block's end; -2 (the array's end) stays
      return out;
    }
    cursor += 16;
    const int n = head[0] + 1;
    // A stored count of 4 means 5 vertices, which take 2 groups or 128 bytes.
    const size_t bytes = static_cast<size_t>((n + 3) / 4) * 64;
    if (static_cast<size_t>(end - cursor) < bytes) {
      cursor = end;
      return out;
    }
    // The -1 for "no second slot" is tested before dividing, as -1 / 80 would give slot 0.
    const int a = head[1] / 80, b = head[2] == -1 ? -1 : head[2] / 80;
    // A run with a slot outside the palette yields no vertices, but the cursor still steps over
    // its data.
    const bool ok = a >= 0 && a < slots && b < slots;
    for (int i = 0; i < n && ok; ++i) {
      const float* g = reinterpret_cast<const float*>(cursor + (i / 4) * 64) + (i % 4);
      const float p[3] = {g[0], g[4], g[8]};
      const float w = g[12];
      float v[3];
      auto apply = [&](const PaletteSlot& s, float* r) {
        for (int k = 0; k < 3; ++k) {
          if (normals) {
            r[k] = s.rot[k][0] * p[0] + s.rot[k][1] * p[1] + s.rot[k][2] * p[2];
          } else {
            r[k] = s.rot[k][0] * (p[0] - s.pivot[0]) + s.rot[k][1] * (p[1] - s.pivot[1]) +
                   s.rot[k][2] * (p[2] - s.pivot[2]) + s.pos[k];
          }
        }
      };
      apply(palette[a], v);
      if (b >= 0) {
        float vb[3];
        apply(palette[b], vb);
        // The weight belongs to the first slot and the remainder to the second. Blending shortens
        // normals, hence the rescaling below; a zero-length result stays as it is.
        for (int k = 0; k < 3; ++k) v[k] = w * v[k] + (1.0f - w) * vb[k];
        if (normals) {
          const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
          if (len > 0.0f) {
            for (float& c : v) c /= len;
          }
        }
      }
      if (out < 128) fn(out, p, v[0], v[1], v[2]);
      ++out;
    }
    cursor += bytes;
  }
  return out < 128 ? out : 128;
}

}  // namespace prs
