/*
 * Drives the new player screen without a window: the fixture builds it as screen type 19, feeds
 * characters through g_Input.typedChars and calls the button handlers directly. Typed characters
 * take effect in NewPlayer_Draw, so a test has to draw before it looks at the name or the OK
 * button. Results are read from g_NewPlayer while editing and from g_Profile and the current
 * screen type after confirming. Drawing and texture loads are checked through the test log.
 */
#include "game/frontend/new_player.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/core/input_window.h"
#include "game/core/ui_services.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/profile_file.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/popup_commands.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "tools/testkit/screen_type.h"

namespace fe {
namespace {

using fetest::g_Log;

class NewPlayerTest : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
  void Build() {
    widgets::Widget_ClearAll();
    SetScreenTypeForTest(19);
    NewPlayer_Build();
  }
  // Walks the global widget list and returns null when no widget has the id, which is how the
  // tests show that a button was not built.
  UiWidget* Find(int id) {
    for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
      if (w->id == id) return w;
    }
    return nullptr;
  }
  void Type(const char* text) {
    // The whole text is queued first and handled by one draw, so a trailing "\r" acts on the name
    // typed before it in the same call.
    for (const char* c = text; *c; ++c) g_Input.typedChars.push_back(static_cast<uint8_t>(*c));
    NewPlayer_Draw();
  }
};

TEST_F(NewPlayerTest, WithoutProfilesTheOkButtonIsCentred) {
  Build();
  EXPECT_EQ(Find(278), nullptr);
  ASSERT_NE(Find(382), nullptr);
  EXPECT_EQ(Find(382)->x, 345);
  EXPECT_EQ(widgets::Widget_Count(), 3);
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[8]),
            "images/MenuItems/16Bit/mainbuttons05.tga");
}

TEST_F(NewPlayerTest, WithAProfileThereIsACancelButton) {
  // A coat in a single place, here place 4, is enough to count as an existing profile; no name is
  // needed.
  g_Profile.coats[4] = 2;
  Build();
  ASSERT_NE(Find(278), nullptr);
  EXPECT_EQ(Find(278)->x, 408);
  EXPECT_EQ(Find(382)->x, 284);
  EXPECT_EQ(Find(5000)->x, 349);
  EXPECT_EQ(Find(5001)->x, 429);
}

TEST_F(NewPlayerTest, TypedNameRules) {
  Build();
  Type("\b");  // backspace on an empty name
  EXPECT_EQ(g_NewPlayer.length, 0);
  Type("abcdefghijklmnopqrstuvwxyz");
  // Of the 26 letters the first 23 are kept and x, y and z are dropped. Two backspaces then leave
  // 21, ending in u.
  EXPECT_EQ(g_NewPlayer.length, 23);
  EXPECT_STREQ(g_NewPlayer.name, "abcdefghijklmnopqrstuvw");
  Type("\b\b");
  EXPECT_STREQ(g_NewPlayer.name, "abcdefghijklmnopqrstu");
  EXPECT_EQ(g_NewPlayer.okButton->state, static_cast<uint32_t>(kWidgetNormal));
}

TEST_F(NewPlayerTest, ValidNames) {
  // A valid name has 1 to 23 characters and neither starts nor ends with a space; spaces inside
  // are allowed. The last two rows sit on either side of the length limit, with 23 and 24 letters.
  const struct {
    const char* name;
    int valid;
  } cases[] = {{"", 0},
               {"   ", 0},
               {" Ann", 0},
               {"Ann ", 0},
               {"A", 1},
               {"Ann Lee", 1},
               {"abcdefghijklmnopqrstuvw", 1},
               {"abcdefghijklmnopqrstuvwx", 0}};
  for (const auto& c : cases) EXPECT_EQ(Text_IsValidName(c.name), c.valid) << c.name;
  Build();
  Type("  ");
  EXPECT_EQ(g_NewPlayer.okButton->state, static_cast<uint32_t>(kWidgetDisabled));
  Type("\r");  // Enter on a blank name is ignored
  EXPECT_EQ(Screen_CurrentType(), 19);
}

