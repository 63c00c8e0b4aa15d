/*
 * Defines the shared shot and wind state, starting with no shot in progress.
 */
#include "game/sim/shot_context.h"

ShotContext g_ShotContext = {-1, 0, 4, -1, 4, nullptr};
ShotSimResult g_ShotSim;
uint8_t g_ShotSimulationActive = 0;
int16_t g_BaseWindX = 0;
int16_t g_BaseWindZ = 0;
uint8_t g_WindOff = 0;
