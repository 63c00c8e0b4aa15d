// The briefing, tutorial and help screens drawn by the real renderer library on a headless
// screen, on the sample data, compared with golden pictures. After an intended change, rewrite
// and review them:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/ui_tests --gtest_filter='ScreenGolden*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/core/display_modes.h"
#include "game/core/game_state.h"
#include "game/core/renderer_binding.h"
#include "game/core/ui_services.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_rules.h"
#include "game/ui/briefing_screens.h"
#include "game/ui/help_spectator.h"
#include "game/ui/interface_art.h"
#include "game/ui/screen_neighbours.h"
#include "game/ui/screen_switch.h"
#include "game/ui/tests/ui_test_support.h"
#include "platform/archive/archive.h"
#include "platform/image/image.h"
#include "platform/window/window.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/scratch_folder.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decoded ARGB pixels of a TGA file; empty when it cannot be read.
std::vector<uint32_t> Pixels(const fs::path& path, int* width, int* height) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  zw::image::ImageBuffer buffer;
  if (bytes.empty() || zw::image::DecodeFromMemory(bytes.data(), bytes.size(), "x.tga", buffer) !=
                           zw::image::ImageResult::kOk) {
    return {};
  }
  const zw::image::Image& image = buffer.image();
  *width = image.width;
  *height = image.height;
  std::vector<uint32_t> out(static_cast<size_t>(*width) * *height);
  for (int y = 0; y < *height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.pixels + y * image.pitch);
    for (int x = 0; x < *width; ++x)
      out[static_cast<size_t>(y) * *width + x] = row[x] | 0xFF000000u;
  }
  return out;
}

class ScreenGoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
    uitest::RemoveRecordingRenderer();
    Renderer_BindExports(module_);
  }
  void TearDown() override {
    ScreenNeighbours_Install(nullptr);
    if (module_) {
      prs_FreeAllTextures();
      Renderer_Unload();
    }
    if (window_) win_DestroyWindow(window_);
    if (container_) arc_ReleaseContainer(container_);
    Phrases_Load(nullptr);
  }
  void Open(int width, int height) {
    window_ = win_CreateWindow("screen golden", width, height);
    ASSERT_NE(window_, nullptr);
    ScreenMode mode{width, height, 32, 60};
    ASSERT_NE(prs_InitScreen(window_, 1, nullptr, &mode), nullptr);
    g_Display.width = width;
    g_Display.height = height;
    // 2D drawing in screen pixels, as the frame drawers set it.
    prs_SetScreenDimensions(0, 0, width, height, 1.0f, 10000.0f);
    g_Profile.currentProfile = 0;
    std::snprintf(g_Profile.names[0], kProfileNameSize, "Gunhild");
    prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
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
      g_InterfaceTextures[i] = prs_LoadMemoryTexture(art[i], 0x1010003u);
      ASSERT_NE(g_InterfaceTextures[i], nullptr) << art[i];
    }
    if (width >= 1024) {
      g_InterfaceTextures[2] =
          prs_LoadMemoryTexture("images/MenuItems/32Bit/1024Karte.tga", 0x1010003u);
    }
    g_MenuFonts.large = Font("images/Fonts/1024Font_14.tga", true);
    g_MenuFonts.medium = Font("images/Fonts/1024Font_12.tga", true);
    g_MenuFonts.small = Font("images/Fonts/Font640.tga", false);
  }
  // The menu fonts as the menus make them, over the interface character set.
  FontHandle Font(const char* name, bool kerning) {
    static const char kCharset[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,!?:;_+-*/=()[]<>\"'$%&#"
        "\xc4\xd6\xdc\xe4\xf6\xfc\xdf ";
    TextureHandle texture = prs_LoadMemoryTexture(name, 0x1000003u);
    return kerning ? prs_MemoryFont_CreateKerning(kCharset, texture, 20, 20, 0, 7)
                   : prs_MemoryFont_CreateProportional(kCharset, texture, 18, 20, 1, 7);
  }
  // Saves the back buffer and compares it with the golden picture (or rewrites it).
  void Compare(const std::string& golden) {
    testkit::ScratchFolder scratch;
    const std::string base = (scratch.Path() / "grab").string();
    ASSERT_NE(prs_GrabScreen(6, base.c_str()), 0);  // 32-bit run-length TGA
    int w = 0, h = 0;
    const std::vector<uint32_t> got = Pixels(base + ".tga", &w, &h);
    ASSERT_FALSE(got.empty());
    const fs::path path = fs::path(ZW_TEST_SOURCE_DIR) / "golden" / golden;
    if (std::getenv("ZW_UPDATE_GOLDEN")) {
      fs::create_directories(path.parent_path());
      fs::copy_file(base + ".tga", path, fs::copy_options::overwrite_existing);
      return;
    }
    int gw = 0, gh = 0;
    const std::vector<uint32_t> want = Pixels(path, &gw, &gh);
    ASSERT_FALSE(want.empty()) << "no golden picture " << path;
    ASSERT_EQ(w, gw);
    ASSERT_EQ(h, gh);
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i] != want[i] && differing++ == 0) first = i;
    }
    EXPECT_EQ(differing, 0u) << "first at (" << first % w << ", " << first / w << ")";
  }
  // The level's help picture, as the level loading keeps it.
  class LevelPictures : public ScreenNeighbours {
   public:
    TextureHandle help = nullptr;
    TextureHandle Level_HelpPicture() override { return help; }
  } pictures_;

  uitest::Fixture fixture;
  void* module_ = nullptr;
  ArcContainer* container_ = nullptr;
  WinHandle window_ = nullptr;
};

TEST_F(ScreenGoldenTest, BriefingAt800By600) {
  Open(800, 600);
  g_Display.modeIndex = 1;
  g_Sim.chapter = 8;
  ui::Screen_SetType(kScreenBriefing);
  Widget_DrawAll();
  Compare("briefing_800.tga");
}

TEST_F(ScreenGoldenTest, TutorialStepAt1024By768) {
  Open(1024, 768);
  g_Display.modeIndex = 2;
  g_Sim.chapter = kTutorialChapter;
  g_Sim.level = 2;
  g_World.tutorialStep = 4;
  Hud_LoadButtonSheets();
  ui::Screen_SetType(kScreenTutorial);
  Tutorial_Draw();
  Compare("tutorial_1024.tga");
}

TEST_F(ScreenGoldenTest, HelpAt800By600) {
  Open(800, 600);
  g_Display.modeIndex = 1;
  pictures_.help = prs_LoadMemoryTexture("images/Demo/Spielhilfe.jpg", 0x1000000u);
  ASSERT_NE(pictures_.help, nullptr);
  ScreenNeighbours_Install(&pictures_);
  ui::Screen_SetType(22);
  HelpScreen_Draw();
  Compare("help_800.tga");
}

}  // namespace
}  // namespace ui