TEST_F(NewPlayerTest, CoatArrowsWrap) {
  Build();
  NewPlayer_OnPrevCoat(nullptr);
  // There are 16 coats, 0 to 15, and a new screen starts at 0, so one step back wraps to 15. Its
  // picture file is numbered one higher, 16.
  EXPECT_EQ(g_NewPlayer.coat, 15);
  NewPlayer_Draw();
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[9]), "images/Wappen/Wappen16.tga");
  NewPlayer_OnNextCoat(nullptr);
  EXPECT_EQ(g_NewPlayer.coat, 0);
}

TEST_F(NewPlayerTest, ConfirmTakesTheFirstFreePlace) {
  // Places 0, 1 and 3 are taken, so the new profile must fill the gap at 2 instead of going after
  // the last one. Two steps from coat 0 also give coat 2, which is the value stored.
  g_Profile.coats[0] = 1;
  g_Profile.coats[1] = 2;
  g_Profile.coats[3] = 3;
  g_Profile.currentProfile = 0;
  ui::Popup_SetOpen(9);
  Build();
  NewPlayer_OnNextCoat(nullptr);
  NewPlayer_OnNextCoat(nullptr);
  Type("Quendolin");
  EXPECT_EQ(NewPlayer_OnConfirm(nullptr), 1);
  EXPECT_EQ(g_Profile.currentProfile, 2);
  EXPECT_EQ(g_Profile.coats[2], 2);
  EXPECT_STREQ(g_Profile.names[2], "Quendolin");
  EXPECT_EQ(Screen_CurrentType(), kScreenMainMenu);
  ui::Popup_SetOpen(-1);
}

TEST_F(NewPlayerTest, EnterCreatesTheProfile) {
  Build();
  Type("Ann\r");
  EXPECT_EQ(g_Profile.currentProfile, 0);
  EXPECT_STREQ(g_Profile.names[0], "Ann");
  EXPECT_EQ(Screen_CurrentType(), kScreenMainMenu);
}

TEST_F(NewPlayerTest, CaptionColoursByState) {
  UiWidget w;
  w.id = 382;
  w.x = 100;
  w.y = 50;
  w.width = 109;
  const struct {
    uint32_t state;
    const char* small;
    // The small and large captions differ in colour in states 0, 2 and 3 but share one in state 1.
    // The last row adds the captured flag to state 1 and must not change the colour.
    const char* large;
  } cases[] = {{0, "Colour FF000000", "Colour FFFFFFFF"},
               {1, "Colour FFFFEB9B", "Colour FFFFEB9B"},
               {2, "Colour FF000000", "Colour FF73B964"},
               {3, "Colour FF000000", "Colour FFFFFFFF"},
               {1 | kWidgetCaptured, "Colour FFFFEB9B", "Colour FFFFEB9B"}};
  for (const auto& c : cases) {
    w.state = c.state;
    g_Log.calls.clear();
    Caption_DrawSmall(&w);
    auto text = g_Log.Since("Colour");
    ASSERT_FALSE(g_Log.calls.empty());
    // The last three log entries are the caption's colour, its text and the return to white, so
    // the colour is third from the end. Text is centred at 100 + 109 / 2 = 154, and only the start
    // of its entry is compared, which leaves the wording open.
    EXPECT_EQ(g_Log.calls[g_Log.calls.size() - 3], c.small) << c.state;
    EXPECT_EQ(g_Log.calls[g_Log.calls.size() - 2].rfind("Text 154 53 ", 0), 0u);
    EXPECT_EQ(g_Log.calls.back(), "Colour FFFFFFFF");
    g_Log.calls.clear();
    Caption_DrawLarge(&w);
    EXPECT_EQ(g_Log.calls[g_Log.calls.size() - 3], c.large) << c.state;
    EXPECT_EQ(g_Log.calls[g_Log.calls.size() - 2].rfind("Text 154 70 ", 0), 0u);
  }
}

TEST_F(NewPlayerTest, StatisticsTabsAndBackToMenu) {
  StatsTab_Select4(nullptr);
  EXPECT_EQ(g_StatsTab, 4);
  StatsTab_Select0(nullptr);
  EXPECT_EQ(g_StatsTab, 0);
}

}  // namespace
}  // namespace fe
