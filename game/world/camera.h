// The game's one 3D camera and its shake. Other code gives the camera a target and, for an
// animated change, starts a move; once per frame the camera eases toward the target, is copied
// into the main world, shaken by the shock grid under it and kept above the ground.
#pragma once

#include <cstdint>

#include "renderer/include/prs_scene_types.h"

namespace world {

struct CameraMotion {
  float angles[3];  // about x, y, z (radians)
  float position[3];
  float targetAngles[3];  // kept in 0..2pi
  float targetPosition[3];
  float startAngles[3];  // kept in 0..2pi
  float startPosition[3];
  int32_t moving;  // 1 while a move runs
  float progress;  // 0..1 of the running move
};
extern CameraMotion g_Camera;

// What the camera reads of the frame; the frame fills it before it sets the target.
struct CameraFrameInputs {
  float frameSeconds = 0.0f;
  float weaponViewTime = -1.0f;
  int screenType = 0;
  uint32_t tick = 0;
  const int16_t* heightMap = nullptr;  // null: no ground clearance
};
extern CameraFrameInputs g_CameraInputs;

void Camera_SetTarget(float x, float y, float z, float ax, float ay, float az);
void Camera_StartMove();
// Writes the eased, shaken and lifted camera into the world (null: only the move advances).
void Camera_Update(WorldHandle world);
// For a test's grab: the world's camera stands at the given place, neither shaken nor lifted,
// until released; the game's own camera goes on moving meanwhile.
void Camera_HoldAt(const float position[3], float pitch, float yaw);
void Camera_Release();

// The shake grid: 64 x 64 cells of 1024 world units, two buffers a cell.
constexpr int kShockSide = 64;
struct ShockGrid {
  uint8_t cells[kShockSide * kShockSide * 2];
  uint8_t toggle;  // which byte of a cell is current
};
extern ShockGrid g_ShockGrid;

// The cell index of a world point, as 16-bit signed coordinates.
int Shock_CellIndex(int worldX, int worldZ);
uint8_t Shock_ValueAt(int index);
void Shock_AddAt(int worldX, int worldZ, int amount);
void Shock_ClearAll();
void Shock_PropagateOnce();

// A float of renderer units to whole world units, clamped to the signed 16-bit range.
int32_t Camera_ToWorld16(float renderUnits);

}  // namespace world
