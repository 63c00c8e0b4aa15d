// The screen-space effects drawn over the 3D scene: the sky sprite drawer (sun sprite, sun glow
// and lens flare), the rain field (wind-driven streaks in front of the camera) and the snow
// field (flakes drifting through a grid of cells around the camera); and their eight textures.
#pragma once

#include <cstdint>

#include "game/world/projection_helpers.h"
#include "renderer/include/prs_types.h"

namespace world {

constexpr int kSkyTextureCount = 8;
extern TextureHandle g_SkyWeatherTextures[kSkyTextureCount];
void SkyTextures_Load();
void SkyTextures_Free();

constexpr int kGlowSineEntries = 5120;
extern int16_t g_GlowSineTable[kGlowSineEntries];
void GlowSineTable_Init();

struct LensFlareRow {
  float t;
  int size;
  int texture;
  uint8_t a, r, g, b;
};
extern const LensFlareRow kLensFlareTable[14];

class CSkyGlow {
 public:
  virtual ~CSkyGlow() = default;
  void DrawSprite(float x, float y, float z, int textureId, uint32_t colour);
  void DrawSpriteInCamera(const float p[3], int textureId, uint32_t colour);
  void DrawGlow(float x, float y, float z, uint32_t colour);
  // 0-256 by the flags: nearness to the screen edges, or to the centre.
  int EdgeFade(float dx, float dy) const;
  void DrawFlare(int ix, int iy, float dx, float dy, int fade);
  void DrawTexturedSprite(int textureId, float x, float y, float depth, float size);

  CProjector* projector = nullptr;
  float flareDepth = 1.0f;
  float depthBias = 0.0f;
  int fadeDistance = 160000;  // squared pixels
  int edgeWidth = 40;
  float size = 100.0f;
  int flags = 1;
  CSpriteQuad quad;
  uint32_t spriteColour = 0;
  ProjectionData projection{};
};

class CRainField {
 public:
  virtual ~CRainField();
  void Init(int count);
  void SetWind(float dx, float dy, float dz, float speed, int level);
  void SetColours(uint32_t colourA, uint32_t colourB);
  // New streaks, as the frames' time crosses a phase: from the presentation's per-frame stream.
  void Shuffle();
  // The same from the given stream (the first streaks at start-up take the effects' stream).
  void ShuffleFrom(int32_t (*next)());
  void Draw(CProjector* projector, float seconds);

  int count = 0;
  int32_t* positions = nullptr;  // u, v pairs
  int activeCount = -1;
  int level = 0;
  int32_t scrollU = 0, scrollV = 0;
  float phase = 0.0f;
  float lengths[4] = {};
  float direction[3] = {};
  float speed = 0.0f;
  uint32_t colourA = 0, colourB = 0;
  int shuffles = 0;  // how often the streaks were shuffled (tests)
};

class CSnowField {
 public:
  virtual ~CSnowField();
  void Init(int count);
  void Free();
  void SetWind(float dx, float dy, float dz, float speed, int level);
  void Drift(float seconds);
  void Draw(CProjector* projector, float seconds);

  struct Flake {
    int32_t x, y, z, unused;
  };
  Flake* flakes = nullptr;
  int count = 0;
  int activeCount = 0;
  CViewFrustum frustum;
  float velocity[3] = {};
  float speeds[4] = {};
  float sway[5][256] = {};
  int drawn = 0;  // flakes drawn by the last draw (tests)
};

extern CSkyGlow g_SkyGlow;
extern CRainField g_RainField;
extern CSnowField g_SnowField;

// The weather the frame shows, as the rules keep it: the rain and snow levels 0-255 (the
// largest over the players) and the snow counter of the nearest castle's player (its running
// ice spells).
struct WeatherView {
  int rainLevel = 0;
  int snowLevel = 0;
  int snowCounter = 0;
};
WeatherView Weather_Read(int nearestPlayer);
// The four fog levels 0-255 of the rules, in the order of the fog rows.
const uint8_t* Weather_FogLevels();

// Start-up and exit of the fields and textures.
void SkyWeather_Start();
void SkyWeather_Stop();

// How much the weather hides the sun: the strongest of the rain and the four fog levels (0
// a clear sky, 255 hidden), and the glow colour dimmed by it.
int Sky_SunOcclusion();
uint32_t Sky_DimmedGlow(uint32_t glow, int occlusion);

// The frame's steps: the sun sprite (after sky pass B), and the sun glow with rain and snow
// (after the shield domes). nearestDistance is the camera's distance to the nearest castle.
void SkyWeather_DrawSunSprite();
void SkyWeather_DrawGlowAndWeather(int nearestPlayer, float nearestDistance);

}  // namespace world
