// The settings file "Settings.dat": display values and the three volumes as "key = value"
// lines. Read once at start-up; written after the menu phase, after every game and at exit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/archive/kept_file.h"

struct ProfileBlock;

// Program-wide display values as the settings file gives them. The volumes live in the
// profile block.
struct GameSettings {
  int32_t resolutionX = 640;  // the width read; the current width until the next mode selection
  int32_t resolutionY = 480;  // the height read; the next mode selection derives its own
  int32_t gameWidth = 640;    // the width the game runs at (copied from ResolutionX)
  int32_t screenDepth = 16;   // bits per pixel
  int32_t textureDetail = 2;  // 0 high, 1 medium, 2 low
  int32_t textureDepth = 16;  // bits per pixel
};

extern GameSettings g_Settings;

// The names the game reads and writes under; on Linux both resolve to one file.
inline constexpr const char* kSettingsReadName = "settings.dat";
inline constexpr const char* kSettingsWriteName = "Settings.dat";

// Takes the display values the options chose; written with the next save.
void Settings_Replace(const GameSettings& settings);

// What a load found of the file, and the values it refused ("ResolutionX = abc;
// MusicVolume = -7"), each of which kept its default; empty when none.
struct SettingsLoad {
  KeptFile file;
  std::string refused;
};

// A settings file is a few hundred bytes; one larger than this is not taken.
constexpr size_t kSettingsFileLimit = 64 * 1024;

// Reads "settings.dat" into g_Settings and the volumes of g_Profile, then forces both
// depths to 16. A missing or unreadable file leaves the defaults.
SettingsLoad Settings_Load();

// Writes g_Settings and the volumes of g_Profile to "Settings.dat" through a temporary file
// renamed over the old one. Returns false when it could not be written (the game goes on).
bool Settings_Save();

// The same on explicit values and file names (names resolve case-insensitively).
// Settings_LoadFrom returns whether the file was found; the depths are forced either way.
bool Settings_LoadFrom(std::string_view name, GameSettings* settings, ProfileBlock* profile);
SettingsLoad Settings_ReadFrom(std::string_view name, GameSettings* settings,
                               ProfileBlock* profile);
bool Settings_SaveTo(std::string_view name, const GameSettings& settings,
                     const ProfileBlock& profile);

// Applies the keys found in a settings text (no forcing of the depths). Each value must be a
// number or value word within its key's range (width 640-16384, height 480-16384, depths
// 8-32, detail 0-2, volumes 0-255); a refused one keeps its value and is named in the result.
std::string Settings_Parse(std::string_view text, GameSettings* settings, ProfileBlock* profile);

// The complete text the game writes.
std::string Settings_Compose(const GameSettings& settings, const ProfileBlock& profile);

// The height written for a game width: that of the standard mode, 480 for any other width.
int32_t Settings_HeightForWidth(int32_t width);
