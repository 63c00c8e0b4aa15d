// The set-up of a match a player configures (the scenario set-up, hotseat and the lobby): game
// type, map, rule switches and counters and the four player slots. The front end fills it once
// when the match starts, the session carries it to the level preparation, and
// Match_BuildConfigured turns it into the level record, so the same record plays alike in the
// game, in simrun and in netrun.
#pragma once

#include <cstdint>

#include "game/sim/level_record.h"

constexpr int kSetupSwitchCount = 16;
constexpr int kSetupCounterCount = 9;
constexpr int kSetupSlotCount = 4;
constexpr int kSetupMaps = 28;
constexpr int kSetupMaxMultiplier = 4;
constexpr int8_t kSetupHuman = -2;
constexpr int8_t kSetupEmpty = -1;

// One of the four player slots (slot 0 is the host's): the one record of a slot that the
// set-up screens show and edit, the match set-up carries to the rules and the session keeps
// (its PlayerSlot adds only what the session alone knows).
struct SetupSlot {
  char name[24] = {};         // at most 23 characters and a terminator
  int32_t occupied = 0;       // a local, network or computer player holds the slot
  int32_t ready = 0;          // the player said ready
  uint8_t factionChoice = 0;  // 0-3: research script faction + 1
  // A computer slot: its opponent 0-2; a slot of kind none: 0 open, -1 closed.
  int8_t computerNameChoice = 0;
  int8_t slotKind = kSetupEmpty;  // -2 a human, -1 none, 0-9 a computer of that level less one
  uint8_t team = 0;               // 0-3
  uint8_t spareByte = 0xFF;       // carried in the lobby messages only
  uint8_t startMultiplier = 0;    // 0-4: start gold and income x1.0 to x3.0 in halves
  // Where a network match takes the player's name from: 0-9 a profile, 10 the default, -1 none,
  // -2 the name above, -3 the computer's.
  int8_t nameSource = -1;
};

// The quick match against the computer that the scenario choice starts (chapter 8, levels 1-4).
struct QuickMatchChoice {
  uint8_t gameType = 0;   // 0-3
  uint8_t opponents = 1;  // 1-3
  uint8_t skill = 1;      // 1, 5 or 10
  uint8_t faction = 0;
};

struct MatchSetup {
  int32_t gameType = 2;  // 0 arcade, 1 quick game, 2 tactics, 3 strategy
  int32_t map = 0;       // 0-27, or -1: one of the random list, drawn when the match is built
  int32_t randomMapCount = 0;
  uint8_t randomMaps[kSetupMaps] = {};
  // The tactics preset, the set-up screens' default.
  uint8_t switches[kSetupSwitchCount] = {1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1};
  int32_t counters[kSetupCounterCount] = {0, 1, 6, 5, 0, 1500, 0, 0, 240};
  SetupSlot slots[kSetupSlotCount];
  QuickMatchChoice quick;
};

// Slot s plays player (0x39 >> 2s) & 3 (slots 0-3 are players 1, 2, 3, 0); -1 for an empty slot.
int MatchSetup_SlotPlayer(const MatchSetup& setup, int slot);
// The allowance the set-up's options give a platform kind when the castles are fitted.
int MatchSetup_TypeOption(const MatchSetup& setup, int kind);

// Level record 0 from the set-up: the players of the slots with their names, teams, computers
// and research scripts, the rules of the switches and counters and the map; then every record's
// start gold and income scaled by each slot's start multiplier. Draws the gravity (and a random
// map first) from the generator.
void Match_BuildConfigured(const MatchSetup& setup);
// Level record 0 of a quick match from the set-up's quick choice.
void Match_BuildLocalRecord(const MatchSetup& setup);

// A network match's record on a peer. The host names its own player in the record it sends; a
// client takes the record and platforms the host sent, already checked; a slot left in the
// lobby has no castle; a network match has one part, so every peer clears the second record.
void Match_SetRecordPlayer(int player);
// A match built on this machine: the simulation and both records play the local player given
// (0-3; other values are ignored).
void Match_SetLocalPlayer(int player);
// Every player plays in its own colour (13 + its number) in both records.
void Match_SetStandardColours();
void Match_TakeSentRecord(const LevelRecord& record, const int32_t (*platforms)[kPlatformWords]);
void Match_RemoveSlotCastle(int slot);
void Match_ClearSecondPart();
