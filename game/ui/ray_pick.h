// The ray pick into the battlefield under a screen point, and the placement ghost: the model of
// the object being placed, shown at the cursor cell with its turn, and turned by the pointer.
#pragma once

#include <cstdint>

#include "game/sim/shot_context.h"

namespace ui {

// The zoom factor the frame renderer gives the 3D view.
constexpr float kViewZoom = 640.0f;
// The owner word the mesh drawer shows in the placement colour.
constexpr uint32_t kGhostOwnerWord = 0x40FFF;

struct PlacementGhost {
  int32_t ghost = 0;  // 1 while a ghost node exists
  int32_t player = 0;
  uint8_t hostPiece = 255;
  uint32_t hostOwnerWord = 0;
  int32_t turning = 0;
  int32_t anchorX = 0;
  int32_t anchorY = 0;
  int32_t lastQuarter = 0;
  float position[3] = {0.0f, 0.0f, 0.0f};  // where the ghost was last placed (renderer units)
};
extern PlacementGhost g_PlacementGhost;

// The castle view's picked object: owner (-1 none), index (255 none) and object code (-1 none).
struct SelectedObject {
  int32_t owner = -1;
  int32_t index = 255;
  int32_t code = -1;
};
extern SelectedObject g_SelectedObject;

// The record the last pick traced with; its hit point is where the ray met something.
const ProjectileRecord& Pick_Record();

// The camera-space offsets of a screen point (world units at the ray's far end).
void Pick_ScreenOffsets(int x, int y, int width, int height, float* dx, float* dy);
// Clips the segment p0..p1 to the world box (x and z: -32768..31743; y: the 16-bit range).
// False when both ends lie beyond the same bound.
bool Pick_ClipSegment(float* p0, float* p1);
// The trace result under the screen point: mode 1 the ground only, 2 castle pieces and ground.
int32_t Pick_ScreenRay(int x, int y, int mode);

// The ghost's position (renderer units) and turn about y for a kind at a cursor cell and
// rotation, on the player's castle.
void Placement_GhostPosition(int player, int cx, int cz, int kind, int rotation, float* x, float* y,
                             float* z, float* angleY);
// The quarter a pointer offset from the turning anchor picks: 0 above, 1 right, 2 below, 3 left.
int Placement_QuarterOf(int dx, int dy);

void Placement_Begin();
void Placement_End();
void Placement_MoveGhost();
void Placement_TurnByPointer();

}  // namespace ui
