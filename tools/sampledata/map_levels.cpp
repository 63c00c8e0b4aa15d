// The level files of maps 4-27, each with a terrain of its own shape (river valleys, plateaus,
// craters, dunes, lakes, ridges, islands) flattened where the castles stand, its light maps and
// sky coloured by its landscape and weather, its trees and ground textures; and the sets every
// landscape and stage brings (building and ground sets, stage objects and their textures).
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

// The 256 light maps of the day steps as one 2048 x 2048 picture (16 x 16 tiles, the first
// picture row the grid's last), shaded by the slope towards the sun and tinted by the map.
datakit::Bytes LightPicture(int map, const Terrain& t) {
  const int weather = MapWeather(map);
  // Overcast light is flatter: less of it comes from the sun's side.
  const double direct = weather == 2 ? 0.45 : 0.75, ambient = weather == 2 ? 0.55 : 0.35;
  std::vector<int> shade(kSide * kSide);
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
    }
  }
  const LightTint tint = MapLightTint(map);
  int factors[256][3];
  for (int step = 0; step < 256; ++step) {
    const double day = Daylight(step);
    const bool dusk = step < 16 || (step >= 112 && step < 152);
    const double warm = dusk ? (weather == 3 ? 1.3 : 1.15) : 1.0;
    const double night = day < 0.3 ? 1.25 : 1.0;
    factors[step][0] = static_cast<int>(136.0 * day * warm * tint.r / 128);
    factors[step][1] = static_cast<int>(132.0 * day * tint.g / 128);
    factors[step][2] = static_cast<int>(124.0 * day * night * tint.b / 128);
  }
  return LightMapPicture(factors, shade);
}

// Sky colours of every day step, zenith to horizon, by landscape and weather.
datakit::Bytes SkyColours(int map) {
  static const double kZenith[kLandscapes][3] = {
      {40, 90, 200}, {70, 110, 190}, {90, 120, 170}, {70, 50, 60}, {60, 40, 110}};
  static const double kHorizon[kLandscapes][3] = {
      {170, 200, 230}, {230, 200, 150}, {220, 230, 240}, {200, 110, 70}, {120, 200, 170}};
  const Landscape land = MapLandscape(map);
  const int weather = MapWeather(map);
  datakit::Bytes b;
  for (int step = 0; step < 256; ++step) {
    const double day = Daylight(step);
    const bool dusk = step < 16 || (step >= 112 && step < 160);
    for (int k = 0; k < 8; ++k) {
      const double t = k / 7.0;
      double c[3];
      for (int i = 0; i < 3; ++i)
        c[i] = (kZenith[land][i] + (kHorizon[land][i] - kZenith[land][i]) * t);
      if (weather == 1 || weather == 2) {  // haze and cloud grey the sky
        const double grey = (c[0] + c[1] + c[2]) / 3.0, mix = weather == 2 ? 0.6 : 0.3;
        for (double& v : c) v += (grey - v) * mix;
      }
      for (double& v : c) v *= day;
      c[2] += 12;
      if (dusk) c[0] += (weather == 3 ? 130 : 90) * t * day, c[1] += 20 * t * day;
      for (double v : c) b.push_back(static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)));
    }
  }
  return b;
}

