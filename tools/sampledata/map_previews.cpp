// The pictures of each map drawn from its own terrain (read back from its ".pln"): the set-up
// screens' minimap, hill-shaded from above with the four start positions in the player colours,
// and the loading screen's view across the map from its southern rim.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/sim/level_record.h"
#include "tools/datakit/jpeg_writer.h"
#include "tools/sampledata/map_looks.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {
namespace {

constexpr int kSide = 128;

// The minimap and screenshot names by map, as the set-up screens and the loading screen name them.
const char* const kPreviewNames[kMaps] = {"ga01", "ga02", "ga03", "ga04", "ga05", "ga06", "a01",
                                          "wi07", "wi08", "wi09", "wi10", "wi11", "wi12", "a02",
                                          "s13",  "s14",  "s15",  "s16",  "s17",  "s18",  "a03",
                                          "v19",  "v20",  "v21",  "v22",  "v23",  "v24",  "a04"};

// The players' flag colours, by position.
constexpr uint32_t kPlayerColours[4] = {0xFFFF3237, 0xFF46AAF0, 0xFF00C80F, 0xFFFFFF05};

struct Ground {
  std::vector<int> heights;  // larger higher
  std::vector<int> materials;
};

Ground ReadGround(const SampleSet& set, int map) {
  char name[32];
  std::snprintf(name, sizeof name, "Level/Level%.2d.pln", map);
  const auto it = set.archive.find(name);
  if (it == set.archive.end() || it->second.size() != 4 + 4u * kSide * kSide) {
    std::fprintf(stderr, "sampledata: the previews need %s first\n", name);
    std::exit(1);
  }
  const datakit::Bytes& b = it->second;
  Ground g;
  g.heights.resize(kSide * kSide);
  g.materials.resize(kSide * kSide);
  for (size_t i = 0; i < g.heights.size(); ++i) {
    g.heights[i] = static_cast<int16_t>(b[4 + 2 * i] | b[5 + 2 * i] << 8);
    g.materials[i] = b[4 + 2 * kSide * kSide + 2 * i];
  }
  return g;
}

uint32_t Scale(uint32_t argb, double f) {
  auto ch = [&](int s) {
    return static_cast<uint32_t>(std::clamp(((argb >> s) & 255) * f, 0.0, 255.0)) << s;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
  auto ch = [&](int s) {
    const double v = ((a >> s) & 255) * (1.0 - t) + ((b >> s) & 255) * t;
    return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)) << s;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// The ground colour of a vertex: the two grasses, scattered cell by cell on the ground, read as
// one colour from afar.
uint32_t VertexColour(const Ground& g, const uint32_t* colours, int col, int row) {
  const int m = std::clamp(
      g.materials[std::clamp(row, 0, kSide - 1) * kSide + std::clamp(col, 0, kSide - 1)], 0, 5);
  return m <= 1 ? Mix(colours[0], colours[1], 0.5) : colours[m];
}

// Blended between the four vertices around a point of the grid.
uint32_t ColourAt(const Ground& g, const uint32_t* colours, double col, double row) {
  const int c = static_cast<int>(std::floor(col)), r = static_cast<int>(std::floor(row));
  const double fx = col - c, fz = row - r;
  const uint32_t top = Mix(VertexColour(g, colours, c, r), VertexColour(g, colours, c + 1, r), fx);
  const uint32_t bottom =
      Mix(VertexColour(g, colours, c, r + 1), VertexColour(g, colours, c + 1, r + 1), fx);
  return Mix(top, bottom, fz);
}

// Light from the north-west and above, as a map is read.
double HillShade(const Ground& g, int col, int row) {
  auto h = [&](int c, int r) {
    return g.heights[std::clamp(r, 0, kSide - 1) * kSide + std::clamp(c, 0, kSide - 1)];
  };
  // Heights exaggerated, so that gentle hills still cast their shade.
  const double nx = -(h(col + 1, row) - h(col - 1, row)) / 700.0;
  const double nz = -(h(col, row + 1) - h(col, row - 1)) / 700.0;
  const double lambert = (-0.5 * nx - 0.5 * nz + 0.7) / std::sqrt(nx * nx + nz * nz + 1.0);
  return std::clamp(0.45 + 0.75 * lambert, 0.3, 1.35);
}

// The centre of a castle's box on the grid, as the castle placement lays the box out.
void CastleCentre(int map, int p, double* col, double* row) {
  const double x = kCastleLayout[map][p][0], z = -kCastleLayout[map][p][1];
  static const double kOffset[4][2] = {{4, -3}, {-3, -4}, {-4, 3}, {3, 4}};
  const int rotation = kCastleLayout[map][p][2] & 3;
  *col = 64 + x + kOffset[rotation][0];
  *row = 64 + z + kOffset[rotation][1];
}

std::vector<uint32_t> Minimap(int map, const Ground& g) {
  const uint32_t* colours = LandscapeGround(MapLandscape(map));
  // The playing field and a little of the rim around it.
  constexpr int kFirst = 24, kCells = 80, kPicture = 128;
  std::vector<uint32_t> px(kPicture * kPicture);
  for (int y = 0; y < kPicture; ++y) {
    for (int x = 0; x < kPicture; ++x) {
      const double fc = kFirst + (x + 0.5) * kCells / kPicture;
      const double fr = kFirst + (y + 0.5) * kCells / kPicture;
      const int col = static_cast<int>(fc), row = static_cast<int>(fr);
      const int i = row * kSide + col;
      const int m = std::clamp(g.materials[i], 0, 5);
      double light = m == 4 ? 0.9 + 0.1 * std::sin(x * 0.7 + y * 0.3) : HillShade(g, col, row);
      // Low ground darker, high ground brighter, so that valleys and heights read at a glance.
      if (m != 4) light *= 0.7 + 0.5 * std::clamp((g.heights[i] + 1500.0) / 6000.0, 0.0, 1.0);
      px[y * kPicture + x] = Scale(ColourAt(g, colours, fc, fr), light);
    }
  }
  for (int p = 0; p < 4; ++p) {
    double col = 0, row = 0;
    CastleCentre(map, p, &col, &row);
    const double cx = (col - kFirst) * kPicture / kCells, cy = (row - kFirst) * kPicture / kCells;
    for (int y = -6; y <= 6; ++y) {
      for (int x = -6; x <= 6; ++x) {
        const double d = std::hypot(x, y);
        const int px0 = static_cast<int>(cx) + x, py0 = static_cast<int>(cy) + y;
        if (d > 5.5 || px0 < 0 || py0 < 0 || px0 >= kPicture || py0 >= kPicture) continue;
        px[py0 * kPicture + px0] = d > 4.0 ? 0xFF101010u : kPlayerColours[p];
      }
    }
  }
  return px;
}

// The loading screen's view: from above the southern rim across the map to the north, drawn
// column by column front to back, fading into the sky of the map's landscape.
std::vector<uint32_t> View(int map, const Ground& g) {
  constexpr int kW = 800, kH = 600, kHorizon = 190;
  static const uint32_t kSkyTop[kLandscapes] = {0xFF3C64C8, 0xFF5A78C0, 0xFF8094B4, 0xFF40303C,
                                                0xFF3C2870};
  static const uint32_t kSkyLow[kLandscapes] = {0xFFB4D2EC, 0xFFEACCA0, 0xFFE0E6F0, 0xFFC06848,
                                                0xFF80C8AA};
  const Landscape land = MapLandscape(map);
  const uint32_t* colours = LandscapeGround(land);
  std::vector<uint32_t> px(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y) {
    const uint32_t sky =
        Mix(kSkyTop[land], kSkyLow[land], std::min(1.0, y / double(kHorizon + 60)));
    for (int x = 0; x < kW; ++x) px[static_cast<size_t>(y) * kW + x] = sky;
  }
  auto height = [&](double col, double row) {
    const int c = std::clamp(static_cast<int>(col), 0, kSide - 2);
    const int r = std::clamp(static_cast<int>(row), 0, kSide - 2);
    const double fx = std::clamp(col - c, 0.0, 1.0), fz = std::clamp(row - r, 0.0, 1.0);
    auto h = [&](int cc, int rr) {
      const int i = rr * kSide + cc;
      return g.materials[i] == 4 ? -250.0 : static_cast<double>(g.heights[i]);
    };
    const double top = h(c, r) + (h(c + 1, r) - h(c, r)) * fx;
    const double bottom = h(c, r + 1) + (h(c + 1, r + 1) - h(c, r + 1)) * fx;
    return top + (bottom - top) * fz;
  };
  constexpr double kEyeRow = 118.0, kEyeHeight = 9000.0, kScale = 0.8;
  std::vector<int> lowest(kW, kH);
  for (double dz = 6.0; dz < 112.0; dz += 0.25) {
    const double row = kEyeRow - dz;
    const double fog = std::clamp((dz - 40.0) / 80.0, 0.0, 0.75);
    for (int x = 0; x < kW; ++x) {
      const double col = 64.0 + (x / double(kW) - 0.5) * 1.3 * dz;
      const int y = kHorizon + static_cast<int>((kEyeHeight - height(col, row)) / dz * kScale);
      if (y >= lowest[x]) continue;
      const int c = std::clamp(static_cast<int>(col), 0, kSide - 1);
      const int r = std::clamp(static_cast<int>(row), 0, kSide - 1);
      const int m = std::clamp(g.materials[r * kSide + c], 0, 5);
      const double light = m == 4 ? 1.0 : 0.6 + 0.4 * HillShade(g, c, r);
      const uint32_t colour = Mix(Scale(ColourAt(g, colours, col, row), light), kSkyLow[land], fog);
      for (int yy = std::max(0, y); yy < lowest[x]; ++yy)
        px[static_cast<size_t>(yy) * kW + x] = colour;
      lowest[x] = std::max(0, y);
    }
  }
  // The foot of the view darkens, so that the screen's light lines along it read.
  for (int y = kH - 64; y < kH; ++y) {
    const double keep = 1.0 - 0.75 * (y - (kH - 64)) / 64.0;
    for (int x = 0; x < kW; ++x) {
      uint32_t& p = px[static_cast<size_t>(y) * kW + x];
      p = Scale(p, keep);
    }
  }
  return px;
}

}  // namespace

void AddMapPreviews(SampleSet& set) {
  for (int map = 0; map < kMaps; ++map) {
    const Ground g = ReadGround(set, map);
    set.archive[std::string("images/minikarten/") + kPreviewNames[map] + ".jpg"] =
        datakit::WriteJpeg(128, 128, Minimap(map, g), 90, false);
    set.archive[std::string("images/MenuItems/levelscreenshots/") + kPreviewNames[map] + ".jpg"] =
        datakit::WriteJpeg(800, 600, View(map, g), 80, false);
  }
}

}  // namespace sampledata
