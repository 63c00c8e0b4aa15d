// The day cycle: every rendered frame turns the day counter into the colours the frame uses
// (terrain vertices, sky, stars, lights, shadow alpha, effect tint) and lights the ground
// around a castle that was just hit. The phase colours come from the level's shading table.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/world/level_terrain.h"

namespace world {

struct ShadingRow {
  uint32_t length;  // day-counter units
  uint32_t colours[9];
};
constexpr int kShadingRows = 8;
extern ShadingRow g_ShadingTable[kShadingRows];
extern const ShadingRow kDefaultShadingTable[kShadingRows];

struct DaylightColours {
  uint32_t sunGlow;
  uint32_t sunSprite;
  uint32_t sunLight;
  uint32_t ambient;
  uint32_t effectTint;
  uint32_t cloudLight1;
  uint32_t cloudLight2;
  uint32_t cloudAmbient;
};
extern DaylightColours g_Daylight;

struct DayCycleState {
  int32_t shadingPhase;   // 0-7
  int32_t phaseTimeLeft;  // day-counter units left in the phase
  int32_t lastDrawnDay;   // the day counter of the last drawn frame
  uint8_t shadowBaseAlpha;
  uint8_t flagMapView;  // 1 paints the water cells of the flag map
};
extern DayCycleState g_DayCycle;

extern uint32_t g_SkyColours[8];
extern uint32_t g_TerrainColorMap[kTerrainVertices];

struct EffectColour {
  uint8_t r, g, b;
};
constexpr int kEffectColours = 20;
extern EffectColour g_EffectColorTable[kEffectColours];
extern const EffectColour kEffectBaseColours[19];

// Reads "Data/Shading%.2d.dat" from the game's folder; nothing changes when it is missing.
// Returns 1 when the file was read.
int Shading_Load(int mapNumber);
// The file's text: 288 numbers, four per colour (alpha, red, green, blue), column by column.
// Colours past the end of a short text keep their values.
void Shading_Parse(std::string_view text);
// Columns 2 and 4 of every row doubled, capped at 255, alpha unchanged.
void Shading_DoubleLightColumns();

int DayCycle_Update();
// The effect colours back to their untinted start values. Effects spawned before a level's first
// frame take these, so a later match of a run draws them as the first one does.
void DayCycle_ResetEffectColours();
uint32_t Colour_Brighten(uint32_t argb, int amount);

}  // namespace world
