#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/core/game_clock.h"
#include "game/core/renderer_binding.h"
#include "game/frontend/credits_page.h"
#include "game/frontend/high_score_page.h"
#include "game/frontend/level_records_page.h"
#include "game/frontend/medals_page.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/popup_commands.h"
#include "game/ui/ui_state.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {
namespace {

bool Has(const std::string& call) {
  const auto& c = fetest::g_Log.calls;
  return std::find(c.begin(), c.end(), call) != c.end();
}
// The calls after the first call that is exactly the given one (empty when there is none).
std::vector<std::string> After(const std::string& call) {
  // Gives a copy, so the result stays valid when the log is cleared. It is also empty when the
  // given call is the last one.
  const auto& c = fetest::g_Log.calls;
  const auto at = std::find(c.begin(), c.end(), call);
  return at == c.end() ? std::vector<std::string>{} : std::vector<std::string>(at + 1, c.end());
}

class MenuPagesTest : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
  void TearDown() override { ui::Popup_SetOpen(-1); }
  void Frame(float seconds) {
    g_Clock.frameSeconds = seconds;
    CreditsPage_Draw();
  }
};

TEST_F(MenuPagesTest, CreditsTiming) {
  CreditsPage_Build();
  EXPECT_EQ(fetest::g_Log.loaded.back(), "images/MenuItems/Credits1.jpg");
  EXPECT_EQ(widgets::Widget_Count(), 1);
  EXPECT_EQ(g_WidgetList.head->width, 800);
  EXPECT_EQ(g_WidgetList.head->pressSample, kSamplePopupOpen);
  // The timer starts at -2 pi and gains one per second, so it reaches the first change at 2 pi
  // after 4 pi seconds.
  EXPECT_FLOAT_EQ(g_Credits.timer, -6.2831855f);
  // The first picture fades in over the menu background: hidden at the start.
  Frame(0.0f);
  EXPECT_TRUE(Has("Colour 00FFFFFF"));
  // Near the crest (t just below 2 pi) the alpha stays 255.
  fetest::g_Log = fetest::RendererLog{};
  Frame(4.0f * 3.14159265f - 0.01f);
  EXPECT_TRUE(Has("Colour FFFFFFFF"));
  EXPECT_FALSE(Has("Colour 00FFFFFF"));
  EXPECT_EQ(g_Credits.changes, 0);
  // The first change falls at t = 2 pi, 4 pi seconds in, into slot 0 (hidden then).
  fetest::g_Log = fetest::RendererLog{};
  Frame(0.02f);
  EXPECT_EQ(g_Credits.changes, 1);
  EXPECT_EQ(fetest::g_Log.loaded.back(), "images/MenuItems/Credits2.jpg");
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[0]), "images/MenuItems/Credits2.jpg");
  // Then every 4 pi seconds the next picture, into the other slot.
  const char* const next[5] = {"Credits3", "Credits4", "Credits5", "Credits1", "Credits2"};
  for (int k = 2; k <= 6; ++k) {
    Frame(4.0f * 3.14159265f);
    EXPECT_EQ(g_Credits.changes, k);
    // Change 1 went into slot 0, so even changes fill slot 9 and odd ones slot 0. The names wrap
    // after five pictures: change 5 brings Credits1 again.
    const int slot = k % 2 == 0 ? 9 : 0;
    EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[slot]),
              std::string("images/MenuItems/") + next[k - 2] + ".jpg");
  }
}

TEST_F(MenuPagesTest, CreditsBackRestoresTheBackground) {
  ui::g_Ui.popupReturnScreen = kScreenMainMenu;
  ui::g_Ui.mainMenuSubScreen = 4;
  CreditsPage_Build();
  CreditsPage_Back(nullptr);
  // Slot 0 is one of the two slots the credits pictures alternate in, so the menu background has
  // to be loaded into it anew.
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[0]),
            "images/MenuItems/mainmenu_bck.jpg");
  EXPECT_TRUE(Has("Load images/MenuItems/mainmenu_bck.jpg 10"));
  EXPECT_EQ(ui::g_Ui.mainMenuSubScreen, 0);
  EXPECT_EQ(ui::Popup_OpenMenu(), 24);
  // Opening again starts over with picture 1.
  CreditsPage_Build();
  EXPECT_EQ(g_Credits.changes, 0);
  EXPECT_EQ(fetest::g_Log.loaded.back(), "images/MenuItems/Credits1.jpg");
}

