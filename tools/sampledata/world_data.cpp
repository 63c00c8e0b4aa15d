// The battlefield's data: the terrain files of the first sample maps (heights from a seeded
// generator with hills, a water area and flat plateaus where the castles stand; the alpha and
// flag maps), the shared texture sets and the pictures the presentation loads: sky, effects,
// flags, crests, shields and the in-game interface artwork.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/sim/level_record.h"
#include "tools/datakit/bmp_writer.h"
#include "tools/datakit/jpeg_writer.h"
#include "tools/datakit/level_terrain_writer.h"
#include "tools/datakit/texture_container_writer.h"
#include "tools/datakit/tga_writer.h"
#include "tools/sampledata/sample_set.h"
#include "tools/sampledata/terrain_noise.h"

namespace sampledata {
namespace {

constexpr int kSide = 128;
constexpr int kSampleMaps = 4;

// 0 on the castle plateaus, rising to 1 some cells away.
double PlateauWeight(int map, int col, int row) {
  double weight = 1.0;
  for (int p = 0; p < 4; ++p) {
    const int cx = kCastleLayout[map][p][0] + 64;
    const int cz = -kCastleLayout[map][p][1] + 64;
    const double d = std::max(std::abs(col - cx), std::abs(row - cz));
    weight = std::min(weight, std::clamp((d - 10.0) / 6.0, 0.0, 1.0));
  }
  return weight;
}

Terrain MakeTerrain(int map) {
  Terrain t;
  t.heights.resize(kSide * kSide);
  t.cells.resize(kSide * kSide);
  t.water.resize(kSide * kSide);
  const uint32_t seed = 1000u + static_cast<uint32_t>(map);
  // The water lies in one quarter, away from the castles.
  const double lakeX = 40 + 48 * (map & 1), lakeZ = 40 + 48 * ((map >> 1) & 1);
  for (int row = 0; row < kSide; ++row) {
    for (int col = 0; col < kSide; ++col) {
      const size_t i = static_cast<size_t>(row) * kSide + col;
      double h = 2600.0 * Noise(col, row, 32, seed) + 900.0 * Noise(col, row, 8, seed + 7);
      const double lake = std::hypot(col - lakeX, row - lakeZ);
      if (lake < 14.0) h = std::min(h, -600.0 - 40.0 * (14.0 - lake));
      // The rim of the world rises.
      const int edge = std::min(std::min(col, row), std::min(127 - col, 127 - row));
      if (edge < 24) h += (24 - edge) * 160.0;
      h *= PlateauWeight(map, col, row);
      t.heights[i] = static_cast<int16_t>(std::clamp(h, -8000.0, 8000.0));
      t.water[i] = lake < 12.0 ? 1 : 0;
    }
  }
  for (int row = 0; row < kSide; ++row) {
    for (int col = 0; col < kSide; ++col) {
      const size_t i = static_cast<size_t>(row) * kSide + col;
      const int h = t.heights[i];
      const int slope = std::abs(h - t.heights[row * kSide + std::min(col + 1, 127)]) +
                        std::abs(h - t.heights[std::min(row + 1, 127) * kSide + col]);
      int material = 0;  // grass
      if (t.water[i]) {
        material = 4;
      } else if (h == 0 && PlateauWeight(map, col, row) == 0.0) {
        material = 5;  // plateau stone
      } else if (h < -200) {
        material = 3;  // sand
      } else if (slope > 500) {
        material = 2;  // rock
      } else if (Hash(static_cast<uint32_t>(col), static_cast<uint32_t>(row), seed + 3) & 1) {
        material = 1;
      }
      const uint16_t orientation = static_cast<uint16_t>(Hash(col, row, seed + 5) & 7);
      t.cells[i] = static_cast<uint16_t>(material | orientation << 8);
    }
  }
  return t;
}

// The terrain files of a sample map; its look (light maps, sky, decorations, ground textures,
// trees, shading) is written with the other maps' (map_levels.cpp).
void AddLevel(SampleSet& set, int map) {
  const Terrain t = MakeTerrain(map);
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
}

// A small picture: a base colour with a soft pattern; kind picks the pattern.
std::vector<uint32_t> Pattern(int w, int h, uint32_t colour, int kind, uint32_t seed) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int v = 0;
      uint32_t alpha = colour >> 24;
      switch (kind) {
        case 0: v = static_cast<int>(Hash(x, y, seed) % 40) - 20; break;  // grain
        case 1: {                                                         // round blob with alpha
          const double d = std::hypot(x - w / 2.0 + 0.5, y - h / 2.0 + 0.5) / (w / 2.0);
          alpha = static_cast<uint32_t>(std::clamp(1.0 - d, 0.0, 1.0) * 255.0);
          break;
        }
        default: v = ((x / 8 + y / 8) & 1) ? 20 : -20; break;  // blocks
      }
      auto ch = [&](int shift) {
        return static_cast<uint32_t>(
                   std::clamp(static_cast<int>((colour >> shift) & 0xFF) + v, 0, 255))
               << shift;
      };
      px[static_cast<size_t>(y) * w + x] = alpha << 24 | ch(16) | ch(8) | ch(0);
    }
  }
  return px;
}

