// The level files of the maps: for maps 4-27 a terrain of its own shape (river valleys,
// plateaus, craters, dunes, lakes, ridges, islands) flattened where the castles stand; for every
// map its look: light maps, sky, shading table, mist, ground textures, trees and bushes, coloured
// by its landscape and its own look; and the sets every landscape and stage brings (building and
// ground sets, stage objects and their textures).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/sim/level_record.h"
#include "tools/datakit/jpeg_writer.h"
#include "tools/datakit/level_terrain_writer.h"
#include "tools/datakit/texture_container_writer.h"
#include "tools/datakit/tga_writer.h"
#include "tools/sampledata/canvas.h"
#include "tools/sampledata/map_looks.h"
#include "tools/sampledata/sample_set.h"
#include "tools/sampledata/terrain_noise.h"

namespace sampledata {
namespace {

constexpr int kSide = 128;

// The grid vertex of a castle's origin.
void CastleVertex(int map, int p, int* col, int* row) {
  *col = kCastleLayout[map][p][0] + 64;
  *row = -kCastleLayout[map][p][1] + 64;
}

// 0 on the castle plateaus, rising to 1 some cells away; nearest names the castle.
double PlateauWeight(int map, int col, int row, int* nearest = nullptr) {
  double weight = 1.0;
  for (int p = 0; p < 4; ++p) {
    int cx = 0, cz = 0;
    CastleVertex(map, p, &cx, &cz);
    const double d = std::max(std::abs(col - cx), std::abs(row - cz));
    const double w = std::clamp((d - 10.0) / 6.0, 0.0, 1.0);
    if (w < weight) {
      weight = w;
      if (nearest) *nearest = p;
    }
  }
  return weight;
}

// The shape's height at a vertex before the plateaus are cut in (larger higher).
double ShapeHeight(Shape shape, int map, int col, int row) {
  const uint32_t seed = 1000u + static_cast<uint32_t>(map);
  const double n1 = Noise(col, row, 32, seed), n2 = Noise(col, row, 8, seed + 7);
  const double angle = map * 0.7;
  const double along = (col - 64) * std::cos(angle) + (row - 64) * std::sin(angle);
  const double across = -(col - 64) * std::sin(angle) + (row - 64) * std::cos(angle);
  const double centre = std::hypot(col - 64.0, row - 64.0);
  switch (shape) {
    case kRiverValley: {
      const double bed = across - 12.0 * std::sin(along / 11.0 + map);
      const double d = std::abs(bed);
      return std::min(d * 170.0, 3200.0) - 1100.0 + 500.0 * n2 + 600.0 * n1;
    }
    case kPlateaus: {
      const double level = std::floor((n1 + 1.0) * 2.0);  // 0-3 tables
      return level * 1300.0 - 1200.0 + 120.0 * n2;
    }
    case kCraterLake: {
      const double ox = 64 + 10 * std::cos(angle), oz = 64 + 10 * std::sin(angle);
      const double r = std::hypot(col - ox, row - oz);
      const double ring = 3000.0 * std::exp(-((r - 20.0) / 7.0) * ((r - 20.0) / 7.0));
      return ring - (r < 13.0 ? 1400.0 : 200.0) + 500.0 * n2;
    }
    case kDunes: return 1200.0 * std::sin(along / 4.5 + 2.0 * n1) + 400.0 * n2 + 300.0;
    case kCentralLake: return std::min(centre * 90.0, 3000.0) - 1500.0 + 700.0 * n1 + 300.0 * n2;
    case kRidges: {
      const double d = std::abs(across);
      return 3800.0 * std::max(0.0, 1.0 - d / 7.0) + 900.0 * n1 + 400.0 * n2;
    }
    case kIslands: return 2600.0 * Noise(col, row, 16, seed + 11) + 300.0 * n2 - 200.0;
    default: return 2600.0 * n1 + 900.0 * n2;
  }
}

Terrain ShapedTerrain(int map) {
  Terrain t;
  t.heights.resize(kSide * kSide);
  t.cells.resize(kSide * kSide);
  t.water.resize(kSide * kSide);
  const Shape shape = MapShape(map);
  const uint32_t seed = 1000u + static_cast<uint32_t>(map);
  // Each castle stands on a table at the height the shape gives its origin, kept above water.
  double table[4];
  for (int p = 0; p < 4; ++p) {
    int cx = 0, cz = 0;
    CastleVertex(map, p, &cx, &cz);
    const double h = ShapeHeight(shape, map, cx, cz);
    table[p] = std::clamp(std::round(h / 100.0) * 100.0, 200.0, 2400.0);
  }
  for (int row = 0; row < kSide; ++row) {
    for (int col = 0; col < kSide; ++col) {
      const size_t i = static_cast<size_t>(row) * kSide + col;
      double h = ShapeHeight(shape, map, col, row);
      const int edge = std::min(std::min(col, row), std::min(127 - col, 127 - row));
      if (edge < 24) h += (24 - edge) * 160.0;  // the rim of the world rises
      int nearest = 0;
      const double w = PlateauWeight(map, col, row, &nearest);
      h = table[nearest] + (h - table[nearest]) * w;
      t.heights[i] = static_cast<int16_t>(std::clamp(h, -8000.0, 8000.0));
      t.water[i] = w >= 1.0 && h < -250.0 ? 1 : 0;
    }
  }
  for (int row = 0; row < kSide; ++row) {
    for (int col = 0; col < kSide; ++col) {
      const size_t i = static_cast<size_t>(row) * kSide + col;
      const int h = t.heights[i];
      const int slope = std::abs(h - t.heights[row * kSide + std::min(col + 1, 127)]) +
                        std::abs(h - t.heights[std::min(row + 1, 127) * kSide + col]);
      int material = 0;
      if (t.water[i]) {
        material = 4;
      } else if (PlateauWeight(map, col, row) == 0.0) {
        material = 5;
      } else if (h < 0) {
        material = 3;  // the shore
      } else if (slope > 450) {
        material = 2;
      } else if (Hash(static_cast<uint32_t>(col), static_cast<uint32_t>(row), seed + 3) & 1) {
        material = 1;
      }
      const uint16_t orientation = static_cast<uint16_t>(Hash(col, row, seed + 5) & 7);
      t.cells[i] = static_cast<uint16_t>(material | orientation << 8);
    }
  }
  return t;
}

// The castle's middle (the grid vertex) of player p on a map, from its origin and rotation.
void CastleMiddle(int map, int p, int* col, int* row) {
  static const int kOffset[4][2] = {{4, -3}, {-3, -4}, {-4, 3}, {3, 4}};
  const int rotation = kCastleLayout[map][p][2] & 3;
  *col = kCastleLayout[map][p][0] + 64 + kOffset[rotation][0];
  *row = -kCastleLayout[map][p][1] + 64 + kOffset[rotation][1];
}

// Cells (Chebyshev) from a vertex to the nearest castle's middle.
int CastleDistance(int map, int col, int row) {
  int best = 1 << 20;
  for (int p = 0; p < 4; ++p) {
    int cx = 0, cz = 0;
    CastleMiddle(map, p, &cx, &cz);
    best = std::min(best, std::max(std::abs(col - cx), std::abs(row - cz)));
  }
  return best;
}

// How thick the mist lies on a vertex, 0-256: the map's mist, thickest on low ground.
int MistAt(const MapLook& look, int height) {
  const double low = std::clamp((1800.0 - height) / 3600.0, 0.0, 1.0);
  return static_cast<int>(look.mist * (0.45 + 0.55 * low) * 256.0 / 255.0);
}

// The 256 light maps of the day steps as one 2048 x 2048 picture (16 x 16 tiles, the first
// picture row the grid's last), shaded by the slope towards the sun, tinted by the map's light
// and paled where its mist lies.
datakit::Bytes LightPicture(int map, const Terrain& t) {
  const MapLook& look = LookOf(map);
  // Under mist the light is flatter: less of it comes from the sun's side.
  const double thick = look.mist / 255.0;
  const double direct = 0.75 - 0.3 * thick, ambient = 0.35 + 0.2 * thick;
  std::vector<int> shade(kSide * kSide), mist(kSide * kSide);
  for (int row = 0; row < kSide; ++row) {
    for (int col = 0; col < kSide; ++col) {
      const double hx = t.heights[row * kSide + std::min(col + 1, 127)] -
                        t.heights[row * kSide + std::max(col - 1, 0)];
      const double hz = t.heights[std::min(row + 1, 127) * kSide + col] -
                        t.heights[std::max(row - 1, 0) * kSide + col];
      const double nx = -hx / 2048.0, nz = -hz / 2048.0;
      const double lambert = (0.45 * nx + 0.45 * nz + 0.77) / std::sqrt(nx * nx + nz * nz + 1.0);
      shade[row * kSide + col] =
          static_cast<int>(std::clamp(ambient + direct * lambert, 0.0, 1.1) * 256.0);
      mist[row * kSide + col] = MistAt(look, t.heights[row * kSide + col]);
    }
  }
  int factors[256][3], mistLight[256][3];
  for (int step = 0; step < 256; ++step) {
    const double day = Daylight(step);
    const bool dusk = step < 16 || (step >= 112 && step < 152);
    const double warm = dusk ? 1.15 : 1.0;
    const double night = day < 0.3 ? 1.25 : 1.0;
    factors[step][0] = static_cast<int>(136.0 * day * warm * look.light[0] / 128);
    factors[step][1] = static_cast<int>(132.0 * day * look.light[1] / 128);
    factors[step][2] = static_cast<int>(124.0 * day * night * look.light[2] / 128);
    // The mist takes the horizon's colour and pales what it covers.
    for (int i = 0; i < 3; ++i)
      mistLight[step][i] = static_cast<int>((120.0 + look.horizon[i] * 0.5) * day);
  }
  return LightMapPicture(factors, shade, mistLight, mist);
}

// Sky colours of every day step, zenith to horizon, from the map's look; mist greys and pales it.
datakit::Bytes SkyColours(int map) {
  const MapLook& look = LookOf(map);
  const double mist = look.mist / 255.0;
  datakit::Bytes b;
  for (int step = 0; step < 256; ++step) {
    const double day = Daylight(step);
    const bool dusk = step < 16 || (step >= 112 && step < 160);
    for (int k = 0; k < 8; ++k) {
      const double t = k / 7.0;
      double c[3];
      for (int i = 0; i < 3; ++i) c[i] = look.zenith[i] + (look.horizon[i] - look.zenith[i]) * t;
      const double grey = (look.horizon[0] + look.horizon[1] + look.horizon[2]) / 3.0;
      for (double& v : c) v += (grey - v) * mist * 0.7;
      for (double& v : c) v *= day;
      c[2] += 12;
      if (dusk) c[0] += 90 * t * day * (1.0 - mist), c[1] += 20 * t * day * (1.0 - mist);
      for (double v : c) b.push_back(static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)));
    }
  }
  return b;
}

