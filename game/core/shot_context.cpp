#include "game/core/shot_context.h"

ShotContext g_ShotContext = {-1, 0, 4, -1, 4};
ShotSimResult g_ShotSim;

// Flight is not simulated yet: every shot is reported as leaving the world at its launch point,
// so aiming and calibration stay defined and deterministic.
int Shot_Simulate(int, int, int32_t x, int32_t y, int32_t z, int32_t, int32_t) {
  g_ShotSim.hitX = static_cast<int16_t>(x);
  g_ShotSim.hitY = static_cast<int16_t>(y);
  g_ShotSim.hitZ = static_cast<int16_t>(z);
  g_ShotSim.result = 0x40000000;
  g_ShotSim.ticks = 0;
  return 0;
}
