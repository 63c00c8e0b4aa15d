// What the front end asks of the network session, declared here for the session to implement:
// the players' end-of-match figures, the host's back-to-menu message and sending it. Until the
// session installs its part, the defaults serve a local game: the figures come from the player
// records of the slots' players, no message ever arrives, and nothing is sent.
#pragma once

#include <cstdint>

#include "game/sim/seam.h"

// The figures of one player slot that the statistics screen shows.
struct MatchResult {
  char name[24];
  uint16_t shots;
  uint16_t hits;
  int32_t damageDealt;
  int32_t goldOnShots;
  int32_t researchSpending;
  int32_t spellSpending;
  int32_t unusedFigure;  // no rule fills it
  int32_t timeSurvived;  // seconds
  int32_t gold;
  int32_t castleWorth;
  int16_t population;
  uint16_t populationLost;
};

// The default: slot s's player record (its slot's player index), named by the players' names.
int Frontend_ResultFromPlayers(int slot, MatchResult* out);

// clang-format off
#define ZW_FRONTEND_SESSION_NEIGHBOURS(X, ZW_C) \
  /* 1 and the slot's figures, 0 for a slot outside 0-3. */ \
  X(ZW_C, int, Results_GetRecord, (int slot, MatchResult* out), (slot, out), Frontend_ResultFromPlayers(slot, out)) \
  /* Whether the host's back-to-menu message arrived since the level start. */ \
  X(ZW_C, int, Session_BackToMenuArrived, (), (), 0) \
  X(ZW_C, void, Session_SendBackToMenu, (), (), )
// clang-format on

class FrontendSessionNeighbours {
 public:
  virtual ~FrontendSessionNeighbours() = default;
  ZW_FRONTEND_SESSION_NEIGHBOURS(ZW_SEAM_METHOD, _)
};

// Makes the given part the one in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(FrontendSessionNeighbours, ZW_FRONTEND_SESSION_NEIGHBOURS,
                  FrontendSessionNeighbours_Install)

ZW_FRONTEND_SESSION_NEIGHBOURS(ZW_SEAM_CALL, _)
