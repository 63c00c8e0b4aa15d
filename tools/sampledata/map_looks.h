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

// The light of a map's day: 0 a clear day, 1 a hazy one, 2 an overcast one, 3 a dusky one.
inline int MapWeather(int map) { return (map * 5 + 1) % 4; }

// Colours of the six ground materials (grass, second grass, rock, sand, water, plateau stone)
// of a landscape, ARGB.
inline const uint32_t* LandscapeGround(Landscape l) {
  static const uint32_t kGround[kLandscapes][6] = {
      {0xFF4C8C30, 0xFF3C7428, 0xFF7C746C, 0xFFC8B47C, 0xFF2C5C9C, 0xFF9C948C},
      {0xFFD2B478, 0xFFC09C60, 0xFF9C7C58, 0xFFE6CC94, 0xFF3C7890, 0xFFB4A48C},
      {0xFFE8ECF0, 0xFFCCD6E0, 0xFF6C7480, 0xFFB8C4D0, 0xFF5C88B0, 0xFFA0A4AC},
      {0xFF3C3430, 0xFF50443A, 0xFF282424, 0xFF6C5C50, 0xFFE05010, 0xFF787068},
      {0xFF5C3C84, 0xFF3C7C74, 0xFF4C4458, 0xFF8CA070, 0xFF30C0A0, 0xFF8C8C9C}};
  return kGround[l];
}

// A tint of the day light by landscape and weather, in 1/128.
struct LightTint {
  int r, g, b;
};
inline LightTint MapLightTint(int map) {
  static const LightTint kLand[kLandscapes] = {
      {128, 128, 128}, {140, 128, 110}, {118, 126, 140}, {142, 110, 100}, {118, 132, 124}};
  static const int kWeatherLight[4] = {128, 116, 100, 108};
  const LightTint l = kLand[MapLandscape(map)];
  const int w = kWeatherLight[MapWeather(map)];
  return {l.r * w / 128, l.g * w / 128, l.b * w / 128};
}

}  // namespace sampledata
