#include "game/frontend/menu_frame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/display_modes.h"
#include "game/core/settings_file.h"
#include "game/frontend/hotseat_setup.h"
#include "game/frontend/new_player.h"
#include "game/frontend/scenario_select.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/level_record.h"
#include "game/sim/profile_file.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/popup_commands.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "tools/testkit/screen_type.h"

namespace fe {
namespace {

using fetest::g_Log;

bool Has(const std::vector<std::string>& calls, const std::string& line) {
  return std::find(calls.begin(), calls.end(), line) != calls.end();
}

class MenuFrameTest : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
  // The loads made here are already in g_Log when a test body starts, so tests that look at the
  // order of a frame's calls clear the log first.
  void SetUp() override { MainMenu_LoadArt(); }
};

TEST_F(MenuFrameTest, LoadsTheMenuArtIntoItsSlots) {
  const char* const expected[] = {
      "images/MenuItems/mainmenu_bck.jpg",
      "images/MenuItems/16Bit/mainbuttons01.tga",
      "images/MenuItems/16Bit/0640Karte.tga",
      "images/MenuItems/16Bit/maindrachen_links.tga",
      "images/MenuItems/16Bit/maindrachen_rechts.tga",
      "images/MenuItems/16Bit/mainbuttons02.tga",
      "images/MenuItems/16Bit/mainbuttons03.tga",
      "images/MenuItems/16Bit/optionen_steinblende.tga",
      "images/MenuItems/symbole/credits.tga",
  };
  for (int slot = 0; slot < 9; ++slot) {
    EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[slot]), expected[slot]) << slot;
  }
  EXPECT_TRUE(Has(g_Log.calls, "Load images/MenuItems/mainmenu_bck.jpg 10"));
  EXPECT_TRUE(Has(g_Log.calls, "Load images/MenuItems/16Bit/mainbuttons01.tga 1000003"));
  EXPECT_TRUE(Has(g_Log.calls, "Kerning images/Fonts/1024Font_12.tga 20 20 1 7"));
  EXPECT_TRUE(Has(g_Log.calls, "Kerning images/Fonts/1024Font_14.tga 20 20 1 7"));
  EXPECT_TRUE(Has(g_Log.calls, "Proportional images/Fonts/Font640.tga 18 20 1 7"));
  EXPECT_EQ(g_MenuArt.loadedPage, kUnknown);
  EXPECT_EQ(g_MenuArt.loadedSymbol, kUnknown);
  MainMenu_FreeArt();
  for (int slot = 0; slot <= 10; ++slot) EXPECT_EQ(widgets::g_InterfaceTextures[slot], nullptr);
  EXPECT_EQ(widgets::g_MenuFonts.large, nullptr);
  EXPECT_EQ(g_Log.freed.size(), 12u);  // nine pictures and three font textures
}

TEST_F(MenuFrameTest, ThirtyTwoBitArtTakesItsFolderAndFlags) {
  g_Settings.textureDepth = 32;
  // A second load on top of SetUp's: folder and flags follow the depth set at the time of the
  // call, so the 1000003 seen with 16Bit/mainbuttons01 gives way to 1010003.
  MainMenu_LoadArt();
  EXPECT_TRUE(Has(g_Log.calls, "Load images/MenuItems/32Bit/mainbuttons03.tga 1010003"));
}

TEST_F(MenuFrameTest, FrameStartsAndEndsAsEveryMenuFrame) {
  g_Log.calls.clear();
  MainMenu_Draw(255);
  const std::vector<std::string>& c = g_Log.calls;
  ASSERT_GE(c.size(), 8u);
  EXPECT_EQ(c[0], "Screen 0 0 800 600 1.0 3500.0");
  const auto source =
      std::find(c.begin(), c.end(), "Source images/MenuItems/16Bit/mainbuttons01.tga");
  ASSERT_NE(source, c.end());
  EXPECT_EQ(*(source + 1), "Draw 0 0 0 0 1 1");
  EXPECT_EQ(*(source + 2), "ZWrite 1");
  EXPECT_EQ(*(source + 3), "Z 2.0");
  EXPECT_EQ(c[c.size() - 2], "Wait");
  EXPECT_EQ(c.back(), "Swap 8");
}

