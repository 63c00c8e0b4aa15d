// Test support for the game's golden pictures: the real renderer library started on the
// headless video driver over the sample data, with the phrase table read from it and the game
// bound to the library; a headless screen; and the back buffer grabbed and compared with a
// golden picture in the test folder's golden/ (ZW_UPDATE_GOLDEN rewrites it). For the game's
// test programs only: it binds the renderer through the program shell and reads the build's
// ZW_DATA_DIR, ZW_BINARY_DIR and ZW_TEST_SOURCE_DIR.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/core/display_modes.h"
#include "game/core/renderer_binding.h"
#include "game/sim/phrase_table.h"
#include "platform/archive/archive.h"
#include "platform/window/clock.h"
#include "platform/window/window.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"

namespace testkit {

class HeadlessRenderer {
 public:
  // Skips the test when there is no sample data; callers check IsSkipped() and
  // HasFatalFailure() before going on.
  void Start() {
    const std::string data = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
    if (!std::filesystem::exists(data)) GTEST_SKIP() << "no sample data at " << data;
    module_ = Renderer_Load((std::string(ZW_BINARY_DIR) + "/bin/" + kRendererLibraryName).c_str());
    ASSERT_NE(module_, nullptr);
    win_UseHeadlessVideo();
    ASSERT_TRUE(win_Startup());
    container_ = arc_CreateContainerEx("Talvar", 0);
    ASSERT_EQ(arc_AppendArchive(container_, data.c_str()), 1);
    prs_SetArchive(container_);
    ASSERT_NE(prs_InitHardware(), 0);
    Phrases_Load(container_);
    g_RendererSlots = RendererSlots{};  // no recording stand-in left over
    Renderer_BindExports(module_);
    // The game's message pump leaves the rounding at truncate; the pictures are drawn with the
    // default rounding whatever ran before in the process.
    win_SetRoundingNearest();
  }

  // A headless window and a 32-bit screen of that size.
  void OpenScreen(const char* title, int width, int height) {
    window_ = win_CreateWindow(title, width, height);
    ASSERT_NE(window_, nullptr);
    ScreenMode mode{width, height, 32, 60};
    ASSERT_NE(prs_InitScreen(window_, 1, nullptr, &mode), nullptr);
    g_Display.width = width;
    g_Display.height = height;
  }

  // Frees every texture and unloads the library; then the window, the archive and the phrases.
  void Stop() {
    if (module_) {
      prs_FreeAllTextures();
      Renderer_Unload();
      module_ = nullptr;
    }
    if (window_) win_DestroyWindow(window_);
    window_ = nullptr;
    if (container_) arc_ReleaseContainer(container_);
    container_ = nullptr;
    Phrases_Load(nullptr);
  }

  bool Started() const { return module_ != nullptr; }
  ArcContainer* Container() const { return container_; }

 private:
  void* module_ = nullptr;
  ArcContainer* container_ = nullptr;
  WinHandle window_ = nullptr;
};

// Grabs the back buffer and compares it with the golden picture (or rewrites that).
inline void ExpectBackBufferMatches(const std::string& golden) {
  ScratchFolder scratch;
  const std::string base = (scratch.Path() / "grab").string();
  ASSERT_NE(prs_GrabScreen(6, base.c_str()), 0);  // 32-bit run-length TGA
  ExpectMatchesGolden(base + ".tga", std::filesystem::path(ZW_TEST_SOURCE_DIR) / "golden", golden);
}

}  // namespace testkit