// The shading table every map starts from (ARGB by phase row and column): dawn, day, day,
// dusk, evening, night, night, morning.
constexpr uint32_t kShading[8][9] = {{0xFFDFAF7F, 0xFF7F776F, 0x005F574F, 0xFF202020, 0xFF7F776F,
                                      0xFF8A8478, 0xFF665942, 0xFF98863D, 0xFFE0D080},
                                     {0xFFEFEFEF, 0xFF7F7F7F, 0x005F5F5F, 0xFFFFFFFF, 0xFF7F7F7F,
                                      0xFFE0E0E0, 0xFF000000, 0xFFA0A0A0, 0xFFFFFFFF},
                                     {0xFFEFEFEF, 0xFF7F7F7F, 0x005F5F5F, 0xFFFFFFFF, 0xFF7F7F7F,
                                      0xFFE0E0E0, 0xFF000000, 0xFFA0A0A0, 0xFFFFFFFF},
                                     {0xFFDFAF7F, 0xFF7F776F, 0x005F574F, 0xFF202020, 0xFF7F776F,
                                      0xFF8A8478, 0xFF665942, 0xFF98863D, 0xFFE0D080},
                                     {0xFFCF7F3F, 0xFF6F3F1F, 0x004F3F1F, 0xFF202020, 0xFF6F3F1F,
                                      0xFF242422, 0xFFF3630B, 0xFFA9782A, 0xFFC0A060},
                                     {0xFF10171F, 0x60000000, 0x00171C1F, 0xFF202020, 0xFF000000,
                                      0xFF4C4C4C, 0xFF181818, 0xFF101010, 0xFF202020},
                                     {0xFF10171F, 0x60000000, 0x00171C1F, 0xFF202020, 0xFF000000,
                                      0xFF4C4C4C, 0xFF181818, 0xFF101010, 0xFF202020},
                                     {0xFFCF7F3F, 0xFF6F3F1F, 0x004F3F1F, 0xFF202020, 0xFF6F3F1F,
                                      0xFF242422, 0xFFF3630B, 0xFFA9782A, 0xFFC0A060}};

