// What makes each of the 28 maps look like itself: its landscape (the game's rule by map
// number), its stage, the shape its terrain takes, and the colours of its ground, sky and light.
// Shared by the level files, the landscape sets and the previews drawn from the terrain.
#pragma once

#include <cstdint>

namespace sampledata {

inline constexpr int kMaps = 28;
// Maps 0-3 keep the terrain matches were recorded on; their files come from the world data.
inline constexpr int kFirstShapedMap = 4;

enum Landscape : int { kGrass, kDesert, kSnow, kVolcano, kAlien, kLandscapes };

// As the level loader picks the landscape word of a map.
inline Landscape MapLandscape(int map) {
  if (map >= 0 && map <= 5) return kGrass;
  if (map >= 7 && map <= 12) return kDesert;
  if (map >= 14 && map <= 19) return kSnow;
  if (map >= 21 && map <= 26) return kVolcano;
  return kAlien;
}

inline const char* LandscapeWord(Landscape l) {
  static const char* const kWords[kLandscapes] = {"Grass", "Wueste", "Schnee", "Vulkan", "Alien"};
  return kWords[l];
}

// The stage object and its texture container of each map, as the level loader names them.
inline const char* MapStage(int map) {
  static const char* const kStages[kMaps] = {
      "b_ga_01", "b_ga_01", "b_ga_01", "b_ga_01", "b_ga_01", "b_ga_01", "b_a_01",
      "b_wi_01", "b_wi_02", "b_wi_02", "b_wi_02", "b_wi_02", "b_wi_03", "b_a_01",
      "b_s_01",  "b_s_01",  "b_s_01",  "b_s_01",  "b_s_03",  "b_s_02",  "b_a_01",
      "b_v_01",  "b_v_01",  "b_v_01",  "b_v_01",  "b_v_01",  "b_v_01",  "b_a_01"};
  return kStages[map];
}

// The terrain's shape, chosen per map so that neighbours in the list differ.
enum Shape : int {
  kRollingHills,  // the noise hills of the first maps
  kRiverValley,   // a river winds between two ranges
  kPlateaus,      // flat tables with cliffs between them
  kCraterLake,    // a ring of hills round a pool (a lava pool on volcano maps)
  kDunes,         // long parallel ridges
  kCentralLake,   // a wide lake in the middle, the castles on its shores
  kRidges,        // a sharp ridge between the castles
  kIslands,       // hills rising out of shallow water
  kShapes
};

inline Shape MapShape(int map) {
  static const Shape kByMap[kMaps] = {
      kRollingHills, kRollingHills, kRollingHills, kRollingHills, kRiverValley, kPlateaus,
      kIslands,      kDunes,        kCraterLake,   kPlateaus,     kDunes,       kRiverValley,
      kRidges,       kCraterLake,   kRidges,       kCentralLake,  kRiverValley, kPlateaus,
      kIslands,      kCraterLake,   kDunes,        kCraterLake,   kRidges,      kPlateaus,
      kRiverValley,  kCentralLake,  kIslands,      kRidges};
  return kByMap[map];
}

// Colours of the six ground materials (grass, second grass, rock, sand, water, the ground the
// castles stand on) of a landscape, ARGB: meadow, sand and sandstone, snow and ice, basalt and
// lava, the violet moss and teal pools of the alien ground.
inline const uint32_t* LandscapeGround(Landscape l) {
  static const uint32_t kGround[kLandscapes][6] = {
      {0xFF4C8C30, 0xFF3C7428, 0xFF7C746C, 0xFFC8B47C, 0xFF2C5C9C, 0xFF6E8A42},
      {0xFFD8B878, 0xFFC49C5C, 0xFFA0704C, 0xFFE8D09A, 0xFF3C8890, 0xFFCCAA72},
      {0xFFEEF2F6, 0xFFD2DEEA, 0xFF6C7480, 0xFFB4C0CC, 0xFF7CA4C8, 0xFFDCE2EA},
      {0xFF3A302C, 0xFF4E4038, 0xFF262222, 0xFF6C5A4C, 0xFFF05A10, 0xFF4C4440},
      {0xFF6A4490, 0xFF3C7C74, 0xFF4C4458, 0xFF8CA070, 0xFF30C8A8, 0xFF7A6498}};
  return kGround[l];
}

// What sets one map apart from the others of its landscape: a tint of its ground (in 1/128 of
// the landscape's colours), its sky at full day (zenith and horizon), the tint of its light, the
// mist over its low ground and horizon (0 none, 255 thick), how many trees stand near the
// castles and the colour of their crowns.
struct MapLook {
  int ground[3];
  int zenith[3];
  int horizon[3];
  int light[3];
  int mist;
  int trees;  // 0 a few, 1 some, 2 many
  uint32_t crown;
};

inline const MapLook& LookOf(int map) {
  // Grass: a river morning, golden hills, the cool lakes, a grey pass, the autumn march, the moor.
  // Desert: noon sand, red rock, white dunes, the oasis, the dusk, the dust storm. Snow: a clear
  // frost, the grey snowfall, the pink polar dawn, blue ice, the fog of the glacier, the dark
  // firs. Volcano: ash and embers, the red glow, sulphur, the black field, the smoke, the fire
  // lake. Alien: violet moss under a green sky, the teal marsh, the amber plain, the night bloom.
  static const MapLook kLooks[kMaps] = {
      {{128, 128, 128}, {40, 90, 200}, {170, 200, 230}, {128, 128, 128}, 0, 2, 0xFF2C6420},
      {{156, 140, 84}, {70, 120, 210}, {235, 212, 168}, {148, 130, 102}, 0, 1, 0xFF5C6C20},
      {{96, 132, 138}, {16, 126, 176}, {130, 224, 212}, {110, 128, 152}, 30, 2, 0xFF1C5C3C},
      {{112, 114, 106}, {72, 88, 124}, {178, 184, 196}, {118, 122, 134}, 20, 1, 0xFF34503C},
      {{170, 112, 64}, {84, 100, 168}, {232, 190, 148}, {154, 118, 94}, 40, 2, 0xFFA0541C},
      {{118, 108, 86}, {112, 128, 112}, {176, 190, 166}, {116, 120, 124}, 190, 1, 0xFF3C4430},
      {{128, 128, 128}, {60, 40, 110}, {120, 200, 170}, {118, 132, 124}, 30, 1, 0xFF7C3C9C},
      {{136, 128, 116}, {70, 120, 210}, {236, 214, 160}, {144, 130, 108}, 0, 0, 0xFF6C8C30},
      {{134, 118, 102}, {96, 96, 150}, {236, 168, 112}, {140, 126, 110}, 10, 0, 0xFF5C7C28},
      {{150, 144, 138}, {90, 140, 220}, {240, 236, 220}, {136, 134, 128}, 0, 0, 0xFF7C9438},
      {{110, 128, 96}, {40, 110, 190}, {190, 220, 200}, {124, 132, 118}, 10, 2, 0xFF3C8C30},
      {{136, 104, 92}, {64, 48, 110}, {240, 140, 90}, {160, 106, 92}, 30, 0, 0xFF6C7430},
      {{132, 116, 92}, {150, 130, 100}, {226, 196, 150}, {140, 124, 104}, 170, 0, 0xFF6C7C30},
      {{110, 134, 118}, {30, 70, 90}, {80, 220, 190}, {108, 136, 130}, 60, 1, 0xFF2C9C7C},
      {{128, 128, 128}, {60, 110, 200}, {214, 232, 246}, {120, 128, 144}, 0, 1, 0xFF1C4C30},
      {{128, 130, 136}, {116, 140, 190}, {214, 226, 246}, {112, 124, 142}, 110, 1, 0xFF2C4C3C},
      {{136, 124, 128}, {90, 90, 160}, {246, 196, 206}, {144, 124, 132}, 20, 1, 0xFF24483C},
      {{108, 122, 142}, {30, 80, 170}, {180, 220, 246}, {106, 124, 156}, 10, 0, 0xFF1C4C4C},
      {{124, 126, 128}, {170, 176, 184}, {226, 230, 234}, {124, 126, 128}, 200, 0, 0xFF2C4C3C},
      {{112, 118, 112}, {44, 70, 120}, {160, 180, 200}, {112, 118, 126}, 30, 2, 0xFF143C24},
      {{120, 110, 140}, {30, 60, 60}, {170, 110, 220}, {124, 118, 140}, 40, 1, 0xFF4C7CC0},
      {{128, 128, 128}, {70, 50, 60}, {200, 110, 70}, {142, 110, 100}, 60, 0, 0xFF3C3028},
      {{116, 108, 106}, {90, 30, 30}, {240, 90, 40}, {150, 112, 98}, 40, 0, 0xFF4C2C20},
      {{136, 132, 96}, {110, 100, 50}, {220, 200, 90}, {146, 138, 94}, 60, 0, 0xFF5C5020},
      {{96, 96, 100}, {40, 40, 50}, {130, 120, 120}, {112, 108, 112}, 30, 1, 0xFF2C2824},
      {{116, 112, 110}, {110, 100, 100}, {170, 150, 140}, {124, 116, 112}, 160, 0, 0xFF3C3430},
      {{150, 116, 96}, {60, 20, 30}, {255, 120, 40}, {170, 110, 84}, 50, 0, 0xFF5C3420},
      {{96, 144, 150}, {20, 30, 80}, {120, 90, 200}, {110, 128, 160}, 50, 2, 0xFF3CA0C0}};
  return kLooks[map >= 0 && map < kMaps ? map : 0];
}

// A map's ground material colours: its landscape's, tinted by its look.
inline uint32_t MapGround(int map, int material) {
  const uint32_t c = LandscapeGround(MapLandscape(map))[material];
  const MapLook& look = LookOf(map);
  uint32_t out = 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    const int shift = 16 - 8 * i;
    const int v = static_cast<int>((c >> shift) & 0xFF) * look.ground[i] / 128;
    out |= static_cast<uint32_t>(v > 255 ? 255 : v) << shift;
  }
  return out;
}

}  // namespace sampledata
