// The castle pieces' textures, drawn here for each landscape's building set: ashlar masonry
// (courses of bevelled blocks with mortar, grain and the odd crack), half-timbering (oak beams
// with grain over plaster) and roof tiles (staggered rows of rounded tiles, snow-covered in the
// snow set). 128 pixels square, so a wall seen close still shows its blocks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/datakit/texture_container_writer.h"
#include "tools/sampledata/art_paint.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

constexpr int kSize = 128;

struct Landscape {
  const char* name;
  uint32_t stone, wood, plaster, tile;
  bool snow;
};

const Landscape kLandscapes[5] = {
    {"Grass", 0xFF9A9286u, 0xFF5A3C22u, 0xFFE2D8C2u, 0xFFA24A30u, false},
    {"Wueste", 0xFFC8A878u, 0xFF6A4A2Au, 0xFFEADCBEu, 0xFFC08A48u, false},
    {"Schnee", 0xFFA4A8B0u, 0xFF4A3420u, 0xFFE4E4E4u, 0xFF5A5E6Au, true},
    {"Vulkan", 0xFF5E5654u, 0xFF3A2A1Eu, 0xFFB8A898u, 0xFF3A3034u, false},
    {"Alien", 0xFF8C7CA0u, 0xFF3C4A5Au, 0xFFD4CCE4u, 0xFF2C8C84u, false},
};

uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
               seed * 83492791u;
  h ^= h >> 13;
  return h * 1274126177u;
}

// Courses 16 pixels high of blocks 32 wide, every other course shifted by half a block; the
// pattern tiles across the texture's edges.
Canvas Masonry(const Landscape& l, uint32_t seed) {
  Canvas c(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    const int course = y / 16, inY = y % 16;
    for (int x = 0; x < kSize; ++x) {
      const int shifted = (x + (course % 2) * 16) % kSize;
      const int block = shifted / 32, inX = shifted % 32;
      const uint32_t h = Hash(block, course, seed);
      const int tint = static_cast<int>(h % 21) - 10;
      const float grain = art::Fbm(x, y, 8, 3, seed);
      int percent = 92 + tint + static_cast<int>(grain * 22.0f);
      // Bevelled edges: light above and left, shadow below and right, mortar between.
      if (inY == 0 || inX == 0) percent = 58;
      else if (inY == 1 || inX == 1) percent += 16;
      else if (inY >= 14 || inX >= 30) percent -= 18;
      // A crack across one block in seven.
      if (h % 7 == 0 && inY > 2 && inY < 14 && std::abs((inX - 6) / 2 - (inY - 3)) == 0)
        percent -= 25;
      c.Set(x, y, art::Scale(l.stone, percent));
    }
  }
  return c;
}

// Half-timbering: a frame of beams (top, middle and bottom rails, posts, a brace) over plaster.
Canvas Timber(const Landscape& l, uint32_t seed) {
  Canvas c(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float n = art::Fbm(x, y, 16, 3, seed + 1u);
      c.Set(x, y, art::Scale(l.plaster, 88 + static_cast<int>(n * 18.0f)));
    }
  }
  auto beam = [&](int x, int y, bool across) {
    const int cross = across ? y % kSize : x % kSize;
    const int along = across ? x : y;
    const int grain = static_cast<int>(art::Noise(along, cross * 9, 12, seed + 2u) * 30.0f);
    const int ring =
        (along + static_cast<int>(art::Noise(along, cross, 24, seed + 3u) * 12.0f)) % 9 == 0 ? -12
                                                                                             : 0;
    return art::Scale(l.wood, 90 + grain + ring);
  };
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool rail = y % 64 < 10;
      const bool post = x % 64 < 10;
      const int dx = x % 64 - 10, dy = y % 64 - 10;
      const bool brace = dx >= 0 && dy >= 0 && std::abs(dx - dy) < 6 && x % 128 < 64;
      if (rail) c.Set(x, y, beam(x, y % 64, true));
      else if (post) c.Set(x, y, beam(x % 64, y, false));
      else if (brace) c.Set(x, y, beam(dx + dy, dx - dy + 8, true));
      else continue;
      // Shade the beam's lower and right edges against the plaster.
      if (y % 64 == 9 || x % 64 == 9)
        c.Set(x, y, art::Scale(c.px[static_cast<size_t>(y) * kSize + x], 70));
    }
  }
  return c;
}

// Staggered rows of tiles 16 wide and 12 high, each rounded at its lower edge and darker where
// the next row overlaps it.
Canvas Roof(const Landscape& l, uint32_t seed) {
  Canvas c(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    const int row = y / 12, inY = y % 12;
    for (int x = 0; x < kSize; ++x) {
      const int shifted = (x + (row % 2) * 8) % kSize;
      const int tile = shifted / 16, inX = shifted % 16;
      const float across = (static_cast<float>(inX) - 7.5f) / 8.0f;
      const float round = 1.0f - across * across;
      int percent = 70 + static_cast<int>(round * 40.0f) - (11 - inY) * 2 +
                    static_cast<int>(Hash(tile, row, seed) % 17) - 8;
      if (inY < 2) percent -= 30;  // the shadow of the row above
      if (inX == 0) percent -= 25;
      uint32_t col =
          art::Scale(l.tile, percent + static_cast<int>(art::Fbm(x, y, 8, 2, seed) * 12.0f));
      if (l.snow && art::Fbm(x, y, 16, 3, seed + 9u) + static_cast<float>(inY) * 0.02f > 0.62f) {
        col = art::Scale(0xFFF4F6FAu, 90 + inY);
      }
      c.Set(x, y, col);
    }
  }
  return c;
}

datakit::TextureContainerEntry Entry(const Canvas& c, int id) {
  datakit::TextureContainerEntry e;
  e.format = datakit::kContainerTga;
  e.image = Tga(c);
  e.flags = 0x01000000u;
  e.textureId = id;
  return e;
}

}  // namespace

void AddCastleTextures(SampleSet& set) {
  for (int k = 0; k < 5; ++k) {
    const Landscape& l = kLandscapes[k];
    const uint32_t seed = 500u + static_cast<uint32_t>(k) * 17u;
    datakit::TextureContainer container;
    container.flagsMode = 1;
    container.entries.push_back(Entry(Masonry(l, seed), kMasonryTexture));
    container.entries.push_back(Entry(Timber(l, seed), kTimberTexture));
    container.entries.push_back(Entry(Roof(l, seed), kRoofTexture));
    set.archive[std::string("Graphics/GebaeudeSet_") + l.name + ".tex"] =
        datakit::WriteTextureContainer(container);
  }
}

}  // namespace sampledata
