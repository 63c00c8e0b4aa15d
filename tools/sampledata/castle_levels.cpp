// Our own skirmish content: the four scenario records of chapter 8 (levels 1-4, part 1) and
// the standard castle platform 254 they all start from.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "game/sim/kind_tables.h"
#include "tools/datakit/level_record_writer.h"
#include "tools/datakit/platform_writer.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

using datakit::PlatformEntry;

// A walled square around the keep, towers on the corners, a gate in the south wall, the
// economy inside and the farms and the windmill outside the wall. The castle starts with four
// weapons, below the weapon limit of every game type (6 in arcade and quick games, at least 4
// otherwise), so that its owner can produce more; the heavy weapons come first. A new weapon
// turns towards the middle of the map, which lies beyond the castle's east or north side on the
// maps (beyond the east side on map 0, where the scenario page's matches play): so every weapon
// stands outside the walls on the east side, with nothing of the castle east or north of it, and
// its aiming camera looks over the field. The trebuchet stands before the north-east corner, the
// catapult south of it, the two cannons on towers of their own further south, each in rows of
// its own, so that none looks east along a neighbour. The cameras of the trebuchet and the
// catapult are little above the ground and some cells behind the weapon: those weapons stand
// clear of the east wall. Nothing stands in the grid's corners, so that the opening view around
// the castle's middle holds every built cell.
// The first tutorial lesson keeps the castle as its steps and its scripted run were laid out on
// (aims and shots at the windmill and the catapult): the heavy weapons inside the walls, the
// windmill in the north-east corner and the ten farmhouses before the north wall.
std::vector<PlatformEntry> StandardCastle(bool firstLesson) {
  std::vector<PlatformEntry> c;
  c.push_back({29, 14, 10, 0});  // keep
  if (firstLesson) {
    c.push_back({38, 16, 15, 0});
    c.push_back({34, 11, 9, 0});
  } else {
    c.push_back({38, 28, 0, 0});  // trebuchet (orders its platform)
    c.push_back({34, 27, 5, 0});  // catapult
  }
  if (firstLesson) {
    c.push_back({46, 6, 4, 0});  // cannons on two corner towers
    c.push_back({46, 25, 19, 0});
  } else {
    // On their towers the cannons look over the plateau's edge; a camera on the ground would
    // see little more than the grass before it.
    c.push_back({46, 29, 10, 0});
    c.push_back({46, 28, 12, 0});
  }
  for (int x = 6; x <= 25; ++x) {
    for (int z : {4, 19}) {
      const bool corner = x == 6 || x == 25;
      const bool gate = z == 19 && (x == 15 || x == 16);
      if (gate) continue;
      c.push_back({corner ? 12 : 0, x, z, 0});
    }
  }
  for (int z = 5; z <= 18; ++z) {
    c.push_back({0, 6, z, 1});
    c.push_back({0, 25, z, 1});
  }
  if (!firstLesson) {
    c.push_back({12, 29, 10, 0});
    c.push_back({12, 28, 12, 0});
  }
  c.push_back({15, 15, 19, 0});  // gate
  c.push_back({19, 8, 6, 0});    // tavern
  c.push_back({20, 11, 6, 0});   // stonemason
  c.push_back({21, 8, 9, 0});    // powder factory
  c.push_back({22, 8, 12, 0});   // smithy
  c.push_back({24, 20, 6, 0});   // treasury
  c.push_back({26, 20, 9, 0});   // inventor
  c.push_back({27, 20, 12, 0});  // wizard tower
  c.push_back({28, 11, 15, 0});  // statue
  if (firstLesson) {
    c.push_back({25, 26, 0, 0});                                  // windmill
    for (int i = 0; i < 10; ++i) c.push_back({18, 2 * i, 0, 0});  // farmhouses
    return c;
  }
  c.push_back({25, 2, 3, 0});  // windmill
  // Ten farmhouses: seven before the north wall, three beside the windmill.
  for (int i = 0; i < 7; ++i) c.push_back({18, 3 + 2 * i, 0, 0});
  for (int z : {1, 3, 5}) c.push_back({18, 0, z, 0});
  return c;
}

