// The briefing, tutorial, help and spectator screens: picture and phrase numbers, the spoken
// briefing, the continue and quit buttons by lesson and step, a stale step in another kind of
// match, the spectator's viewed player and texts, and the sample files these screens open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/core/display_modes.h"
#include "game/core/game_state.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_rules.h"
#include "game/ui/briefing_screens.h"
#include "game/ui/overlay_screens.h"
#include "game/ui/screen_switch.h"
#include "game/ui/tests/ui_test_support.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/screen_neighbours.h"
#include "platform/archive/archive.h"
#include "tools/testkit/screen_type.h"

namespace {

using namespace ui;

// Counts the calls that silence the spoken text. The fixture installs it for each test, so a test
// can prove that leaving a screen closed the clip once and did not merely change the screen
// number.
class RecordingSpeech : public ScreenNeighbours {
 public:
  int closed = 0, stopped = 0;
  void Speech_CloseClip() override { ++closed; }
  void Speech_Stop() override { ++stopped; }
};

// Keeps the last spoken comment only. The id starts at -1, which is also what Briefing_CommentId
// returns when there is no comment, so a screen that never speaks cannot pass for one that does.
class CommentSound : public uitest::RecordingSound {
 public:
  int comment = -1;
  std::string key;
  // The key is copied into a string because the pointer need not outlive the call.
  void Comment_Say(int c, const char* k, int, int) override {
    comment = c;
    key = k;
  }
};

// The speech recorder is a member, so it is still alive when TearDown uninstalls it; members are
// destroyed only after TearDown has run.
class BriefingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScreenNeighbours_Install(&speech);
    // The world rules are global, so a tutorial step left by an earlier test would otherwise
    // decide what the continue button does.
    g_World = WorldRules{};
    // The continue button goes back to this view unless the lesson's step chooses another, so
    // tests that expect kScreenAiming rest on this line.
    ui::g_Ui.lastGameView = kScreenAiming;
  }
  void TearDown() override { ScreenNeighbours_Install(nullptr); }
  uitest::Fixture fixture;
  RecordingSpeech speech;
};

// The lesson gives the letter (1 = a, 2 = b, 3 = c) and the zero-based step plus one gives two
// digits, so lesson 2, step 4 is b05. A lesson past 3 or a step past 10 gives an empty name.
TEST_F(BriefingTest, PictureAndPhraseNumbersOfAStep) {
  EXPECT_EQ(Tutorial_PictureName(2, 4), "images/MenuItems/tutorial/b05.jpg");
  EXPECT_EQ(Tutorial_PictureName(1, 0), "images/MenuItems/tutorial/a01.jpg");
  EXPECT_EQ(Tutorial_PictureName(3, 10), "images/MenuItems/tutorial/c11.jpg");
  EXPECT_EQ(Tutorial_PictureName(4, 0), "");
  EXPECT_EQ(Tutorial_PictureName(1, 11), "");
  EXPECT_EQ(Tutorial_TextPhrase(2, 4), 313);
  EXPECT_EQ(Tutorial_HintPhrase(2, 4), 312);
}

TEST_F(BriefingTest, TheTutorialScreenLoadsTheStepPictureAndItsButtons) {
  g_Sim.chapter = kTutorialChapter;
  g_Sim.level = 2;
  g_World.tutorialStep = 4;
  // The button positions expected below belong to 1024 x 768, so the display size is set before
  // the screen opens and places its widgets.
  g_Display.width = 1024;
  g_Display.height = 768;
  g_Display.modeIndex = 2;
  Screen_SetType(kScreenTutorial);
  // Calling back() on an empty vector is undefined, so an empty record must end the test here.
  ASSERT_FALSE(uitest::g_Recorded.loaded.empty());
  EXPECT_EQ(uitest::g_Recorded.loaded.back(), "images/MenuItems/tutorial/b05.jpg");
  // The count is asserted first because the checks below follow head and next without testing for
  // null.
  ASSERT_EQ(widgets::Widget_Count(), 2);
  const UiWidget* quit = g_WidgetList.head;
  EXPECT_EQ(quit->id, kTutorialQuitId);
  EXPECT_EQ(quit->x, 564);
  EXPECT_EQ(quit->y, 556);
  EXPECT_EQ(quit->next->id, kTutorialContinueId);
  EXPECT_EQ(quit->next->x, 326);
}

