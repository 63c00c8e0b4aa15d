// The camera's heading as the drawn frame leaves it, for the view the rules read.
#pragma once

#include <cstdint>

struct LocalView;

namespace world {

struct GameCamera {
  int32_t heading;         // 12-bit viewing direction outside the aiming screens
  int32_t headingDegrees;  // the same in whole degrees (0-359), kept by the frame rendering
};
extern GameCamera g_GameCamera;

// Before every tick: the camera's fields of the view (a heading out of range reads as 0).
void GameCamera_ReadHeading(LocalView* view);

}  // namespace world
