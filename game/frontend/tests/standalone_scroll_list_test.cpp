/*
 * Drives the scroll list handlers and the text helpers and checks positions and recorded draw
 * calls. The handlers have no list argument: they work on the global list, and a drag also reads
 * the mouse movement from g_UiMouse. Row and thumb position have to stay in step whichever handler
 * moves them.
 */
#include "game/frontend/standalone_scroll_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/core/renderer_binding.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/frontend/text_helpers.h"
#include "game/widgets/widget_list.h"

namespace fe {
namespace {

class StandaloneListTest : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
  UiWidget thumb;
  ScrollList list;
  void SetUp() override {
    thumb.x = 500;
    thumb.y = 100;
    thumb.width = 19;
    thumb.height = 10;
    list.thumb = &thumb;
    // Ten entries with seven visible leave three steps over 41 pixels, about 13.67 pixels a row;
    // the thumb runs from y 100 to 141.
    list.thumbOrigin = 100;
    list.scrollRange = 41;
    list.count = 10;
    list.visibleRows = 7;
    g_StandaloneScrollList = &list;
  }
  void TearDown() override { g_StandaloneScrollList = nullptr; }
  void Drag(int dy) {
    g_UiMouse.dy = dy;
    StandaloneList_OnDragThumb(&thumb);
  }
};

TEST_F(StandaloneListTest, StepsStopAtTheEndsAndPlaceTheThumb) {
  StandaloneList_OnStepUp(nullptr);
  EXPECT_EQ(list.first, 0);
  EXPECT_EQ(thumb.y, 100);
  for (int i = 0; i < 5; ++i) StandaloneList_OnStepDown(nullptr);
  EXPECT_EQ(list.first, 3);
  EXPECT_EQ(thumb.y, 141);
  StandaloneList_OnStepUp(nullptr);
  EXPECT_EQ(list.first, 2);
  EXPECT_EQ(thumb.y, 100 + 41 * 2 / 3);
}

TEST_F(StandaloneListTest, NothingToScroll) {
  // With as many visible rows as entries there are zero steps, so neither a row nor a thumb
  // position can be derived by division.
  list.count = 7;
  StandaloneList_OnStepDown(nullptr);
  Drag(10);
  EXPECT_EQ(list.first, 0);
  EXPECT_EQ(thumb.y, 100);
}

TEST_F(StandaloneListTest, DragFollowsTheMouseInsideTheTrack) {
  Drag(-1);  // above the origin: dropped
  EXPECT_EQ(thumb.y, 100);
  EXPECT_EQ(list.first, 0);
  Drag(13);
  EXPECT_EQ(thumb.y, 113);
  EXPECT_EQ(list.first, 0);  // 13 / (41 / 3) = 0.95
  Drag(1);
  EXPECT_EQ(thumb.y, 114);
  EXPECT_EQ(list.first, 1);  // 14 / (41 / 3) = 1.02
  Drag(100);                 // past the end: dropped, no snap
  EXPECT_EQ(thumb.y, 114);
  Drag(27);
  EXPECT_EQ(thumb.y, 141);
  EXPECT_EQ(list.first, 3);
}

TEST_F(StandaloneListTest, WithoutAListNothingHappens) {
  g_StandaloneScrollList = nullptr;
  StandaloneList_OnStepDown(nullptr);
  Drag(5);
  StandaloneList_OnThumbReleased(nullptr);
  EXPECT_EQ(thumb.y, 100);
}

TEST(TextHelpers, DrawClipped) {
  fetest::Fixture fixture;  // the stand-in font: 10 pixels a character
  // Six characters need 60 pixels: 60 draws the text whole, 59 loses one character, and 5 leaves
  // nothing to draw.
  Text_DrawClipped(5, 6, "abcdef", 60);
  Text_DrawClipped(5, 7, "abcdef", 59);
  Text_DrawClipped(5, 8, "abcdef", 5);
  const std::vector<std::string> expected = {"Text 5 6 abcdef", "Text 5 7 abcde"};
  EXPECT_EQ(fetest::g_Log.calls, expected);
  // Only the first 1022 characters of a too wide text are considered.
  static std::vector<size_t> drawn;
  // A lambda without captures can reach this list because it is static; it outlives one run of the
  // test and is therefore emptied.
  drawn.clear();
  g_RendererSlots.prs_DrawText = [](int, int, const char* text) {
    drawn.push_back(std::strlen(text));
  };
  const std::string wide(2000, 'w');
  // The text is 20000 pixels wide, so both calls shorten it. The 1022 characters kept take 10220
  // pixels, which fits 15000 but not 10215, where one more character has to go.
  Text_DrawClipped(0, 0, wide.c_str(), 15000);
  Text_DrawClipped(0, 0, wide.c_str(), 10215);
  EXPECT_EQ(drawn, (std::vector<size_t>{1022, 1021}));
}

TEST(TextHelpers, PrefixIsClamped) {
  fetest::Fixture fixture;
  Text_DrawPrefix(1, 2, "abc", -3);
  Text_DrawPrefix(1, 2, "abc", 2);
  Text_DrawPrefix(1, 2, "abc", 9);
  const std::vector<std::string> expected = {"Text 1 2 ab", "Text 1 2 abc"};
  EXPECT_EQ(fetest::g_Log.calls, expected);
}

TEST(TextHelpers, CopyIsBoundedToANameField) {
  char field[24];
  std::memset(field, 'x', sizeof field);
  Text_Copy("", field);
  EXPECT_EQ(field[0], '\0');
  // An empty name writes just the terminator and leaves the rest of the field as it was.
  EXPECT_EQ(field[1], 'x');
  Text_Copy("Quendel", field);
  EXPECT_STREQ(field, "Quendel");
  Text_Copy("a name that is much longer than any field", field);
  EXPECT_EQ(std::strlen(field), 23u);
}

}  // namespace
}  // namespace fe
