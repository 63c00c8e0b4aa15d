// The widget list: defaults, the dispatch's press, release, slide and repeat cases, the texel
// test, input switched off, pause, and a callback that empties the list mid-pass.
#include <gtest/gtest.h>

#include <cstring>

#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/ui/tests/ui_test_support.h"
#include "game/widgets/widget_list.h"
#include "tools/testkit/screen_type.h"

namespace widgets {
namespace {

// The dispatch takes plain function pointers with no user data, so the counts sit in globals that
// SetUp zeroes before each test.
struct Calls {
  int hover = 0, press = 0, click = 0;
};
Calls g_A, g_B;

int HoverA(UiWidget*) { return ++g_A.hover, 0; }
int PressA(UiWidget*) { return ++g_A.press, 0; }
int ClickA(UiWidget*) { return ++g_A.click, 0; }
int PressB(UiWidget*) { return ++g_B.press, 0; }
int ClickB(UiWidget*) { return ++g_B.click, 0; }
// A row that opens its panel and ends the pass, keeping the list.
int ClickAndEndThePass(UiWidget*) { return ++g_A.click, 1; }
// Switches the screen as many callbacks do, and says it did not.
int ClearAndReturnZero(UiWidget*) {
  // Count first, then clear: Widget_ClearAll deletes the very widget this callback was called for,
  // so nothing may touch it afterwards. Only the changed generation tells the dispatch.
  ++g_A.press;
  Widget_ClearAll();
  return 0;
}

class WidgetListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_A = {};
    g_B = {};
  }
  // Widget_Add puts the new widget at the head, so of two overlapping areas the one made later is
  // hit. The list owns it from then on and deletes it when it is unlinked or cleared.
  UiWidget* Area(int kind, int x, int y, int id) {
    UiWidget* w = Widget_Create();
    w->kind = kind;
    w->x = x;
    w->y = y;
    w->width = 100;
    w->height = 20;
    w->id = id;
    Widget_Add(w);
    return w;
  }
  void Move(int x, int y) {
    g_UiMouse.x = x;
    g_UiMouse.y = y;
    Widget_HandleMouse();
  }
  // Bit 0 is the left button. Calling this again while it is held is one more held pass, not a new
  // press.
  void Down() {
    g_UiMouse.buttons |= 1;
    Widget_HandleMouse();
  }
  void Up() {
    g_UiMouse.buttons &= ~1u;
    Widget_HandleMouse();
  }
  uitest::Fixture fixture;
};

TEST_F(WidgetListTest, CreateSetsTheDefaultsAndTheMainMenuSamples) {
  SetScreenTypeForTest(2);
  UiWidget* w = Widget_Create();
  EXPECT_EQ(w->state, 0u);
  EXPECT_EQ(w->next, nullptr);
  EXPECT_EQ(w->id, -1);
  EXPECT_EQ(w->tooltipId, -1);
  EXPECT_EQ(w->lastActionTime, 0u);
  EXPECT_EQ(w->hoverSample, kSampleHover);
  EXPECT_EQ(w->pressSample, kSampleClick);
  EXPECT_EQ(w->click, nullptr);
  delete w;
  SetScreenTypeForTest(9);
  w = Widget_Create();
  EXPECT_EQ(w->hoverSample, kSampleMenuHover);
  EXPECT_EQ(w->pressSample, kSampleMenuClick);
  delete w;
}

TEST_F(WidgetListTest, NewestIsHitFirstAndClearAllResetsTheMouseState) {
  UiWidget* a = Area(kWidgetHotArea, 0, 0, 1);
  UiWidget* b = Area(kWidgetHotArea, 0, 0, 2);
  EXPECT_EQ(g_WidgetList.head, b);
  EXPECT_EQ(b->next, a);
  Move(10, 10);
  EXPECT_EQ(g_WidgetList.current, b);
  EXPECT_EQ(b->state, kWidgetHover);
  g_WidgetList.rightDragHook = [] {};
  g_UiMouse.buttons = 3;
  const uint32_t generation = g_WidgetList.generation;
  Widget_ClearAll();
  EXPECT_EQ(g_WidgetList.head, nullptr);
  EXPECT_EQ(g_WidgetList.current, nullptr);
  EXPECT_EQ(g_UiMouse.buttons, 0u);
  EXPECT_EQ(g_WidgetList.rightDragHook, nullptr);
  EXPECT_EQ(g_WidgetList.tooltipId, -1);
  EXPECT_EQ(g_WidgetList.lastHoverSoundId, -1);
  // The check is for a change, not a value: a running pass only compares the generation with the
  // one it started from.
  EXPECT_NE(g_WidgetList.generation, generation);
}