datakit::Bytes Tga(int w, int h, uint32_t colour, int kind, uint32_t seed = 1) {
  return datakit::WriteTga32(w, h, Pattern(w, h, colour, kind, seed));
}

datakit::Bytes Bmp(int w, int h, uint32_t colour, int kind, uint32_t seed = 1) {
  return datakit::WriteBmp24(w, h, Pattern(w, h, colour, kind, seed));
}

// A texture container of pictures, one per id.
datakit::Bytes Container(const std::vector<std::pair<int, uint32_t>>& textures, int size) {
  datakit::TextureContainer c;
  c.flagsMode = 1;
  for (const auto& [id, colour] : textures) {
    datakit::TextureContainerEntry e;
    e.format = datakit::kContainerTga;
    e.image = Tga(size, size, colour, 0, static_cast<uint32_t>(id));
    e.flags = 0x01000000u;
    e.textureId = id;
    c.entries.push_back(std::move(e));
  }
  return datakit::WriteTextureContainer(c);
}

// A frame of light for the additive effects (explosions, flames): black where it adds nothing,
// the colour scaled by the light's strength inside. The fireball is round; a flame is an upright
// tongue, widest near its foot. Strength 0-1 scales the whole frame.
datakit::Bytes GlowBmp(int w, int h, uint32_t colour, bool flame, double strength) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dx = (x - w / 2.0 + 0.5) / (w / 2.0);
      const double dy = (y - h / 2.0 + 0.5) / (h / 2.0);
      // The flame's foot is at the bottom rows; it narrows toward its tip at the top.
      const double width = flame ? std::max(0.05, 0.35 + 0.45 * (dy + 1.0) / 2.0) : 1.0;
      const double d = flame ? std::hypot(dx / width, (dy - 0.3) / 1.3) : std::hypot(dx, dy);
      const double k = std::pow(std::clamp(1.0 - d, 0.0, 1.0), 0.7) * strength;
      auto ch = [&](int shift) {
        return static_cast<uint32_t>(std::lround(((colour >> shift) & 0xFF) * k)) << shift;
      };
      px[static_cast<size_t>(y) * w + x] = 0xFF000000u | ch(16) | ch(8) | ch(0);
    }
  }
  return datakit::WriteBmp24(w, h, px);
}

void AddPictureFile(SampleSet& set, const std::string& name, int w, int h, uint32_t colour,
                    int kind) {
  const bool bmp = name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0;
  set.archive[name] = bmp ? Bmp(w, h, colour, kind) : Tga(w, h, colour, kind);
}

