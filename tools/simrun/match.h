// simrun match: a whole match of computer players on a level of the data set (a skirmish level
// by default; any chapter's record, on its own map or another), played to one keep or one team
// standing or to a tick limit, with each player's statistics and the state hash.
#pragma once

#include <cstdint>
#include <string>

namespace simrun {

struct MatchOptions {
  std::string dataDir;
  uint32_t seed = 1;
  int chapter = 8;     // the record's chapter 1-8
  int level = 1;       // and its level
  int part = 1;        // and its part (1, or 2 of a campaign mission that has one)
  int map = -1;        // the map to play on, -1 the record's own
  int gameType = -1;   // rules game type 0 arcade .. 3 strategy; -1: quick, a network level's own
  long tickLimit = 0;  // 0: the level's time limit and one victory check more
  int skills[4] = {3, 5, 7, 10};
  bool quiet = false;  // no statistics table
};

struct PlayerTally {
  int built = 0;     // completed Build actions the player ordered during the match (not
                     // the lava craters an enemy's spell plants)
  int produced = 0;  // completed Produce actions (weapons and units) during the match
};

struct MatchResult {
  int winner = -1;      // -1 none within the limit
  bool timeUp = false;  // the level's time limit ended the match (no player won)
  uint32_t ticks = 0;
  uint64_t hash = 0;
  int refusedPlacements = 0;  // castle placement orders the rules refused
  PlayerTally tally[4];
};

// Loads the level and prepares the match; false with a message on standard error.
bool Match_Prepare(const MatchOptions& options);
// The placement orders the last Match_Prepare saw refused.
int Match_RefusedPlacements();
// Runs one tick of the game loop's simulation part.
void Match_RunTick();
// The default tick limit of a prepared match: past the level's time limit by one victory
// check, so that every match ends with a result.
long Match_DefaultTickLimit();
// The tally of a player so far.
PlayerTally Match_Tally(int player);
// Plays the prepared match to its end or its limit.
MatchResult Match_Play(const MatchOptions& options);
// Prints the outcome, the statistics of every player and the hash.
void Match_Print(const MatchOptions& options, const MatchResult& result);

// The "match" command: simrun match [--data DIR] [--seed N] [--chapter C] [--level L]
//   [--part P] [--map M] [--ticks N] [--type 0-3] [--skills a,b,c,d] [--expect HASH] [--quiet]
// Exits 1 when a castle placement order was refused.
int RunMatchCommand(int argc, char** argv);

}  // namespace simrun
