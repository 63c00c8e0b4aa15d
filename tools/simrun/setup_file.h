// A match set-up as a text file, one setting a line ('#' starts a comment):
//   mode scenario|hotseat|lobby      which screen set the match up (required)
//   type 0-3                         0 arcade, 1 quick game, 2 tactics, 3 strategy [2]
//   map 0-27 | map random M...       the map, or a list of 1-28 maps 0-27 to draw from [0]
//   switch 0-15 0|1                  a rule switch of the custom set-up
//   counter 0-8 VALUE                a counter; each has its range (SetupCounterHigh)
//   slot 0-3 none
//   slot 0-3 human TEAM FACTION MULTIPLIER NAME
//   slot 0-3 computer SKILL OPPONENT TEAM FACTION MULTIPLIER
//                                    team 0-3, faction 0-3, start multiplier 0-4 (x1.0-x3.0),
//                                    skill 1-10, opponent 0-2, name 1-23 printable characters
//   seed 0-65535                     the game seed [1]
//   ticks 1-10000000                 the tick limit [past the level's time limit]
// Slot 0 is a human; a scenario has no other human, a hotseat match at least one more, and
// every match at least two players. Each setting is given once (each switch, counter and slot).
#pragma once

#include <cstdint>
#include <string>

#include "game/sim/match_setup.h"

namespace simrun {

enum class SetupMode { kScenario, kHotseat, kLobby };

struct SetupFile {
  SetupMode mode = SetupMode::kScenario;
  MatchSetup setup;
  uint32_t seed = 1;
  long ticks = 0;  // 0: past the level's time limit
};

// The highest value counter n takes.
int SetupCounterHigh(int n);
// The mode's name as the file writes it.
const char* SetupModeName(SetupMode mode);
// The level the mode plays: chapter and level (a lobby plays the network level of its type).
void SetupLevel(const SetupFile& file, int* chapter, int* level);
// Parses the file's text; false with "line N: reason" in error, or "at the end: reason" for what
// the file as a whole lacks.
bool ParseSetupFile(const std::string& text, SetupFile* file, std::string* error);

}  // namespace simrun
