/*
 * Records match requests mainly as writes to g_Sim; no call here builds a level or runs a match by
 * itself. A configured start also keeps a copy of its set-up in g_RequestedSetup before it makes
 * the plain request. Match_BeginPlay overwrites the game-end state, so an end requested before it
 * is lost.
 */
#include "game/sim/match_request.h"

#include "game/sim/sim_state.h"

namespace {

MatchSetup g_RequestedSetup;

}  // namespace

void Match_RequestStart(int chapter, int level) {
  g_Sim.chapter = static_cast<int8_t>(chapter);
  g_Sim.level = static_cast<int8_t>(level);
  g_Sim.levelPart = 0;
  g_Sim.gameEnd = kGameBackToMenu;
}

void Match_RequestConfigured(int chapter, int level, const MatchSetup& setup) {
  g_RequestedSetup = setup;
  Match_RequestStart(chapter, level);
}

const MatchSetup& Match_RequestedSetup() { return g_RequestedSetup; }

void Match_RequestEnd(uint8_t gameEnd) { g_Sim.gameEnd = gameEnd; }

void Match_RequestMenu(uint8_t gameEnd) {
  g_Sim.level = 0;
  g_Sim.levelPart = 0;
  g_Sim.gameEnd = gameEnd;
}

void Match_RequestNextLesson(uint8_t gameEnd) {
  ++g_Sim.level;
  g_Sim.levelPart = 0;
  g_Sim.gameEnd = gameEnd;
}

void Match_SelectNetworkLevel(int gameType) {
  g_Sim.chapter = 7;
  // Levels count from 1 here: game type 0 plays level 1 and type 3 plays level 4.
  g_Sim.level = static_cast<int8_t>((gameType & 3) + 1);
}

void Match_TakeNetworkRules(int gameType) {
  g_Sim.levelPart = 0;
  g_Sim.gameType = static_cast<uint8_t>(gameType & 3);
}

void Match_SelectFirstPart() { g_Sim.levelPart = 0; }

void Match_SetRunning(bool running) { g_Sim.matchRunning = running ? 1 : 0; }

void Match_BeginPlay() { g_Sim.gameEnd = kGameRunning; }
