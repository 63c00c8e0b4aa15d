/*
 * Draws the compass needle as a 3D scene of its own and reports its turn. The draw changes the
 * renderer's shared zoom, active world and lights, so it puts the previous world back and sets the
 * zoom to 640 before it returns.
 */
#include "game/world/compass_needle.h"

#include "game/world/level_assets.h"
#include "game/world/shared_assets.h"
#include "renderer/include/prismara.h"

namespace world {

namespace {

enum : int { kSun1 = 0, kUi1 = 4, kUi2 = 5 };

void SetLightOff(int slot, bool off) {
  LightHandle l = g_LevelHandles.lights[slot];
  if (!l) return;
  if (off) {
    l->flags |= PRS_LIGHT_FLAG_OFF;
  } else {
    l->flags &= ~PRS_LIGHT_FLAG_OFF;
  }
}

}  // namespace

float CompassNeedle_Angle() {
  const ObjectHandle needle = g_SceneRoots.compassObject;
  return needle ? needle->rotations[2].angle : 0.0f;
}

void CompassNeedle_Draw(float s) {
  ObjectHandle needle = g_SceneRoots.compassObject;
  if (!needle || !g_SceneRoots.interfaceWorld) return;
  prs_SetZoomFactor(4096.0f, 4096.0f);
  // This place projects onto the compass ring's centre at the 4096 zoom.
  needle->translation[0] = s * 248.125f / 4096.0f;
  needle->translation[1] = s * -170.625f / 4096.0f;
  needle->translation[2] = s;
  SetLightOff(kSun1, true);
  SetLightOff(kUi1, false);
  SetLightOff(kUi2, false);
  prs_SetLightColorAmbient(0xFF464646u);
  const WorldHandle previous = prs_SetActiveWorld(g_SceneRoots.interfaceWorld);
  prs_Begin3D();
  prs_DrawScene(nullptr);
  prs_Finish3D();
  prs_SetActiveWorld(previous);
  prs_SetZoomFactor(640.0f, 640.0f);
  SetLightOff(kUi1, true);
}

}  // namespace world