// Each colour's red, green and blue times a factor in 1/256 per channel; alpha kept.
uint32_t Tinted(uint32_t argb, const double (&f)[3]) {
  uint32_t out = argb & 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    const int shift = 16 - 8 * i;
    const double v = ((argb >> shift) & 0xFF) * f[i];
    out |= static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)) << shift;
  }
  return out;
}

// The map's shading table: the sun's light and the ambient light tinted by its look; under
// mist the sun is veiled and dimmer, the ambient light stronger.
datakit::Bytes ShadingOf(int map) {
  const MapLook& look = LookOf(map);
  const double mist = look.mist / 255.0;
  double sun[3], ambient[3], veil[3];
  for (int i = 0; i < 3; ++i) {
    sun[i] = look.light[i] / 128.0 * (1.0 - 0.4 * mist);
    ambient[i] = look.light[i] / 128.0 * (1.0 + 0.6 * mist);
    veil[i] = 1.0 - 0.6 * mist;
  }
  uint32_t table[8][9];
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 9; ++c) {
      const uint32_t v = kShading[r][c];
      table[r][c] = c == 4             ? Tinted(v, sun)
                    : c == 2           ? Tinted(v, ambient)
                    : c == 0 || c == 3 ? Tinted(v, veil)
                                       : v;
    }
  }
  return datakit::WriteShadingTable(table);
}