TEST_F(MenuFrameTest, FadeOverlay) {
  // The overlay's alpha is 255 - fade: fade 128 gives 127, hex 7F, and fade 1 gives 254, hex FE.
  // At 255 there is nothing to cover and no fill is made.
  struct Case {
    int fade;
    const char* colour;  // null: no overlay
  } cases[] = {
      {255, nullptr}, {0, "Colour FF000000"}, {128, "Colour 7F000000"}, {1, "Colour FE000000"}};
  for (const Case& k : cases) {
    g_Log.calls.clear();
    MainMenu_Draw(k.fade);
    const auto& c = g_Log.calls;
    // Wait and Swap close the frame, so an overlay is the third call from the end with its colour
    // just before it; the size test keeps both indexes in range.
    const bool overlay = c.size() >= 4 && c[c.size() - 3] == "Fill 0 0 800 600";
    if (!k.colour) {
      EXPECT_FALSE(overlay) << k.fade;
    } else {
      ASSERT_TRUE(overlay) << k.fade;
      EXPECT_EQ(c[c.size() - 4], k.colour);
    }
  }
}

TEST_F(MenuFrameTest, SubScreenPagesLoadOnceByTheirMarkers) {
  const struct {
    int sub;
    uint8_t marker;
  } cases[] = {{1, kPageMedals},
               {4, kPageCredits},
               {2, kPageHighScores},
               {3, kPageRecords},
               {5, kPageScenarioSelect}};
  for (const auto& k : cases) {
    ui::g_Ui.mainMenuSubScreen = static_cast<uint8_t>(k.sub);
    MainMenu_Draw(255);
    // The marker left by the previous pass differs from this one, so a match shows that this draw
    // switched the page.
    EXPECT_EQ(g_MenuArt.loadedPage, k.marker) << k.sub;
    EXPECT_EQ(g_MenuArt.loadedSymbol, kUnknown) << k.sub;
  }
  ui::g_Ui.mainMenuSubScreen = 0;
  // The last page stays built, as it would until the player leaves it; its two lists are
  // released here, not left to whichever test runs next.
  ScenarioSelect_Free();
}

TEST_F(MenuFrameTest, NewPlayerPageComesBeforeThePopupAndForgetsThePage) {
  SetScreenTypeForTest(19);
  // A stale marker, so that the reset to kUnknown can be told from a value that was never set.
  g_MenuArt.loadedPage = 3;
  g_Log.calls.clear();
  MainMenu_Draw(255);
  EXPECT_EQ(g_MenuArt.loadedPage, kUnknown);
  EXPECT_EQ(g_Log.Count("Text 400 182"), 1);
}

TEST_F(MenuFrameTest, StartButtonsOfTheSetupScreens) {
  UiWidget start;
  g_Setup.startOrReadyButton = &start;
  SetScreenTypeForTest(20);
  // With slots 1 to 3 all at -1 the button is disabled; a single one of them at 0 is enough to
  // enable it.
  for (int i = 1; i < 4; ++i) g_Slots.slots[i].slotKind = -1;
  MainMenu_Draw(255);
  EXPECT_EQ(start.state, static_cast<uint32_t>(kWidgetDisabled));
  g_Slots.slots[2].slotKind = 0;
  MainMenu_Draw(255);
  EXPECT_EQ(start.state, static_cast<uint32_t>(kWidgetNormal));
  SetScreenTypeForTest(8);
  // The two hotseat places may not share a profile: 4 and 4 disable the button, 4 and 5 enable it.
  g_HotseatChosenProfiles[0] = g_HotseatChosenProfiles[1] = 4;
  MainMenu_Draw(255);
  EXPECT_EQ(start.state, static_cast<uint32_t>(kWidgetDisabled));
  g_HotseatChosenProfiles[1] = 5;
  MainMenu_Draw(255);
  EXPECT_EQ(start.state, static_cast<uint32_t>(kWidgetNormal));
  g_Slots.slots[2].slotKind = -1;
  g_HotseatChosenProfiles[0] = 0;
  g_HotseatChosenProfiles[1] = 1;
  // The widget is a local, so the global must let go of it before the test returns.
  g_Setup.startOrReadyButton = nullptr;
}

