/*
 * Copies the shared camera heading into a view, passing degrees outside 0 to 359 as 0.
 */
#include "game/world/game_camera.h"

#include "game/sim/local_view.h"

namespace world {

GameCamera g_GameCamera;

void GameCamera_ReadHeading(LocalView* view) {
  if (!view) return;
  view->heading = g_GameCamera.heading;
  const int32_t degrees = g_GameCamera.headingDegrees;
  view->headingDegrees = degrees >= 0 && degrees < 360 ? degrees : 0;
}

}  // namespace world
