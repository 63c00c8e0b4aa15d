/*
 * Tests the options popup, which edits small choice numbers in g_Options and turns them back into
 * settings and profile values. Building the rows derives the choices, highlighting a row sets up
 * its buttons, and the handlers change a choice. OptionsPopup_Apply then writes back the choices
 * that were changed, so stored values between two steps survive an untouched popup. Music is the
 * exception in timing: its handler also passes the new volume to the sound service at once.
 */
#include "game/frontend/options_popup.h"

#include <gtest/gtest.h>

#include "game/core/settings_file.h"
#include "game/core/sound_services.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/popup_commands.h"
#include "game/ui/ui_state.h"
#include "game/widgets/widget_list.h"

namespace fe {
namespace {

// Stands in for the sound service and keeps each music volume in the order it was set, so a test
// can check both the value and the number of calls.
class MusicRecorder : public SoundServices {
 public:
  std::vector<int> volumes;
  void Music_SetVolume(int v) override { volumes.push_back(v); }
};

class OptionsPopupTest : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
  MusicRecorder music;
  void SetUp() override {
    Sound_Install(&music);
    ui::Popup_SetOpen(25);
  }
  void TearDown() override {
    ui::Popup_SetOpen(-1);
    // The installed service points to a member of this fixture and has to be removed before that
    // member is destroyed.
    Sound_Install(nullptr);
  }
  void Build() {
    widgets::Widget_ClearAll();
    OptionsPopup_BuildRows();
  }
  // Rows count from 1. The six buttons are shared by the rows, so their state is only meaningful
  // after this update, and a test calls it again to see the effect of a changed choice.
  void Highlight(int row) {
    ui::g_Ui.highlightedRow = static_cast<uint8_t>(row);
    OptionsPopup_UpdateRows();
  }
  UiWidget* Button(int i) { return g_Options.buttons[i]; }
};

// The value lines of the highlighted row: its caption above the line and its value's phrase, or
// for the sound row a bar as long as each volume's choice.
TEST_F(OptionsPopupTest, TheValueLinesShowTheCaptionAndTheChoice) {
  Build();
  const struct {
    int row, choice;
    const char* caption;
    const char* value;
  } cases[] = {{1, 0, "Text 605 214 ", "Text 605 234 "},
               {1, 5, "Text 605 214 ", "Text 605 234 "},
               {2, 0, "Text 605 214 ", "Text 605 234 "},
               {2, 2, "Text 605 214 ", "Text 605 234 "}};
  for (const auto& c : cases) {
    Highlight(c.row);
    g_Options.choices[c.row == 1 ? 0 : 1] = static_cast<int8_t>(c.choice);
    fetest::g_Log.calls.clear();
    OptionsPopup_DrawValues();
    const std::string caption = c.caption + std::string(Phrase_Get(c.row == 1 ? 499 : 500));
    // Value phrases lie in a row from a base number: 488 for row 1 and 494 for row 2. Row 1 with
    // choice 5 shows phrase 493, the last before row 2's begin.
    const int value = (c.row == 1 ? 488 : 494) + c.choice;
    EXPECT_EQ(fetest::g_Log.Count(caption), 1) << c.row << " " << c.choice;
    EXPECT_EQ(fetest::g_Log.Count(c.value + std::string(Phrase_Get(value))), 1) << value;
    EXPECT_EQ(fetest::g_Log.Count("Text "), 2);  // one line only
  }
  Highlight(3);
  // The sound row draws three bars from choices 4, 5 and 6, each 23.2 pixels a step and rounded
  // down: 7 gives 162 and 5 gives 116. Choice 0 still draws a bar, of width 0.
  g_Options.choices[4] = 7;
  g_Options.choices[5] = 0;
  g_Options.choices[6] = 5;
  fetest::g_Log.calls.clear();
  OptionsPopup_DrawValues();
  EXPECT_EQ(fetest::g_Log.Count("Text 605 214 " + std::string(Phrase_Get(503))), 1);
  EXPECT_EQ(fetest::g_Log.Count("Text 605 302 " + std::string(Phrase_Get(505))), 1);
  EXPECT_EQ(fetest::g_Log.Count("Fill 524 238 162 16"), 1);  // 7 x 23.2
  EXPECT_EQ(fetest::g_Log.Count("Fill 524 282 0 16"), 1);
  EXPECT_EQ(fetest::g_Log.Count("Fill 524 326 116 16"), 1);
}

TEST_F(OptionsPopupTest, BuildsSixButtons) {
  Build();
  // Buttons come in pairs, one pair a line and 44 pixels apart: even indexes are minus at x 500,
  // odd ones plus at 688.
  const int ids[6] = {1040, 1041, 1042, 1043, 1044, 1045};
  const int xs[6] = {500, 688, 500, 688, 500, 688};
  const int ys[6] = {234, 234, 278, 278, 322, 322};
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(Button(i), nullptr);
    EXPECT_EQ(Button(i)->id, ids[i]);
    EXPECT_EQ(Button(i)->x, xs[i]);
    EXPECT_EQ(Button(i)->y, ys[i]);
    EXPECT_EQ(Button(i)->width, 23);
    EXPECT_EQ(Button(i)->height, 26);
    EXPECT_EQ(Button(i)->sourceX, i % 2 ? 100 : 74);
  }
}

