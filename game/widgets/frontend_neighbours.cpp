/*
 * Builds a slot's end-of-match figures from the simulation's player records, as the default behind
 * the session seam defined at the end.
 */
#include "game/widgets/frontend_neighbours.h"

#include <cstring>

#include "game/core/session_services.h"
#include "game/sim/player_records.h"
#include "game/sim/session_hooks.h"

int Frontend_ResultFromPlayers(int slot, MatchResult* out) {
  if (!out) return 0;
  *out = MatchResult{};
  // Only a null out or a bad slot returns 0.
  if (slot < 0 || slot >= kPlayerSlots) return 0;
  const int p = Net_Slots()[slot].playerIndex;
  // A valid slot without a valid player still returns 1, with the cleared record as its figures.
  if (p < 0 || p >= kPlayers) return 1;
  const PlayerRecord& r = g_Players[p];
  Text_CopyName24(out->name, g_PlayerNames[p]);
  out->shots = static_cast<uint16_t>(r.shotsFired);
  out->hits = r.hits;
  out->damageDealt = r.damageDone;
  out->goldOnShots = r.goldOnShots;
  out->researchSpending = r.goldOnResearch;
  out->spellSpending = r.goldOnSpells;
  out->timeSurvived = r.timeSeconds;
  out->gold = r.gold;
  out->castleWorth = Castle_Worth(p);
  out->population = r.population;
  out->populationLost = r.peopleLost;
  return 1;
}

ZW_SEAM_DEFINE(FrontendSessionNeighbours, ZW_FRONTEND_SESSION_NEIGHBOURS,
               FrontendSessionNeighbours_Install)