TEST_F(BriefingTest, TheBriefingSpeaksTheMissionText) {
  CommentSound sound;
  Sound_InstallHooks(&sound);
  g_Sim.chapter = 2;
  g_Sim.level = 5;
  Screen_SetType(kScreenBriefing);
  EXPECT_EQ(sound.comment, 75);
  EXPECT_EQ(sound.key, "Kampagne/K2050");
  ASSERT_EQ(widgets::Widget_Count(), 1);
  EXPECT_EQ(g_WidgetList.head->id, kBriefingOkId);
  // The button is centred: 154 pixels in a width of 800 leave (800 - 154) / 2 = 323 on its left.
  EXPECT_EQ(g_WidgetList.head->x, (800 - 154) / 2);
  EXPECT_EQ(g_WidgetList.head->y, 368);
  // Chapter 5 and level 9 lie outside the spoken missions and give -1, while chapter 4, level 8
  // still has a comment.
  EXPECT_EQ(Briefing_CommentId(5, 1), -1);
  EXPECT_EQ(Briefing_CommentId(1, 9), -1);
  EXPECT_EQ(Briefing_CommentId(4, 8), 130);
  Briefing_OnOk(nullptr);
  EXPECT_EQ(speech.closed, 1);
  EXPECT_EQ(speech.stopped, 1);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenAiming);
  // The sound object is local to this test, so the fixture's own goes back in before the local one
  // is destroyed.
  Sound_InstallHooks(&fixture.sound);
}

TEST_F(BriefingTest, ContinueByLessonAndStep) {
  struct Case {
    int lesson, step;
    uint8_t screen;
    int level, gameEnd, menuFlag;
  };
  // Steps 0 and 1 of lesson 1 lead to the castle view although the last game view is aiming; a
  // middle step returns to the last view. Step 10 ends the lesson with gameEnd 2 and moves on to
  // the next level, except after lesson 3, which resets the level to 0 and leaves for the main
  // menu.
  const Case cases[] = {
      {1, 0, kScreenCastleView, 1, 0, 0},  {1, 1, kScreenCastleView, 1, 0, 0},
      {2, 5, kScreenAiming, 2, 0, 0},      {1, 10, kScreenCastleView, 2, 2, 0},
      {2, 10, kScreenCastleView, 3, 2, 0}, {3, 10, kScreenMainMenu, 0, 2, 1},
  };
  for (const Case& c : cases) {
    // Everything the button may change is set again for each case, since a finished lesson leaves
    // a new level, gameEnd 2 and step 0 behind. The pause flag starts at 1 and the signal at 0 so
    // that both changes can be seen.
    g_Sim.chapter = kTutorialChapter;
    g_Sim.level = static_cast<int8_t>(c.lesson);
    g_Sim.levelPart = 1;
    g_Sim.gameEnd = 0;
    g_Game.menuFlag = 0;
    g_Game.pauseFlag = 1;
    g_World.tutorialStep = static_cast<int8_t>(c.step);
    ui::g_Ui.lastGameView = kScreenAiming;
    ui::g_Ui.continueSignal = 0;
    SetScreenTypeForTest(kScreenTutorial);
    Briefing_OnOk(nullptr);
    EXPECT_EQ(ui::ML_MenueTyp, c.screen) << c.lesson << "/" << c.step;
    EXPECT_EQ(g_Sim.level, c.level) << c.lesson << "/" << c.step;
    EXPECT_EQ(g_Sim.gameEnd, c.gameEnd) << c.lesson << "/" << c.step;
    EXPECT_EQ(g_Game.menuFlag, c.menuFlag) << c.lesson << "/" << c.step;
    EXPECT_EQ(g_Game.pauseFlag, 0);
    EXPECT_EQ(ui::g_Ui.continueSignal, 1);
    // Only a finished lesson resets the step; otherwise the next lesson would begin at its last
    // step.
    if (c.step >= 10) {
      EXPECT_EQ(g_World.tutorialStep, 0);
    }
  }
}

