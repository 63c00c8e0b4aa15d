// Level records through the level start: a record the reader takes replaces the sample level's
// and the level is started on it and played through its first victory check. Every input restarts
// from a snapshot of the prepared sample level.
#include "tools/datakit/level_record_writer.h"
#include "tools/fuzz/targets/started_level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const SimSnapshot* prepared = [] {
    zwfuzz::PrepareSampleLevel();
    auto* s = new SimSnapshot;
    s->Take();
    return s;
  }();
  prepared->Restore();
  LevelRecord record;
  if (Level_ParseRecord(data, static_cast<int32_t>(size), &record) != kLevelOk) return 0;
  g_LevelRecords[0] = record;
  Level_ConvertPersonalities(0);
  g_LevelRecords[1] = g_LevelRecords[0];
  Level_BackupRecord();
  zwfuzz::StartInstalledLevel();
  for (int t = 0; t < 33; ++t) zwfuzz::RunGameTick();
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  for (int level = 1; level <= 4; ++level)
    seeds.AddSampleMember(datakit::LevelRecordName(8, level, 1).c_str());
}