TEST(MedalRanks, PointsAndThresholds) {
  // The word holds two bits for each of 15 categories, category 0 in the lowest pair: 1 is bronze
  // for 1 point, 2 is silver for 3 and 3 is gold for 5. All gold without category 0 is 14 * 5 =
  // 70, a silver there makes 73, and full gold is 75.
  const struct {
    uint32_t word;
    int points, rank;
  } cases[] = {
      {0, 0, 0},
      {0x155, 5, 1},                     // five bronze
      {0x3FFFFFFF & ~3u, 70, 6},         // all gold but category 0
      {(0x3FFFFFFF & ~3u) | 2u, 73, 6},  // ... and a silver
      {0x3FFFFFFF, 75, 7},               // all gold
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Medals_Points(c.word), c.points);
    EXPECT_EQ(Medals_Rank(c.points), c.rank);
  }
  EXPECT_EQ(Medals_Rank(74), 6);
  EXPECT_EQ(Medals_Rank(4), 0);
}

TEST_F(MenuPagesTest, MedalsPageWithoutMedals) {
  g_Profile.currentProfile = 0;
  g_Profile.medals[0] = 0;
  MedalsPage_Build();
  const std::vector<std::string> art = {"images/MenuItems/16Bit/mainbuttons04.tga",
                                        "images/MenuItems/16Bit/mainbuttons05.tga",
                                        "images/MenuItems/medaillen_bck.jpg"};
  EXPECT_EQ(fetest::g_Log.loaded, art);
  EXPECT_EQ(widgets::Widget_Count(), 16);
  EXPECT_EQ(g_WidgetList.head->id, 239);
  EXPECT_EQ(g_WidgetList.head->tooltipId, 9);
  fetest::g_Log.calls.clear();
  MedalsPage_Draw();
  EXPECT_EQ(fetest::g_Log.Count("Draw 111 "), 0);  // no medal
  EXPECT_TRUE(Has("Text 92 165 "));                // category 0's name under its place
  EXPECT_TRUE(Has("Text 632 423 "));               // category 14's
  EXPECT_TRUE(Has("Draw 181 0 696 497 72 34"));    // rank 0's emblem
  // The second emblem is the first one mirrored: reading starts at the right edge, 181 + 72 = 253,
  // and runs back with a width of -72.
  EXPECT_TRUE(Has("Stretch 253 0 527 497 -72 34 72 34"));
  EXPECT_TRUE(Has("Fill 25 468 492 108"));
}

TEST_F(MenuPagesTest, MedalsPageAllGold) {
  g_Profile.currentProfile = 1;
  g_Profile.medals[1] = 0x3FFFFFFF;
  g_PhraseTable[464] = "Ein sehr langer Rang";  // wider than 96 pixels
  // The page's own build does not load this sheet, yet rank 7 draws from slot 6, so the test puts
  // it there.
  widgets::g_InterfaceTextures[6] =
      prs_LoadMemoryTexture("images/MenuItems/16Bit/mainbuttons03.tga", 0);
  MedalsPage_Build();
  fetest::g_Log.calls.clear();
  MedalsPage_Draw();
  // Cleared before the checks, since a failed ASSERT ends the test early and would leave the
  // phrase for later tests.
  g_PhraseTable[464] = nullptr;
  EXPECT_EQ(fetest::g_Log.Count("Draw 111 0 "), 15);
  EXPECT_TRUE(Has("Draw 111 0 598 341 68 77"));
  const auto tail = After("Text 648 476 ");
  ASSERT_GE(tail.size(), 2u);
  EXPECT_EQ(tail[0], "Font " + fetest::TextureName(
                                   reinterpret_cast<TextureHandle>(widgets::g_MenuFonts.small)));
  // Rank 7's emblem comes from the menu sheet in slot 6.
  const auto emblem = After("Source " + fetest::TextureName(widgets::g_InterfaceTextures[6]));
  ASSERT_FALSE(emblem.empty());
  EXPECT_EQ(emblem[0], "Draw 136 104 696 497 71 33");
  EXPECT_EQ(emblem[1], "Stretch 207 104 527 497 -71 33 71 33");
}

