// The player's own files from a start to a quit, as the game runs them: the start's reads, the
// notice on the menu's message screen, then the quit's saves. A file the game could not read
// or may not write keeps its bytes, mode and link; a damaged one is copied beside itself before
// it is saved; a save that fails is told once. Root reads any file, so an unreadable one and a
// folder that takes no file are made by the file layer's open fault.
#include "game/core/file_notices.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/settings_file.h"
#include "game/core/tests/spine_fakes.h"
#include "game/core/tests/spine_support.h"
#include "game/sim/profile_file.h"
#include "platform/archive/file_replace.h"
#include "tools/testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using P = fs::perms;

constexpr const char* kProfile = "Data/Spieler.dat";
constexpr const char* kSettings = "Settings.dat";
constexpr P kOrdinary = P::owner_read | P::owner_write | P::group_read | P::others_read;

// The message screen as the front end gets it.
class NoticeScreen : public RecordingFrontend {
 public:
  void MessageScreen_Open(const char* text, int, int) override { shown += text; }
  std::string shown;
};

struct Look {
  bool exists = false;
  std::string bytes;
  P mode = P::none;
  bool link = false;
  std::string target;
};

Look LookAt(const std::string& path) {
  std::error_code ec;
  Look l;
  l.link = fs::is_symlink(path, ec);
  if (l.link) l.target = fs::read_symlink(path, ec).string();
  l.exists = fs::exists(path, ec);
  if (!l.exists) return l;
  l.bytes = testkit::ReadAll(path);
  l.mode = fs::status(path, ec).permissions();
  return l;
}

void Make(const std::string& path, const std::string& bytes, P mode = kOrdinary) {
  testkit::WriteAll(path, bytes);
  fs::permissions(path, mode);
}

std::string WholeProfile() {
  ProfileBlock p{};
  Profile_SetDefaultsIn(&p);
  std::strcpy(p.names[0], "Hildegard");
  p.coats[0] = 3;
  p.commentaryLevel = kCommentaryLevelAfterLoad;
  return std::string(reinterpret_cast<const char*>(&p), sizeof p);
}

std::string WholeSettings() {
  ProfileBlock p{};
  Profile_SetDefaultsIn(&p);
  GameSettings s;
  s.gameWidth = s.resolutionX = 1024;
  return Settings_Compose(s, p);
}

std::string RandomBytes(size_t n) {
  std::string bytes(n, 0);
  uint32_t x = 4600;
  for (char& c : bytes) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 23);
  }
  return bytes;
}

enum class After {
  kKept,   // bytes, mode and link as they were
  kSaved,  // the game's new bytes, mode and link as they were
};

struct Row {
  const char* name;
  void (*make)();
  After profile, settings;
  const char* atStart;             // what the message screen shows at the start ("" nothing)
  const char* atQuit;              // what the quit's saves tell ("" nothing)
  bool profileCopy, settingsCopy;  // a ".beschaedigt" copy of the old bytes
};