// A ground texture: the material's colour with grain, pebbles and what the landscape adds:
// cracks in rock, ripples in sand, glints in snow, embers in the lava rock, spots in the alien
// moss.
std::vector<uint32_t> GroundTile(int size, uint32_t colour, Landscape land, int material,
                                 uint32_t seed) {
  std::vector<uint32_t> px(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int v = static_cast<int>(Hash(x, y, seed) % 28) - 14;
      v += static_cast<int>(18.0 * Noise(x + 64, y + 64, 8, seed + 1));
      if (material == 2 && Hash(x / 4, y / 3, seed + 2) % 7 == 0) v -= 30;  // cracks in rock
      if (material == 4) v = static_cast<int>(12.0 * std::sin((x + 2 * y) * 0.4)) + v / 3;
      uint32_t c = colour;
      if (land == kDesert && material != 4) v += static_cast<int>(10.0 * std::sin((x + y) * 0.5));
      if (land == kSnow && material != 2 && Hash(x, y, seed + 9) % 41 == 0) v += 40;
      if (land == kVolcano && material <= 2 && Hash(x / 2, y / 2, seed + 4) % 23 == 0)
        c = 0xFFE0601C;  // an ember in the cracks
      if (land == kAlien && material <= 1 && Noise(x, y, 4, seed + 6) > 0.6) c = 0xFF40D0B0;
      auto ch = [&](int shift) {
        return static_cast<uint32_t>(std::clamp(static_cast<int>((c >> shift) & 0xFF) + v, 0, 255))
               << shift;
      };
      px[static_cast<size_t>(y) * size + x] = 0xFF000000u | ch(16) | ch(8) | ch(0);
    }
  }
  return px;
}

datakit::TextureContainerEntry Entry(int id, int size, const std::vector<uint32_t>& px) {
  datakit::TextureContainerEntry e;
  e.format = datakit::kContainerTga;
  e.image = datakit::WriteTga32(size, size, px);
  e.flags = 0x01000000u;
  e.textureId = id;
  return e;
}

datakit::Bytes GroundContainer(int map) {
  datakit::TextureContainer c;
  c.flagsMode = 1;
  const Landscape land = MapLandscape(map);
  for (int m = 0; m < 6; ++m) {
    c.entries.push_back(
        Entry(1000 + m, 64, GroundTile(64, MapGround(map, m), land, m, 500u + map * 8 + m)));
  }
  return datakit::WriteTextureContainer(c);
}

