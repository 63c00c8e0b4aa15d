// The game on a virtual X display, as a player starts it: the real talvar on SDL's X11 driver
// under an Xvfb server and on the null sound device, played by a short script past the logo
// and the title into the main menu, where the window is closed. The screens come in their
// order, and nothing may be written to standard error. Skipped where xvfb-run is not installed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The logo and the title picture each fade in for a second, pause three and fade out for one
// (the title's hold is cut short by the script's click): ten seconds of waits before the menu
// can show, and on the replay's stepped clock each of the 400 fade frames also costs its drawing
// time, which a sanitized build spends slowly on a busy machine. So the test waits for the
// screens in their order, not for a time; the run has only a deadline against hangs. The real
// clock's figure, ten seconds and a fraction from the window opening, is in docs/replays.md.
constexpr int kDeadline = 1500;

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Seconds from start to the file's last write; negative when it is missing.
double SecondsTo(const fs::path& file, fs::file_time_type start) {
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(file, ec);
  if (ec) return -1.0;
  return std::chrono::duration<double>(written - start).count();
}

// SDL's renderers that show the pictures: its own software one, and OpenGL (Mesa's software
// driver under Xvfb), whose driver keeps a few allocations to the end that the leak check of a
// sanitized build must find in that system library.
struct Renderer {
  const char* name;
  const char* environment;
};

// Named in the test's listing by its name, not by its bytes.
std::ostream& operator<<(std::ostream& out, const Renderer& r) { return out << r.name; }

class VirtualDisplay : public ::testing::TestWithParam<Renderer> {};

TEST_P(VirtualDisplay, TheTitleAndThenTheMenuShowOnAnXServerWithTheNullSoundDevice) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path data = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  if (!fs::exists(data)) GTEST_SKIP() << "no sample data";
  testkit::ScratchFolder dir("Data");
  fs::copy_file(data, dir.File("Data/Main.cpr"));

  // A server number of its own to start the search at, so that runs side by side do not race
  // for the same one; the headless video driver of the test environment is set aside for X11.
  const std::string server = std::to_string(100 + getpid() % 800);
  const std::string command =
      "cd '" + dir.Path().string() + "' && env -u SDL_VIDEODRIVER SDL_VIDEODRIVER=x11 " +
      GetParam().environment + " SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ZW_AUDIO=null " +
      "LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0\" ZW_REPLAY='" +
      ZW_TEST_SOURCE_DIR + "/replays/virtual_display.txt' timeout -k 10 " +
      std::to_string(kDeadline) + " xvfb-run -a -n " + server +
      " -s '-screen 0 1024x768x24 -nolisten tcp' '" + ZW_TALVAR_PATH + "' >/dev/null 2>talvar.err";
  const fs::file_time_type start = fs::file_time_type::clock::now();
  const int status = std::system(command.c_str());
  const std::string errors = testkit::ReadAll(dir.File("talvar.err"));
  const bool stopped =
      WIFEXITED(status) && (WEXITSTATUS(status) == 124 || WEXITSTATUS(status) == 137);
  ASSERT_EQ(status, 0) << errors
                       << (stopped ? "[stopped at its deadline of " + std::to_string(kDeadline) +
                                         " s: a hang, or a machine too loaded]"
                                   : "");
  EXPECT_EQ(errors, "");  // no sound, display or sanitizer complaint, every script line played

  // Each screen in its order.
  const double logo = SecondsTo(dir.Path() / "logo.tga", start);
  const double title = SecondsTo(dir.Path() / "title.tga", start);
  const double menu = SecondsTo(dir.Path() / "menu.tga", start);
  ASSERT_GE(logo, 0.0);
  ASSERT_GE(title, logo);
  ASSERT_GE(menu, title);
  std::printf("logo %.2f s, title %.2f s, menu %.2f s after the start\n", logo, title, menu);
  EXPECT_TRUE(fs::exists(dir.File("Settings.dat")));  // closed and saved as usual
  // The title is the same picture as in the headless replays.
  testkit::ExpectMatchesGolden(dir.File("title.tga"), std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                               "replay_title.tga");
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, VirtualDisplay,
    ::testing::Values(Renderer{"software",
                               "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0"},
                      Renderer{"opengl", "SDL_RENDER_DRIVER=opengl"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
