// The order log of the game (ZW_ORDER_LOG, written by game/core/order_log.cpp), read as outside
// input: per match its set-up, the players as the level start left them, the human players'
// orders (a network match's: the game events the peer applied) and the tick the match loop ended
// at. Every line is checked; a bad one is refused with
// its line number and the reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "tools/simrun/order_script.h"

namespace simrun {

struct LoggedPlayer {
  uint8_t team = 0;
  uint8_t coat = 0;
  char name[24] = {};  // all 24 bytes, as the state hash sees them
};

struct LoggedMatch {
  int line = 0;  // of its "match" line
  int chapter = 0;
  int level = 0;
  uint32_t seed = 0;
  // "setup": the values of the simulation's state the level start does not set itself.
  int part = 0;
  int gameType = 0;
  int role = 0;  // 0 local, 1 host, 2 client
  int32_t actionSerial = 0;
  int tutorialNote = 0;
  LevelRecord records[2] = {};
  LevelRecord backup = {};
  int32_t platforms[kPlayers][kPlatformWords] = {};
  uint8_t weaponFloor[kPlayers] = {};
  uint8_t teamsBefore[kPlayers] = {};
  LoggedPlayer players[kPlayers];
  uint32_t readyTick = 0;
  int localPlayer = 0;
  uint64_t readyHash = 0;
  // In the log's order, ticks never falling; a network match's are all events (command "event").
  std::vector<Order> orders;
  uint32_t endTick = 0;
};

// The ticks a logged match may run: the longest level is far shorter.
constexpr uint32_t kMaxLoggedTick = 10000000;

// Parses the whole log; false with "line N: reason" in error.
bool ParseOrderLog(const std::string& text, std::vector<LoggedMatch>* matches, std::string* error);

}  // namespace simrun