LevelRecord SkirmishRecord(int level) {
  LevelRecord r;
  std::memset(&r, 0, sizeof r);
  // Start gold as the set-up's presets give it (quick game for level 1, then quick, tactics,
  // strategy): without a treasury nobody may hold more than 2000.
  static const int32_t kGold[4] = {2000, 2000, 1500, 500};
  r.map = static_cast<uint8_t>(level - 1);
  r.localPlayer = 1;
  for (int p = 0; p < 4; ++p) {
    r.skill[p] = p == 1 ? 0 : 5;
    r.personality[p] = p == 1 ? 0 : 4;  // remapped to 1
    r.researchScript[p] = static_cast<uint8_t>(p);
    r.startGold[p] = kGold[level - 1];
    r.startPopulation[p] = 20;
    r.platform[p] = 254;
    r.incomeFactor[p] = 10;
    r.colour[p] = static_cast<uint8_t>(p);
    r.researchOffered[p] = 0xFFFFFu;
    r.spellsOffered[p] = 0xFFFFu;
    r.unlock[p] = (1u << 16) | (1u << 17);  // weapon limit 4
    r.buildable[p] = 0x3FFFFFFFu & ~((1u << 14) | (1u << 16) | (1u << 23));
    r.startDelay[p] = 0;
    // Outside arcade rules a castle that loses its keep loses the match, as the skirmish set-up
    // rules it; the set-up screens' matches take this from the record. Without it every other
    // castle counts as beaten and the first victory check ends the match.
    if (level >= 2) r.vitalBuildings[p] = 1u << (29 - 18);
  }
  // Research script columns: each faction its own weapons, every one with the catapult (34, the
  // only weapon a castle without a smithy produces) and with the kind each of its weapons becomes
  // by research (34 -> 36, 35 -> 37, 43 -> 44, 46 -> 47, 51 -> 48), so that its computer
  // player can always produce and replace what it fights with.
  auto kinds = [](std::initializer_list<int> list) {
    uint32_t word = 0;
    for (int k : list) word |= kinds::WeaponBit(k);
    return word;
  };
  r.weaponKinds[0] = kinds({kinds::kCatapult, kinds::kLangerFritz, kinds::kBallista,
                            kinds::kFireBallista, kinds::kCannon, kinds::kDoubleCannon});
  r.weaponKinds[1] = kinds({kinds::kCatapult, kinds::kFireCatapult, kinds::kLangerFritz,
                            kinds::kHeisseGina, kinds::kTrebuchet, kinds::kBallista,
                            kinds::kFireBallista, kinds::kCannon, kinds::kDoubleCannon});
  r.weaponKinds[2] = kinds({kinds::kCatapult, kinds::kLangerFritz, kinds::kCannon,
                            kinds::kDoubleCannon, kinds::kDickeLuise});
  r.weaponKinds[3] =
      kinds({kinds::kCatapult, kinds::kLangerFritz, kinds::kHeisseGina, kinds::kAtlanticBallista,
             kinds::kCannon, kinds::kDoubleCannon, kinds::kRocketLauncherMk2, kinds::kHoellenorgel,
             kinds::kRocketLauncher, kinds::kZeppelin});
  // The local player 1 alone in team 0, the others in team 1, as the skirmish set-up forms the
  // teams of a match against computers. Enemies are the players of the other team: the level
  // start only adds the enemies that the set-up's teams make, so a record naming another lone
  // player would keep the computers fighting one another instead of the player.
  r.teams = 0x51;
  for (int p = 0; p < 4; ++p) {
    const int team = (r.teams >> (2 * p)) & 3;
    for (int q = 0; q < 4; ++q) {
      if (q != p && ((r.teams >> (2 * q)) & 3) != team) {
        r.enemy1[p] = static_cast<uint8_t>(r.enemy1[p] | (1 << q));
        r.enemy2[p] = static_cast<uint8_t>(r.enemy2[p] | (1 << q));
      }
    }
  }
  r.gravity = 32;
  r.windAngle = static_cast<int16_t>(512 * level);
  r.windStrength = static_cast<uint8_t>(level);
  r.windVariability = 2;
  r.timeOfDay = 0;
  r.aiNightWork = 1;
  r.pieceLimit = 160;
  r.farmhouseBonus = 5;
  r.countLimit = 10;
  r.phases[0] = 5;
  r.phases[1] = 10;
  r.phases[2] = 20;
  // The victory rules' time limit in minutes (0 would lose at the first check); 240 is the
  // longest the set-up offers.
  r.timeLimit = 240;
  r.ceaseFire = 1;
  r.targetSwitch = 4;
  return r;
}

}  // namespace

void AddLevels(SampleSet& set) {
  for (int level = 1; level <= 4; ++level) {
    set.archive[datakit::LevelRecordName(8, level, 1)] =
        datakit::WriteLevelRecord(SkirmishRecord(level));
  }
  // The hotseat match's own record (chapter 5, level 9).
  set.archive[datakit::LevelRecordName(5, 9, 1)] = datakit::WriteLevelRecord(SkirmishRecord(3));
  set.archive[datakit::PlatformName(254)] = datakit::WritePlatform(StandardCastle(false));
  set.archive[datakit::PlatformName(kFirstLessonPlatform)] =
      datakit::WritePlatform(StandardCastle(true));
}

}  // namespace sampledata
