#include "game/frontend/tests/golden_screen.h"

#include <filesystem>

#include "game/core/display_modes.h"
#include "game/core/renderer_binding.h"
#include "game/core/settings_file.h"
#include "game/frontend/menu_frame.h"
#include "game/sim/phrase_table.h"
#include "game/ui/interface_art.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"

namespace fetest {

namespace fs = std::filesystem;

void GoldenScreenTest::SetUp() {
  const std::string data = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
  if (!fs::exists(data)) GTEST_SKIP() << "no sample data at " << data;
  module_ = Renderer_Load((std::string(ZW_BINARY_DIR) + "/bin/" + kRendererLibraryName).c_str());
  ASSERT_NE(module_, nullptr);
  win_UseHeadlessVideo();
  ASSERT_TRUE(win_Startup());
  container_ = arc_CreateContainerEx("Talvar", 0);
  ASSERT_EQ(arc_AppendArchive(container_, data.c_str()), 1);
  prs_SetArchive(container_);
  ASSERT_NE(prs_InitHardware(), 0);
  Phrases_Load(container_);
  g_RendererSlots = RendererSlots{};
  Renderer_BindExports(module_);
  window_ = win_CreateWindow("front end golden", 800, 600);
  ASSERT_NE(window_, nullptr);
  ScreenMode mode{800, 600, 32, 60};
  ASSERT_NE(prs_InitScreen(window_, 1, nullptr, &mode), nullptr);
  g_Display.width = 800;
  g_Display.height = 600;
  g_Settings.textureDepth = 32;
  prs_ClearBuffer(3, 0xFF203040u, 0);
  fe::MainMenu_LoadArt();
  fe::Frame_Begin();
}

void GoldenScreenTest::TearDown() {
  if (module_) {
    fe::MainMenu_FreeArt();
    prs_FreeAllTextures();
    Renderer_Unload();
  }
  if (window_) win_DestroyWindow(window_);
  if (container_) arc_ReleaseContainer(container_);
  Phrases_Load(nullptr);
}

void GoldenScreenTest::Compare(const std::string& golden) {
  testkit::ScratchFolder scratch;
  const std::string base = (scratch.Path() / "grab").string();
  ASSERT_NE(prs_GrabScreen(6, base.c_str()), 0);  // 32-bit run-length TGA
  testkit::ExpectMatchesGolden(base + ".tga", fs::path(ZW_TEST_SOURCE_DIR) / "golden", golden);
}

}  // namespace fetest
