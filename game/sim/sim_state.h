// The program-wide values the simulation reads and the game loop advances: time, roles, the
// level being played. One instance; reset by level preparation.
#pragma once

#include <cstdint>

// Game-end state values: the victory rules end a match, the program shell leaves it.
enum : uint8_t { kGameRunning = 0, kGameBackToMenu = 1, kGameAbandoned = 2, kGameStatistics = 3 };

// The session role values of SimState::sessionRole.
enum SessionRole : uint8_t { kRoleLocal = 0, kRoleHost = 1, kRoleClient = 2 };

struct SimState {
  uint32_t tick = 0;  // the tick counter
  uint32_t dayCounter = 0;
  uint8_t night = 0;         // set by the action dispatcher every tick
  uint8_t matchRunning = 0;  // commands book costs and schedule from T + 1 only while set
  uint8_t sessionRole = 0;   // a SessionRole
  uint8_t localPlayer = 0;
  int8_t chapter = 0;  // 1-4 campaign, 5 tutorial/hotseat, 6 tutorial script, 7 network, 8 skirmish
  int8_t level = 0;
  int8_t levelPart = 0;      // 0 or 1: which level record is current
  uint8_t gameType = 0;      // rules game type: 0 arcade, 1 quick, 2 tactics, 3 strategy
  int32_t actionSerial = 0;  // every creator of a timed action takes it and increments it
  // Narrator situation ticks (read by the narrator only).
  uint32_t lastResearchTick = 0;
  uint32_t lastMagicTick = 0;
  uint32_t lastShotTick = 0;
  int32_t superweaponCountdown[4] = {-1, -1, -1, -1};
  int32_t windAccumulator[2] = {0, 0};  // the shot simulation's wind terms
  uint8_t keepAlarmLast = 200;
  uint8_t hotseatTurnLength = 30;
  uint8_t tutorialWeaponNote = 0;  // kind of weapon fired last, for the tutorial script
  uint8_t statIndex = 0;           // statistics sample index 0-49
  uint8_t statPeriodExp = 0;       // samples every 16 << e ticks
  uint8_t gameEnd = 0;             // kGame*
  uint32_t matchSeed = 0;          // the seed the generator started the match from
};

extern SimState g_Sim;

// The shell's and the session's steps on these values, each named for what it means.
void Sim_SetSessionRole(SessionRole role);
void Sim_SetLocalPlayer(int player);
// The end of a tick: the counter moves on; once the tick is logged, a tick of daylight or dusk
// (the level's time of day 0 or 4) is counted.
void Sim_AdvanceTick();
void Sim_CountDayTick();
// Loading or freeing the level's assets starts the counter again from zero.
void Sim_ResetTickCounter();
// The level preparation starts the generator from the match's seed (every peer the host's) and
// keeps it: a network spell's issuer draws from its own generator started from it.
void Sim_SeedMatch(uint32_t seed);

// True while a network session (host or client) runs the match.
inline bool Sim_IsNetworkGame() { return g_Sim.sessionRole != kRoleLocal; }
