// Castle platforms through the level start: a platform the reader takes becomes every
// player's castle, the level is started on it and played through its first victory check. Every
// input restarts from a snapshot of the prepared sample level.
#include "tools/datakit/platform_writer.h"
#include "tools/fuzz/targets/started_level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const SimSnapshot* prepared = [] {
    zwfuzz::PrepareSampleLevel();
    auto* s = new SimSnapshot;
    s->Take();
    return s;
  }();
  prepared->Restore();
  int32_t words[kPlatformWords];
  if (Platform_Parse(data, static_cast<int32_t>(size), words) != kLevelOk) return 0;
  for (int p = 0; p < kPlayers; ++p) std::memcpy(g_Platforms[p], words, sizeof words);
  zwfuzz::StartInstalledLevel();
  for (int t = 0; t < 33; ++t) zwfuzz::RunGameTick();
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  seeds.AddSampleMember(datakit::PlatformName(254).c_str());
  seeds.Add("keep_and_walls",
            datakit::WritePlatform(
                {{29, 14, 10, 0}, {0, 12, 8, 0}, {12, 13, 8, 1}, {34, 12, 8, 0}, {15, 15, 19, 0}}));
  seeds.Add("empty", datakit::WritePlatform({}));
}
