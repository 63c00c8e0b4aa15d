// A castle's frame: its origin corner in the world and its quarter-turn rotation. Castle-local
// coordinates (a along the cell x axis, b along the cell z axis) turn into world coordinates by
// the rotation; the simulation uses it in world units (int32_t), the presentation in renderer
// units (float). Both directions add and subtract in the same order as the single steps, so a
// float result is the same to the last bit as the step written out.
#pragma once

#include <cstdint>

template <typename T>
struct CastleFrame {
  T originX;
  T originZ;
  int rotation;  // quarter turns; only the low two bits count

  // The world point of the castle-local point (a, b).
  constexpr void ToWorld(T a, T b, T* x, T* z) const {
    switch (rotation & 3) {
      case 0:
        *x = originX + a;
        *z = originZ - b;
        break;
      case 1:
        *x = originX - b;
        *z = originZ - a;
        break;
      case 2:
        *x = originX - a;
        *z = originZ + b;
        break;
      default:
        *x = originX + b;
        *z = originZ + a;
        break;
    }
  }

  // The castle-local point (a, b) of the world point (x, z).
  constexpr void ToLocal(T x, T z, T* a, T* b) const {
    switch (rotation & 3) {
      case 0:
        *a = x - originX;
        *b = originZ - z;
        break;
      case 1:
        *a = originZ - z;
        *b = originX - x;
        break;
      case 2:
        *a = originX - x;
        *b = z - originZ;
        break;
      default:
        *a = z - originZ;
        *b = x - originX;
        break;
    }
  }
};