TEST_F(MenuPagesTest, MedalsPageDescribesTheHoveredPlace) {
  g_PhraseTable[571 + 56] = "Beschreibung";
  MedalsPage_Build();
  fetest::g_Log.calls.clear();
  g_WidgetList.tooltipId = -1;
  MedalsPage_Draw();
  // Looks at the whole log, which is not cleared between the two draws; the first result being
  // false shows that the text comes from the second draw.
  auto described = [] {
    const auto& c = fetest::g_Log.calls;
    return std::any_of(c.begin(), c.end(), [](const std::string& s) {
      return s.rfind("Text ", 0) == 0 && s.find("Beschreibung") != std::string::npos;
    });
  };
  EXPECT_FALSE(described());
  // A description is the phrase at 571 + tooltip id, here 571 + 56 = 627.
  g_WidgetList.tooltipId = 56;
  MedalsPage_Draw();
  g_PhraseTable[571 + 56] = nullptr;
  EXPECT_TRUE(described());
  // Places of the third row and the right column share tooltip ids 55-58.
  std::vector<int> tips;
  for (const UiWidget* w = g_WidgetList.head; w; w = w->next) {
    if (w->id == 0) tips.push_back(w->tooltipId);
  }
  // The walk from the head meets the places last to first, so the ids are turned round before the
  // comparison.
  std::reverse(tips.begin(), tips.end());
  const std::vector<int> expected = {47, 48, 49, 50, 51, 52, 53, 54, 57, 56, 55, 58, 56, 57, 58};
  EXPECT_EQ(tips, expected);
}

TEST_F(MenuPagesTest, HighScoresWithDefaultRecords) {
  HighScorePage_Build();
  EXPECT_EQ(ui::g_Ui.highlightedRow, 0);
  EXPECT_EQ(widgets::Widget_Count(), 3);
  fetest::g_Log.calls.clear();
  HighScorePage_Draw();
  EXPECT_TRUE(Has("Text 380 72 Quendel"));
  // "(" Quendel ", " Quendel ", " Quendel ")" with the stand-in font's 10 pixels a character.
  const std::vector<std::string> second = {
      "Text 380 88 (",  "Text 390 88 Quendel", "Text 460 88 , ", "Text 480 88 Quendel",
      "Text 550 88 , ", "Text 570 88 Quendel", "Text 640 88 )"};
  // Each piece must start where the one before it ends: the bracket at 380 is 10 wide, the name at
  // 390 is 7 * 10 wide, so the comma stands at 460 and, being 20 wide, puts the next name at 480.
  for (const auto& c : second) EXPECT_TRUE(Has(c)) << c;
  EXPECT_TRUE(Has("Text 220 72 10"));
  EXPECT_TRUE(Has("Text 220 154 10%"));
  EXPECT_TRUE(Has("Text 220 400 9h 59m 59s"));
  EXPECT_TRUE(Has("Fill 400 43 371 24"));  // the inactive second tab
  EXPECT_TRUE(Has("Line 399.0 41.0 399.0 68.0"));
}

