// Runs the setup program in a scratch folder and checks the file it leaves there, byte for
// byte and as the game reads it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <pwd.h>
#include <unistd.h>

#include "game/core/settings_file.h"
#include "game/sim/profile_file.h"
#include "tools/testkit/other_user.h"
#include "tools/testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

using testkit::ReadAll;
using testkit::ScratchFolder;

struct KalibraRun {
  int exitCode;
  std::string errors;
};

// Runs kalibra with the arguments in the folder, headless. The exit code is -1 when the
// program did not end normally.
// With a user, kalibra runs as that ordinary user (the test must be root to start it so).
KalibraRun RunKalibra(const ScratchFolder& dir, const std::string& arguments,
                      const std::string& asUser = "") {
  const std::string errors = dir.Path().string() + ".err";
  const std::string command =
      "cd '" + dir.Path().string() + "' && SDL_VIDEODRIVER=offscreen " +
      (asUser.empty() ? std::string()
                      : "setpriv --reuid=" + asUser + " --regid=" + asUser + " --clear-groups ") +
      "'" + ZW_KALIBRA_PATH + "' " + arguments + " >/dev/null 2>'" + errors + "'";
  const int status = std::system(command.c_str());
  KalibraRun run;
  // The shell's wait status: exit code in the second byte, zero low bits for a normal end.
  run.exitCode = (status != -1 && (status & 0x7F) == 0) ? ((status >> 8) & 0xFF) : -1;
  run.errors = ReadAll(errors);
  fs::remove(errors);
  return run;
}

struct Profile {
  const char* argument;
  size_t size;
  const char* bytes;
  int32_t width, height, detail;
  uint8_t effect, speech, music;
};

const Profile kProfiles[] = {
    {"high-end", 190,
     "Diese Datei wird automatisch erstellt\n\n"
     "ResolutionX = 1600\nResolutionY = 1200\n\nScreenDepth = 32\n\n"
     "TextureDetail = HIGH\nTextureDepth = 32\n\n"
     "EffectVolume = 112\nSpeechVolume = 64\nMusicVolume = 64\n",
     1600, 1200, 0, 112, 64, 64},
    {"standard", 189,
     "Diese Datei wird automatisch erstellt\n\n"
     "ResolutionX = 1024\nResolutionY = 768\n\nScreenDepth = 16\n\n"
     "TextureDetail = HIGH\nTextureDepth = 16\n\n"
     "EffectVolume = 112\nSpeechVolume = 64\nMusicVolume = 64\n",
     1024, 768, 0, 112, 64, 64},
    {"minimum", 187,
     "Diese Datei wird automatisch erstellt\n\n"
     "ResolutionX = 640\nResolutionY = 480\n\nScreenDepth = 16\n\n"
     "TextureDetail = LOW\nTextureDepth = 16\n\n"
     "EffectVolume = 112\nSpeechVolume = 64\nMusicVolume = 64\n",
     640, 480, 2, 112, 64, 64},
};

TEST(Kalibra, EachProfileWritesItsExactBytesAndTheGameReadsThem) {
  for (const Profile& p : kProfiles) {
    ScratchFolder dir;
    const KalibraRun run = RunKalibra(dir, p.argument);
    ASSERT_EQ(run.exitCode, 0) << p.argument << ": " << run.errors;
    const std::string text = ReadAll(dir.File("Settings.dat"));
    EXPECT_EQ(text.size(), p.size) << p.argument;
    EXPECT_EQ(text, p.bytes) << p.argument;
    EXPECT_EQ(text.rfind("Diese Datei wird automatisch erstellt\n\n", 0), 0u);
    EXPECT_TRUE(text.ends_with("MusicVolume = 64\n"));
    EXPECT_FALSE(fs::exists(dir.File("Settings.dat.tmp")));

    // The game's own reader, under the name it reads by.
    GameSettings settings;
    ProfileBlock profile{};
    Profile_SetDefaultsIn(&profile);
    ASSERT_TRUE(Settings_LoadFrom(dir.File("settings.dat"), &settings, &profile)) << p.argument;
    EXPECT_EQ(settings.gameWidth, p.width) << p.argument;
    EXPECT_EQ(settings.resolutionY, p.height) << p.argument;
    EXPECT_EQ(settings.textureDetail, p.detail) << p.argument;
    EXPECT_EQ(settings.screenDepth, 16) << p.argument;  // the game uses 16 bits only
    EXPECT_EQ(settings.textureDepth, 16) << p.argument;
    EXPECT_EQ(profile.effectVolume, p.effect) << p.argument;
    EXPECT_EQ(profile.speechVolume, p.speech) << p.argument;
    EXPECT_EQ(profile.musicVolume, p.music) << p.argument;
  }
}

