// The popup panel on its own: laid out from what the caller hands in, rows answering the
// caller's callbacks, scroll steps handed back and refused at the ends or too soon, and the
// widgets forgotten once the list is emptied.
#include <gtest/gtest.h>

#include "game/widgets/popup_panel.h"

namespace widgets {
namespace {

constexpr int kRows = 8;
// The row whose hover callback ran last; -1 while none has.
int g_Hovered = -1;

// A callback receives only its widget, not a row number, so each row gets its own instantiation
// with the number fixed as R.
template <int R>
int Hover(UiWidget*) {
  g_Hovered = R;
  return 0;
}
int Scroll(UiWidget*) { return 0; }

const UiWidgetCallback kHover[kRows] = {&Hover<0>, &Hover<1>, &Hover<2>, &Hover<3>,
                                        &Hover<4>, &Hover<5>, &Hover<6>, &Hover<7>};

PopupPanelHandlers Handlers() {
  PopupPanelHandlers h;
  h.rowHover = kHover;
  h.rowClick = kHover;
  h.rowHandlers = kRows;
  // The scroll callbacks do nothing because the tests call the panel's scroll functions directly.
  h.scrollUp = h.scrollDown = h.frameButton = &Scroll;
  return h;
}

class PopupPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_PopupPanel = PopupPanel{};
    g_Hovered = -1;
  }
  void TearDown() override {
    PopupPanel_Clear();
    g_PopupPanel = PopupPanel{};
  }
};

TEST_F(PopupPanelTest, BuildsFromTheLayoutItIsHanded) {
  struct Case {
    int rows;
    int shift;
    bool frame;
    int widgets;
  };
  // Three rows and the frame button make 4 widgets. Eight rows show only six, which with the two
  // arrows and no frame button make 8. No rows leave the frame button alone.
  for (const Case& c : {Case{3, 0, true, 4}, Case{kRows, -112, false, 8}, Case{0, 0, true, 1}}) {
    SCOPED_TRACE(c.rows);
    PopupPanel_Clear();
    PopupPanel_AddWidgets({c.rows, c.shift, c.frame}, Handlers());
    EXPECT_EQ(Widget_Count(), c.widgets);
    EXPECT_EQ(g_PopupPanel.frameButton != nullptr, c.frame);
    EXPECT_EQ(g_PopupPanel.upArrow != nullptr, c.rows > kPanelVisibleRows);
    const int visible = PopupPanel_VisibleRows(c.rows);
    for (int i = 0; i < kPanelVisibleRows; ++i) {
      // An assertion that stops the test, since the lines below dereference the widget.
      ASSERT_EQ(g_PopupPanel.rowWidgets[i] != nullptr, i < visible);
      if (i >= visible) continue;
      // The shift moves the whole column: -112 puts the rows at x 155.
      EXPECT_EQ(g_PopupPanel.rowWidgets[i]->x, 267 + c.shift);
      EXPECT_EQ(g_PopupPanel.rowWidgets[i]->y,
                PopupPanel_FirstRowY(visible) + i * PopupPanel_RowSpacing(visible));
    }
  }
  EXPECT_EQ(PopupPanel_RowSpacing(6), 40);
  EXPECT_EQ(PopupPanel_RowSpacing(0), 0);
}

TEST_F(PopupPanelTest, ScrollStepsAreHandedBackAndTheRowsFollowThem) {
  PopupPanel_Clear();
  PopupPanel_AddWidgets({kRows, 0, true}, Handlers());
  EXPECT_FALSE(PopupPanel_ScrollDown(0, kRows, Handlers()).moved);  // too soon
  PopupPanel_Tick(1.0f);
  const PopupScroll down = PopupPanel_ScrollDown(0, kRows, Handlers());
  ASSERT_TRUE(down.moved);
  EXPECT_EQ(down.offset, 1);
  // The topmost widget now stands for list row 1, so its hover callback must be the second of the
  // array.
  g_PopupPanel.rowWidgets[0]->hover(g_PopupPanel.rowWidgets[0]);
  EXPECT_EQ(g_Hovered, 1);
  // Lets the delay pass again, so that the two refusals below come from the ends of the list and
  // not from the timing.
  PopupPanel_Tick(1.0f);
  // Eight rows with six visible make 2 the last offset.
  EXPECT_EQ(PopupPanel_ScrollDown(2, kRows, Handlers()).moved, false);  // already at the end
  EXPECT_EQ(PopupPanel_ScrollUp(0, Handlers()).moved, false);           // already at the top
  const PopupScroll up = PopupPanel_ScrollUp(2, Handlers());
  EXPECT_TRUE(up.moved);
  EXPECT_EQ(up.offset, 1);
  // Offset 1 could still go up to 0; only the step just taken stands in the way.
  EXPECT_FALSE(PopupPanel_ScrollUp(1, Handlers()).moved);  // within a step of the last
}

TEST_F(PopupPanelTest, WidgetsAreForgottenOnceTheListIsEmptied) {
  PopupPanel_Clear();
  PopupPanel_AddWidgets({kRows, 0, true}, Handlers());
  // No time passes in either tick, so it is the emptied list alone that makes the second one drop
  // the pointers.
  PopupPanel_Tick(0.0f);
  EXPECT_NE(g_PopupPanel.frameButton, nullptr);
  Widget_ClearAll();
  PopupPanel_Tick(0.0f);
  EXPECT_EQ(g_PopupPanel.frameButton, nullptr);
  EXPECT_EQ(g_PopupPanel.downArrow, nullptr);
  EXPECT_EQ(g_PopupPanel.rowWidgets[0], nullptr);
}

}  // namespace
}  // namespace widgets
