/*
 * Checks how the settings text is composed, parsed, saved and loaded, with screen values held in
 * GameSettings and volumes in a ProfileBlock. Most tests start both from their defaults, pass text
 * through the parser or a scratch file, and compare what arrives. Composing and parsing are also
 * run back to back, so a change to the format has to be made on both sides. Refused values leave
 * the defaults standing and are reported by name. The last test takes the same path through the
 * global settings and profile, using the working folder.
 */
#include "game/core/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/core/tests/spine_support.h"
#include "game/sim/profile_file.h"
#include "tools/testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

using testkit::ReadAll;
using testkit::ScratchFolder;

// Binary mode keeps line ends as given, so the CR LF case and the byte counts are the same on
// every platform.
void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The defaults are music 48, effects 112 and speech 80, the numbers the tests below expect
// wherever a volume is missing or refused.
ProfileBlock DefaultProfile() {
  ProfileBlock p{};
  Profile_SetDefaultsIn(&p);
  return p;
}

TEST(SettingsFile, DefaultTextIsByteExact) {
  // The text ends in eight spaces without a line end. A default detail of 2 is written as the word
  // LOW, while the depths and volumes are plain numbers.
  const std::string expected =
      "Diese Datei wird automatisch erstellt\n\n"
      "ResolutionX =\t640\n"
      "ResolutionY =\t480\n\n"
      "ScreenDepth =\t16\n\n"
      "TextureDetail =\tLOW\n"
      "TextureDepth =\t16\n\n"
      "EffectVolume =\t112\n"
      "SpeechVolume =\t80\n"
      "MusicVolume =\t48\n"
      "        ";
  EXPECT_EQ(Settings_Compose(GameSettings{}, DefaultProfile()), expected);

  ScratchFolder dir;
  ASSERT_TRUE(Settings_SaveTo(dir.File("Settings.dat"), GameSettings{}, DefaultProfile()));
  // The saved file must hold the composed bytes unchanged, with no line end converted on the way.
  EXPECT_EQ(ReadAll(dir.File("Settings.dat")), expected);
}

TEST(SettingsFile, HeightFollowsTheWidthAndDetailWords) {
  struct Case {
    int32_t width, detail;
    const char* resolutionY;
    const char* detailLine;
  };
  // Detail 0, 1 and 2 become HIGH, MEDIUM and LOW; another number is written as it is, here 7. A
  // width without a mode of its own, 1152, gets the height 480.
  const Case cases[] = {
      {800, 0, "ResolutionY =\t600\n", "TextureDetail =\tHIGH\n"},
      {1024, 1, "ResolutionY =\t768\n", "TextureDetail =\tMEDIUM\n"},
      {1280, 2, "ResolutionY =\t1024\n", "TextureDetail =\tLOW\n"},
      {1600, 0, "ResolutionY =\t1200\n", "TextureDetail =\tHIGH\n"},
      {2048, 0, "ResolutionY =\t1536\n", "TextureDetail =\tHIGH\n"},
      {1152, 7, "ResolutionY =\t480\n", "TextureDetail =\t7\n"},  // hand-written values
  };
  for (const Case& c : cases) {
    GameSettings s;
    s.gameWidth = c.width;
    // Were the stored height used, the text would say 1 here.
    s.resolutionY = 1;  // the height written comes from the width only
    s.textureDetail = c.detail;
    const std::string text = Settings_Compose(s, DefaultProfile());
    EXPECT_NE(text.find(c.resolutionY), std::string::npos) << c.width;
    EXPECT_NE(text.find(c.detailLine), std::string::npos) << c.width;
    // What is written reads back to the same values.
    GameSettings back;
    ProfileBlock p = DefaultProfile();
    Settings_Parse(text, &back, &p);
    // 1152 comes back although it is no listed mode: the reader checks only a range, not the mode
    // table.
    EXPECT_EQ(back.gameWidth, c.width);
    // A detail outside 0-2 is refused when read back; the default stays.
    EXPECT_EQ(back.textureDetail, c.detail <= 2 ? c.detail : GameSettings{}.textureDetail);
  }
}

