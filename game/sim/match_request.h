// What the menus and the screens ask of the match: a level to start, a match to end. The level
// preparation and the game loop read the request; no screen writes the simulation's level or
// game-end state itself.
#pragma once

#include <cstdint>

#include "game/sim/match_setup.h"

// The menus start chapter-level from its first part: the menu loop ends and the level is
// prepared.
void Match_RequestStart(int chapter, int level);
// The same for a match set up on this machine alone (scenario, hotseat): the level preparation
// builds it from the set-up given, which the request keeps until the next configured start.
void Match_RequestConfigured(int chapter, int level, const MatchSetup& setup);
const MatchSetup& Match_RequestedSetup();
// The running match ends with the game-end state given (kGame*); the level stays as it is.
void Match_RequestEnd(uint8_t gameEnd);
// The match ends with the game-end state given and the next start begins from no level.
void Match_RequestMenu(uint8_t gameEnd);
// The tutorial's lesson ends with the game-end state given and the next lesson follows.
void Match_RequestNextLesson(uint8_t gameEnd);

// The level preparation's steps. A network match plays chapter 7 at the level of its game type;
// a client takes the game type from the host's set-up and starts from the first part.
void Match_SelectNetworkLevel(int gameType);
void Match_TakeNetworkRules(int gameType);
void Match_SelectFirstPart();
// While not running, commands book no costs (level preparation); running from the first frame.
void Match_SetRunning(bool running);
// The level is ready: the match runs until a rule or a screen ends it.
void Match_BeginPlay();