TEST_F(MenuFrameTest, AnOpenLobbyTakesTheFrameFromEveryScreenButTheNewPlayerPage) {
  UiWidget start;
  g_Setup.startOrReadyButton = &start;
  int8_t kinds[4];
  for (int i = 1; i < 4; ++i) {
    kinds[i] = g_Slots.slots[i].slotKind;
    g_Slots.slots[i].slotKind = -1;
  }
  g_HotseatChosenProfiles[0] = g_HotseatChosenProfiles[1] = 4;
  g_LobbyOpen = 1;
  SetScreenTypeForTest(kScreenNewPlayer);
  g_Log.calls.clear();
  MainMenu_Draw(255);
  EXPECT_EQ(g_Log.Count("Text 400 182"), 1) << "the new-player page is drawn over the lobby";
  // The set-up screens' start rules would disable the button; under the open lobby they do not
  // run.
  for (const uint8_t screen : {kScreenScenarioSetup, kScreenHotseatSetup}) {
    // Set anew on each pass, because the draw with the lobby closed leaves the button disabled.
    start.state = kWidgetNormal;
    SetScreenTypeForTest(screen);
    MainMenu_Draw(255);
    EXPECT_EQ(start.state, static_cast<uint32_t>(kWidgetNormal)) << "screen " << int{screen};
    g_LobbyOpen = 0;
    // The same set-up with the lobby closed must disable the button, which proves that the open
    // lobby, and not a satisfied rule, kept it normal above.
    MainMenu_Draw(255);
    EXPECT_EQ(start.state, static_cast<uint32_t>(kWidgetDisabled)) << "screen " << int{screen};
    g_LobbyOpen = 1;
  }
  g_LobbyOpen = 0;
  for (int i = 1; i < 4; ++i) g_Slots.slots[i].slotKind = kinds[i];
  g_HotseatChosenProfiles[0] = 0;
  g_HotseatChosenProfiles[1] = 1;
  g_Setup.startOrReadyButton = nullptr;
}

TEST_F(MenuFrameTest, ProfileEntriesShowTheirCoatsSymbol) {
  g_Profile.coats[0] = 0;
  g_Profile.coats[1] = 13;
  // Entries from 100 up stand for profiles: 101 is profile 1, whose coat 13 shows WAPPEN0. The ids
  // -1 and 5000 below fit no entry and give symbol 0.
  EXPECT_STREQ(PopupSymbolName(SymbolForEntry(100)), "WAPPEN5");
  EXPECT_STREQ(PopupSymbolName(SymbolForEntry(101)), "WAPPEN0");
  g_Profile.coats[2] = 77;  // out of range: no coat
  EXPECT_EQ(SymbolForEntry(102), 0);
  EXPECT_EQ(SymbolForEntry(2), 32);
  EXPECT_EQ(SymbolForEntry(-1), 0);
  EXPECT_EQ(SymbolForEntry(5000), 0);
}

TEST_F(MenuFrameTest, HeldBackButtonShowsLeaveOrBack) {
  UiWidget back;
  back.id = 3000;
  back.state = kWidgetPressed | kWidgetCaptured;
  g_WidgetList.current = &back;
  // For the same held button, popup 0 gives symbol 32 and popup 25 gives symbol 31.
  ui::Popup_SetOpen(0);
  MainMenu_Draw(255);
  EXPECT_EQ(g_MenuArt.loadedSymbol, 32);
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[8]),
            "images/MenuItems/symbole/BEENDEN.tga");
  ui::Popup_SetOpen(25);
  MainMenu_Draw(255);
  EXPECT_EQ(g_MenuArt.loadedSymbol, 31);
  g_WidgetList.current = nullptr;
  ui::Popup_SetOpen(-1);
}

TEST_F(MenuFrameTest, CoatOfTheCurrentProfileIsBounded) {
  g_Profile.currentProfile = 0;
  g_Profile.coats[0] = 4;
  MainMenu_Draw(255);
  // Picture numbers are one above coat numbers: coat 4 is Wappen05, and coat 15 is the last valid
  // one.
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[9]), "images/Wappen/Wappen05.tga");
  g_Profile.coats[0] = 16;  // past the sixteen coats
  MainMenu_Draw(255);
  EXPECT_EQ(widgets::g_InterfaceTextures[9], nullptr);
  // Back to a valid coat, so that the empty slot below can only come from the profile number.
  g_Profile.coats[0] = 4;
  g_Profile.currentProfile = 10;  // the default profile has no coat
  MainMenu_Draw(255);
  EXPECT_EQ(widgets::g_InterfaceTextures[9], nullptr);
}