TEST(SettingsFile, ReaderCases) {
  struct Case {
    const char* name;
    const char* text;
    int32_t width, detail, screenDepth;
    uint8_t music, effect, speech;
  };
  // Columns not touched by a row's text show the defaults 640, 2, 16, 48, 112 and 80. Keys are
  // found in either case and several may share a line. A number is read from an optional sign and
  // its leading digits, so +1024px gives 1024, while -1 is out of range and leaves the effects at
  // 112. For volumes TRUE means 1 and FALSE 0.
  const Case cases[] = {
      {"lower-case keys", "resolutionx = 1024\nmusicvolume = 9\n", 1024, 2, 16, 9, 112, 80},
      {"detail as a word", "TextureDetail = MEDIUM", 640, 1, 16, 48, 112, 80},
      {"detail as a number", "TextureDetail = 1", 640, 1, 16, 48, 112, 80},
      {"detail word in lower case", "TextureDetail = high", 640, 0, 16, 48, 112, 80},
      {"depth 32 is forced to 16", "ScreenDepth = 32\nTextureDepth = 32", 640, 2, 16, 48, 112, 80},
      {"music 300 is refused", "MusicVolume = 300", 640, 2, 16, 48, 112, 80},
      {"volume words", "EffectVolume = TRUE SpeechVolume = FALSE", 640, 2, 16, 48, 1, 0},
      {"volumes take no detail words", "EffectVolume = HIGH", 640, 2, 16, 48, 112, 80},
      {"no equals sign keeps the value", "ResolutionX 1024 MusicVolume : 5", 640, 2, 16, 48, 112,
       80},
      {"truncated after the equals sign", "ResolutionX = 800\nMusicVolume =", 800, 2, 16, 48, 112,
       80},
      {"truncated after the key", "ResolutionX = 800\nMusicVolume", 800, 2, 16, 48, 112, 80},
      {"sign and leading digits", "ResolutionX = +1024px EffectVolume = -1", 1024, 2, 16, 48, 112,
       80},
      {"no digits is refused", "ResolutionX = wide", 640, 2, 16, 48, 112, 80},
      {"huge number is refused", "ResolutionX = 99999999999999999999", 640, 2, 16, 48, 112, 80},
      {"tabs and CR LF", "ResolutionX\t=\t1280\r\nTextureDetail\t=\tLOW\r\n", 1280, 2, 16, 48, 112,
       80},
      {"tail of an older text", "MusicVolume =\t48\n        4\n\n", 640, 2, 16, 48, 112, 80},
  };
  ScratchFolder dir;
  for (const Case& c : cases) {
    WriteAll(dir.File("settings.dat"), c.text);
    GameSettings s;
    ProfileBlock p = DefaultProfile();
    // True means that the file was read, even where its values were refused or cut short.
    EXPECT_TRUE(Settings_LoadFrom(dir.File("settings.dat"), &s, &p)) << c.name;
    EXPECT_EQ(s.gameWidth, c.width) << c.name;
    // One key fills both fields, so they have to agree after every load.
    EXPECT_EQ(s.resolutionX, c.width) << c.name;
    EXPECT_EQ(s.textureDetail, c.detail) << c.name;
    EXPECT_EQ(s.screenDepth, c.screenDepth) << c.name;
    EXPECT_EQ(s.textureDepth, 16) << c.name;
    EXPECT_EQ(p.musicVolume, c.music) << c.name;
    EXPECT_EQ(p.effectVolume, c.effect) << c.name;
    EXPECT_EQ(p.speechVolume, c.speech) << c.name;
  }
}

// A value that is no number or value word, or out of its key's range, keeps its default and is
// named; the file's other values are taken.
TEST(SettingsFile, RefusedValuesKeepTheirDefaultsAndAreNamed) {
  struct Case {
    const char* text;
    const char* refused;
    int32_t width, height, detail;
    uint8_t music;
  };
  // Each refused entry is named as key, equals sign and value, joined by a semicolon and a space;
  // a key with nothing after its equals sign is named without a value. The rows stand on the
  // edges: 639 and 479 are too small, 16384 is still taken and 16385 is not, and volumes run from
  // 0 to 255.
  const Case cases[] = {
      {"ResolutionX = abc\nMusicVolume = -7\nTextureDetail = HIGH",
       "ResolutionX = abc; MusicVolume = -7", 640, 480, 0, 48},
      {"ResolutionX = 639 ResolutionY = 479", "ResolutionX = 639; ResolutionY = 479", 640, 480, 2,
       48},
      {"ResolutionX = 16384 ResolutionY = 16385", "ResolutionY = 16385", 16384, 480, 2, 48},
      {"TextureDetail = 3 MusicVolume = 256", "TextureDetail = 3; MusicVolume = 256", 640, 480, 2,
       48},
      {"ScreenDepth = 64 TextureDepth = 4", "ScreenDepth = 64; TextureDepth = 4", 640, 480, 2, 48},
      {"MusicVolume = 255 ResolutionX =", "ResolutionX =", 640, 480, 2, 255},
      {"ResolutionX = 1024 ResolutionY = 768 TextureDetail = LOW MusicVolume = 0", "", 1024, 768, 2,
       0},
  };
  for (const Case& c : cases) {
    GameSettings s;
    ProfileBlock p = DefaultProfile();
    EXPECT_EQ(Settings_Parse(c.text, &s, &p), c.refused) << c.text;
    EXPECT_EQ(s.gameWidth, c.width) << c.text;
    EXPECT_EQ(s.resolutionY, c.height) << c.text;
    EXPECT_EQ(s.textureDetail, c.detail) << c.text;
    EXPECT_EQ(p.musicVolume, c.music) << c.text;
    // What is written again holds no refused value.
    const std::string written = Settings_Compose(s, p);
    GameSettings back;
    ProfileBlock q = DefaultProfile();
    // An empty answer means nothing was refused, so saving after a bad file leaves one that reads
    // without complaint.
    EXPECT_EQ(Settings_Parse(written, &back, &q), "") << written;
  }
}