TEST(Kalibra, MinimumAfterHighEndLeavesNoRemnant) {
  ScratchFolder dir;
  ASSERT_EQ(RunKalibra(dir, "high-end").exitCode, 0);
  ASSERT_EQ(RunKalibra(dir, "minimum").exitCode, 0);
  EXPECT_EQ(ReadAll(dir.File("Settings.dat")), kProfiles[2].bytes);
}

TEST(Kalibra, ReplacesTheFileTheGameReadsWhateverItsCase) {
  ScratchFolder dir;
  std::ofstream(dir.File("settings.dat"), std::ios::binary) << "ResolutionX = 800\n";
  ASSERT_EQ(RunKalibra(dir, "standard").exitCode, 0);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1);  // one settings file, not a second spelling beside it
  EXPECT_EQ(ReadAll(dir.File("settings.dat")), kProfiles[1].bytes);
}

TEST(Kalibra, FailureToWriteGivesAMessageAndKeepsTheOldFile) {
  struct Case {
    const char* name;
    void (*block)(const ScratchFolder&);
    const char* reason;
  };
  const Case cases[] = {
      // The temporary file cannot be created: a folder holds its name (fails for root too).
      {"temporary name taken",
       [](const ScratchFolder& d) { fs::create_directory(d.File("Settings.dat.tmp")); },
       "ein Ordner trägt den Namen"},
      // The disk is full: every write fails.
      {"disk full",
       [](const ScratchFolder& d) { fs::create_symlink("/dev/full", d.File("Settings.dat.tmp")); },
       "kein Platz mehr auf dem Datenträger"},
  };
  for (const Case& c : cases) {
    if (std::string(c.name) == "disk full" && !fs::exists("/dev/full")) continue;
    ScratchFolder dir;
    ASSERT_EQ(RunKalibra(dir, "high-end").exitCode, 0);
    const std::string old = ReadAll(dir.File("Settings.dat"));
    c.block(dir);
    const KalibraRun run = RunKalibra(dir, "minimum");
    EXPECT_NE(run.exitCode, 0) << c.name;
    EXPECT_NE(run.exitCode, -1) << c.name;
    EXPECT_NE(run.errors.find("Settings.dat"), std::string::npos) << c.name << ": " << run.errors;
    // The folder and the reason, in the program's language.
    EXPECT_NE(run.errors.find("konnte nicht in " + fs::canonical(dir.Path()).string() +
                              " geschrieben werden (Settings.dat.tmp: " + c.reason + ")"),
              std::string::npos)
        << c.name << ": " << run.errors;
    EXPECT_EQ(ReadAll(dir.File("Settings.dat")), old) << c.name;
  }
}