TEST_F(MenuFrameTest, SymbolIsLoadedOnlyWhenItChanges) {
  ui::Popup_SetOpen(0);
  MainMenu_Draw(255);
  // A baseline and not a fixed number: the menu art already loaded symbole/credits.tga from the
  // same folder.
  const int loads = g_Log.Count("Load images/MenuItems/symbole/");
  MainMenu_Draw(255);
  EXPECT_EQ(g_Log.Count("Load images/MenuItems/symbole/"), loads);
  SetScreenTypeForTest(19);  // away from the popup and back: loaded again
  MainMenu_Draw(255);
  SetScreenTypeForTest(kScreenMainMenu);
  MainMenu_Draw(255);
  EXPECT_EQ(g_Log.Count("Load images/MenuItems/symbole/"), loads + 1);
  ui::Popup_SetOpen(-1);
}

TEST_F(MenuFrameTest, LoadingScreenPositions) {
  // Chapter 8 takes the picture from the level record's map, map 3 giving ga04, and chapter 6 from
  // the level, 2 giving t02. The out-of-range map 200 and level 9 fall back to ga01.
  struct Case {
    int width, height, chapter, level, map;
    const char* shot;
  } cases[] = {{800, 600, 8, 1, 3, "ga04"},
               {1024, 768, 6, 2, 0, "t02"},
               {640, 480, 6, 1, 0, "t01"},
               {800, 600, 8, 1, 200, "ga01"},
               {800, 600, 6, 9, 0, "ga01"}};
  for (const Case& k : cases) {
    g_Log = fetest::RendererLog{};
    g_Display.width = k.width;
    g_Display.height = k.height;
    g_Sim.chapter = static_cast<int8_t>(k.chapter);
    g_Sim.level = static_cast<int8_t>(k.level);
    g_LevelRecords[0].map = static_cast<uint8_t>(k.map);
    LoadingScreen_Show();
    const int w = k.width, h = k.height;
    auto line = [](const char* f, auto... v) {
      char b[128];
      std::snprintf(b, sizeof b, f, v...);
      return std::string(b);
    };
    const auto& c = g_Log.calls;
    EXPECT_TRUE(Has(c, std::string("Load images/MenuItems/levelscreenshots/") + k.shot + ".jpg 10"))
        << k.shot;
    EXPECT_TRUE(Has(c, "Kerning images/Fonts/1024Font_14_outline.tga 20 20 0 7"));
    // Each of these calls is expected twice because the screen is drawn and swapped two times.
    EXPECT_EQ(g_Log.Count(line("Stretch 1 1 1 1 799 599 %d %d", w - 1, h - 1)), 2);
    EXPECT_EQ(g_Log.Count(line("Stretch 0 0 0 0 800 600 %d %d", w, h)), 2);
    // Centring goes below zero on a small display: at 640 x 480 the offsets are (640 - 800) / 2 =
    // -80 and -60, while at 1024 x 768 they are 112 and 84.
    EXPECT_EQ(g_Log.Count(line("Draw 0 0 %d %d 800 600", (w - 800) / 2, (h - 600) / 2)), 2);
    EXPECT_EQ(g_Log.Count(line("Draw 0 0 %d %d 295 132", (w - 295) / 2, (h - 132) / 2)), 2);
    EXPECT_EQ(g_Log.Count(line("Draw 4 152 %d %d 241 66", (w - 241) / 2, (h - 66) / 2)), 2);
    // The literal is split after the hex escape because such an escape takes in every hex digit
    // that follows, and the d would become part of it.
    EXPECT_EQ(g_Log.Count(line("Text %d %d L\xe4"
                               "dt...",
                               w / 2, h / 2 - 10)),
              2);
    EXPECT_EQ(g_Log.Count(line("Text %d %d ", w - 8, h - 24)), 2);
    EXPECT_EQ(g_Log.swaps, 2);
    for (int slot = 0; slot <= 4; ++slot) EXPECT_EQ(widgets::g_InterfaceTextures[slot], nullptr);
    EXPECT_EQ(widgets::g_MenuFonts.large, nullptr);
    EXPECT_EQ(widgets::g_MenuFonts.small, nullptr);
  }
}

}  // namespace
}  // namespace fe