TEST_F(WidgetListTest, AWidgetMovedToTheHeadIsHitFirstAndTheOthersKeepTheirOrder) {
  UiWidget* a = Area(kWidgetHotArea, 0, 0, 1);
  UiWidget* b = Area(kWidgetHotArea, 0, 0, 2);
  UiWidget* c = Area(kWidgetHotArea, 0, 0, 3);
  // A move frees nothing, so the generation has to stay the same, or a running pass would end for
  // no reason.
  const uint32_t generation = g_WidgetList.generation;
  // The list runs c, b, a before the move and a, c, b after it.
  Widget_MoveToHead(a);
  EXPECT_EQ(g_WidgetList.head, a);
  EXPECT_EQ(a->next, c);
  EXPECT_EQ(c->next, b);
  EXPECT_EQ(b->next, nullptr);
  Widget_MoveToHead(a);  // already there
  UiWidget stranger;
  Widget_MoveToHead(&stranger);  // not in the list
  Widget_MoveToHead(nullptr);
  EXPECT_EQ(g_WidgetList.head, a);
  EXPECT_EQ(Widget_Count(), 3);
  EXPECT_EQ(g_WidgetList.generation, generation);
  Move(10, 10);
  EXPECT_EQ(g_WidgetList.current, a);
}

TEST_F(WidgetListTest, PressMoveOffReleaseClicksNothingAndMovingBackClicksOnce) {
  UiWidget* a = Area(kWidgetHotArea, 0, 0, 1);
  a->press = &PressA;
  a->click = &ClickA;
  Move(10, 10);
  Down();
  EXPECT_EQ(g_A.press, 1);
  // The captured bit joined with kWidgetPressed: outside a drag, the one state whose release
  // counts as a click.
  EXPECT_EQ(a->state, 0x80000002u);
  // The hit test finds nothing, so SettleOld keeps the widget as current with the captured bit
  // alone, which lets it take the press back later.
  Move(300, 300);
  EXPECT_EQ(a->state, 0x80000000u);
  EXPECT_EQ(g_WidgetList.current, a);
  Move(10, 10);  // back on while held: pressed again without a second press
  EXPECT_EQ(a->state, 0x80000002u);
  EXPECT_EQ(g_A.press, 1);
  Up();
  EXPECT_EQ(g_A.click, 1);

  Down();
  Move(300, 300);
  // Outside a drag EndPress clicks only a pressed and captured widget. This one is merely
  // captured, so no callback runs and SettleOld returns it to normal.
  Up();
  EXPECT_EQ(g_A.click, 1);  // released off the widget
  EXPECT_EQ(a->state, kWidgetNormal);
}

TEST_F(WidgetListTest, SlidingOntoAnotherLeavesTheFirstCapturedAndTheSecondQuiet) {
  UiWidget* a = Area(kWidgetHotArea, 0, 0, 1);
  UiWidget* b = Area(kWidgetHotArea, 0, 40, 2);
  a->press = &PressA;
  a->click = &ClickA;
  b->press = &PressB;
  b->click = &ClickB;
  Move(10, 10);
  Down();
  // The pointer is now on b, whose rows are 40 to 59, but a still holds the press: TakePointer
  // marks a captured, makes it current and ends the pass before b changes.
  Move(10, 50);
  EXPECT_EQ(a->state, 0x80000000u);
  EXPECT_EQ(b->state, kWidgetNormal);
  EXPECT_EQ(g_WidgetList.current, a);
  Up();
  EXPECT_EQ(g_A.click, 0);
  EXPECT_EQ(g_B.click, 0);
  EXPECT_EQ(g_B.press, 0);
}

