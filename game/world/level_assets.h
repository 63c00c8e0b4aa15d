// A level's own assets: terrain grids, light maps, sky colours, shading, sky objects, fonts,
// interface art, ground atlases, flags, crests and lights. Loaded during level preparation,
// released at the end of the game; the shared assets stay loaded throughout.
#pragma once

#include <cstdint>
#include <string>

#include "game/widgets/interface_neighbours.h"
#include "renderer/include/prs_types.h"

namespace world {

struct PlayerColour {
  uint32_t colours[5];
};
constexpr int kPlayerColourRows = 17;
extern const PlayerColour kPlayerColourTable[kPlayerColourRows];

// The castle view's orbit: one record with the interface's camera keys, which move it.
using CameraOrbit = HudCameraOrbit;
extern CameraOrbit g_CameraOrbit;

struct LevelHandles {
  TextureHandle talkingHead;
  TextureHandle fontTextures[4];
  FontHandle fonts[4];
  TextureHandle hudArt[12];
  TextureHandle countDown;
  TextureHandle helpPicture;
  TextureHandle trees[9];
  TextureHandle flags[4];
  TextureHandle crests[4];
  TextureHandle crater;
  TextureHandle shields[4];
  TextureHandle talkFrame;
  LightHandle lights[6];
  float shadowPlanes[4][6];
};
extern LevelHandles g_LevelHandles;

// The landscape word of a map: Grass 0-5, Wueste 7-12, Schnee 14-19, Vulkan 21-26, else Alien.
const char* Level_LandscapeName(int mapNumber);
const char* Level_StageName(int mapNumber);

// 1 when the level's terrain was read; 0 when the map number is out of range or ".pln" or
// ".hmm" is missing or malformed (the grids are then cleared, never the last level's), with the
// first such file named in *unreadFile when given.
int LevelAssets_Load(int mapNumber, std::string* unreadFile = nullptr);
int LevelAssets_Free();
// Scatters the trees and bushes of the level's weights on the rules' ground: called once
// the level's height map is installed, so each stands at the height of its field.
void LevelAssets_ScatterDecorations();
// After the castles are placed: the camera's start yaw and the players' shadow planes.
void Level_AfterCastlesPlaced();

}  // namespace world
