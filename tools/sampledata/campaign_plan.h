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

}  // namespace sampledata
