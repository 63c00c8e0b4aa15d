// The interactive part of the result screen: fourteen end-of-match figures, one column per
// player of the match with a marker beside each best value, and a line graph of one of six
// statistics series chosen with tabs. A back button returns to the menus; a network client
// follows its host back after a ten-second countdown.
#pragma once

#include <cstdint>

namespace fe {

constexpr int kStatsTabs = 6;
constexpr int kStatsTabX[kStatsTabs] = {27, 152, 277, 401, 526, 652};

// One sample of a tab's series for a player (0 outside the samples or players).
uint32_t MatchStats_Sample(int tab, int player, int index);
// The number of statistics samples taken (0-50).
int MatchStats_SampleCount();

void MatchStats_Build();
void MatchStats_Draw();

}  // namespace fe