// A row whose click ends the pass, then the pointer's way to a button with the motion between
// (as the X server sends it): the row is clicked once, and the first press on the button is the
// button's.
TEST_F(WidgetListTest, AClickThatEndsThePassFiresOnceAndTheNextPressIsTaken) {
  UiWidget* row = Area(kWidgetHotArea, 0, 0, 1);
  UiWidget* plus = Area(kWidgetHotArea, 200, 0, 2);
  row->click = &ClickAndEndThePass;
  plus->press = &PressB;
  plus->click = &ClickB;
  Move(10, 10);
  Down();
  // The result 1 ends the pass inside EndPress, before the hit test, so the hover seen below was
  // set by Release.
  Up();
  EXPECT_EQ(g_A.click, 1);
  EXPECT_EQ(row->state, kWidgetHover);
  Move(12, 10);  // still on the row
  // x 150 lies in the gap between the row, 0 to 99, and the button, 200 to 299. With no hit,
  // SettleOld drops the row's hover.
  Move(150, 10);
  Move(210, 10);
  EXPECT_EQ(g_A.click, 1);
  EXPECT_EQ(row->state, kWidgetNormal);
  EXPECT_EQ(plus->state, kWidgetHover);
  Down();
  EXPECT_EQ(g_B.press, 1);
  Up();
  EXPECT_EQ(g_B.click, 1);
  EXPECT_EQ(g_A.click, 1);
}

TEST_F(WidgetListTest, RepeatButtonRepeatsAfterAThirdOfASecondThenEveryTenth) {
  UiWidget* a = Area(kWidgetRepeatButton, 0, 0, 1);
  uitest::g_Recorded.texels.assign(100 * 20, 0xFF000000u);
  uitest::g_Recorded.texelWidth = 100;
  uitest::g_Recorded.texelHeight = 20;
  a->press = &PressA;
  Move(10, 10);
  Down();
  EXPECT_EQ(g_A.press, 1);
  // Set after the press, which zeroes the timer; each further pass then adds one sixteenth of a
  // second.
  g_Clock.frameSeconds = 0.0625f;
  struct Step {
    int frames;
    int presses;
  };
  // 0.3125 s held: not yet; 0.375: the first repeat (timer 0.275); 0.3375 no; 0.4 the next.
  const Step steps[] = {{5, 1}, {1, 2}, {1, 2}, {1, 3}, {1, 4}};
  // The last step holds because a repeat subtracts 0.1 instead of zeroing the timer: 0.4 leaves
  // 0.3, and 0.3625 is over the 0.35 limit again, so two passes in a row repeat.
  for (const Step& s : steps) {
    for (int i = 0; i < s.frames; ++i) Widget_HandleMouse();
    EXPECT_EQ(g_A.press, s.presses);
  }
  Up();
  EXPECT_EQ(g_WidgetList.repeatTimer, 0.0f);
}

TEST_F(WidgetListTest, ButtonsHitOnlyOpaqueTexelsAndPlayTheirSamplesOnce) {
  SetScreenTypeForTest(2);
  UiWidget* a = Area(kWidgetButton, 0, 0, 7);
  a->sourceX = 0;
  uitest::g_Recorded.texelWidth = 100;
  uitest::g_Recorded.texelHeight = 20;
  uitest::g_Recorded.texels.assign(100 * 20, 0xFF000000u);
  // Row 10, column 50. The colour is white and only the alpha is zero, so the miss has to come
  // from the alpha.
  uitest::g_Recorded.texels[10 * 100 + 50] = 0x00FFFFFFu;  // one transparent texel
  Move(10, 10);
  EXPECT_EQ(a->state, kWidgetHover);
  Move(12, 10);
  ASSERT_EQ(fixture.sound.samples, std::vector<int>({66}));
  Move(50, 10);
  EXPECT_EQ(a->state, kWidgetNormal);
  EXPECT_EQ(g_WidgetList.lastHoverSoundId, -1);
  Move(10, 10);  // after a transparent texel the sample plays again
  EXPECT_EQ(fixture.sound.samples, std::vector<int>({66, 66}));
  // The first held pass plays the press sample; the second finds id 7 in lastPressSoundId and
  // stays quiet.
  Down();
  Down();
  EXPECT_EQ(fixture.sound.samples, std::vector<int>({kSampleHover, kSampleHover, kSampleClick}));
  EXPECT_EQ(uitest::g_Recorded.locks, uitest::g_Recorded.unlocks);

  UiWidget* quiet = Area(kWidgetButton, 0, 100, -1);
  // The release puts lastPressSoundId back to -1, which equals this widget's id, so the held pass
  // sees nothing new to play.
  Up();
  Move(10, 110);
  Down();
  EXPECT_EQ(g_WidgetList.current, quiet);
  EXPECT_EQ(fixture.sound.samples.size(), 3u);  // id -1 plays nothing
}

