// Victory and defeat, the statistics history and the end-of-match bookkeeping of campaign
// progress, best times, records and medals.
#pragma once

#include <cstdint>

void Victory_Check();
// The rules' arcade variant: game type 0 in chapters 7 and 8 or in the hotseat levels (chapter
// 5 from level 9); victory, the reload span and the reload bar all go by it.
bool Rules_IsArcadeVariant();
void Match_Conclude();
void Stats_SampleCastle(int player);
// The statistics screen's spell spending / 10 of each player, sampled and compacted with the
// history. It is shown only, so it stays out of the records the state hash covers.
uint16_t Stats_SpellSample(int player, int index);
void Stats_ClearSpellHistory();
void Stats_CompactHistory();
void Match_EvaluateRecords();
void Records_StoreHolder(int category, int column, int player);

// The latest score sample of a player (0 before the first sample).
int Stats_LatestScore(int player);
// Whether the level has a second level-record part (chapters 1-5).
bool Level_HasSecondPart(int chapter, int level);
// The record figure of a category for a player (accuracy -1 below 10 shots).
int32_t Records_Figure(int category, int player);
// The grade 0-3 of a medal category for the local player of the ending match.
int Medal_Grade(int category);
