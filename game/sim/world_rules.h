// The per-tick rule step: units, turning, population and income, magic, gold limits, the keep
// alarm, and the scheduling of the computer opponents, maintenance, statistics, victory, the
// tutorial and the hotseat turn change.
#pragma once

#include <cstdint>

// World values of the rules, reset at every level start.
struct WorldRules {
  uint8_t effectLevels[6];      // per spell-effect level its maximum over all players
  int16_t goldMessageCooldown;  // ticks
  int16_t turnCounter;          // hotseat turns taken
  // Tutorial script.
  int8_t tutorialStep;
  int16_t tutorialStart;  // seconds
  uint8_t reminderCount;
};
extern WorldRules g_World;

// Resets the world values and the statistics index (called by the level start).
void WorldRules_Reset();

// The number of player positions of the match: one past the highest position with a platform.
int Match_PlayerCount();

void World_Tick();
void Magic_Progress(int player);
int16_t Magic_ChargeLimit(int player);
void Economy_UpdateGrowth(int player);
