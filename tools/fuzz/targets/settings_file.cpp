// The settings file: read from disk into the display values and the volumes, then written
// back as text and read again, which must give the same values.
#include <cstring>
#include <string>

#include "game/core/settings_file.h"
#include "game/sim/profile_file.h"
#include "tools/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = zwfuzz::ScratchFolder() + "/settings.dat";
  zwfuzz::WriteFile(path, data, size);
  static ProfileBlock profile;
  Profile_SetDefaultsIn(&profile);
  GameSettings settings;
  (void)Settings_LoadFrom(path, &settings, &profile);
  const std::string text = Settings_Compose(settings, profile);
  GameSettings again;
  static ProfileBlock profileAgain;
  Profile_SetDefaultsIn(&profileAgain);
  Settings_Parse(text, &again, &profileAgain);
  if (Settings_Compose(again, profileAgain) != text) __builtin_trap();
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  seeds.AddText(
      "settings.dat",
      "ResolutionX = 1024\r\nResolutionY = 768\r\nScreenDepth = 16\r\nTextureDetail = 0\r\n"
      "TextureDepth = 32\r\nEffectVolume = 80\r\nSpeechVolume = 100\r\nMusicVolume = 60\r\n");
  seeds.AddText("odd_spacing.dat", "resolutionx=800\nMusicVolume =  -5\n= 3\nScreenDepth\n");
}