TEST_F(BriefingTest, AStaleStepNeverEndsAnotherKindOfMatch) {
  for (int chapter : {5, 7, 8}) {
    g_Sim.chapter = static_cast<int8_t>(chapter);
    g_Sim.level = 3;
    g_Sim.gameEnd = 0;
    // Step 10 would end a lesson in the tutorial chapter. In these chapters the button must leave
    // the step, the level and the continue signal alone and just return to the last game view.
    g_World.tutorialStep = 10;
    ui::g_Ui.continueSignal = 0;
    SetScreenTypeForTest(kScreenBriefing);
    Briefing_OnOk(nullptr);
    EXPECT_EQ(g_Sim.gameEnd, 0) << chapter;
    EXPECT_EQ(g_Sim.level, 3) << chapter;
    EXPECT_EQ(g_World.tutorialStep, 10) << chapter;
    EXPECT_EQ(ui::g_Ui.continueSignal, 0) << chapter;
    EXPECT_EQ(ui::ML_MenueTyp, kScreenAiming) << chapter;
  }
}

TEST_F(BriefingTest, QuitLeavesForTheMainMenuOnAnyStep) {
  g_Sim.chapter = kTutorialChapter;
  g_Sim.level = 2;
  // Step 3 is far from the last one, yet quitting leaves the same state as finishing lesson 3:
  // level 0, gameEnd 2, menu flag 1 and step 0.
  g_World.tutorialStep = 3;
  g_Game.pauseFlag = 1;
  Tutorial_OnQuit(nullptr);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenMainMenu);
  EXPECT_EQ(g_Sim.gameEnd, 2);
  EXPECT_EQ(g_Sim.level, 0);
  EXPECT_EQ(g_Game.menuFlag, 1);
  EXPECT_EQ(g_World.tutorialStep, 0);
  EXPECT_EQ(speech.closed, 1);
}

TEST_F(BriefingTest, TheTutorialButtonPausesAndOpensTheTutorialScreen) {
  g_Sim.chapter = kTutorialChapter;
  g_Sim.level = 1;
  Hud_OnTutorialButton(nullptr);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenTutorial);
  EXPECT_EQ(g_Game.pauseFlag, 1);
}

TEST_F(BriefingTest, TheTutorialButtonCountsTheStepUnlessTheLessonEnds) {
  g_Sim.chapter = kTutorialChapter;
  g_Sim.level = 2;
  g_World.tutorialStep = 4;
  SetScreenTypeForTest(kScreenCastleView);
  Hud_DrawTutorialButton(nullptr);
  // The counter may stand in any of the drawn texts, so the loop gathers a match over all of them.
  // The zero-based step 4 is shown as 5 of 11.
  bool counter = false;
  for (const auto& t : uitest::g_Recorded.texts)
    counter |= t.text.find("5/11") != std::string::npos;
  EXPECT_TRUE(counter);
  // Without this the counter drawn before would still be recorded, and the check for no text could
  // not pass.
  uitest::g_Recorded.texts.clear();
  g_Sim.gameEnd = 2;
  Hud_DrawTutorialButton(nullptr);
  EXPECT_TRUE(uitest::g_Recorded.texts.empty());
}

