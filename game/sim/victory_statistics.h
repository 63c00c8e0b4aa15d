// Victory and defeat, the statistics history and the end-of-match bookkeeping of campaign
// progress, best times, records and medals.
#pragma once

#include <cstdint>

#include "game/sim/player_records.h"

struct MatchSetup;

// What the end of the match left for the result screens: the medal word before the match and
// the medal screen value (profile index x 16 + the highest grade raised, 0 none).
struct MedalResult {
  uint32_t wordBefore = 0;
  uint8_t screenValue = 0;
};
extern MedalResult g_MedalResult;

void Victory_Check();
// The rules' arcade variant: game type 0 in chapters 7 and 8 or in the hotseat levels (chapter
// 5 from level 9); victory, the reload span and the reload bar all go by it.
bool Rules_IsArcadeVariant();
void Match_Conclude();
void Stats_SampleCastle(int player);
// The statistics screen's spell spending / 10 of each player, sampled and compacted with the
// history. It is kept from tick to tick like the rest of the history, so it is an entry of the
// state list: the hash, the snapshot and the reset cover it.
extern uint16_t g_SpellHistory[kPlayers][kStatSamples];
uint16_t Stats_SpellSample(int player, int index);
void Stats_ClearSpellHistory();
void Stats_CompactHistory();
// The statistics screen's closing sample of every castle at the count, which then moves on as in
// the match. It marks a player without a keep as out, but a won match stays won: in arcade
// matches the castle whose keep falls is the winner.
void Stats_TakeClosingSample();
// The quick match's medals go by the set-up it was played with.
void Match_EvaluateRecords(const MatchSetup& setup);
void Records_StoreHolder(int category, int column, int player);

// The latest score sample of a player (0 before the first sample).
int Stats_LatestScore(int player);
// Whether the level has a second level-record part (chapters 1-5).
bool Level_HasSecondPart(int chapter, int level);
// The record figure of a category for a player (accuracy -1 below 10 shots).
int32_t Records_Figure(int category, int player);
// The grade 0-3 of a medal category for the local player of the ending match.
int Medal_Grade(int category, const MatchSetup& setup);