TEST_F(OptionsPopupTest, ResolutionChoice) {
  g_Settings.gameWidth = 1280;
  Build();
  // Width 1280 is choice 3, so two presses reach choice 5, the last one, and the third changes
  // nothing.
  EXPECT_EQ(g_Options.choices[kChoiceResolution], 3);
  Highlight(1);
  OptionsRow0_OnPlus(nullptr);
  OptionsRow0_OnPlus(nullptr);
  OptionsRow0_OnPlus(nullptr);  // already at 2048
  OptionsPopup_Apply();
  EXPECT_EQ(g_Settings.gameWidth, 2048);
  Highlight(1);
  EXPECT_EQ(Button(1)->state, static_cast<uint32_t>(kWidgetDisabled));
  EXPECT_EQ(Button(0)->state, static_cast<uint32_t>(kWidgetNormal));
  EXPECT_EQ(Button(2)->kind, kWidgetHotArea);  // rows 1 and 2 are hidden
}

TEST_F(OptionsPopupTest, AWidthOutsideTheTableMapsToTheNearest) {
  const struct {
    int width, index;
  } cases[] = {{1000, 2}, {100, 0}, {5000, 5}, {1400, 3}, {800, 1}};
  for (const auto& c : cases) EXPECT_EQ(NearestWidthIndex(c.width), c.index) << c.width;
  // The nearest choice for 1000 is index 2, but it is only what the popup shows. Applying without
  // a press must not replace the stored width with the table's.
  g_Settings.gameWidth = 1000;
  Build();
  OptionsPopup_Apply();
  EXPECT_EQ(g_Settings.gameWidth, 1000);  // untouched, so kept
}

TEST_F(OptionsPopupTest, TextureDetail) {
  g_Settings.textureDetail = 0;
  Build();
  // The choice runs opposite to the setting: detail 0 is choice 2, and two steps down to choice 0
  // store detail 2.
  EXPECT_EQ(g_Options.choices[kChoiceTextureDetail], 2);
  Highlight(2);
  OptionsRow0_OnMinus(nullptr);
  OptionsRow0_OnMinus(nullptr);
  OptionsPopup_Apply();
  EXPECT_EQ(g_Settings.textureDetail, 2);
}

TEST_F(OptionsPopupTest, MusicFollowsTheMusicRow) {
  g_Profile.musicVolume = 48;
  Build();
  Highlight(3);
  // One choice step is 16 volume units: 48 / 16 = 3, and a press makes it 4 x 16 = 64. The
  // recorder has that value before OptionsPopup_Apply runs.
  EXPECT_EQ(g_Options.choices[kChoiceMusicVolume], 3);
  OptionsRow1_OnPlus(nullptr);
  ASSERT_EQ(music.volumes.size(), 1u);
  EXPECT_EQ(music.volumes[0], 64);
  OptionsPopup_Apply();
  EXPECT_EQ(g_Profile.musicVolume, 64);
}

TEST_F(OptionsPopupTest, FullEffectVolumeDisablesPlus) {
  // 112 / 16 = 7 is the highest choice that plus can reach, so the button is already disabled when
  // the row is shown.
  g_Profile.effectVolume = 112;
  Build();
  Highlight(3);
  EXPECT_EQ(g_Options.choices[kChoiceEffectVolume], 7);
  EXPECT_EQ(Button(1)->state, static_cast<uint32_t>(kWidgetDisabled));
  EXPECT_EQ(Button(1)->pressSample, kSampleClick);
}

TEST_F(OptionsPopupTest, OnlyChangedChoicesAreWrittenBack) {
  // None of these volumes is a multiple of 16, so writing back an untouched choice would alter
  // them: 255 gives choice 15, which would return as 240, and 17 would return as 16.
  g_Profile.effectVolume = 255;
  g_Profile.musicVolume = 250;
  g_Profile.speechVolume = 17;
  g_Settings.screenDepth = 32;
  g_Settings.textureDepth = 16;
  Build();
  Highlight(3);
  for (int frame = 0; frame < 3; ++frame) OptionsPopup_Apply();  // as the popup does per frame
  EXPECT_EQ(g_Profile.effectVolume, 255);
  EXPECT_EQ(g_Profile.musicVolume, 250);
  EXPECT_EQ(g_Profile.speechVolume, 17);
  EXPECT_EQ(g_Settings.screenDepth, 32);
  EXPECT_EQ(g_Settings.textureDepth, 16);
  // A volume above 127 is lowered one step at a time.
  EXPECT_EQ(g_Options.choices[kChoiceEffectVolume], 15);
  OptionsRow0_OnMinus(nullptr);
  OptionsPopup_Apply();
  // One step down from choice 15 is 14, and 14 x 16 = 224. The music volume stays at 250 because
  // the change is tracked for each choice separately.
  EXPECT_EQ(g_Profile.effectVolume, 224);
  EXPECT_EQ(g_Profile.musicVolume, 250);
}

}  // namespace
}  // namespace fe