void AddSharedPictures(SampleSet& set) {
  datakit::Bytes ramps;
  for (int ramp = 0; ramp < 2; ++ramp) {
    for (int i = 0; i < 256; ++i) {
      ramps.push_back(static_cast<uint8_t>(ramp ? 255 - i / 2 : i));
      ramps.push_back(static_cast<uint8_t>(ramp ? i : i / 2 + 64));
      ramps.push_back(static_cast<uint8_t>(ramp ? 32 : 255 - i));
    }
  }
  set.archive["Images/Special/Gradients.raw"] = ramps;
  datakit::Bytes plateau(144);
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 12; ++c) {
      const double d = std::hypot(r - 5.5, c - 5.5) / 7.8;
      plateau[r * 12 + c] = static_cast<uint8_t>(std::clamp(1.0 - d, 0.0, 1.0) * 255.0);
    }
  }
  set.archive["Images/Special/Plateauerhellung.raw"] = plateau;

  AddPictureFile(set, "images/Special/Mond.tga", 64, 64, 0xFFF0F0E0, 1);
  for (int i = 1; i <= 4; ++i)
    AddPictureFile(set, Name("images/Special/Stern%d.bmp", i), 16, 16, 0xFFFFFFFF, 1);
  AddPictureFile(set, "images/MenuItems/KompassE.bmp", 64, 64, 0xFFC0A060, 2);
  const char* const kEffects[] = {"images/Special/rauch3.tga",
                                  "images/Special/rauch4.tga",
                                  "images/Special/Eiszapfen.bmp",
                                  "images/Special/PestWolke.tga",
                                  "images/Special/Regenwolke.tga",
                                  "images/Special/Blitz_tex.tga",
                                  "images/Special/TurmZauber.tga",
                                  "images/Special/SchildTreffer2.tga",
                                  "images/Special/SchildTreffer1.tga",
                                  "images/Special/Rauch4.tga",
                                  "images/PartikelTextures/ErdBrocken.tga",
                                  "images/PartikelTextures/ExploStreak.tga",
                                  "images/PartikelTextures/StreakExplo.tga",
                                  "images/PartikelTextures/Woelkchen.tga",
                                  "images/PartikelTextures/WasserGischt.tga",
                                  "images/PartikelTextures/WasserStamm.tga"};
  for (const char* name : kEffects) AddPictureFile(set, name, 32, 32, 0xFFB0B0B0, 1);
  // The fireball's frames, from a white-hot flash to a dull red glow.
  for (int i = 0; i <= 10; ++i) {
    const uint32_t r = 255, g = static_cast<uint32_t>(230 - 16 * i),
                   b = static_cast<uint32_t>(std::max(20, 140 - 20 * i));
    set.archive[Name("images/PartikelTextures/EXP.%.4d.bmp", i)] =
        GlowBmp(32, 32, (r << 16) | (g << 8) | b, false, 1.0 - 0.05 * i);
  }
  for (int i = 0; i <= 3; ++i)
    AddPictureFile(set, Name("images/PartikelTextures/Stein.%.4d.tga", i), 16, 16, 0xFF807868, 1);
  for (int i = 0; i <= 9; ++i) {
    set.archive[Name("images/Special/Fire_%.3d.bmp", i)] =
        GlowBmp(32, 32, 0xFFFFA030u, true, 0.85 + 0.015 * i);
  }
}

void AddLevelPictures(SampleSet& set) {
  // The stage's container also holds the string of the ballistas (503).
  set.archive["Graphics/b_ga_01.tex"] =
      Container({{500, 0xFF8090A0}, {503, 0xFF8C7450}, {520, 0xFFA0B0C0}}, 32);
  set.archive["Graphics/Wolken.tex"] = Container({{530, 0xC0FFFFFF}}, 32);
  set.archive["Graphics/BodenSet_Grass.tex"] = Container({{1600, 0xFF5C8040}}, 32);
  set.archive["Graphics/Waffen.tex"] = Container({{1700, 0xFF806040}}, 32);
  set.archive["Graphics/Schatten.tex"] = Container({{1800, 0x80000000}}, 32);
  AddPictureFile(set, "images/Special/Beleuchtung.bmp", 64, 64, 0xFFFFE0A0, 1);
  AddPictureFile(set, "images/Special/FlaggeBackground.bmp", 128, 64, 0xFFFFFFFF, 0);
  AddPictureFile(set, "images/PartikelTextures/BodenKrater.tga", 64, 64, 0xFF302820, 1);
  for (int i = 1; i <= 4; ++i)
    AddPictureFile(set, Name("images/Special/Shield%d.tga", i), 64, 64, 0x8080C0FF, 1);
}

}  // namespace

void AddWorldData(SampleSet& set) {
  AddSharedPictures(set);
  AddLevelPictures(set);
  for (int map = 0; map < kSampleMaps; ++map) AddLevel(set, map);
}

}  // namespace sampledata