TEST_F(MenuPagesTest, HighScoreNamesSkippedAndCut) {
  std::strcpy(g_Profile.recordNames[0][2], "");                         // second name, tab 0
  std::strcpy(g_Profile.recordNames[0][6], "");                         // fourth name
  std::strcpy(g_Profile.recordNames[0][4], "Wolfhart von Ehrenstein");  // third: cut
  HighScorePage_Build();
  fetest::g_Log.calls.clear();
  HighScorePage_Draw();
  const auto line = After("Text 380 88 (");
  ASSERT_GE(line.size(), 5u);
  EXPECT_EQ(line[1], "Text 390 88 ");              // the empty second name
  EXPECT_EQ(line[3], "Text 390 88 Wolfhart von");  // no separator, cut to 120 pixels
  // Twelve characters at 10 pixels fill the 120 allowed, so the bracket stands at 390 + 120 = 510.
  // The empty fourth name adds neither width nor a separator.
  EXPECT_EQ(line[5], "Text 510 88 )");
}

TEST_F(MenuPagesTest, HighScoreTabs) {
  HighScorePage_Build();
  // The second index picks the tab, so 77 appears in the first row once tab 1 is selected.
  g_Profile.recordValues[0][1] = 77;
  RecordsPage_SelectTab1(nullptr);
  fetest::g_Log.calls.clear();
  HighScorePage_Draw();
  EXPECT_TRUE(Has("Text 220 72 77"));
  EXPECT_TRUE(Has("Fill 29 43 370 24"));
}

TEST_F(MenuPagesTest, LevelRecordsLayout) {
  LevelRecordsPage_Build();
  const std::vector<std::string> art = {
      "images/MenuItems/rekorde_level.jpg", "images/MenuItems/rekorde_level2.jpg",
      "images/MenuItems/16Bit/mainbuttons05.tga", "images/MenuItems/highscore_bck.jpg"};
  EXPECT_EQ(fetest::g_Log.loaded, art);
  EXPECT_EQ(widgets::Widget_Count(), 5);
  fetest::g_Log.calls.clear();
  LevelRecordsPage_Draw();
  EXPECT_TRUE(Has("Text 128 82 Level: 1"));
  EXPECT_TRUE(Has("Text 300 82 Quendel"));
  EXPECT_TRUE(Has("Text 480 82 9h 59m 59s"));
  EXPECT_TRUE(Has("Text 600 82 (0 )"));
  EXPECT_TRUE(Has("Draw 0 0 40 71 76 50"));   // mission 1: thumbnail 0
  EXPECT_TRUE(Has("Draw 0 0 40 359 76 50"));  // mission 7: the same picture
  EXPECT_TRUE(Has("Draw 0 0 40 263 76 50"));  // mission 5: thumbnail 15, the second picture
  EXPECT_TRUE(Has("Line 212.0 41.0 212.0 68.0"));
  EXPECT_TRUE(Has("Line 589.0 42.0 589.0 68.0"));
  RecordsPage_SelectTab3(nullptr);
  // Index 24 is the first row of tab 3; 3723 seconds are 3600 + 2 * 60 + 3, shown with minutes and
  // seconds padded to two digits.
  g_Profile.missionRecordTimes[24] = 3723;
  fetest::g_Log.calls.clear();
  LevelRecordsPage_Draw();
  EXPECT_TRUE(Has("Text 480 82 1h 02m 03s"));
  // A picture holds 15 thumbnails of 76 x 50 in rows of three: number 10 lies in column 1 and row
  // 3, counted from 0, so at 76, 150, and number 15 starts the second picture.
  EXPECT_TRUE(Has("Draw 76 150 40 71 76 50"));  // thumbnail 10
  EXPECT_EQ(LevelRecords_Thumbnail(1, 7), 26);
}

TEST_F(MenuPagesTest, LevelRecordsBackPutsThePopupArtBack) {
  ui::g_Ui.popupReturnScreen = kScreenMainMenu;
  LevelRecordsPage_Build();
  LevelRecordsPage_Back(nullptr);
  // Slot 6 also feeds the medals page's rank 7 emblem, so it has to hold mainbuttons03 again after
  // this page.
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[6]),
            "images/MenuItems/16Bit/mainbuttons03.tga");
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[7]),
            "images/MenuItems/optionen_steinblende.jpg");
  EXPECT_EQ(ui::g_Ui.mainMenuSubScreen, 0);
  EXPECT_EQ(ui::Popup_OpenMenu(), 24);
}

}  // namespace
}  // namespace fe
