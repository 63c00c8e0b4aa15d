// Our own campaign: the eight missions of chapters 1-4 and the eight levels of the fifth level
// set (chapter 5), each with the second part the game reads where it looks for one. The missions
// travel through all 28 maps; each castle starts from the standard castle platform 254: the
// player (position 0) against one to three computer castles, won when every enemy keep has
// fallen, lost when the player's own keep falls or the time runs out (and in the first mission
// when the player's windmill falls).
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "game/sim/kind_tables.h"
#include "tools/datakit/level_record_writer.h"
#include "tools/sampledata/campaign_plan.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

constexpr int kStandardPlatform = 254;
constexpr int kNoPlatform = 255;
constexpr int kLocal = 0;
constexpr uint16_t kKeepBuilding = 1u << (29 - 18);  // the keep, as a vital building
constexpr uint16_t kWindmill = 1u << (25 - 18);
// The superweapon's offer bit among the weapon kinds, and research item 94 that it waits for.
constexpr uint32_t kSuperweaponOffer = 1u << 19;
constexpr uint32_t kSuperweaponResearch = 1u << (94 - 90);
constexpr int32_t kSuperweaponPrice = 5000;

uint32_t Kinds(std::initializer_list<int> list) {
  uint32_t word = 0;
  for (int k : list) word |= kinds::WeaponBit(k);
  return word;
}

// The weapons of the four research scripts, as the skirmish records give them: each with the
// catapult and with what its weapons become by research, so that a computer can always produce.
uint32_t ScriptWeapons(int script) {
  switch (script & 3) {
    case 0:
      return Kinds({kinds::kCatapult, kinds::kLangerFritz, kinds::kBallista, kinds::kFireBallista,
                    kinds::kCannon, kinds::kDoubleCannon});
    case 1:
      return Kinds({kinds::kCatapult, kinds::kFireCatapult, kinds::kLangerFritz, kinds::kHeisseGina,
                    kinds::kTrebuchet, kinds::kBallista, kinds::kFireBallista, kinds::kCannon,
                    kinds::kDoubleCannon});
    case 2:
      return Kinds({kinds::kCatapult, kinds::kLangerFritz, kinds::kCannon, kinds::kDoubleCannon,
                    kinds::kDickeLuise});
    default:
      return Kinds({kinds::kCatapult, kinds::kLangerFritz, kinds::kHeisseGina,
                    kinds::kAtlanticBallista, kinds::kCannon, kinds::kDoubleCannon,
                    kinds::kRocketLauncherMk2, kinds::kHoellenorgel, kinds::kRocketLauncher,
                    kinds::kZeppelin});
  }
}

