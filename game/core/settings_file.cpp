#include "game/core/settings_file.h"

#include <cstdio>
#include <string>

#include "game/core/display_modes.h"
#include "game/sim/profile_file.h"
#include "platform/archive/file_replace.h"
#include "platform/archive/path_resolver.h"

GameSettings g_Settings;

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Whitespace-separated words of the file, one after the other.
class TokenReader {
 public:
  explicit TokenReader(std::string_view text) : text_(text) {}
  bool Next(std::string_view* token) {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return false;
    const size_t start = pos_;
    while (pos_ < text_.size() && !IsSpace(text_[pos_])) ++pos_;
    *token = text_.substr(start, pos_ - start);
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// An optional sign and the leading digits; no digits gives 0. Saturates instead of
// overflowing on an absurdly long number.
int32_t DecimalValue(std::string_view token) {
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  int64_t value = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    value = value * 10 + (token[i] - '0');
    if (value > INT32_MAX) value = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int32_t WordValue(std::string_view token, bool detailWords) {
  if (SameWord(token, "TRUE")) return 1;
  if (SameWord(token, "FALSE")) return 0;
  if (detailWords) {
    if (SameWord(token, "LOW")) return 2;
    if (SameWord(token, "MEDIUM")) return 1;
    if (SameWord(token, "HIGH")) return 0;
  }
  return DecimalValue(token);
}

// Reads "= value" after a key. Anything but "=" keeps the destination (that word is used
// up); "=" at the very end of the text stores 0.
bool ReadAssignment(TokenReader* reader, bool detailWords, int32_t* value) {
  std::string_view token;
  if (!reader->Next(&token) || !SameWord(token, "=")) return false;
  *value = reader->Next(&token) ? WordValue(token, detailWords) : 0;
  return true;
}

void Settings_ReadValue(TokenReader* reader, int32_t* destination) {
  int32_t value;
  if (ReadAssignment(reader, true, &value)) *destination = value;
}

void Settings_ReadByte(TokenReader* reader, uint8_t* destination) {
  int32_t value;
  if (ReadAssignment(reader, false, &value)) *destination = static_cast<uint8_t>(value);
}

const char* DetailWord(int32_t detail) {
  switch (detail) {
    case 0: return "HIGH";
    case 1: return "MEDIUM";
    case 2: return "LOW";
    default: return nullptr;
  }
}

void AppendFormat(std::string* out, const char* format, int32_t value) {
  char line[64];
  const int n = std::snprintf(line, sizeof line, format, static_cast<int>(value));
  if (n > 0) out->append(line, static_cast<size_t>(n) < sizeof line ? n : sizeof line - 1);
}

}  // namespace

void Settings_Parse(std::string_view text, GameSettings* settings, ProfileBlock* profile) {
  TokenReader reader(text);
  std::string_view token;
  while (reader.Next(&token)) {
    if (SameWord(token, "ResolutionX")) {
      Settings_ReadValue(&reader, &settings->resolutionX);
      settings->gameWidth = settings->resolutionX;
    } else if (SameWord(token, "ResolutionY")) {
      Settings_ReadValue(&reader, &settings->resolutionY);
    } else if (SameWord(token, "ScreenDepth")) {
      Settings_ReadValue(&reader, &settings->screenDepth);
    } else if (SameWord(token, "TextureDetail")) {
      Settings_ReadValue(&reader, &settings->textureDetail);
    } else if (SameWord(token, "TextureDepth")) {
      Settings_ReadValue(&reader, &settings->textureDepth);
    } else if (SameWord(token, "EffectVolume")) {
      Settings_ReadByte(&reader, &profile->effectVolume);
    } else if (SameWord(token, "SpeechVolume")) {
      Settings_ReadByte(&reader, &profile->speechVolume);
    } else if (SameWord(token, "MusicVolume")) {
      Settings_ReadByte(&reader, &profile->musicVolume);
    }
  }
}

bool Settings_LoadFrom(std::string_view name, GameSettings* settings, ProfileBlock* profile) {
  bool found = false;
  const std::string path = zw::ResolveExistingPath(name);
  std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (f != nullptr) {
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, got);
    std::fclose(f);
    Settings_Parse(text, settings, profile);
    found = true;
  }
  // Only 16-bit screens and textures are used, whatever the file says.
  settings->screenDepth = 16;
  settings->textureDepth = 16;
  return found;
}

int32_t Settings_HeightForWidth(int32_t width) {
  for (int i = 0; i < kStandardModes; ++i) {
    if (kStandardWidths[i] == width) return kStandardHeights[i];
  }
  return 480;
}

std::string Settings_Compose(const GameSettings& settings, const ProfileBlock& profile) {
  std::string text = "Diese Datei wird automatisch erstellt\n\n";
  AppendFormat(&text, "ResolutionX =\t%d\n", settings.gameWidth);
  AppendFormat(&text, "ResolutionY =\t%d\n\n", Settings_HeightForWidth(settings.gameWidth));
  AppendFormat(&text, "ScreenDepth =\t%d\n\n", settings.screenDepth);
  // A detail outside 0-2 (from a hand-written file) has no word; its number reads back
  // as the same value.
  if (const char* word = DetailWord(settings.textureDetail)) {
    text += "TextureDetail =\t";
    text += word;
    text += "\n";
  } else {
    AppendFormat(&text, "TextureDetail =\t%d\n", settings.textureDetail);
  }
  AppendFormat(&text, "TextureDepth =\t%d\n\n", settings.textureDepth);
  AppendFormat(&text, "EffectVolume =\t%d\n", profile.effectVolume);
  AppendFormat(&text, "SpeechVolume =\t%d\n", profile.speechVolume);
  AppendFormat(&text, "MusicVolume =\t%d\n", profile.musicVolume);
  text += "        ";
  return text;
}

bool Settings_SaveTo(std::string_view name, const GameSettings& settings,
                     const ProfileBlock& profile) {
  const std::string text = Settings_Compose(settings, profile);
  return File_ReplaceWhole(name, text.data(), text.size());
}

void Settings_Load() {
  // The volumes belong to the profile; they are handed to it rather than written into it.
  ProfileBlock profile = g_Profile;
  Settings_LoadFrom(kSettingsReadName, &g_Settings, &profile);
  Profile_SetVolumes(profile.effectVolume, profile.musicVolume, profile.speechVolume);
}

void Settings_Replace(const GameSettings& settings) { g_Settings = settings; }

bool Settings_Save() { return Settings_SaveTo(kSettingsWriteName, g_Settings, g_Profile); }
