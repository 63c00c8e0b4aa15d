#include "game/sim/match_request.h"

#include "game/sim/sim_state.h"

void Match_RequestStart(int chapter, int level) {
  g_Sim.chapter = static_cast<int8_t>(chapter);
  g_Sim.level = static_cast<int8_t>(level);
  g_Sim.levelPart = 0;
  g_Sim.gameEnd = kGameBackToMenu;
}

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
