// What the menus and the screens ask of the match: a level to start, a match to end. The level
// preparation and the game loop read the request; no screen writes the simulation's level or
// game-end state itself.
#pragma once

#include <cstdint>

// The menus start chapter-level from its first part: the menu loop ends and the level is
// prepared.
void Match_RequestStart(int chapter, int level);
// The running match ends with the game-end state given (kGame*); the level stays as it is.
void Match_RequestEnd(uint8_t gameEnd);
// The match ends with the game-end state given and the next start begins from no level.
void Match_RequestMenu(uint8_t gameEnd);
// The tutorial's lesson ends with the game-end state given and the next lesson follows.
void Match_RequestNextLesson(uint8_t gameEnd);
