// The game on a virtual X display, as a player starts it: the real talvar on SDL's X11 driver
// under an Xvfb server and on the null sound device, played by a short script past the logo
// and the title into the main menu, where the window is closed. The menu must be up in time,
// and nothing may be written to standard error. Skipped where xvfb-run is not installed.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The logo and the title picture each fade in for a second, pause three and fade out for one
// (the title's hold is cut short by the script's click): ten seconds of waits before the menu
// can show. On the replay's stepped clock each of the 400 fade frames also costs its drawing
// time, which the sanitized builds spend slowly on a busy machine (the debug build took 61 s,
// the optimised one without sanitizers 15 s), so the limit is generous; it still catches a
// start-up that hangs or waits far longer than it should. The real clock's figure, ten seconds
// and a fraction from the window opening, is in docs/replays.md.
#ifdef __OPTIMIZE__
constexpr double kMenuSeconds = 90.0;
#else
constexpr double kMenuSeconds = 150.0;
#endif

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Seconds from start to the file's last write; negative when it is missing.
double SecondsTo(const fs::path& file, fs::file_time_type start) {
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(file, ec);
  if (ec) return -1.0;
  return std::chrono::duration<double>(written - start).count();
}

TEST(VirtualDisplay, TheTitleAndThenTheMenuShowOnAnXServerWithTheNullSoundDevice) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path data = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  if (!fs::exists(data)) GTEST_SKIP() << "no sample data";
  testkit::ScratchFolder dir("Data");
  fs::copy_file(data, dir.File("Data/Main.cpr"));

  // A server number of its own to start the search at, so that runs side by side do not race
  // for the same one; the headless video driver of the test environment is set aside for X11.
  // SDL's own software renderer shows the pictures: with its OpenGL renderer, Mesa's software
  // driver keeps a few allocations to the end and is unloaded before the leak check, so that the
  // suppression of it cannot name it (the OpenGL path is shown by hand, docs/replays.md).
  const std::string server = std::to_string(100 + getpid() % 800);
  const std::string command =
      "cd '" + dir.Path().string() + "' && env -u SDL_VIDEODRIVER SDL_VIDEODRIVER=x11 " +
      "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 " +
      "SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ZW_AUDIO=null " +
      "LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0\" ZW_REPLAY='" +
      ZW_TEST_SOURCE_DIR + "/replays/virtual_display.txt' timeout -k 10 300 xvfb-run -a -n " +
      server + " -s '-screen 0 1024x768x24 -nolisten tcp' '" + ZW_TALVAR_PATH +
      "' >/dev/null 2>talvar.err";
  const fs::file_time_type start = fs::file_time_type::clock::now();
  const int status = std::system(command.c_str());
  const std::string errors = testkit::ReadAll(dir.File("talvar.err"));
  ASSERT_EQ(status, 0) << errors;
  EXPECT_EQ(errors, "");  // no sound, display or sanitizer complaint, every script line played

  // Each screen in its order, the menu within the limit of the program's start (which is
  // before its window opened).
  const double logo = SecondsTo(dir.Path() / "logo.tga", start);
  const double title = SecondsTo(dir.Path() / "title.tga", start);
  const double menu = SecondsTo(dir.Path() / "menu.tga", start);
  ASSERT_GE(logo, 0.0);
  ASSERT_GE(title, logo);
  ASSERT_GE(menu, title);
  EXPECT_LE(menu, kMenuSeconds) << "logo " << logo << " s, title " << title << " s";
  std::printf("logo %.2f s, title %.2f s, menu %.2f s after the start\n", logo, title, menu);
  EXPECT_TRUE(fs::exists(dir.File("Settings.dat")));  // closed and saved as usual
  // The title is the same picture as in the headless replays.
  testkit::ExpectMatchesGolden(dir.File("title.tga"), std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                               "replay_title.tga");
}

}  // namespace