TEST_F(BriefingTest, SpectatorTextsAndViewedPlayer) {
  // A platform of 255 marks a player who takes no part, so only players 0 and 2 can be viewed. The
  // clicks below go from 0 past 1 to 2, then past 3 and round to 0.
  g_LevelRecords[0].platform[0] = 254;
  g_LevelRecords[0].platform[1] = 255;
  g_LevelRecords[0].platform[2] = 254;
  g_LevelRecords[0].platform[3] = 255;
  g_Sim.localPlayer = 0;
  Screen_SetType(kScreenSpectator);
  EXPECT_EQ(ui::g_Ui.viewedPlayer, 0);
  ASSERT_EQ(widgets::Widget_Count(), 1);
  // The click goes through the widget's own handler pointer, so the test also covers how the
  // screen wired its button.
  g_WidgetList.head->click(g_WidgetList.head);
  EXPECT_EQ(ui::g_Ui.viewedPlayer, 2);
  g_WidgetList.head->click(g_WidgetList.head);
  EXPECT_EQ(ui::g_Ui.viewedPlayer, 0);
  EXPECT_EQ(Spectator_TextRow(2), 480);

  g_Display.width = 1024;
  g_Display.height = 768;
  g_Display.modeIndex = 2;
  uitest::g_Recorded.texts.clear();
  Spectator_Draw();
  ASSERT_GE(uitest::g_Recorded.texts.size(), 4u);
  EXPECT_EQ(uitest::g_Recorded.texts[0].y, 460);
  EXPECT_EQ(uitest::g_Recorded.texts[1].y, 500);
  // With the viewed player's class and name in its colour, then the compass's wind number and
  // four letters.
  ASSERT_EQ(uitest::g_Recorded.texts.size(), 6u + 5u);
  // Index 5 is the last of the six panel texts and so comes just before the five of the compass.
  EXPECT_EQ(uitest::g_Recorded.texts[5].colour, widgets::Hud_PlayerColour(0));
  EXPECT_EQ(uitest::g_Recorded.texts.back().text, Phrase_Get(271));
  ui::g_Ui.viewedPlayer = 1;  // no platform: the four fixed texts only, and the compass
  uitest::g_Recorded.texts.clear();
  Spectator_Draw();
  EXPECT_EQ(uitest::g_Recorded.texts.size(), 4u + 5u);
}

TEST_F(BriefingTest, TheHelpScreenClosesOnAClickExceptWhilePaused) {
  ui::Screen_SetType(22);
  // One widget spans the whole width of the display, so the click that closes the help needs no
  // particular button.
  ASSERT_EQ(widgets::Widget_Count(), 1);
  EXPECT_EQ(g_WidgetList.head->width, g_Display.width);
  EXPECT_EQ(HelpScreen_OnClick(nullptr), 1);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);
}

TEST(BriefingSampleData, EveryFileTheseScreensOpenIsInTheSampleSet) {
  const std::string path = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
  // Without the sample archive the test is skipped instead of failing.
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no sample data at " << path;
  ArcContainer* container = arc_CreateContainerEx("Talvar", 0);
  ASSERT_EQ(arc_AppendArchive(container, path.c_str()), 1);
  std::vector<std::string> names = {"images/Demo/Spielhilfe.jpg"};
  // Two colour depths times three sheets add six names, since each sheet exists once per depth.
  for (const char* depth : {"16Bit", "32Bit"}) {
    for (const char* sheet : {"1024tutorial.tga", "mainbuttons01.tga", "mainbuttons05.tga"}) {
      names.push_back(std::string("images/MenuItems/") + depth + "/" + sheet);
    }
  }
  for (int lesson = 1; lesson <= 3; ++lesson) {
    for (int step = 0; step <= kTutorialLastStep; ++step) {
      names.push_back(Tutorial_PictureName(lesson, step));
    }
  }
  for (const std::string& name : names) {
    // A missing file is only an EXPECT failure, so one run names every file that is absent; the
    // null check below keeps such a member from being released.
    ArcMember* member = arc_CreateFile(container, name.c_str());
    EXPECT_NE(member, nullptr) << name;
    if (member) arc_ReleaseFile(member);
  }
  // The container goes last, after each member opened from it has been released.
  arc_ReleaseContainer(container);
}

}  // namespace
