/*
 * Tests the films and the timed picture shows without starting a process or waiting in real time.
 * The fixture puts a recorder in place of the process runner, so Movie_Play leaves its path and
 * arguments in g_Runs. The shows run on a clock made of g_Now, which moves on when the code under
 * test sleeps, and the renderer's calls are read back from g_Log. Film lookups depend on the
 * working directory, so the film tests enter a scratch folder and return to the old one before
 * they end.
 */
#include "game/frontend/picture_shows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/ui_state.h"
#include "game/widgets/interface_art.h"
#include "platform/process/film_player.h"
#include "platform/window/clock.h"
#include "tools/testkit/scratch_folder.h"

namespace fe {
namespace {

using fetest::g_Log;
using fetest::g_Now;

struct Run {
  std::string path;
  std::vector<std::string> argv;
};
// Filled by Record and emptied in SetUp, so a test sees only the runs it caused itself.
std::vector<Run> g_Runs;
// Returns 0, which Movie_Play takes as a started player: the cases that use this runner with a
// film and a player present expect no reason afterwards.
int Record(const std::string& path, const std::vector<std::string>& argv) {
  g_Runs.push_back({path, argv});
  return 0;
}

class PictureShowTest : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
  void SetUp() override {
    g_Runs.clear();
    Process_SetRunner(&Record);
  }
  // The runner and the environment variable belong to the whole process, so both are put back, or
  // later tests would inherit them.
  void TearDown() override {
    Process_SetRunner(nullptr);
    unsetenv("ZINNWACHT_FILM_PLAYER");
  }
};

// Chapter and level pairs that have no film give 0, also when they are out of range, such as -1/3
// or 5/7.
TEST_F(PictureShowTest, ChapterFilmsAndClosingFilms) {
  const struct {
    int chapter, level, video;
  } cases[] = {{1, 2, 27}, {1, 6, 31}, {2, 1, 20}, {2, 2, 23}, {2, 3, 32}, {2, 5, 25},
               {3, 1, 22}, {3, 2, 21}, {4, 1, 26}, {4, 2, 29}, {1, 1, 0},  {4, 8, 0},
               {5, 7, 0},  {0, 0, 0},  {-1, 3, 0}, {2, 9, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(ChapterFilm(c.chapter, c.level), c.video) << c.chapter << "/" << c.level;
  }
  // Chapter 2, level 3 gives 32, and that number has both a film and a weapon picture; 30 below
  // has a film name only. Numbers without a name give an empty string, not null.
  EXPECT_STREQ(VideoName(ChapterFilm(2, 3)), "Zeppelin");
  EXPECT_STREQ(WeaponPictureName(ChapterFilm(2, 3)), "Zeppelin");
  EXPECT_STREQ(VideoName(ClosingFilm(1)), "Kampagne1");
  EXPECT_STREQ(VideoName(ClosingFilm(2)), "Kampagne2");
  EXPECT_STREQ(VideoName(ClosingFilm(4)), "Kampagne4");
  EXPECT_STREQ(VideoName(30), "Superwaffe");
  EXPECT_STREQ(WeaponPictureName(30), "");
  EXPECT_STREQ(VideoName(34), "");
  EXPECT_STREQ(VideoName(255), "");
}

// The player gets the film as it lies on disk, found in any case, and a film that is not there
// is skipped.
TEST_F(PictureShowTest, FilmPlayerGetsTheExactArguments) {
  testkit::ScratchFolder dir;
  // Folder and file are spelled with other case than the names the program uses, and the expected
  // argument below keeps the spelling on disk.
  std::filesystem::create_directories(dir.Path() / "videos");
  std::ofstream(dir.Path() / "videos" / "zeppelin.BIK") << "film";
  const std::filesystem::path kept = std::filesystem::current_path();
  // The lookup is relative to the working directory, as the last check of this test shows from
  // outside the folder.
  std::filesystem::current_path(dir.Path());
  setenv("ZINNWACHT_FILM_PLAYER", "/bin/true", 1);
  g_Game.videoIndex = 32;
  Movie_Play();
  g_Game.videoIndex = 31;  // Kampagne1: not there
  Movie_Play();
  std::filesystem::current_path(kept);
  // One run for two calls: the second film added nothing. The assertion also guards the g_Runs[0]
  // reads below.
  ASSERT_EQ(g_Runs.size(), 1u);
  EXPECT_EQ(g_Runs[0].path, "/bin/true");
  // The first argument is the name binkplay whatever path the player is started from, here
  // /bin/true.
  const std::vector<std::string> expected = {
      "binkplay", "videos/zeppelin.BIK", "/Y60", "/R", "/C", "/U3", "/J", "/I102", "/D8"};
  EXPECT_EQ(g_Runs[0].argv, expected);
  EXPECT_TRUE(FilmPath(32).empty());  // from another folder
}

TEST_F(PictureShowTest, FilmIsSkippedWithoutAPlayerOrFilm) {
  testkit::ScratchFolder dir("Videos");
  // The film is there for the first two calls, so only the player can be the reason that nothing
  // runs.
  std::ofstream(dir.Path() / "Videos" / (std::string(VideoName(10)) + ".bik")) << "film";
  const std::filesystem::path kept = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  setenv("ZINNWACHT_FILM_PLAYER", "binkplay-that-is-not-there", 1);
  g_Game.videoIndex = 10;
  Movie_Play();
  setenv("ZINNWACHT_FILM_PLAYER", "../bin/true", 1);
  Movie_Play();
  std::filesystem::current_path(kept);
  // Now the player exists and the film number is what stops the run.
  setenv("ZINNWACHT_FILM_PLAYER", "/bin/true", 1);
  g_Game.videoIndex = 34;  // no film of that number
  Movie_Play();
  g_Game.videoIndex = 200;
  Movie_Play();
  EXPECT_TRUE(g_Runs.empty());
}

// Stands for a player that is found but cannot be started.
int Refuse(const std::string&, const std::vector<std::string>&) { return -1; }

// Why a film did not show is kept for the page that asked for it: the film missing, its player
// missing, the player not started; nothing when it played or there is no film of the number.
TEST_F(PictureShowTest, AFilmThatDidNotShowSaysWhy) {
  testkit::ScratchFolder dir("Videos");
  std::ofstream(dir.Path() / "Videos" / (std::string(VideoName(1)) + ".bik")) << "film";
  const std::filesystem::path kept = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  struct Case {
    int video;
    const char* player;
    ProcessRunner runner;
    const char* reason;  // a piece of the reason; null: none
  };
  const std::string missing = std::string("Der Film fehlt: Videos/") + VideoName(10) + ".bik";
  // Order matters: the last row follows a failure, so its null shows that an earlier reason does
  // not linger. In the fourth row \xdf is the single byte for the German sharp s in Latin-1, and
  // the space after it ends the hex escape.
  const Case cases[] = {
      {1, "/bin/true", &Record, nullptr},
      {10, "/bin/true", &Record, missing.c_str()},
      {1, "binkplay-that-is-not-there", &Record, "\"binkplay-that-is-not-there\" fehlt"},
      {1, "/bin/true", &Refuse, "lie\xdf sich nicht starten"},
      {34, "/bin/true", &Record, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.video);
    setenv("ZINNWACHT_FILM_PLAYER", c.player, 1);
    Process_SetRunner(c.runner);
    g_Game.videoIndex = static_cast<uint8_t>(c.video);
    Movie_Play();
    const char* why = Movie_Unavailable();
    if (!c.reason) {
      // The message is streamed only when the check fails, and then why is not null.
      EXPECT_EQ(why, nullptr) << why;
    } else {
      ASSERT_NE(why, nullptr);
      EXPECT_NE(std::string(why).find(c.reason), std::string::npos) << why;
    }
  }
  std::filesystem::current_path(kept);
  g_Game.videoIndex = 0;
}

// Loading takes the picture for film 32 into interface slot 2 and sets the index to 0, so the same
// show is not asked for again.
TEST_F(PictureShowTest, WeaponShowLoadsItsPictureAndResetsTheIndex) {
  g_Game.videoIndex = 32;
  WeaponShow_Load();
  EXPECT_EQ(g_Game.videoIndex, 0);
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[2]),
            "images\\MenuItems\\Genie\\Zeppelin.jpg");
  g_Log.calls.clear();
  // The argument is how much of the picture shows: the black overlay gets the rest as alpha, so
  // 255 gives 00000000 and 0 gives FF000000.
  WeaponShow_Draw(255);  // the overlay is laid also when it is clear
  const auto& c = g_Log.calls;
  EXPECT_EQ(g_Log.Count("Colour 00000000"), 1);
  EXPECT_EQ(g_Log.Count("Fill 0 0 800 600"), 1);
  EXPECT_EQ(c.back(), "Swap 8");
  WeaponShow_Draw(0);
  EXPECT_EQ(g_Log.Count("Colour FF000000"), 1);
  WeaponShow_Free();
  EXPECT_EQ(widgets::g_InterfaceTextures[2], nullptr);
}