LevelRecord Mission(int chapter, int mission) {
  LevelRecord r;
  std::memset(&r, 0, sizeof r);
  const int opponents = CampaignOpponents(chapter, mission);
  r.map = static_cast<uint8_t>(CampaignMap(chapter, mission));
  // The weapon limit as the briefing states it: the unlock bits that give it, and no research
  // offered that would raise it (bits 16-19 are the inventions of limits 3, 4, 6 and 8).
  const int limit = CampaignWeaponLimit(chapter, mission);
  const uint32_t limitBits =
      (1u << 16) | (1u << 17) | (limit >= 6 ? 1u << 18 : 0u) | (limit >= 8 ? 1u << 19 : 0u);
  r.localPlayer = kLocal;
  for (int p = 0; p < 4; ++p) {
    const bool present = p <= opponents;
    const bool human = p == kLocal;
    // Computers grow stronger through the chapters: skill 1 at the start, 10 at the end.
    const int skill = 1 + ((chapter - 1) * 8 + mission - 1) * 9 / 39;
    r.skill[p] = static_cast<uint8_t>(human ? 0 : skill);
    r.personality[p] = static_cast<uint8_t>(human ? 0 : (p & 1) ? 4 : 1);  // remapped to 1, 2
    // The player plays the chapter's people; the enemies the others in turn.
    const int script = human ? (chapter - 1) & 3 : (chapter - 1 + p) & 3;
    r.researchScript[p] = static_cast<uint8_t>(script);
    r.title[p] = static_cast<uint8_t>(p);
    r.startGold[p] = human ? 1500 + 100 * mission : 1000 + 150 * mission;
    if (r.startGold[p] > 2000) r.startGold[p] = 2000;  // no treasury yet: the limit
    r.startPopulation[p] = 20;
    r.platform[p] = static_cast<uint8_t>(present ? kStandardPlatform : kNoPlatform);
    r.incomeFactor[p] = 10;
    r.colour[p] = static_cast<uint8_t>(13 + p);
    r.researchOffered[p] = 0xFFFFFu & ~(0xFu << 16);
    r.spellsOffered[p] = 0xFFFFu;
    r.weaponKinds[p] = ScriptWeapons(script);
    r.unlock[p] = limitBits;  // at least 4, the platform's four weapons
    r.buildable[p] = 0x3FFFFFFFu & ~((1u << 14) | (1u << 16) | (1u << 23));
    // The enemies wait a little longer in the early missions before they spend on magic.
    r.startDelay[p] = static_cast<uint8_t>(human ? 0 : 12 - mission);
    // Every present enemy must lose its keep; in a mission of two parts the last one only in the
    // second.
    const bool laterPart = CampaignPlaysSecondPart(chapter, mission) && p == opponents;
    r.vitalBuildings[p] =
        static_cast<uint16_t>(present && !human && !laterPart ? kKeepBuilding : 0);
    if (human && CampaignGuardsTheMill(chapter, mission)) r.vitalBuildings[p] = kWindmill;
    // The last level of the fifth set is the race for the superweapon: the player starts with
    // its research done and the gold for it (the castle's treasury holds more than 2000), and the
    // keep's fall still loses.
    if (human && CampaignOffersTheSuperweapon(chapter, mission)) {
      r.weaponKinds[p] |= kSuperweaponOffer;
      r.unlock[p] |= kSuperweaponResearch;
      r.startGold[p] = kSuperweaponPrice + 1000;
    }
  }
  r.teams = 0x54;  // the player team 0, everyone else team 1
  for (int p = 0; p < 4; ++p) {
    for (int q = 0; q < 4; ++q) {
      const bool opposed = (p == kLocal) != (q == kLocal);
      if (q != p && opposed) {
        r.enemy1[p] = static_cast<uint8_t>(r.enemy1[p] | (1 << q));
        r.enemy2[p] = static_cast<uint8_t>(r.enemy2[p] | (1 << q));
      }
    }
  }
  r.keepMustStand = static_cast<uint8_t>(1 << kLocal);
  r.gravity = static_cast<int16_t>(30 + mission % 3);
  r.windAngle = static_cast<int16_t>((512 * (mission + chapter)) & 0xFFF);
  r.windStrength = static_cast<uint8_t>(1 + (mission + chapter) % 5);
  r.windVariability = static_cast<uint8_t>(1 + mission % 3);
  r.timeOfDay = static_cast<uint8_t>(mission == 4 ? 4 : 0);  // a running day; 4 starts at dawn
  r.aiNightWork = 1;
  r.pieceLimit = 160;
  r.farmhouseBonus = 5;
  r.countLimit = 10;
  r.phases[0] = 5;
  r.phases[1] = 10;
  r.phases[2] = 20;
  r.timeLimit = static_cast<uint8_t>(90 + 15 * mission);  // minutes
  r.ceaseFire = 1;
  r.targetSwitch = 4;
  return r;
}

// The second part: the castles stay as the first part left them; now the last computer castle,
// spared by the first part's goal, must fall too, and the player's income grows.
LevelRecord SecondPart(const LevelRecord& first) {
  LevelRecord r = first;
  int last = kLocal;
  for (int p = 0; p < 4; ++p) {
    if (p != kLocal && first.platform[p] != kNoPlatform) last = p;
  }
  for (int p = 0; p < 4; ++p)
    r.vitalBuildings[p] = static_cast<uint16_t>(p == last ? kKeepBuilding : 0);
  r.incomeFactor[kLocal] = 14;
  r.timeLimit = static_cast<uint8_t>(first.timeLimit + 30);
  return r;
}

}  // namespace

void AddCampaignMissions(SampleSet& set) {
  for (int chapter = 1; chapter <= 5; ++chapter) {
    for (int mission = 1; mission <= 8; ++mission) {
      const LevelRecord first = Mission(chapter, mission);
      set.archive[datakit::LevelRecordName(chapter, mission, 1)] = datakit::WriteLevelRecord(first);
      if (Level_HasSecondPart(chapter, mission)) {
        set.archive[datakit::LevelRecordName(chapter, mission, 2)] =
            datakit::WriteLevelRecord(SecondPart(first));
      }
    }
  }
}

}  // namespace sampledata
