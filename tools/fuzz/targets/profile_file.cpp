// The profile file: read from disk over the defaults and sanitised, then a profile reset as the
// profile screen resets one.
#include <cstring>
#include <string>

#include "game/sim/profile_file.h"
#include "tools/datakit/profile_writer.h"
#include "tools/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = zwfuzz::ScratchFolder() + "/Spieler.dat";
  zwfuzz::WriteFile(path, data, size);
  static ProfileBlock block;
  Profile_SetDefaultsIn(&block);
  (void)Profile_LoadFrom(path, &block);
  Profile_ResetIn(&block, block.currentProfile);
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  seeds.Add("defaults.dat", datakit::WriteProfile(datakit::DefaultProfileData()));
  datakit::ProfileData played = datakit::DefaultProfileData();
  played.currentProfile = 3;
  played.names[3] = "Irmgard von der Zinne";
  played.progress[3] = 0x00FF00FFu;
  played.bestTimes[3][5] = 754;
  played.medals[3] = 0x00FFFFFFu;
  played.recordValues[2][0] = 88;
  played.recordNames[2][0] = "Irmgard";
  played.musicVolume = 40;
  seeds.Add("played.dat", datakit::WriteProfile(played));
}
