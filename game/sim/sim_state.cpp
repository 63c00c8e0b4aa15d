/*
 * Owns the single g_Sim record and the small steps that change it; seeding a match also starts the
 * generator, so the kept seed and the draws agree.
 */
#include "game/sim/sim_state.h"

#include "game/sim/level_record.h"
#include "game/sim/random.h"

SimState g_Sim;

void Sim_SetSessionRole(SessionRole role) { g_Sim.sessionRole = role; }

void Sim_SetLocalPlayer(int player) { g_Sim.localPlayer = static_cast<uint8_t>(player); }

void Sim_AdvanceTick() { ++g_Sim.tick; }

void Sim_CountDayTick() {
  const uint8_t timeOfDay = Level_Current().timeOfDay;
  if (timeOfDay == 0 || timeOfDay == 4) ++g_Sim.dayCounter;
}

void Sim_ResetTickCounter() { g_Sim.tick = 0; }

void Sim_SeedMatch(uint32_t seed) {
  g_Sim.matchSeed = seed;
  Rng_Seed(seed);
}
