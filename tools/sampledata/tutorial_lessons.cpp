// Our own tutorial lessons two and three (chapter 6; the first lesson's record has its own
// file) and the bare castle the learner starts them from: a keep with walls, a tavern, a
// windmill and a few farms, so that the building and research the steps ask for are really
// built. The learner is player 0, the computer castle player 3. A lesson ends when its last step
// is done, or when the enemy keep falls.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/datakit/level_record_writer.h"
#include "tools/datakit/platform_writer.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

using datakit::PlatformEntry;

constexpr int kStandardPlatform = 254;
constexpr int kLessonPlatform = 1;
constexpr int kNoPlatform = 255;

// The standard castle's walls, gate, keep and farms without its workshops and weapons: what a
// learner builds on.
std::vector<PlatformEntry> LessonCastle() {
  std::vector<PlatformEntry> c;
  c.push_back({29, 14, 10, 0});  // keep
  for (int x = 6; x <= 25; ++x) {
    for (int z : {4, 19}) {
      const bool corner = x == 6 || x == 25;
      if (z == 19 && (x == 15 || x == 16)) continue;  // the gate's cells
      c.push_back({corner ? 12 : 0, x, z, 0});
    }
  }
  for (int z = 5; z <= 18; ++z) {
    c.push_back({0, 6, z, 1});
    c.push_back({0, 25, z, 1});
  }
  c.push_back({15, 15, 19, 0});                                // gate
  c.push_back({19, 8, 6, 0});                                  // tavern
  c.push_back({25, 26, 0, 0});                                 // windmill
  for (int i = 0; i < 3; ++i) c.push_back({18, 2 * i, 0, 0});  // farmhouses
  return c;
}

LevelRecord Lesson(int lesson) {
  LevelRecord r;
  std::memset(&r, 0, sizeof r);
  const int enemy = 3;
  r.map = static_cast<uint8_t>(lesson - 1);
  r.localPlayer = 0;
  for (int p = 0; p < 4; ++p) {
    const bool learner = p == 0;
    const bool present = learner || p == enemy;
    // The enemy is the weakest computer and waits ten minutes before it spends on magic.
    r.skill[p] = static_cast<uint8_t>(learner ? 0 : 1);
    r.personality[p] = static_cast<uint8_t>(learner ? 0 : 4);  // remapped to 1
    r.researchScript[p] = static_cast<uint8_t>(learner ? 0 : 1);
    r.title[p] = static_cast<uint8_t>(p);
    // Enough gold for every building, weapon and research a lesson asks for.
    r.startGold[p] = learner ? 2000 : 800;
    r.startPopulation[p] = 20;
    const int platform = learner ? kLessonPlatform : kStandardPlatform;
    r.platform[p] = static_cast<uint8_t>(present ? platform : kNoPlatform);
    r.incomeFactor[p] = static_cast<uint8_t>(learner ? 20 : 6);
    r.colour[p] = static_cast<uint8_t>(13 + p);
    r.researchOffered[p] = 0xFFFFFu;
    r.spellsOffered[p] = 0xFFFFu;
    // The learner may produce every weapon the lessons name (the zeppelin included).
    r.weaponKinds[p] = learner ? 0x7FFFFu : (1u << 0) | (1u << 2);  // the enemy: catapults
    r.unlock[p] = (1u << 16) | (1u << 17);                          // weapon limit 4
    r.buildable[p] = 0x3FFFFFFFu & ~((1u << 14) | (1u << 16) | (1u << 23));
    r.startDelay[p] = static_cast<uint8_t>(learner ? 0 : 60);
    r.vitalBuildings[p] = static_cast<uint16_t>(p == enemy ? 1u << (29 - 18) : 0);
  }
  r.teams = static_cast<uint8_t>(1 << (2 * enemy));
  r.enemy1[0] = r.enemy2[0] = static_cast<uint8_t>(1 << enemy);
  r.enemy1[enemy] = r.enemy2[enemy] = 1;
  r.keepMustStand = 1;
  r.gravity = 32;
  r.windAngle = 1024;
  r.windStrength = 1;
  r.windVariability = 0;
  r.timeOfDay = 1;  // always day
  r.aiNightWork = 1;
  r.pieceLimit = 160;
  r.farmhouseBonus = 5;
  r.countLimit = 10;
  r.phases[0] = 5;
  r.phases[1] = 10;
  r.phases[2] = 20;
  r.timeLimit = 240;
  r.ceaseFire = 2;  // the enemy holds its fire for the first two minutes
  r.targetSwitch = 4;
  return r;
}

}  // namespace

void AddTutorialLessons(SampleSet& set) {
  for (int lesson = 2; lesson <= 3; ++lesson) {
    set.archive[datakit::LevelRecordName(6, lesson, 1)] = datakit::WriteLevelRecord(Lesson(lesson));
  }
  set.archive[datakit::PlatformName(kLessonPlatform)] = datakit::WritePlatform(LessonCastle());
}

}  // namespace sampledata