// A decoration of the landscape (kind 1-2 trees, 3 a bush) in its damage state (1 whole, 2
// damaged, 3 burnt): a trunk and a crown, a palm's fronds in the desert, a fir's tiers in the
// snow, bare branches in the volcano, a bulb on a stalk on alien ground; the bush a low round
// crown without a trunk.
datakit::Bytes TreePicture(Landscape land, uint32_t crownColour, int kind, int state) {
  const int w = 32, h = 64;
  std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0);
  auto set = [&](int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  };
  const int darken = (state - 1) * 40;
  auto dim = [&](uint32_t c) {
    auto ch = [&](int s) {
      return static_cast<uint32_t>(std::max(0, static_cast<int>((c >> s) & 255) - darken)) << s;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
  };
  const uint32_t crown = dim(crownColour);
  if (kind == 3) {
    if (state == 3) {  // burnt to a few black twigs
      for (int y = 48; y < 64; ++y)
        set(10 + (64 - y) / 3, y, 0xFF201810), set(21 - (64 - y) / 3, y, 0xFF201810);
      return datakit::WriteTga32(w, h, px);
    }
    for (int y = 30; y < 64; ++y) {
      for (int x = 0; x < w; ++x) {
        const double dx = (x - 15.5) / 15.0, dy = (y - 50.0) / 16.0;
        if (dx * dx + dy * dy > 1.0) continue;
        const int v = static_cast<int>(Hash(x, y, 31u + land) % 40) - 20 - (y - 30);
        set(x, y, Shade(crown, land == kSnow && y < 40 ? 80 : v));
      }
    }
    return datakit::WriteTga32(w, h, px);
  }
  for (int y = 36; y < 64; ++y) {
    for (int x = 14; x < 18; ++x) set(x, y, dim(0xFF5C4028));
  }
  if (state == 3) return datakit::WriteTga32(w, h, px);  // burnt to the trunk
  const int top = 4 + 4 * kind;
  for (int y = top; y < 44; ++y) {
    double half = 0;
    if (land == kSnow) {
      half = ((y - top) % 10 + 4) * 0.9 + (y - top) * 0.15;  // tiers of a fir
    } else if (land == kDesert) {
      half = y < top + 8 ? 14.0 - std::abs(y - top - 4) * 2.0 : 0;  // fronds of a palm
    } else if (land == kVolcano) {
      half = (y - top) % 6 == 0 ? 9 : 0;  // bare branches
    } else if (land == kAlien) {
      const double cy = top + 10.0;  // a bulb on its stalk
      half = y < top + 20 ? 12.0 * std::sqrt(std::max(0.0, 1.0 - (y - cy) * (y - cy) / 100.0)) : 0;
    } else {
      const double cy = (top + 44) / 2.0, ry = (44 - top) / 2.0;
      half = 13.0 * std::sqrt(std::max(0.0, 1.0 - (y - cy) * (y - cy) / (ry * ry)));
    }
    for (int x = 0; x < w; ++x) {
      if (std::abs(x - 15.5) <= half) {
        const int v = static_cast<int>(Hash(x, y, kind * 7 + land) % 40) - 20;
        set(x, y, Shade(crown, land == kSnow && (y - top) % 10 < 2 ? 90 : v));
      }
    }
  }
  return datakit::WriteTga32(w, h, px);
}

// Maps 0-3 keep the terrain of their world data; their heights and cells are read back.
Terrain RecordedTerrain(const datakit::Bytes& pln) {
  Terrain t;
  const size_t n = static_cast<size_t>(kSide) * kSide;
  if (pln.size() < 4 + 4 * n) {
    std::fprintf(stderr, "sampledata: a recorded map's terrain is short\n");
    std::exit(1);
  }
  t.heights.resize(n);
  t.cells.resize(n);
  t.water.resize(n);
  for (size_t i = 0; i < n; ++i) {
    t.heights[i] = static_cast<int16_t>(pln[4 + 2 * i] | pln[5 + 2 * i] << 8);
    t.cells[i] = static_cast<uint16_t>(pln[4 + 2 * n + 2 * i] | pln[5 + 2 * n + 2 * i] << 8);
    t.water[i] = (t.cells[i] & 0xFF) == 4 ? 1 : 0;
  }
  return t;
}

// Decoration weights of the three layers (trees, tall trees, bushes): most of them on the
// ground around the castles, where the first views look, none on a castle's grid or in water.
datakit::Bytes DecorationWeights(int map, const Terrain& t) {
  const MapLook& look = LookOf(map);
  datakit::Bytes weights(3 * 64 * 64, 0);
  for (int r = 0; r < 64; ++r) {
    for (int c = 0; c < 64; ++c) {
      const int row = 32 + r, col = 32 + c;
      const size_t i = static_cast<size_t>(row) * kSide + col;
      // A weight places its sprite up to a row north of its cell: look one row further.
      const int d = std::min(CastleDistance(map, col, row), CastleDistance(map, col, row - 1));
      if (t.water[i] || d <= 6) continue;
      const uint32_t h = Hash(static_cast<uint32_t>(c), static_cast<uint32_t>(r), 77u + map);
      const bool near = d <= 16;
      // Groves near the castles, a scatter on the open field.
      const bool grove = Noise(col, row, 6, 91u + map) > (look.trees == 2 ? -0.1 : 0.2);
      if (!grove && h % 4 != 0) continue;
      const int layer = static_cast<int>(h % 3);
      if (look.trees == 0 && layer == 1) continue;  // no tall trees on bare land
      weights[layer * 4096 + r * 64 + c] =
          static_cast<uint8_t>(near ? 160 + (h >> 10) % 96 : 8 + (h >> 10) % 24);
    }
  }
  return weights;
}

