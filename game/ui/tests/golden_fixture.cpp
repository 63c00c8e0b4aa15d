/*
 * Brings up the renderer for one test, loads pictures and fonts through it into the interface's
 * global slots, and checks the drawn result twice, for text contrast and for matching pixels.
 * SetUp has to run before a screen is opened, and a screen has to be open before a test draws or
 * compares. OpenMenuScreen builds on OpenScreen, so a plain screen and a menu screen share the
 * same 2D setup.
 */
#include "game/ui/tests/golden_fixture.h"

#include <cstdio>
#include <string>

#include "game/core/game_state.h"
#include "game/core/ui_services.h"
#include "game/sim/profile_file.h"
#include "game/widgets/interface_art.h"

namespace uitest {

void GoldenTest::SetUp() {
  renderer_.Start();
  container_ = renderer_.Container();
  // The contrast log goes in after a successful start; TearDown takes it out before it stops the
  // renderer, the reverse of this order.
  if (renderer_.Started()) contrast_.Install();
}

void GoldenTest::TearDown() {
  contrast_.Uninstall();
  renderer_.Stop();
  container_ = nullptr;
}

void GoldenTest::OpenScreen(const char* title, int width, int height) {
  // A fatal assertion leaves just the function it stands in, so this wrapper is what keeps the
  // calls below from running without a screen.
  ASSERT_NO_FATAL_FAILURE(renderer_.OpenScreen(title, width, height));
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
    // Slot 7 has no picture here and keeps what it held.
    if (!art[i]) continue;
    widgets::g_InterfaceTextures[i] = prs_LoadMemoryTexture(art[i], 0x1010003u);
    ASSERT_NE(widgets::g_InterfaceTextures[i], nullptr) << art[i];
  }
  if (width >= 1024) {
    widgets::g_InterfaceTextures[2] =
        prs_LoadMemoryTexture("images/MenuItems/32Bit/1024Karte.tga", 0x1010003u);
  }
  widgets::g_MenuFonts.large = Font("images/Fonts/1024Font_14.tga", true);
  widgets::g_MenuFonts.medium = Font("images/Fonts/1024Font_12.tga", true);
  widgets::g_MenuFonts.small = Font("images/Fonts/Font640.tga", false);
}

FontHandle GoldenTest::Font(const char* name, bool kerning) {
  // The umlauts and the sharp s are Latin-1 escapes, one byte per character whatever the source
  // file's encoding.
  static const char kCharset[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,!?:;_+-*/=()[]<>\"'$%&#"
      "\xc4\xd6\xdc\xe4\xf6\xfc\xdf ";
  TextureHandle texture = prs_LoadMemoryTexture(name, 0x1000003u);
  return kerning ? prs_MemoryFont_CreateKerning(kCharset, texture, 20, 20, 0, 7)
                 : prs_MemoryFont_CreateProportional(kCharset, texture, 18, 20, 1, 7);
}

void GoldenTest::Compare(const std::string& golden) {
  contrast_.ExpectReadable(golden, testkit::kLeastTextContrast);
  testkit::ExpectBackBufferMatches(golden);
}

}  // namespace uitest
