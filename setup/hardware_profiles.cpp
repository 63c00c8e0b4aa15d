/*
 * Holds the fixed machine configurations, finds one by its command-line name and turns it into the
 * "key = value" text that replaces the settings file. The whole text is built in memory before the
 * file is touched. A lookup hands out a pointer into the constant table, so the caller must not
 * free it and it stays valid for the whole run.
 */
#include "setup/hardware_profiles.h"

#include <cstdio>

#include "platform/archive/file_replace.h"

// A row's index doubles as its button id in the dialog, so the order decides which profile a click
// writes.
const HardwareProfile kHardwareProfiles[kHardwareProfileCount] = {
    {"high-end", "High End", "Pentum IV 1000 Mhz; 64 MB Grafikkarte; 128 MB Arbeitsspeicher", 1600,
     1200, 32, "HIGH", 32, 112, 64, 64},
    {"standard", "Standard", "Pentium III 600 Mhz; 32 MB Grafikkarte;  96 MB Arbeitsspeicher", 1024,
     768, 16, "HIGH", 16, 112, 64, 64},
    {"minimum", "Minimum", "Pentium II 350 Mhz; 16 MB Grafikkarte;   64 MB Arbeitsspeicher", 640,
     480, 16, "LOW", 16, 112, 64, 64},
};

namespace {

// Folds only A-Z, so the locale plays no part: "High-End" matches "high-end", while "high" fails
// on its length.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The buffer must hold key, " = ", number and newline; snprintf would cut a longer line and lose
// its newline.
void AppendLine(std::string* text, const char* key, int value, bool emptyLineAfter) {
  char line[64];
  std::snprintf(line, sizeof line, "%s = %d\n", key, value);
  *text += line;
  if (emptyLineAfter) *text += "\n";
}

}  // namespace

const HardwareProfile* FindHardwareProfile(std::string_view argument) {
  for (const HardwareProfile& profile : kHardwareProfiles) {
    if (SameName(argument, profile.argument)) return &profile;
  }
  return nullptr;
}

std::string HardwareProfileText(const HardwareProfile& p) {
  std::string text = "Diese Datei wird automatisch erstellt\n\n";
  AppendLine(&text, "ResolutionX", p.resolutionX, false);
  AppendLine(&text, "ResolutionY", p.resolutionY, true);
  AppendLine(&text, "ScreenDepth", p.screenDepth, true);
  // The one value that is a word, so it bypasses AppendLine.
  text += "TextureDetail = ";
  text += p.textureDetail;
  text += "\n";
  AppendLine(&text, "TextureDepth", p.textureDepth, true);
  AppendLine(&text, "EffectVolume", p.effectVolume, false);
  AppendLine(&text, "SpeechVolume", p.speechVolume, false);
  AppendLine(&text, "MusicVolume", p.musicVolume, false);
  return text;
}

bool WriteHardwareProfile(const HardwareProfile& profile) {
  const std::string text = HardwareProfileText(profile);
  return File_ReplaceWhole("Settings.dat", text.data(), text.size());
}
