// What the level-file writers share: the terrain record they fill, the seeded value noise its
// shapes are made of, the day's brightness by day step, the light-map picture and the pattern
// names of numbered files.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/datakit/jpeg_writer.h"

namespace sampledata {

struct Terrain {
  std::vector<int16_t> heights;  // larger higher, as the file stores them
  std::vector<uint16_t> cells;
  std::vector<uint8_t> water;  // per vertex
};

inline std::string Name(const char* pattern, int value) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

// A deterministic hash of integers, 0..65535.
inline uint32_t Hash(uint32_t a, uint32_t b, uint32_t seed) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h & 0xFFFF;
}

// Smooth value noise over cells of the given size, -1..1.
inline double Noise(int x, int z, int cell, uint32_t seed) {
  const int cx = x / cell, cz = z / cell;
  const double fx = (x % cell) / static_cast<double>(cell);
  const double fz = (z % cell) / static_cast<double>(cell);
  auto v = [&](int i, int j) {
    return Hash(static_cast<uint32_t>(cx + i), static_cast<uint32_t>(cz + j), seed) / 32767.5 - 1.0;
  };
  const double sx = fx * fx * (3 - 2 * fx), sz = fz * fz * (3 - 2 * fz);
  const double top = v(0, 0) + (v(1, 0) - v(0, 0)) * sx;
  const double bottom = v(0, 1) + (v(1, 1) - v(0, 1)) * sx;
  return top + (bottom - top) * sz;
}

// Day brightness by day step, 0..1: day from step 16 to 128, night from 168 to 216, then dawn.
// A match starts at step 0: the morning is already well lit, so that a map's first view shows
// its colours.
inline double Daylight(int step) {
  const auto arc = [](int s) {
    return 0.25 + 0.75 * std::max(0.0, std::sin(3.14159265 * (s + 30) / 174.0));
  };
  if (step < 144) return arc(step);
  if (step < 216) return 0.25 * (1.0 - std::min(1.0, (step - 144) / 24.0)) + 0.12;
  // By step 240, the hour of the levels that stay at day, the morning's first light is up; it
  // holds until the next day's first step.
  return 0.12 + (arc(0) - 0.12) * std::min(1.0, (step - 216) / 24.0);
}

// The 256 light maps of the day steps as one 2048 x 2048 picture (16 x 16 tiles of 128 x 128,
// the picture's first row the tile grid's last): each step's colour factors times the vertex
// shade (256 = full light), blended towards the step's mist light by the vertex's mist (0-256).
inline datakit::Bytes LightMapPicture(const int (&factors)[256][3], const std::vector<int>& shade,
                                      const int (&mistLight)[256][3],
                                      const std::vector<int>& mist) {
  constexpr int kPicture = 2048;
  constexpr int kTile = 128;
  std::vector<uint32_t> argb(static_cast<size_t>(kPicture) * kPicture);
  for (int y = 0; y < kPicture; ++y) {
    uint32_t* out = &argb[static_cast<size_t>(kPicture - 1 - y) * kPicture];
    const size_t rowStart = static_cast<size_t>(y & (kTile - 1)) * kTile;
    for (int x = 0; x < kPicture; ++x) {
      const int step = (x >> 7) + 16 * (y >> 7);
      const int* f = factors[step];
      const int* m = mistLight[step];
      const int s = shade[rowStart + (x & (kTile - 1))];
      const int k = mist[rowStart + (x & (kTile - 1))];
      auto channel = [&](int i) {
        const int lit = f[i] * s >> 8;
        return static_cast<uint32_t>(std::clamp(lit + ((m[i] - lit) * k >> 8), 0, 255));
      };
      out[x] = 0xFF000000u | channel(0) << 16 | channel(1) << 8 | channel(2);
    }
  }
  return datakit::WriteJpeg(kPicture, kPicture, argb, 60, false);
}

}  // namespace sampledata