// The terrain files of a map of its own shape.
Terrain AddShapedTerrain(SampleSet& set, int map) {
  const Terrain t = ShapedTerrain(map);
  const std::string stem = Name("Level/Level%.2d", map);
  set.archive[stem + ".pln"] = datakit::WritePln(t.heights, t.cells);
  set.archive[stem + ".alp"] = datakit::Bytes(kSide * kSide, 255);
  datakit::Bytes flags(64 * 64, 0);
  for (int r = 0; r < 64; ++r) {
    for (int c = 0; c < 64; ++c) {
      const size_t i = static_cast<size_t>(32 + r) * kSide + 32 + c;
      flags[r * 64 + c] = t.water[i] ? 0x80 : 0x40;
    }
  }
  set.archive[stem + ".hmm"] = flags;
  return t;
}

// What a map looks like: light maps, sky, shading, decorations, ground textures and trees.
void AddLevelLook(SampleSet& set, int map, const Terrain& t) {
  const Landscape land = MapLandscape(map);
  const std::string stem = Name("Level/Level%.2d", map);
  set.archive[stem + ".jpg"] = LightPicture(map, t);
  set.archive[stem + ".him"] = SkyColours(map);
  set.archive[stem + ".tre"] = DecorationWeights(map, t);
  set.loose[Name("Data/Shading%.2d.dat", map)] = ShadingOf(map);
  set.archive[Name("Graphics/Level%.2d.tex", map)] = GroundContainer(map);
  static const char* const kTrees[9] = {"1_1", "2_1", "3_1", "1_2", "2_2",
                                        "3_2", "1_3", "2_3", "3_3"};
  for (int i = 0; i < 9; ++i) {
    set.archive[Name("images/Trees/Level%.2d_", map) + kTrees[i] + ".tga"] =
        TreePicture(land, LookOf(map).crown, i % 3 + 1, i / 3 + 1);
  }
}

const datakit::Bytes& Member(const datakit::MemberMap& m, const std::string& name) {
  const auto it = m.find(name);
  if (it == m.end()) {
    std::fprintf(stderr, "sampledata: the maps need %s of the world data first\n", name.c_str());
    std::exit(1);
  }
  return it->second;
}

}  // namespace

void AddMapLevels(SampleSet& set) {
  for (int map = 0; map < kMaps; ++map) {
    const Terrain t = map < kFirstShapedMap
                          ? RecordedTerrain(Member(set.archive, Name("Level/Level%.2d.pln", map)))
                          : AddShapedTerrain(set, map);
    AddLevelLook(set, map, t);
  }
  // The building sets are drawn per landscape (castle_textures.cpp); the ground set takes the
  // landscape's colour.
  for (int l = kDesert; l < kLandscapes; ++l) {
    const Landscape land = static_cast<Landscape>(l);
    datakit::TextureContainer ground;
    ground.entries.push_back(
        Entry(1600, 32, GroundTile(32, LandscapeGround(land)[5], land, 5, 1600u + l)));
    set.archive[std::string("Graphics/BodenSet_") + LandscapeWord(land) + ".tex"] =
        datakit::WriteTextureContainer(ground);
  }
  // The stages of the other landscapes hold the same objects as the first.
  const datakit::Bytes stageObject = Member(set.archive, "Objects/Buehnen/b_ga_01.6qm");
  const datakit::Bytes stageTextures = Member(set.archive, "Graphics/b_ga_01.tex");
  for (int map = 0; map < kMaps; ++map) {
    const std::string stage = MapStage(map);
    set.archive["Objects/Buehnen/" + stage + ".6qm"] = stageObject;
    set.archive["Graphics/" + stage + ".tex"] = stageTextures;
  }
}

}  // namespace sampledata
