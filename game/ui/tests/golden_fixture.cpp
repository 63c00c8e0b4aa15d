#include "game/ui/tests/golden_fixture.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/core/display_modes.h"
#include "game/core/game_state.h"
#include "game/core/renderer_binding.h"
#include "game/core/ui_services.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/ui/interface_art.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"

namespace uitest {

namespace fs = std::filesystem;

void GoldenTest::SetUp() {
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
  RemoveRecordingRenderer();
  Renderer_BindExports(module_);
}

void GoldenTest::TearDown() {
  if (module_) {
    prs_FreeAllTextures();
    Renderer_Unload();
  }
  if (window_) win_DestroyWindow(window_);
  if (container_) arc_ReleaseContainer(container_);
  Phrases_Load(nullptr);
}

void GoldenTest::OpenScreen(const char* title, int width, int height) {
  window_ = win_CreateWindow(title, width, height);
  ASSERT_NE(window_, nullptr);
  ScreenMode mode{width, height, 32, 60};
  ASSERT_NE(prs_InitScreen(window_, 1, nullptr, &mode), nullptr);
  g_Display.width = width;
  g_Display.height = height;
  // 2D drawing in screen pixels, as the frame drawers set it.
  prs_SetScreenDimensions(0, 0, width, height, 1.0f, 10000.0f);
  prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
}

void GoldenTest::OpenMenuScreen(const char* title, int width, int height) {
  ASSERT_NO_FATAL_FAILURE(OpenScreen(title, width, height));
  g_Profile.currentProfile = 0;
  std::snprintf(g_Profile.names[0], kProfileNameSize, "Gunhild");
  prs_ClearBuffer(3, 0xFF203040u, 0);
  // The menu art as the main menu's loader puts it into the slots.
  const char* const art[10] = {"images/MenuItems/mainmenu_bck.jpg",
                               "images/MenuItems/32Bit/mainbuttons01.tga",
                               "images/MenuItems/32Bit/0640Karte.tga",
                               "images/MenuItems/32Bit/maindrachen_links.tga",
                               "images/MenuItems/32Bit/maindrachen_rechts.tga",
                               "images/MenuItems/32Bit/mainbuttons02.tga",
                               "images/MenuItems/32Bit/mainbuttons03.tga",
                               nullptr,
                               "images/MenuItems/symbole/OPTIONEN.tga",
                               "images/MenuItems/symbole/WAPPEN1.tga"};
  for (int i = 0; i < 10; ++i) {
    if (!art[i]) continue;
    ui::g_InterfaceTextures[i] = prs_LoadMemoryTexture(art[i], 0x1010003u);
    ASSERT_NE(ui::g_InterfaceTextures[i], nullptr) << art[i];
  }
  if (width >= 1024) {
    ui::g_InterfaceTextures[2] =
        prs_LoadMemoryTexture("images/MenuItems/32Bit/1024Karte.tga", 0x1010003u);
  }
  ui::g_MenuFonts.large = Font("images/Fonts/1024Font_14.tga", true);
  ui::g_MenuFonts.medium = Font("images/Fonts/1024Font_12.tga", true);
  ui::g_MenuFonts.small = Font("images/Fonts/Font640.tga", false);
}

FontHandle GoldenTest::Font(const char* name, bool kerning) {
  static const char kCharset[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,!?:;_+-*/=()[]<>\"'$%&#"
      "\xc4\xd6\xdc\xe4\xf6\xfc\xdf ";
  TextureHandle texture = prs_LoadMemoryTexture(name, 0x1000003u);
  return kerning ? prs_MemoryFont_CreateKerning(kCharset, texture, 20, 20, 0, 7)
                 : prs_MemoryFont_CreateProportional(kCharset, texture, 18, 20, 1, 7);
}

void GoldenTest::Compare(const std::string& golden) {
  testkit::ScratchFolder scratch;
  const std::string base = (scratch.Path() / "grab").string();
  ASSERT_NE(prs_GrabScreen(6, base.c_str()), 0);  // 32-bit run-length TGA
  testkit::ExpectMatchesGolden(base + ".tga", fs::path(ZW_TEST_SOURCE_DIR) / "golden", golden);
}

}  // namespace uitest