// The sheet is read by the lock's pixel format at both depths; the rectangle is wider than the
// 60-texel sheet, and a pointer past the sheet's edge is never read.
TEST_F(WidgetListTest, TexelTestReadsTheLocksPixelFormat) {
  uint32_t palette[256] = {};
  palette[1] = 0xFF102030u;  // index 0 stays transparent
  struct Case {
    const char* name;
    int bytes, format, pitch;
    uint32_t opaque, clear;
    bool clearHits;  // no alpha in the format, or rows too short: the rectangle decides
  };
  const Case cases[] = {
      {"argb8888 padded", 4, PRS_PIXEL_ARGB8888, 256, 0xFF000000u, 0x00FFFFFFu, false},
      {"argb4444", 2, PRS_PIXEL_ARGB4444, 120, 0xF000u, 0x0FFFu, false},
      {"argb1555 padded", 2, PRS_PIXEL_ARGB1555, 128, 0x8000u, 0x7FFFu, false},
      {"rgb565", 2, PRS_PIXEL_RGB565, 120, 0xFFFFu, 0x0000u, true},
      {"rgb555", 2, PRS_PIXEL_RGB555, 120, 0x7FFFu, 0x0000u, true},
      {"rows too short", 2, PRS_PIXEL_ARGB4444, 100, 0xF000u, 0x0000u, true},
      {"palettised", 1, PRS_PIXEL_P8, 60, 1u, 0u, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Widget_ClearAll();
    UiWidget* a = Area(kWidgetButton, 0, 0, 7);
    uitest::RecordedRenderer& r = uitest::g_Recorded;
    r.texels.clear();
    r.texelWidth = 60;
    r.texelHeight = 20;
    r.texelPitch = c.pitch;
    r.texelBytesPerPixel = c.bytes;
    r.texelFormat = c.format;
    r.texelPalette = palette;
    // The extra 240 bytes serve the case with short rows: at pitch 100 the last row starts at 1900
    // and its 60 two-byte texels end at 2020, past 100 * 20.
    r.otherTexels.assign(static_cast<size_t>(c.pitch) * 20 + 60 * 4, 0);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 60; ++x) {
        const uint32_t v = x == 50 && y == 10 ? c.clear : c.opaque;
        // Copies the first bytes of v, which hold its low part on a little-endian machine; memcpy
        // also makes the alignment of the address irrelevant.
        std::memcpy(&r.otherTexels[static_cast<size_t>(y) * c.pitch + x * c.bytes], &v,
                    static_cast<size_t>(c.bytes));
      }
    }
    Move(10, 10);
    EXPECT_EQ(a->state, kWidgetHover);
    Move(50, 10);
    // At pitch 100 and 2 bytes a texel, a row holds 50 texels, fewer than the 60 claimed, so that
    // case goes by the rectangle even though its format has alpha.
    EXPECT_EQ(a->state, c.clearHits ? kWidgetHover : kWidgetNormal);
    Move(80, 10);  // inside the rectangle, past the sheet
    EXPECT_EQ(a->state, kWidgetNormal);
    Move(10, 25);  // below the rectangle
    EXPECT_EQ(a->state, kWidgetNormal);
  }
  EXPECT_EQ(uitest::g_Recorded.locks, uitest::g_Recorded.unlocks);
}