// A ground texture: the material's colour with grain, pebbles and (on grass) blades.
std::vector<uint32_t> GroundTile(int size, uint32_t colour, int material, uint32_t seed) {
  std::vector<uint32_t> px(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int v = static_cast<int>(Hash(x, y, seed) % 28) - 14;
      v += static_cast<int>(18.0 * Noise(x + 64, y + 64, 8, seed + 1));
      if (material == 2 && Hash(x / 4, y / 3, seed + 2) % 7 == 0) v -= 30;  // cracks in rock
      if (material == 4) v = static_cast<int>(12.0 * std::sin((x + 2 * y) * 0.4)) + v / 3;
      auto ch = [&](int shift) {
        return static_cast<uint32_t>(
                   std::clamp(static_cast<int>((colour >> shift) & 0xFF) + v, 0, 255))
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

datakit::Bytes GroundContainer(Landscape land, int map) {
  datakit::TextureContainer c;
  c.flagsMode = 1;
  const uint32_t* colours = LandscapeGround(land);
  for (int m = 0; m < 6; ++m) {
    c.entries.push_back(Entry(1000 + m, 64, GroundTile(64, colours[m], m, 500u + map * 8 + m)));
  }
  return datakit::WriteTextureContainer(c);
}

// A tree of the landscape (kind 1-3) in its damage state (1 whole, 2 damaged, 3 burnt): a trunk
// and a crown, a palm's fronds in the desert, a fir's tiers in the snow, bare in the volcano.
datakit::Bytes TreePicture(Landscape land, int kind, int state) {
  static const uint32_t kCrown[kLandscapes] = {0xFF2C6420, 0xFF6C8C30, 0xFF1C4C30, 0xFF3C3028,
                                               0xFF7C3C9C};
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
  for (int y = 36; y < 64; ++y) {
    for (int x = 14; x < 18; ++x) set(x, y, dim(0xFF5C4028));
  }
  if (state == 3) return datakit::WriteTga32(w, h, px);  // burnt to the trunk
  const uint32_t crown = dim(kCrown[land]);
  const int top = 4 + 4 * kind;
  for (int y = top; y < 44; ++y) {
    double half = 0;
    if (land == kSnow) {
      half = ((y - top) % 10 + 4) * 0.9 + (y - top) * 0.15;  // tiers of a fir
    } else if (land == kDesert) {
      half = y < top + 8 ? 14.0 - std::abs(y - top - 4) * 2.0 : 0;  // fronds of a palm
    } else if (land == kVolcano) {
      half = (y - top) % 6 == 0 ? 9 : 0;  // bare branches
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

void AddShapedLevel(SampleSet& set, int map) {
  const Terrain t = ShapedTerrain(map);
  const Landscape land = MapLandscape(map);
  const std::string stem = Name("Level/Level%.2d", map);
  set.archive[stem + ".pln"] = datakit::WritePln(t.heights, t.cells);
  set.archive[stem + ".alp"] = datakit::Bytes(kSide * kSide, 255);
  set.archive[stem + ".jpg"] = LightPicture(map, t);
  set.archive[stem + ".him"] = SkyColours(map);
  datakit::Bytes weights(3 * 64 * 64, 0);
  datakit::Bytes flags(64 * 64, 0);
  // Fewer trees in the desert and the volcano, many on grass and snow.
  const int keep = land == kDesert || land == kVolcano ? 3 : land == kAlien ? 2 : 1;
  for (int r = 0; r < 64; ++r) {
    for (int c = 0; c < 64; ++c) {
      const int row = 32 + r, col = 32 + c;
      const size_t i = static_cast<size_t>(row) * kSide + col;
      flags[r * 64 + c] = t.water[i] ? 0x80 : 0x40;
      if (t.water[i] || PlateauWeight(map, col, row) < 1.0) continue;
      const uint32_t h = Hash(static_cast<uint32_t>(c), static_cast<uint32_t>(r), 77u + map);
      if (h % keep != 0) continue;
      weights[(h % 3) * 4096 + r * 64 + c] = static_cast<uint8_t>(h >> 10);
    }
  }
  set.archive[stem + ".tre"] = weights;
  set.archive[stem + ".hmm"] = flags;
  set.archive[Name("Graphics/Level%.2d.tex", map)] = GroundContainer(land, map);
  static const char* const kTrees[9] = {"1_1", "2_1", "3_1", "1_2", "2_2",
                                        "3_2", "1_3", "2_3", "3_3"};
  for (int i = 0; i < 9; ++i) {
    set.archive[Name("images/Trees/Level%.2d_", map) + kTrees[i] + ".tga"] =
        TreePicture(land, i % 3 + 1, i / 3 + 1);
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
  for (int map = kFirstShapedMap; map < kMaps; ++map) AddShapedLevel(set, map);
  // Every map shares the shading table of the first ones.
  const datakit::Bytes shading = Member(set.loose, "Data/Shading00.dat");
  for (int map = kFirstShapedMap; map < kMaps; ++map)
    set.loose[Name("Data/Shading%.2d.dat", map)] = shading;
  // The building sets are drawn per landscape (castle_textures.cpp); the ground set takes the
  // landscape's colour.
  for (int l = kDesert; l < kLandscapes; ++l) {
    const Landscape land = static_cast<Landscape>(l);
    datakit::TextureContainer ground;
    ground.entries.push_back(
        Entry(1600, 32, GroundTile(32, LandscapeGround(land)[1], 0, 1600u + l)));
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
