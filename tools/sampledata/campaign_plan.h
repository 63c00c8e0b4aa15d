// The shape of our own campaign missions, shared by their records and their texts: how many
// computer castles a mission has and whether it goes on in a second part.
#pragma once

#include "game/sim/victory_statistics.h"

namespace sampledata {

// A campaign mission (chapters 1-4) of two parts; the fifth level set ends with its first part.
inline bool CampaignPlaysSecondPart(int chapter, int mission) {
  return chapter >= 1 && chapter <= 4 && Level_HasSecondPart(chapter, mission);
}

// One enemy in the first three missions, two in the next three, three in the last two, and at
// least two where a second part follows; the fifth level set always has three.
inline int CampaignOpponents(int chapter, int mission) {
  if (chapter == 5) return 3;
  const int n = mission <= 3 ? 1 : mission <= 6 ? 2 : 3;
  return CampaignPlaysSecondPart(chapter, mission) && n < 2 ? 2 : n;
}

// The first mission guards the farmers' windmill outside the wall as well: it is lost when the
// mill falls, to the enemy's shots or to its own owner's demolition.
inline bool CampaignGuardsTheMill(int chapter, int mission) { return chapter == 1 && mission == 1; }

// The last level of the fifth set offers the player the superweapon, which wins when it is done.
inline bool CampaignOffersTheSuperweapon(int chapter, int mission) {
  return chapter == 5 && mission == 8;
}

// The map of a mission: the campaign travels through all 28, each chapter through the land its
// story tells of (grass, volcanic mountains, desert and the strangers' land, ice), the fifth set
// through the strange lands and back.
inline int CampaignMap(int chapter, int mission) {
  static const int kMaps[5][8] = {{2, 0, 1, 3, 4, 5, 1, 4},
                                  {21, 22, 23, 24, 25, 26, 22, 25},
                                  {7, 8, 9, 10, 11, 12, 6, 13},
                                  {14, 15, 16, 17, 18, 19, 23, 27},
                                  {20, 6, 13, 27, 3, 9, 16, 24}};
  return kMaps[chapter - 1][mission - 1];
}

// How many weapons each castle of a mission may own: 4 at first, 6 from the fourth mission, 8
// in the last two. No research raises it further.
inline int CampaignWeaponLimit(int chapter, int mission) {
  (void)chapter;
  return mission <= 3 ? 4 : mission <= 6 ? 6 : 8;
}

}  // namespace sampledata
