/*
 * Holds the one shared simulation state, including its tick and night.
 */
#include "game/core/sim_state.h"

SimState g_Sim;