TEST(PlayerFiles, AStartAndAQuitKeepWhatTheGameMayNotReplaceAndTellThePlayer) {
  const Row rows[] = {
      {"missing", [] {}, After::kSaved, After::kSaved, "", "", false, false},
      {"read",
       [] {
         Make(kProfile, WholeProfile());
         Make(kSettings, WholeSettings());
       },
       After::kSaved, After::kSaved, "", "", false, false},
      {"profile unreadable",
       [] {
         Make(kProfile, WholeProfile(), P::none);
         File_SetOpenFaultForTest(kProfile, EACCES);
       },
       After::kKept, After::kSaved,
       "\"Data/Spieler.dat\" kann nicht gelesen werden (keine Leseberechtigung). Die Datei bleibt, "
       "wie sie ist, und wird nicht gespeichert",
       "", false, false},
      {"settings unreadable",
       [] {
         Make(kSettings, WholeSettings(), P::none);
         File_SetOpenFaultForTest(kSettings, EACCES);
       },
       After::kSaved, After::kKept,
       "\"Settings.dat\" kann nicht gelesen werden (keine Leseberechtigung)", "", false, false},
      {"profile read-only",
       [] { Make(kProfile, WholeProfile(), P::owner_read | P::group_read | P::others_read); },
       After::kKept, After::kSaved,
       "\"Data/Spieler.dat\" ist schreibgesch\xfctzt (keine Schreibberechtigung). Sie wird "
       "gelesen, aber nicht gespeichert.",
       "", false, false},
      {"settings read-only",
       [] { Make(kSettings, WholeSettings(), P::owner_read | P::group_read | P::others_read); },
       After::kSaved, After::kKept, "\"Settings.dat\" ist schreibgesch\xfctzt", "", false, false},
      {"both linked",
       [] {
         fs::create_directory("Saved");
         Make("Saved/Spieler.dat", WholeProfile(), P::owner_read | P::owner_write);
         fs::create_symlink("../Saved/Spieler.dat", kProfile);
         Make("Saved/Settings.dat", WholeSettings(), P::owner_read | P::owner_write);
         fs::create_symlink(fs::absolute("Saved/Settings.dat"), kSettings);
       },
       After::kSaved, After::kSaved, "", "", false, false},
      {"profile damaged", [] { Make(kProfile, RandomBytes(kProfileBlockSize)); }, After::kSaved,
       After::kSaved,
       "\"Data/Spieler.dat\" ist besch\xe4"
       "digt (Namen besch\xe4"
       "digt, Werte au\xdf"
       "erhalb "
       "ihres Bereichs). Eine Kopie liegt in \"Data/Spieler.dat.beschaedigt\"",
       "", true, false},
      {"settings damaged",
       [] { Make(kSettings, "ResolutionX = abc\nMusicVolume = -7\nTextureDetail = HIGH\n"); },
       After::kSaved, After::kSaved,
       "\"Settings.dat\" ist besch\xe4"
       "digt (ResolutionX = abc; MusicVolume = -7). Eine Kopie "
       "liegt in \"Settings.dat.beschaedigt\"",
       "", false, true},
      {"profile cut short", [] { Make(kProfile, WholeProfile().substr(0, 2000)); }, After::kSaved,
       After::kSaved,
       "\"Data/Spieler.dat\" ist besch\xe4"
       "digt (2000 statt 4600 Bytes)",
       "", true, false},
      {"settings cut after the equals sign",
       [] { Make(kSettings, WholeSettings().substr(0, WholeSettings().find("48") - 1)); },
       After::kSaved, After::kSaved,
       "\"Settings.dat\" ist besch\xe4"
       "digt (MusicVolume =)",
       "", false, true},
      {"folder takes no file",
       [] {
         File_SetOpenFaultForTest("Data/Spieler.dat.tmp", EACCES);
         File_SetOpenFaultForTest("Settings.dat.tmp", EACCES);
       },
       After::kKept, After::kKept, "",
       "\"Data/Spieler.dat\" kann nicht gespeichert werden (keine Schreibberechtigung). Das Spiel "
       "l\xe4uft weiter. @n@n \"Settings.dat\" kann nicht gespeichert werden (keine "
       "Schreibberechtigung). Das Spiel l\xe4uft weiter.",
       false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    spine::ScratchFolder folder;
    fs::create_directory("Data");
    row.make();
    const Look profileBefore = LookAt(kProfile);
    const Look settingsBefore = LookAt(kSettings);
    NoticeScreen screen;
    Frontend_Install(&screen);
    Files_ResetNotices();
    g_Settings = GameSettings{};

    // The start, then the menu's first frame.
    Files_LoadPlayerFiles();
    Files_ShowNotice();
    const std::string atStart = screen.shown;
    screen.shown.clear();
    EXPECT_EQ(row.atStart[0] == 0, atStart.empty()) << atStart;
    EXPECT_NE(atStart.find(row.atStart), std::string::npos) << atStart;

    // The quit's saves, as the exit sequence makes them; what they tell shows at once.
    Files_SaveProfile();
    Files_SaveSettings();
    Files_ShowNotice();
    const std::string atQuit = screen.shown;
    screen.shown.clear();
    EXPECT_EQ(atQuit, row.atQuit);
    // A second save tells nothing new.
    const std::string told = Files_Told();
    Files_SaveProfile();
    Files_SaveSettings();
    Files_ShowNotice();
    EXPECT_EQ(screen.shown, "");
    EXPECT_EQ(Files_Told(), told);
    File_ClearOpenFaultsForTest();
    Frontend_Install(nullptr);

    const std::string savedProfile(reinterpret_cast<const char*>(&g_Profile), sizeof g_Profile);
    const std::string savedSettings = Settings_Compose(g_Settings, g_Profile);
    struct File {
      const char* name;
      const Look& before;
      After after;
      bool copy;
      const std::string& saved;
    };
    for (const File& f :
         {File{kProfile, profileBefore, row.profile, row.profileCopy, savedProfile},
          File{kSettings, settingsBefore, row.settings, row.settingsCopy, savedSettings}}) {
      SCOPED_TRACE(f.name);
      const Look now = LookAt(f.name);
      // The link stays a link to the same place, and a file that was there keeps its mode.
      EXPECT_EQ(now.link, f.before.link);
      EXPECT_EQ(now.target, f.before.target);
      if (f.before.exists) {
        EXPECT_EQ(now.mode, f.before.mode);
      }
      if (f.after == After::kKept) {
        EXPECT_EQ(now.exists, f.before.exists);
        EXPECT_EQ(now.bytes, f.before.bytes);
      } else {
        EXPECT_EQ(now.bytes, f.saved);
      }
      const std::string copy = std::string(f.name) + ".beschaedigt";
      EXPECT_EQ(fs::exists(copy), f.copy);
      if (f.copy) {
        EXPECT_EQ(testkit::ReadAll(copy), f.before.bytes);
      }
      EXPECT_FALSE(fs::exists(std::string(f.name) + ".tmp"));
    }
  }
  Files_ResetNotices();
}

// Damaged values of the settings are never written back: the saved file holds the defaults.
TEST(PlayerFiles, RefusedSettingsAreNotWrittenBackAndTheNextStartFindsNothing) {
  spine::ScratchFolder folder;
  fs::create_directory("Data");
  Make(kSettings, "ResolutionX = abc\nMusicVolume = -7\n");
  Files_ResetNotices();
  g_Settings = GameSettings{};
  Files_LoadPlayerFiles();
  EXPECT_EQ(g_Settings.gameWidth, 640);
  EXPECT_EQ(g_Profile.musicVolume, 48);
  Files_SaveSettings();
  const std::string text = testkit::ReadAll(kSettings);
  EXPECT_NE(text.find("ResolutionX =\t640\n"), std::string::npos) << text;
  EXPECT_NE(text.find("MusicVolume =\t48\n"), std::string::npos) << text;
  // The next start takes the file as it is.
  Files_ResetNotices();
  Files_LoadPlayerFiles();
  EXPECT_EQ(Files_Settings().state, KeptFileState::kRead);
  EXPECT_EQ(Files_Told(), "");
  Files_ResetNotices();
}

// The settings are saved on the way from the menu into a match: a failure there is told in
// the match's ticker, as one line, once.
TEST(PlayerFiles, ASaveThatFailsOnTheWayIntoAMatchIsToldInItsTicker) {
  class Ticker : public RecordingUi {
   public:
    void ChatTicker_AddLine(const char* text, uint32_t, int) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
  };
  spine::ScratchFolder folder;
  fs::create_directory("Data");
  Files_ResetNotices();
  Files_LoadPlayerFiles();
  File_SetOpenFaultForTest("Settings.dat.tmp", ENOSPC);
  Files_SaveSettings();
  File_ClearOpenFaultsForTest();
  Ticker ticker;
  Ui_Install(&ticker);
  Files_TellInMatch(0);
  Files_TellInMatch(0);
  Ui_Install(nullptr);
  ASSERT_EQ(ticker.lines.size(), 1u);
  EXPECT_EQ(ticker.lines[0],
            "\"Settings.dat\" kann nicht gespeichert werden (kein Platz mehr auf dem "
            "Datentr\xe4ger). Das Spiel l\xe4uft weiter.");
  Files_ResetNotices();
}

}  // namespace
