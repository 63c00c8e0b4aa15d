/*
 * Provides the simulation's integer mathematics and terrain heights. The tables depend on each
 * other: the sine table is loaded first, TangentTable_Build derives tangents from it, and
 * Math_IntAtan2 searches those.
 */
#include "game/sim/int_math.h"

int16_t g_SineTable[kSineEntries];
int16_t g_TangentTable[kTangentEntries];
namespace {
int16_t g_flatMap[kHeightMapCells];
}
int16_t* g_HeightMap = g_flatMap;

void Terrain_UseFlatGround() { g_HeightMap = g_flatMap; }

int SineTable_LoadBytes(const uint8_t* bytes, int32_t size) {
  if (bytes == nullptr || size != kSineEntries * 2) return 0;
  for (int i = 0; i < kSineEntries; ++i) {
    // Low byte first on any machine; bytes 0x00 0xF0 become -4096.
    g_SineTable[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return 1;
}

void TangentTable_Build() {
  for (int i = 0; i < kTangentEntries; ++i) {
    const int32_t c = Math_Cos(i);
    // Without a loaded sine table the cosine is 0; keep the table defined.
    g_TangentTable[i] = c == 0 ? 0 : static_cast<int16_t>((Math_Sin(i) * 4096) / c);
  }
}

// Finds one root bit per step from two bits of the value and rounds down, so 10 gives 3.
uint32_t Math_ISqrt(uint32_t value) {
  uint32_t remainder = 0;
  uint32_t root = 0;
  for (int step = 0; step < 16; ++step) {
    remainder = (remainder << 2) | (value >> 30);
    value <<= 2;
    root <<= 1;
    if (remainder >= 2 * root + 1) {
      remainder -= 2 * root + 1;
      ++root;
    }
  }
  return root;
}

namespace {

// Binary search of the octant angle 0-510 whose tangent the ratio q (x 4096) meets.
int32_t OctantAngle(int32_t q) {
  // Starting at 255, steps of 128 down to 1 stay within 0-510.
  int32_t i = 255;
  for (int32_t step = 128; step >= 1; step >>= 1) {
    if (q > g_TangentTable[i]) {
      i += step;
    } else {
      i -= step;
    }
  }
  return i;
}

// Widened to 64 bits because the shift by 12 could overflow 32.
int32_t Ratio(int64_t num, int64_t den) { return static_cast<int32_t>((num << 12) / den); }

}  // namespace

// Divides the smaller magnitude by the larger, keeping the ratio within 4096, then places the
// octant. For (0, -5) the octant angle is 0 and the result 1024, a quarter circle.
int32_t Math_IntAtan2(int32_t a, int32_t b) {
  int32_t r;
  if (a > 0 && b > 0) {
    r = a > b ? -OctantAngle(Ratio(b, a)) : OctantAngle(Ratio(a, b)) - 1024;
  } else if (a > 0) {  // b <= 0
    r = a > -b ? OctantAngle(Ratio(-static_cast<int64_t>(b), a)) : 1024 - OctantAngle(-Ratio(a, b));
  } else if (b > 0) {  // a <= 0
    r = -a > b ? OctantAngle(-Ratio(b, a)) + 2048
               : 3072 - OctantAngle(Ratio(-static_cast<int64_t>(a), b));
  } else if (a == 0 && b == 0) {
    r = 0;
  } else if (-static_cast<int64_t>(a) > -static_cast<int64_t>(b)) {  // a < 0, b <= 0
    r = 2048 - OctantAngle(Ratio(b, a));
  } else {  // a <= 0, b < 0
    r = OctantAngle(Ratio(a, b)) + 1024;
  }
  return r & 0xFFF;
}

int32_t Terrain_HeightAt(int32_t xIn, int32_t zIn, const int16_t* map) {
  // World positions are signed 16-bit; the index then always lies inside the map.
  const int32_t x = static_cast<int16_t>(xIn);
  const int32_t z = static_cast<int16_t>(zIn);
  const int32_t fx = x & 1023;
  const int32_t fz = z & 1023;
  // Equals 128 * (z cell) + (x cell) + 4128, where 4128 = 32 * 128 + 32 centres the 64 x 64 world
  // cells in the map. Point (0, 0) gives 8256, row 64, column 64.
  const int32_t idx = ((((z + 32768) & ~0x3F8) | ((x + 32768) >> 7)) >> 3) + 4128;
  const int32_t h00 = map[idx];
  const int32_t h10 = map[idx + 1];
  const int32_t h01 = map[idx + 128];
  const int32_t h11 = map[idx + 129];
  // The diagonal splits each cell into two flat triangles that agree along it.
  if (fx - fz > 0) return h00 + (((h10 - h00) * fx + (h11 - h10) * fz) >> 10);
  return h00 + (((h01 - h00) * fz + (h11 - h01) * fx) >> 10);
}
