#include "game/sim/sim_state.h"

SimState g_Sim;