TEST_F(WidgetListTest, InputSwitchedOffRunsNoCallbackAndDropsTheHover) {
  UiWidget* a = Area(kWidgetHotArea, 0, 0, 1);
  a->hover = &HoverA;
  a->press = &PressA;
  Move(10, 10);
  EXPECT_EQ(g_A.hover, 1);
  // The dispatch now skips the hit test, and SettleOld sets the widget that had the hover back to
  // normal.
  g_Game.widgetInput = 0;
  Move(11, 10);
  EXPECT_EQ(a->state, kWidgetNormal);
  Down();
  EXPECT_EQ(g_A.press, 0);
  EXPECT_EQ(g_A.hover, 1);
}

TEST_F(WidgetListTest, WhilePausedOnlyTheBriefingAndTutorialTakeTheMouse) {
  UiWidget* a = Area(kWidgetHotArea, 0, 0, 1);
  a->hover = &HoverA;
  g_Game.pauseFlag = 1;
  for (int type : {2, 9, 18, 11}) {
    SetScreenTypeForTest(static_cast<uint8_t>(type));
    // The pointer stays put, yet a pass that gets through calls hover again, so the count equals
    // the number of screen types let through.
    Move(10, 10);
  }
  EXPECT_EQ(g_A.hover, 2);
}

TEST_F(WidgetListTest, DragHandleDragsWithoutPressOnTheGrabThenPressesEveryPass) {
  UiWidget* a = Area(kWidgetDragHandle, 0, 0, 1);
  a->press = &PressA;
  a->click = &ClickA;
  Move(10, 10);
  // StartPress begins the drag and returns without calling press, so the count is still 0.
  Down();
  EXPECT_EQ(g_UiMouse.dragMode, 2);
  EXPECT_EQ(g_A.press, 0);
  // While dragMode is 2 a held pass ends in HoldPress after one press call, before the hit test.
  Widget_HandleMouse();
  Widget_HandleMouse();
  EXPECT_EQ(g_A.press, 2);
  Up();
  EXPECT_EQ(g_UiMouse.dragMode, 0);
  EXPECT_EQ(g_A.click, 1);
}

TEST_F(WidgetListTest, ACallbackThatEmptiesTheListEndsThePassWhateverItReturns) {
  UiWidget* a = Area(kWidgetHotArea, 0, 0, 1);
  a->press = &ClearAndReturnZero;
  Move(10, 10);
  Down();  // under the sanitizers a write into the freed widget would fail here
  EXPECT_EQ(g_A.press, 1);
  EXPECT_EQ(g_WidgetList.head, nullptr);
  EXPECT_EQ(g_WidgetList.current, nullptr);
}

TEST_F(WidgetListTest, DrawAllDrawsTheFrameOfTheStateAndSkipsHotAreas) {
  UiWidget* area = Area(kWidgetHotArea, 0, 0, 1);
  UiWidget* b = Area(kWidgetButton, 5, 6, 2);
  b->sourceX = 3;
  b->sourceY = 4;
  // The drawing masks off the captured bit, which leaves frame 2, so a held widget shows its
  // pressed picture.
  b->state = 0x80000002u;
  (void)area;
  Widget_DrawAll();
  ASSERT_EQ(uitest::g_Recorded.rects.size(), 1u);
  const auto& r = uitest::g_Recorded.rects[0];
  EXPECT_EQ(r.srcX, 3);
  EXPECT_EQ(r.srcY, 4 + 2 * 20);
  EXPECT_EQ(r.dstX, 5);
  EXPECT_EQ(r.dstY, 6);
  // Frames run from 0 to kWidgetDisabled, which is 3; a higher one draws nothing.
  b->state = 7;
  uitest::g_Recorded.rects.clear();
  Widget_DrawAll();
  EXPECT_TRUE(uitest::g_Recorded.rects.empty());
}

}  // namespace
}  // namespace widgets