// Presses a key the first time the clock passes a moment.
uint32_t g_PressAt = 0;
uint32_t ShowTime() { return g_Now; }
// Time passes only here. The key is pressed once, at the first sleep that reaches g_PressAt;
// setting that to 0 disarms it.
void ShowSleep(uint32_t ms) {
  g_Now += ms;
  if (g_PressAt && g_Now >= g_PressAt) {
    g_Input.anyInput = 1;
    g_PressAt = 0;
  }
}

// A show takes 5 s plus its hold: hold 60 gives 65 s. A key at 2 s leaves a hold of 10 whole (15
// s), while one at 8 s, within the hold, ends the show about 1 s later.
TEST_F(PictureShowTest, ShowTimings) {
  win_SetClock(&ShowTime, &ShowSleep);
  const struct {
    const char* name;
    float hold;
    uint32_t pressAfter;  // ms after the start; 0 none
    uint32_t least, most;
  } cases[] = {
      {"logo, hold 0", 0.0f, 0, 5000, 5100},
      {"title, hold 60", 60.0f, 0, 65000, 65100},
      {"key in the pause keeps the hold", 10.0f, 2000, 15000, 15100},
      {"key in the hold ends it", 60.0f, 8000, 9000, 9100},
  };
  for (const auto& c : cases) {
    g_Log = fetest::RendererLog{};
    const uint32_t start = g_Now;
    // The clock runs on from case to case, so the moment of the key is counted from this case's
    // start.
    g_PressAt = c.pressAfter ? start + c.pressAfter : 0;
    g_Input.anyInput = 0;
    Slideshow_Show("Images/Demo/Logo.jpg", c.hold);
    const uint32_t took = g_Now - start;
    EXPECT_GE(took, c.least) << c.name;
    EXPECT_LE(took, c.most) << c.name;
    EXPECT_EQ(g_Log.loaded.front(), "Images/Demo/Logo.jpg");
    EXPECT_EQ(g_Log.freed.back(), "Images/Demo/Logo.jpg") << c.name;
    // The last frame is black alone, then the picture is freed.
    const auto& calls = g_Log.calls;
    // The checks below index back from the end as far as the fifth call from last.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[calls.size() - 2], "Swap 8");
    EXPECT_EQ(calls[calls.size() - 4], "Fill 0 0 800 600");
    EXPECT_EQ(calls[calls.size() - 5], "Colour FF000000");
  }
  g_PressAt = 0;
}

TEST_F(PictureShowTest, ShowsTurnWidgetInputOff) {
  win_SetClock(&ShowTime, &ShowSleep);
  Slideshow_ShowExit();
  // Widget input must read 1 once the shows are over, or the menus would stay without it.
  EXPECT_EQ(g_Game.widgetInput, 1);
  ASSERT_EQ(g_Log.loaded.size(), 3u);
  EXPECT_EQ(g_Log.loaded[0], "Images/Demo/Features1.jpg");
  EXPECT_EQ(g_Log.loaded[2], "Images/Demo/Features3.jpg");
}

TEST_F(PictureShowTest, AClosedWindowSkipsTheShowsButTheMenusQuitKeepsThem) {
  win_SetClock(&ShowTime, &ShowSleep);
  g_Game.quitFlag = 1;
  Slideshow_ShowExit();
  EXPECT_TRUE(g_Log.loaded.empty());
  // quitFlag is still 1 here, so quitRequest alone makes the three pictures come back.
  ui::g_Ui.quitRequest = 1;
  Slideshow_ShowExit();
  EXPECT_EQ(g_Log.loaded.size(), 3u);
  ui::g_Ui.quitRequest = 0;
}

}  // namespace
}  // namespace fe
