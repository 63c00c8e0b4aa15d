// The game frame: one complete picture of a running match — sky, fog and daylight, the camera
// for the current screen, the landscape, the nearest castle's ground, shadow and base plate,
// the objects and effects, then the interface over it, the overlays, the fade and the swap.
#pragma once

#include <cstdint>

#include "game/core/world_services.h"
#include "game/widgets/frame_ui_services.h"
#include "game/world/camera.h"

namespace world {

struct FrameState {
  float fogStart = 20000.0f;
  float fogEnd = 30000.0f;
  uint32_t fogColour = 0xFFFFFFFF;
  int32_t strongestWeather = 0;  // 0-255
  uint8_t shadowAlpha = 0;
  int32_t highlight[3] = {255, 255, 255};  // placement highlight R, G, B (0 or 255)
  int32_t cameraHeading = 0;               // 12-bit
  float startMessageTime = 0.0f;           // seconds; the level load sets 0
  FrameView lastView;                      // the view of the last frame drawn
  bool viewDrawn = false;                  // in this match; freeing its assets clears it
};
extern FrameState g_FrameState;

// Fog of the four weather rows and the night tint of the day counter.
struct FrameFog {
  float start;
  float end;
  uint32_t colour;  // ARGB, alpha 0xFF
  int32_t strongest;
};
FrameFog Frame_ComputeFog(const uint8_t levels[4], uint32_t dayCounter);
// The night tint (R, G, B) of a day counter.
void Frame_NightTint(uint32_t dayCounter, int32_t out[3]);

// A castle's centre and its camera origin (the centre of the view, moved by its rotation), in
// renderer units.
void Frame_CastleCentre(int player, float out[3]);
void Frame_CastleOrigin(int player, float out[3]);

// The nearest castle to a camera point, the next nearest, and the fades they give.
struct NearestCastle {
  int32_t order[4];  // players, nearest first
  float d0, d1;      // the two smallest distances
  int32_t groundAlpha;
  int32_t shadowLevel;  // 0-100
};
NearestCastle Frame_FindNearestCastle(const float camera[3]);

// Hands the camera the frame's inputs, sets its target for their screen type (other screens
// leave it), then moves the camera.
void Frame_PlaceCamera(const CameraFrameInputs& in, const FrameUiState& ui);

// The interface's 2D default: white, z-buffer mode 1 without writes, blend mode 1, the back
// buffer, the first interface font when loaded, text mode 1.
void Frame_Reset2D();

// Draws one pixel of every loaded texture (ids 0-1999) in black, so that each is uploaded
// before the match's first frame; returns how many were drawn.
int Frame_WarmTextures();

// The view of the last frame drawn of the match; false before its first and after its end.
bool Frame_LastView(FrameView* out);

// The whole frame; fade 255 draws no veil. Returns 0.
int GameFrame_Render(int fade);

}  // namespace world