TEST(SettingsFile, AFileOverItsLimitIsNotTaken) {
  ScratchFolder dir;
  // The valid line comes first and the padding alone fills the limit, so the file is too long by
  // that line's 19 bytes.
  WriteAll(dir.File("settings.dat"), "ResolutionX = 1024\n" + std::string(kSettingsFileLimit, ' '));
  GameSettings s;
  ProfileBlock p = DefaultProfile();
  const SettingsLoad load = Settings_ReadFrom(dir.File("settings.dat"), &s, &p);
  // Being too long is not a read error: the state still says read, and the separate flag carries
  // the reason.
  EXPECT_EQ(load.file.state, KeptFileState::kRead);
  EXPECT_TRUE(load.file.overLimit);
  EXPECT_EQ(load.refused, "mehr als 64 KiB");
  // The width at the very start of the file is ignored too; an oversized file is dropped whole,
  // not cut at the limit.
  EXPECT_EQ(s.gameWidth, 640);
}

TEST(SettingsFile, MissingFileKeepsDefaultsAndForcesDepths) {
  ScratchFolder dir;
  GameSettings s;
  // Both depths start away from 16, so the checks below prove that they are forced even when there
  // is no file to load.
  s.screenDepth = 32;
  s.textureDepth = 24;
  ProfileBlock p = DefaultProfile();
  EXPECT_FALSE(Settings_LoadFrom(dir.File("settings.dat"), &s, &p));
  EXPECT_EQ(s.gameWidth, 640);
  EXPECT_EQ(s.screenDepth, 16);
  EXPECT_EQ(s.textureDepth, 16);
  EXPECT_EQ(p.musicVolume, 48);
}

TEST(SettingsFile, ReadAndWriteNamesMeanOneFile) {
  ScratchFolder dir;
  // An old file in lower case is the one read and the one replaced.
  WriteAll(dir.File("settings.dat"), "ResolutionX = 800\n");
  GameSettings s;
  ProfileBlock p = DefaultProfile();
  // The name asked for differs in case from the one on disk, so on a case-sensitive file system
  // the lookup has to find the existing spelling.
  ASSERT_TRUE(Settings_LoadFrom(dir.File("Settings.dat"), &s, &p));
  EXPECT_EQ(s.gameWidth, 800);
  s.gameWidth = 1024;
  ASSERT_TRUE(Settings_SaveTo(dir.File("Settings.dat"), s, p));
  // A save that took its own spelling literally could leave two files there, and the next load
  // might pick the old one.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1);
  GameSettings back;
  ASSERT_TRUE(Settings_LoadFrom(dir.File("settings.dat"), &back, &p));
  EXPECT_EQ(back.gameWidth, 1024);
}

TEST(SettingsFile, ShorterTextLeavesNoTail) {
  ScratchFolder dir;
  // 600 characters are longer than the composed text, so nines would remain at the end if the save
  // only wrote over the beginning.
  WriteAll(dir.File("Settings.dat"), std::string(600, '9'));
  ASSERT_TRUE(Settings_SaveTo(dir.File("Settings.dat"), GameSettings{}, DefaultProfile()));
  EXPECT_EQ(ReadAll(dir.File("Settings.dat")), Settings_Compose(GameSettings{}, DefaultProfile()));
}

TEST(SettingsFile, UnwritableFolderFailsAndKeepsNothing) {
  ScratchFolder dir;
  // A regular file where the folder should be: fails for every user, root included.
  WriteAll(dir.File("blocker"), "x");
  EXPECT_FALSE(Settings_SaveTo(dir.File("blocker/Settings.dat"), GameSettings{}, DefaultProfile()));
  // The failed save must leave the file that stands in its way untouched.
  EXPECT_EQ(ReadAll(dir.File("blocker")), "x");
}

TEST(SettingsFile, GlobalsRoundTripInTheWorkingFolder) {
  // Has to come before the save, which takes no path and writes Settings.dat relative to the
  // working folder.
  spine::ScratchFolder workingFolder;
  g_Settings = GameSettings{};
  g_Settings.gameWidth = 1280;
  g_Settings.textureDetail = 0;
  Profile_SetDefaults();
  g_Profile.musicVolume = 7;
  EXPECT_TRUE(Settings_Save());
  EXPECT_TRUE(fs::exists("Settings.dat"));
  // Both globals go back to other values first, so what is checked after the load can only come
  // from the file.
  g_Settings = GameSettings{};
  g_Profile.musicVolume = 48;
  Settings_Load();
  EXPECT_EQ(g_Settings.gameWidth, 1280);
  // The test never sets this height: it was written for the width 1280 and then read back.
  EXPECT_EQ(g_Settings.resolutionY, 1024);
  EXPECT_EQ(g_Settings.textureDetail, 0);
  EXPECT_EQ(g_Profile.musicVolume, 7);
}

}  // namespace
