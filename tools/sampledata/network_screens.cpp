// Sample content of network matches: their level records (chapter 7, one per game type). The
// lobby's choices (map, gold, wind strength, switches) overwrite most of a record; what stays is
// the network levels' own: time limits by game type, more income and people than a skirmish
// and winds from directions of their own. They start from the skirmish scenarios' rules and
// castles. (The lobby's button sheet and backdrop are the set-up screens'.)
#include <cstdio>
#include <cstdlib>

#include "game/sim/level_record.h"
#include "tools/datakit/level_record_writer.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

void AddNetworkScreens(SampleSet& set) {
  auto& a = set.archive;
  // Game types 0-3 (arcade, quick, tactics, strategy) read levels 1-4 of chapter 7: a short
  // arcade match, the longest strategy one.
  static const uint8_t kTimeLimit[4] = {30, 60, 120, 240};
  static const uint8_t kIncome[4] = {14, 12, 12, 11};
  static const uint8_t kPopulation[4] = {24, 24, 28, 30};
  for (int level = 1; level <= 4; ++level) {
    const auto scenario = a.find(datakit::LevelRecordName(8, level, 1));
    LevelRecord r;
    if (scenario == a.end() ||
        Level_ParseRecord(scenario->second.data(), static_cast<int32_t>(scenario->second.size()),
                          &r) != kLevelOk) {
      std::fprintf(stderr, "sampledata: the network levels need the scenario records first\n");
      std::exit(1);
    }
    r.timeLimit = kTimeLimit[level - 1];
    r.windAngle = static_cast<int16_t>((768 * level + 256) & 0xFFF);
    for (int p = 0; p < 4; ++p) {
      r.incomeFactor[p] = kIncome[level - 1];
      r.startPopulation[p] = kPopulation[level - 1];
    }
    a[datakit::LevelRecordName(7, level, 1)] = datakit::WriteLevelRecord(r);
  }
}

}  // namespace sampledata
