// The two screens after a match, each drawn in its own loop of the end of the game: the result
// screen (the outcome picture fading in under its title, then the match statistics) and the
// medal screen (the highest grade newly reached and a line for each category that rose).
#pragma once

#include <cstdint>

namespace fe {

// The grade 0-3 of category c (0-14) in a medal word.
int Medal_GradeOf(uint32_t word, int category);
// The categories whose grade rose from the old word to the new one, each at its new grade, and
// their number.
uint32_t Medal_RaisedWord(uint32_t now, uint32_t before, int* count);

int ResultScreen_Load();
int ResultScreen_DrawOutcome();
int ResultScreen_DrawStats();
int ResultScreen_Free();
int MedalScreen_Load();
int MedalScreen_Draw();
int MedalScreen_Free();

}  // namespace fe
