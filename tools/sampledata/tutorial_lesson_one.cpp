// Our own record of the first tutorial lesson (chapter 6, level 1, part 1): the pupil as player 0
// and one quiet enemy as player 2, both on the first lesson's castle platform (the standard
// castle as the lesson was laid out on), so that the enemy has the windmill, the keep and the
// catapult the lesson's steps point at.
#include <cstring>

#include "game/sim/kind_tables.h"
#include "tools/datakit/level_record_writer.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

LevelRecord LessonOneRecord() {
  LevelRecord r;
  std::memset(&r, 0, sizeof r);
  r.map = 0;
  r.localPlayer = 0;
  for (int p = 0; p < 4; ++p) {
    r.platform[p] = 255;  // no castle
    r.colour[p] = static_cast<uint8_t>(p);
    r.incomeFactor[p] = 10;
    r.researchOffered[p] = 0xFFFFFu;
    r.spellsOffered[p] = 0xFFFFu;
    r.unlock[p] = (1u << 16) | (1u << 17);  // weapon limit 4
    r.buildable[p] = 0x3FFFFFFFu & ~((1u << 14) | (1u << 16) | (1u << 23));
  }
  // The pupil.
  r.platform[0] = kFirstLessonPlatform;
  r.skill[0] = 0;
  r.startGold[0] = 2000;
  r.startPopulation[0] = 20;
  // The enemy: the weakest computer without money or income, so that it stands and waits for the
  // shots and cannot repair what they break.
  r.platform[2] = kFirstLessonPlatform;
  r.incomeFactor[2] = 0;
  r.skill[2] = 1;
  r.personality[2] = 4;
  r.startGold[2] = 0;
  r.startPopulation[2] = 20;
  r.weaponKinds[0] = kinds::WeaponBit(kinds::kCatapult);
  r.weaponKinds[2] = kinds::WeaponBit(kinds::kCatapult);
  r.teams = 1u << 4;  // player 2 on team 1
  r.enemy1[0] = r.enemy2[0] = 1u << 2;
  r.enemy1[2] = r.enemy2[2] = 1u << 0;
  r.gravity = 32;
  r.windAngle = 0;
  r.windStrength = 0;
  r.windVariability = 0;
  r.timeOfDay = 1;  // day all the time
  r.aiNightWork = 1;
  r.pieceLimit = 160;
  r.farmhouseBonus = 5;
  r.countLimit = 10;
  r.phases[0] = 5;
  r.phases[1] = 10;
  r.phases[2] = 20;
  r.timeLimit = 240;
  r.targetSwitch = 4;
  return r;
}

}  // namespace

void AddTutorialLessonOne(SampleSet& set) {
  set.archive[datakit::LevelRecordName(6, 1, 1)] = datakit::WriteLevelRecord(LessonOneRecord());
}

}  // namespace sampledata