TEST(Kalibra, WithoutADisplayOrAValidChoiceNothingIsWritten) {
  const char* arguments[] = {"", "maximum", "minimum standard"};
  for (const char* args : arguments) {
    ScratchFolder dir;
    const KalibraRun run = RunKalibra(dir, args);
    EXPECT_EQ(run.exitCode, 2) << "'" << args << "'";
    EXPECT_NE(run.errors.find("minimum|standard|high-end"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(dir.File("Settings.dat"))) << "'" << args << "'";
  }
}

// An old settings file kalibra could not read or may not write is kept as it is, with its own
// words; a link is written through to its target and stays a link. The cases of an ordinary
// user run kalibra as "nobody", since root may read and write any file.
TEST(Kalibra, AnOldFileItMayNotReplaceIsKeptAndALinkIsWrittenThrough) {
  using P = fs::perms;
  const P readOnly = P::owner_read | P::group_read | P::others_read;
  const P ownerOnly = P::owner_read | P::owner_write;
  struct Case {
    const char* name;
    bool asNobody;
    P mode;             // of the old file (the link's target when linked)
    bool linked;        // Settings.dat is a link to real/Settings.dat
    bool folderClosed;  // the folder takes no new file
    bool replaced;
    const char* message;  // what kalibra says ("" when it writes)
  };
  const Case cases[] = {
      {"read-only, root", false, readOnly, false, false, false,
       "ist schreibgeschützt und wird nicht ersetzt."},
      {"read-only, an ordinary user", true, readOnly, false, false, false,
       "ist schreibgeschützt und wird nicht ersetzt."},
      {"mode 000, an ordinary user", true, P::none, false, false, false,
       "kann nicht gelesen werden (keine Leseberechtigung) und wird nicht ersetzt."},
      {"folder closed, an ordinary user", true, ownerOnly, false, true, false,
       "(Settings.dat.tmp: keine Schreibberechtigung)"},
      {"linked", false, ownerOnly, true, false, true, ""},
      {"linked to a read-only file", false, readOnly, true, false, false,
       "ist schreibgeschützt und wird nicht ersetzt."},
  };
  const struct passwd* nobody = getpwnam("nobody");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.asNobody && (geteuid() != 0 || nobody == nullptr ||
                       !testkit::UserCanReach(nobody->pw_uid, nobody->pw_gid, {ZW_KALIBRA_PATH}))) {
      std::printf("[  SKIPPED ] %s: needs root and a build that nobody can reach\n", c.name);
      continue;
    }
    ScratchFolder dir;
    const std::string target = c.linked ? dir.File("real/Settings.dat") : dir.File("Settings.dat");
    if (c.linked) {
      fs::create_directory(dir.File("real"));
      fs::create_symlink("real/Settings.dat", dir.File("Settings.dat"));
    }
    const std::string old = "ResolutionX = 800\n";
    std::ofstream(target, std::ios::binary) << old;
    fs::permissions(target, c.mode);
    if (c.asNobody) {
      for (const std::string& path : {dir.Path().string(), target}) {
        ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << path;
      }
    }
    if (c.folderClosed) fs::permissions(dir.Path(), P::owner_read | P::owner_exec);
    const KalibraRun run =
        RunKalibra(dir, "minimum", c.asNobody ? std::to_string(nobody->pw_uid) : "");

    EXPECT_EQ(run.exitCode, c.replaced ? 0 : 1) << run.errors;
    if (c.replaced) {
      EXPECT_EQ(run.errors, "");
      EXPECT_EQ(ReadAll(target), kProfiles[2].bytes);
    } else {
      EXPECT_NE(run.errors.find(std::string("kalibra: \"Settings.dat\"")), std::string::npos)
          << run.errors;
      EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
      EXPECT_EQ(ReadAll(target), old);
    }
    // The mode it had, and the link.
    EXPECT_EQ(fs::status(target).permissions(), c.mode);
    EXPECT_EQ(fs::is_symlink(dir.File("Settings.dat")), c.linked);
    EXPECT_FALSE(fs::exists(target + ".tmp"));
  }
}

TEST(Kalibra, ProfileNamesIgnoreCase) {
  ScratchFolder dir;
  ASSERT_EQ(RunKalibra(dir, "High-End").exitCode, 0);
  EXPECT_EQ(ReadAll(dir.File("Settings.dat")), kProfiles[0].bytes);
}

}  // namespace
