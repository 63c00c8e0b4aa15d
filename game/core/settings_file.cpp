#include "game/core/settings_file.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "game/core/display_modes.h"
#include "game/sim/profile_file.h"
#include "platform/archive/file_replace.h"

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

// An optional sign and the leading digits; false when there are no digits. Saturates instead
// of overflowing on an absurdly long number.
bool DecimalValue(std::string_view token, int32_t* out) {
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  const size_t digits = i;
  int64_t value = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    value = value * 10 + (token[i] - '0');
    if (value > INT32_MAX) value = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (i == digits) return false;
  if (negative) value = -value;
  *out = value > INT32_MAX   ? INT32_MAX
         : value < INT32_MIN ? INT32_MIN
                             : static_cast<int32_t>(value);
  return true;
}

bool WordValue(std::string_view token, bool detailWords, int32_t* out) {
  struct Word {
    const char* text;
    int32_t value;
    bool detail;
  };
  static constexpr Word kWords[] = {{"TRUE", 1, false},
                                    {"FALSE", 0, false},
                                    {"LOW", 2, true},
                                    {"MEDIUM", 1, true},
                                    {"HIGH", 0, true}};
  for (const Word& w : kWords) {
    if ((detailWords || !w.detail) && SameWord(token, w.text)) {
      *out = w.value;
      return true;
    }
  }
  return DecimalValue(token, out);
}

// The values a key may take; anything else is refused and its default kept, so that a
// damaged or mistyped file never starts the game at a width of 0 or writes it back.
struct KeyRange {
  const char* key;
  int32_t low, high;
};
constexpr KeyRange kRanges[] = {
    {"ResolutionX", 640, 16384}, {"ResolutionY", 480, 16384}, {"ScreenDepth", 8, 32},
    {"TextureDetail", 0, 2},     {"TextureDepth", 8, 32},     {"EffectVolume", 0, 255},
    {"SpeechVolume", 0, 255},    {"MusicVolume", 0, 255},
};
constexpr size_t kDisplayKeys = 5;  // the first five; the volumes follow

void Refuse(std::string* refused, const KeyRange& key, std::string_view value) {
  if (!refused->empty()) *refused += "; ";
  *refused += key.key;
  *refused += " =";
  if (!value.empty()) {
    *refused += " ";
    // A hand-written word may be long: the notice names its start.
    *refused += value.substr(0, 24);
  }
}

// Reads "= value" after a key. Anything but "=" keeps the destination (that word is used
// up); a value that is no number or value word, or out of the key's range, is refused and
// keeps the destination, as does "=" at the very end of the text.
bool ReadAssignment(TokenReader* reader, const KeyRange& key, bool detailWords, int32_t* value,
                    std::string* refused) {
  std::string_view token;
  if (!reader->Next(&token) || !SameWord(token, "=")) return false;
  if (!reader->Next(&token)) {
    Refuse(refused, key, "");
    return false;
  }
  int32_t v = 0;
  if (!WordValue(token, detailWords, &v) || v < key.low || v > key.high) {
    Refuse(refused, key, token);
    return false;
  }
  *value = v;
  return true;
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

std::string Settings_Parse(std::string_view text, GameSettings* settings, ProfileBlock* profile) {
  std::string refused;
  int32_t* const values[kDisplayKeys] = {&settings->resolutionX, &settings->resolutionY,
                                         &settings->screenDepth, &settings->textureDetail,
                                         &settings->textureDepth};
  uint8_t* const volumes[] = {&profile->effectVolume, &profile->speechVolume,
                              &profile->musicVolume};
  static_assert(kDisplayKeys + std::size(volumes) == std::size(kRanges));
  TokenReader reader(text);
  std::string_view token;
  while (reader.Next(&token)) {
    for (size_t k = 0; k < std::size(kRanges); ++k) {
      if (!SameWord(token, kRanges[k].key)) continue;
      const bool volume = k >= kDisplayKeys;
      int32_t value = 0;
      if (ReadAssignment(&reader, kRanges[k], !volume, &value, &refused)) {
        if (volume) {
          *volumes[k - kDisplayKeys] = static_cast<uint8_t>(value);
        } else {
          *values[k] = value;
          if (k == 0) settings->gameWidth = value;
        }
      }
      break;
    }
  }
  return refused;
}

SettingsLoad Settings_ReadFrom(std::string_view name, GameSettings* settings,
                               ProfileBlock* profile) {
  SettingsLoad load;
  load.file = KeptFile_Read(name, kSettingsFileLimit);
  const KeptFileState state = load.file.state;
  if (state == KeptFileState::kRead || state == KeptFileState::kReadOnly) {
    if (load.file.overLimit) {
      // Far more than the game ever writes: not a settings file, nothing of it is used.
      load.refused = "mehr als 64 KiB";
    } else {
      load.refused = Settings_Parse(load.file.bytes, settings, profile);
    }
  }
  // Only 16-bit screens and textures are used, whatever the file says.
  settings->screenDepth = 16;
  settings->textureDepth = 16;
  return load;
}

bool Settings_LoadFrom(std::string_view name, GameSettings* settings, ProfileBlock* profile) {
  const KeptFileState state = Settings_ReadFrom(name, settings, profile).file.state;
  return state == KeptFileState::kRead || state == KeptFileState::kReadOnly;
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

SettingsLoad Settings_Load() {
  // The volumes belong to the profile; they are handed to it rather than written into it.
  ProfileBlock profile = g_Profile;
  SettingsLoad load = Settings_ReadFrom(kSettingsReadName, &g_Settings, &profile);
  Profile_SetVolumes(profile.effectVolume, profile.musicVolume, profile.speechVolume);
  return load;
}

void Settings_Replace(const GameSettings& settings) { g_Settings = settings; }

bool Settings_Save() { return Settings_SaveTo(kSettingsWriteName, g_Settings, g_Profile); }
