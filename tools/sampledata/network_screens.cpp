// Sample content of network matches: their level records (chapter 7, one per game type), which
// start from the same castles and rules as the skirmish scenarios. (The lobby's button sheet and
// backdrop are the set-up screens'.)
#include <cstdio>
#include <cstdlib>

#include "tools/datakit/level_record_writer.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

void AddNetworkScreens(SampleSet& set) {
  auto& a = set.archive;
  // Game types 0-3 read levels 1-4 of chapter 7; they play the scenarios' records.
  for (int level = 1; level <= 4; ++level) {
    const auto scenario = a.find(datakit::LevelRecordName(8, level, 1));
    if (scenario == a.end()) {
      std::fprintf(stderr, "sampledata: the network levels need the scenario records first\n");
      std::exit(1);
    }
    a[datakit::LevelRecordName(7, level, 1)] = scenario->second;
  }
}

}  // namespace sampledata
