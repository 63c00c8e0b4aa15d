#include "game/frontend/drop_down_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/frontend/setup_lists.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/sound_hooks.h"
#include "game/widgets/widget_list.h"

namespace fe {
namespace {

// Keeps the sample numbers in the order they were asked for, so a test can count sounds without
// playing one.
class SampleRecorder : public SoundHooks {
 public:
  std::vector<int> samples;
  void Sound_PlaySample(int sample) override { samples.push_back(sample); }
};

// The fixture member is constructed before SetUp runs, so its clearing of the widget list comes
// before the catcher is created and cannot remove it.
class DropDownListTest : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
  SampleRecorder sound;
  std::vector<DropDownList*> made;

  void SetUp() override {
    Sound_InstallHooks(&sound);
    // Tests run as host unless they change this. SetupEditRules shows the difference: a host opens
    // slot list 3 without the editable flag, a client does not.
    g_LobbyHost = 1;
    g_ListCatcher = nullptr;
    ListCatcher_Create(kSetupListCatcherId, SetupList_OnToggle);
  }
  void TearDown() override {
    for (DropDownList* list : made) {
      // Clears the table entry before the list is freed, so that g_Setup keeps no pointer to it.
      // The range test keeps ids outside the table from being used as an index.
      if (list->id >= 0 && list->id < kSetupLists) g_Setup.lists[list->id] = nullptr;
      DropList_Free(list);
    }
    widgets::Widget_ClearAll();
    g_ListCatcher = nullptr;
    g_ScenarioLists[0] = g_ScenarioLists[1] = nullptr;
    g_ScenarioListHooks = ScenarioListHooks{};
    g_LobbyHost = 0;
    // The recorder is a member of the test object and dies with it, so the hook has to go while it
    // still exists.
    Sound_InstallHooks(nullptr);
  }

  // A set-up list of n items "Item0".. at (100, 50), 150 wide, registered at its id.
  DropDownList* Make(int id, int n, int openHeight, int state = kListClosed,
                     bool scenario = false) {
    // Position, requested height and item count are set before the creation calls, which derive
    // the rows, the scroll range and the final openHeight from them.
    DropDownList* list = DropList_Alloc();
    list->id = id;
    list->state = state;
    list->x = 100;
    list->y = 50;
    list->width = 150;
    list->openHeight = openHeight;
    list->selection = 0;
    for (int i = 0; i < n; ++i) list->list.items.push_back("Item" + std::to_string(i));
    // The count is kept apart from items.size(): an item added past it can be the header's text
    // but gets no row, which HeaderTextAndPlaceholder relies on.
    list->list.count = n;
    // Both kinds of list share this table by id, so a set-up list and a scenario list in one test
    // need different ids.
    g_ScrollListTable[id] = &list->list;
    if (scenario) {
      g_ScenarioLists[id] = list;
    } else {
      g_Setup.lists[id] = list;
    }
    // The 7 ends up as the tooltipId of the rows, which WidgetsOfAList checks.
    DropList_Create(list, 7);
    if (scenario) {
      ScenarioList_CreateHeader(list, 7);
    } else {
      DropList_CreateHeader(list, 7);
    }
    made.push_back(list);
    return list;
  }
};

// The table fits a row pitch of 15 pixels: a height of 83 holds 83 / 15 = 5 rows and 200 holds 13.
// With fewer items the box shrinks to 15 * items + 6, so two items give 36 and none give 6, while
// five items fill it and keep 83. The range is the requested height less 60, even when the box
// shrinks, and the bar appears once there are more items than rows.
TEST_F(DropDownListTest, BoxSizes) {
  const struct {
    int items, height, rows, openHeight, range;
    bool bar;
  } cases[] = {
      {2, 83, 2, 36, 23, false}, {11, 83, 5, 83, 23, true}, {29, 200, 13, 200, 140, true},
      {5, 83, 5, 83, 23, false}, {0, 83, 0, 6, 23, false},
  };
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    // The lists of earlier cases stay registered until TearDown, so each case takes a new id.
    DropDownList* list = Make(id++, c.items, c.height);
    EXPECT_EQ(list->list.visibleRows, c.rows);
    EXPECT_EQ(list->openHeight, c.openHeight);
    EXPECT_EQ(list->list.scrollRange, c.range);
    EXPECT_EQ(list->hasScrollBar != 0, c.bar);
    EXPECT_EQ(list->headerHeight, 26);
    EXPECT_EQ(static_cast<int>(list->rows.size()), c.rows);
    EXPECT_EQ(list->list.thumb != nullptr, c.bar);
  }
}

// Below the 26-pixel header the open box starts at Y 76. The lower arrow ends on the bottom edge
// of the box, 76 + 83 - 26 = 133, and the rows give up 26 pixels of the width to the scroll bar,
// 150 - 26 = 124.
TEST_F(DropDownListTest, WidgetsOfAList) {
  DropDownList* list = Make(3, 11, 83);
  const UiWidget* thumb = list->list.thumb;
  EXPECT_EQ(thumb->x, 100 + 150 - 23);
  EXPECT_EQ(thumb->y, 50 + 26 + 24);
  EXPECT_EQ(list->list.thumbOrigin, thumb->y);
  // The thumb exists while the list is closed, but disabled and as a plain hot area. Opening turns
  // it into a drag handle and closing turns it back, as OpenCloseAndSwitch checks.
  EXPECT_EQ(thumb->state, static_cast<uint32_t>(kWidgetDisabled));
  EXPECT_EQ(thumb->kind, kWidgetHotArea);
  EXPECT_EQ(list->list.upArrow->y, 76);
  EXPECT_EQ(list->list.downArrow->y, 50 + 26 + 83 - 26);
  EXPECT_EQ(list->header->width, 150);
  EXPECT_EQ(list->header->pressSample, kSamplePopupOpen);
  EXPECT_EQ(list->arrow->kind, kWidgetButton);
  EXPECT_EQ(list->arrow->x, 224);
  EXPECT_EQ(list->rows[2]->id, 2);
  EXPECT_EQ(list->rows[2]->y, 50 + 26 + 30);
  EXPECT_EQ(list->rows[2]->width, 124);
  EXPECT_EQ(list->rows[2]->pressSample, kSamplePopupChoose);
  EXPECT_EQ(list->rows[2]->tooltipId, 7);

  DropDownList* scenario = Make(1, 4, 83, kListEmpty, true);
  // A scenario header stops 26 pixels short of the list's right edge, where a set-up header takes
  // the full 150.
  EXPECT_EQ(scenario->header->width, 124);
  EXPECT_EQ(scenario->rows[0]->width, 121);
  EXPECT_EQ(scenario->arrow->kind, kWidgetHotArea);  // an empty list's arrow is not drawn
}

TEST_F(DropDownListTest, OpenCloseAndSwitch) {
  DropDownList* a = Make(0, 11, 83);
  DropDownList* b = Make(1, 3, 83);
  SetupList_OnToggle(a->header);
  EXPECT_EQ(OpenDropList(), a);
  EXPECT_EQ(a->state, kListOpen);
  // The catcher is enabled exactly while a list is open, so that a click beside the list reaches
  // it.
  EXPECT_EQ(g_ListCatcher->state, static_cast<uint32_t>(kWidgetNormal));
  EXPECT_EQ(a->list.thumb->kind, kWidgetDragHandle);
  EXPECT_EQ(a->rows[0]->state, 1u);
  // Another list's header switches straight to it.
  SetupList_OnToggle(b->header);
  EXPECT_EQ(OpenDropList(), b);
  EXPECT_EQ(a->state, kListClosed);
  EXPECT_EQ(a->rows[0]->state, static_cast<uint32_t>(kWidgetDisabled));
  // The switch leaves the catcher enabled, since one list is still open.
  EXPECT_EQ(g_ListCatcher->state, static_cast<uint32_t>(kWidgetNormal));
  // The open list's own arrow closes it.
  SetupList_OnToggle(b->arrow);
  EXPECT_EQ(OpenDropList(), nullptr);
  EXPECT_EQ(b->state, kListClosed);
  EXPECT_EQ(g_ListCatcher->state, static_cast<uint32_t>(kWidgetDisabled));
  // A click beside the open list closes it.
  SetupList_OnToggle(a->arrow);
  SetupList_OnToggle(g_ListCatcher);
  EXPECT_EQ(OpenDropList(), nullptr);
  EXPECT_EQ(a->state, kListClosed);
  EXPECT_EQ(a->list.thumb->kind, kWidgetHotArea);
}

// A refused toggle must have no side effect: clicking a disabled or an empty list neither opens it
// nor closes the list that is open. One click goes to a header and the other to an arrow, so both
// widgets are covered.
TEST_F(DropDownListTest, ADisabledListLeavesTheOpenOneOpen) {
  DropDownList* a = Make(0, 3, 83);
  DropDownList* off = Make(1, 3, 83, kListDisabled);
  DropDownList* empty = Make(2, 3, 83, kListEmpty);
  SetupList_OnToggle(a->header);
  SetupList_OnToggle(off->header);
  SetupList_OnToggle(empty->arrow);
  EXPECT_EQ(OpenDropList(), a);
  EXPECT_EQ(a->state, kListOpen);
  EXPECT_EQ(off->state, kListDisabled);
}

TEST_F(DropDownListTest, SetupEditRules) {
  DropDownList* extra = Make(18, 3, 83);
  DropDownList* team = Make(3, 3, 83);      // slot 1's list
  DropDownList* faction = Make(15, 3, 83);  // slot 1's faction
  DropDownList* rules = Make(0, 3, 83);
  struct Case {
    const char* what;
    uint32_t host, scenario, editable, extraFlag;
    DropDownList* list;
    bool opens;
  };
  // In these cases list 18 follows its flag, and the faction list needs the editable flag even for
  // the host. The slot list opens for the host, and for a client when the slot is editable or the
  // scenario screen is up. The rules list opens for a client without any flag.
  const Case cases[] = {
      {"extra list without its flag", 1, 0, 1, 0, extra, false},
      {"extra list with its flag", 1, 0, 1, 1, extra, true},
      {"client, slot list not editable", 0, 0, 0, 0, team, false},
      {"client, slot list editable", 0, 0, 1, 0, team, true},
      {"client on the scenario screen", 0, 1, 0, 0, team, true},
      {"host, faction not editable", 1, 0, 0, 0, faction, false},
      {"host, faction editable", 1, 0, 1, 0, faction, true},
      {"host, slot list", 1, 0, 0, 0, team, true},
      {"client, rules list", 0, 0, 0, 0, rules, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_LobbyHost = c.host;
    g_ScenarioSetupOpen = c.scenario;
    // Slot 1's flag is enough, because both slot lists under test, ids 3 and 15, belong to that
    // slot.
    g_Setup.slotEditable[1] = c.editable;
    g_Setup.extraList = static_cast<uint8_t>(c.extraFlag);
    SetupList_OnToggle(c.list->header);
    EXPECT_EQ(OpenDropList() == c.list, c.opens);
    // Closes the list so that the next case starts with none open. The team list opens in two
    // cases in a row, and a list left open would be toggled shut by the second.
    if (OpenDropList()) SetupList_OnToggle(g_ListCatcher);
  }
  g_ScenarioSetupOpen = 0;
  // This drops the record's list pointers too, but TearDown frees the lists from made, so none is
  // lost.
  g_Setup = SetupRecord{};
}

TEST_F(DropDownListTest, ChoosingARow) {
  DropDownList* list = Make(4, 11, 83);
  SetupList_OnToggle(list->header);
  // With 11 items and 5 visible rows the first row can go up to 11 - 5 = 6, so the fifth row shows
  // item 6 + 4 = 10.
  list->list.first = 6;  // the last position
  // Makes the clicked row the current widget, so that the null check below shows that choosing a
  // row drops this reference.
  g_WidgetList.current = list->rows[4];
  EXPECT_EQ(DropList_ChooseRow(list->rows[4]), 1);
  EXPECT_EQ(list->selection, 10);
  EXPECT_EQ(list->list.highlightedRow, 10);
  EXPECT_EQ(list->state, kListClosed);
  EXPECT_EQ(OpenDropList(), nullptr);
  EXPECT_EQ(g_WidgetList.current, nullptr);
  EXPECT_EQ(g_ListCatcher->state, static_cast<uint32_t>(kWidgetDisabled));
  EXPECT_EQ(DropList_ChooseRow(list->rows[0]), 0);  // nothing open
}

TEST_F(DropDownListTest, ScenarioRowsReportFactionAndMap) {
  // Static, so that the hook lambdas can use them without a capture. They outlive the test for the
  // same reason, hence the clearing before use.
  static std::vector<std::pair<int, int>> chosen;
  static std::vector<int> hovered;
  chosen.clear();
  hovered.clear();
  g_ScenarioListHooks.rowChosen = [](int list, int index) { chosen.push_back({list, index}); };
  g_ScenarioListHooks.mapHovered = [](int index) { hovered.push_back(index); };
  // Removes the catcher SetUp made for the set-up lists, as this page needs one that calls the
  // scenario toggle.
  widgets::Widget_ClearAll();
  ListCatcher_Create(0, ScenarioList_OnToggle);
  DropDownList* faction = Make(0, 2, 83, kListClosed, true);
  DropDownList* map = Make(1, 29, 200, kListClosed, true);
  ScenarioList_OnToggle(map->arrow);
  EXPECT_EQ(OpenDropList(), map);
  map->list.first = 3;
  ScenarioList_OnRowHover(map->rows[2]);
  // The hook gets the item index and not the row: first 3 plus row 2 is 5.
  EXPECT_EQ(hovered, std::vector<int>{5});
  EXPECT_EQ(ScenarioList_OnRowClick(map->rows[2]), 1);
  EXPECT_EQ(map->selection, 5);
  ScenarioList_OnToggle(faction->header);
  ScenarioList_OnRowHover(faction->rows[1]);
  EXPECT_EQ(hovered.size(), 1u);  // only the map list reports its hovered row
  ScenarioList_OnRowClick(faction->rows[1]);
  // Pairs of list id and item index in click order: item 5 of the map list, then item 1 of the
  // faction list.
  const std::vector<std::pair<int, int>> expected = {{1, 5}, {0, 1}};
  EXPECT_EQ(chosen, expected);
  // The page's catcher (id 0) closes an open list.
  ScenarioList_OnToggle(map->header);
  ScenarioList_OnToggle(g_ListCatcher);
  EXPECT_EQ(OpenDropList(), nullptr);
}

TEST_F(DropDownListTest, HoverSoundOnlyWhenTheRowChanges) {
  DropDownList* list = Make(5, 5, 83);
  SetupList_OnToggle(list->header);
  SetupList_OnRowHover(list->rows[1]);
  SetupList_OnRowHover(list->rows[1]);
  SetupList_OnRowHover(list->rows[3]);
  EXPECT_EQ(list->list.highlightedRow, 3);
  // Three hovers give two sounds, because the second one on row 1 changes nothing. Counting one
  // sample number leaves out other sounds, such as one from opening the list.
  EXPECT_EQ(std::count(sound.samples.begin(), sound.samples.end(), kSampleReadyButton), 2);
}

TEST_F(DropDownListTest, StepsPlaceTheThumb) {
  DropDownList* list = Make(6, 11, 83);  // 5 rows, range 23, last first 6
  ScrollList& s = list->list;
  // The list starts at the top, so this step must leave first at 0 and not make it negative.
  ScrollList_OnStepUp(s.upArrow);
  EXPECT_EQ(s.first, 0);
  // Eight steps where six are possible, so the last two must have no effect.
  for (int i = 0; i < 8; ++i) ScrollList_OnStepDown(s.downArrow);
  EXPECT_EQ(s.first, 6);
  EXPECT_EQ(s.thumb->y, s.thumbOrigin + 23);
  ScrollList_OnStepUp(s.upArrow);
  EXPECT_EQ(s.first, 5);
  // Integer arithmetic: 23 * 5 / 6 = 115 / 6 = 19 pixels below the origin.
  EXPECT_EQ(s.thumb->y, s.thumbOrigin + 23 * 5 / 6);
}

TEST_F(DropDownListTest, DragSnapsAtTheEnds) {
  DropDownList* list = Make(7, 11, 83);
  ScrollList& s = list->list;
  const int origin = s.thumbOrigin;
  g_UiMouse.dy = 12;
  ScrollList_OnDragThumb(s.thumb);
  EXPECT_EQ(s.thumb->y, origin + 12);
  // One row takes 23 / 6 = 3.83 pixels, so 12 pixels make 3.13 rows, cut to 3.
  EXPECT_EQ(s.first, static_cast<int>(12 / (23.0f / 6)));
  // The movement counts from the thumb's present Y, so -40 from origin + 12 lands 28 pixels above
  // the track and snaps to its start. The 500 further down overshoots the other end in the same
  // way.
  g_UiMouse.dy = -40;
  ScrollList_OnDragThumb(s.thumb);
  EXPECT_EQ(s.first, 0);
  EXPECT_EQ(s.thumb->y, origin);
  g_UiMouse.dy = 500;
  ScrollList_OnDragThumb(s.thumb);
  EXPECT_EQ(s.first, 6);
  EXPECT_EQ(s.thumb->y, origin + 23);
}

TEST_F(DropDownListTest, HeaderTextAndPlaceholder) {
  DropDownList* list = Make(8, 3, 83);
  list->list.items.push_back("Pick");  // the placeholder after the counted items
  // A selection of -1 stands for no item, so the header is drawn without text.
  list->selection = -1;
  fetest::g_Log = fetest::RendererLog{};
  DropList_Draw(list, false);
  EXPECT_EQ(fetest::g_Log.Count("Text "), 0);
  list->selection = 3;
  DropList_Draw(list, false);
  EXPECT_EQ(fetest::g_Log.Count("Text 165 51 Pick"), 1);
  // Open: only the counted items are rows; the placeholder stays in the header.
  SetupList_OnToggle(list->header);
  // Index 3 is the placeholder, which lies past the three counted items, so highlighting it must
  // not colour any row.
  list->list.highlightedRow = 3;
  fetest::g_Log = fetest::RendererLog{};
  DropList_Draw(list, false);
  EXPECT_EQ(fetest::g_Log.Count("Text "), 0);  // an open list draws only when asked to
  DropList_Draw(list, true);
  // Three rows and the header, which still shows the placeholder.
  EXPECT_EQ(fetest::g_Log.Count("Text "), 4);
  EXPECT_EQ(fetest::g_Log.Count("Text 165 73 Item0"), 1);
  EXPECT_EQ(fetest::g_Log.Count("Text 165 103 Item2"), 1);
  EXPECT_EQ(fetest::g_Log.Count("Colour FFFFFF69"), 0);  // the placeholder row is no row
  list->list.highlightedRow = 1;
  DropList_Draw(list, true);
  // Takes the calls after the last use of the highlight colour, so the first of them is the text
  // drawn in it. Row 1 lies one pitch below row 0, at 73 + 15 = 88.
  const auto tail = fetest::g_Log.Since("Colour FFFFFF69");
  ASSERT_FALSE(tail.empty());
  EXPECT_EQ(tail.front(), "Text 165 88 Item1");
}

TEST_F(DropDownListTest, OpenBoxPieces) {
  DropDownList* list = Make(9, 11, 83);
  SetupList_OnToggle(list->header);
  fetest::g_Log = fetest::RendererLog{};
  DropList_Draw(list, true);
  const auto& calls = fetest::g_Log.calls;
  auto has = [&](const std::string& c) {
    return std::find(calls.begin(), calls.end(), c) != calls.end();
  };
  // A Stretch line gives source X and Y, destination X and Y, source size and destination size; a
  // Draw line has a single size. This piece covers Y 76 to 146, where the bottom pieces start, and
  // these are 13 high and end at 159, the box's bottom edge of 76 + 83.
  EXPECT_TRUE(has("Stretch 51 108 116 76 3 18 120 70"));
  EXPECT_TRUE(has("Draw 34 117 100 146 16 13"));
  EXPECT_TRUE(has("Draw 55 117 235 146 15 13"));
  EXPECT_TRUE(has("Draw 180 0 224 74 26 26"));     // upper scroll arrow
  EXPECT_TRUE(has("Draw 206 0 224 133 26 26"));    // lower scroll arrow
  EXPECT_TRUE(has("Draw 116 124 227 100 19 10"));  // the thumb
  EXPECT_TRUE(has("Draw 48 0 224 50 26 26"));      // the drop arrow
  EXPECT_EQ(fetest::g_Log.Count("Text "), 6);      // five rows and the header
}

TEST_F(DropDownListTest, ClosedAndEmptyHeaders) {
  DropDownList* closed = Make(10, 3, 83);
  DropDownList* empty = Make(11, 3, 83, kListEmpty);
  fetest::g_Log = fetest::RendererLog{};
  DropList_Draw(closed, false);
  EXPECT_EQ(fetest::g_Log.Count("Draw 34 104 100 50 16 26"), 1);
  // The middle is tiled in 3-pixel steps: (224 - 116) / 3 = 36 pieces.
  EXPECT_EQ(fetest::g_Log.Count("Draw 51 104"), 36);  // X from 116 while below 224
  EXPECT_EQ(fetest::g_Log.Count("Draw 55"), 0);
  fetest::g_Log = fetest::RendererLog{};
  DropList_Draw(empty, false);
  // An empty list has no arrow at its right end, so the header is closed off there by a 15-pixel
  // piece at 250 - 15 = 235. It also shows no text, although its selection is 0.
  EXPECT_EQ(fetest::g_Log.Count("Draw 55 130 235 50 15 26"), 1);
  EXPECT_EQ(fetest::g_Log.Count("Text "), 0);
}

TEST_F(DropDownListTest, ACatcherFreedWithTheWidgetsIsLeftAlone) {
  widgets::Widget_ClearAll();  // frees the catcher; the next screen makes none
  DropDownList* list = Make(13, 3, 83);
  SetupList_OnToggle(list->header);
  EXPECT_EQ(OpenDropList(), list);
  SetupList_OnToggle(list->arrow);
  EXPECT_EQ(OpenDropList(), nullptr);
  // Opens the list again so that closing by choosing a row is tried without a catcher too, not
  // just closing by the arrow.
  SetupList_OnToggle(list->header);
  EXPECT_EQ(DropList_ChooseRow(list->rows[1]), 1);
  EXPECT_EQ(list->selection, 1);
}

TEST_F(DropDownListTest, TheCatcherIsForgottenWhenItsWidgetGoes) {
  // A cleared list (a screen switch, a test's fixture) takes the catcher with it; closing a list
  // afterwards must not touch the freed widget.
  ASSERT_NE(g_ListCatcher, nullptr);
  widgets::Widget_ClearAll();
  EXPECT_EQ(g_ListCatcher, nullptr);
  SetupList_CloseOpen(kListClosed);
  // Unlinking the catcher alone forgets it too.
  UiWidget* first = ListCatcher_Create(kSetupListCatcherId, SetupList_OnToggle);
  widgets::Widget_Unlink(first);
  EXPECT_EQ(g_ListCatcher, nullptr);
  // A catcher of an earlier build that goes later leaves the newer one in place.
  UiWidget* older = ListCatcher_Create(kSetupListCatcherId, SetupList_OnToggle);
  UiWidget* newer = ListCatcher_Create(kSetupListCatcherId, SetupList_OnToggle);
  // Only the removal of the widget that g_ListCatcher points to may clear it; this one was
  // replaced before it went.
  widgets::Widget_Unlink(older);
  EXPECT_EQ(g_ListCatcher, newer);
  // Opening and closing a list shows that the newer catcher is still the one being switched on and
  // off.
  DropDownList* list = Make(0, 3, 83);
  SetupList_OnToggle(list->header);
  EXPECT_EQ(newer->state, static_cast<uint32_t>(kWidgetNormal));
  SetupList_CloseOpen(kListClosed);
  EXPECT_EQ(newer->state, static_cast<uint32_t>(kWidgetDisabled));
}

// The cut is the excess divided by the average character width, rounded down, plus two. For limit
// 75 the average is 10 and the excess 25, so 2 + 2 characters go and 6 stay. For limit 0 the cut
// would be 12 of 10 characters, so the result is held at 0; "ab" loses 30 / 20 = 1 plus 2 and ends
// at 0 as well.
TEST(TextCut, ByAverageWidthsAndTwoMore) {
  const struct {
    const char* text;
    int width, limit, keep;
  } cases[] = {
      {"abcdefghij", 100, 100, 10},  // fits
      {"abcdefghij", 100, 75, 6},    // 2.5 widths over: 2 + 2 cut
      {"abcdefghij", 100, 0, 0},     // never negative
      {"ab", 40, 10, 0},
      {"", 0, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Text_CutLength(c.text, c.width, c.limit), c.keep);
  }
}

TEST_F(DropDownListTest, RowTextsCutTenPixelsLaterThanTheHeader) {
  DropDownList* list = Make(12, 1, 83);
  list->list.items[0] = "ABCDEFGHIJKLMN";  // 140 px in the stand-in font
  SetupList_OnToggle(list->header);
  fetest::g_Log = fetest::RendererLog{};
  DropList_Draw(list, true);
  // Row limit 135: (140 - 135) / 10 = 0, two more: 12 kept. Header limit 125: 1 + 2 cut.
  const auto& calls = fetest::g_Log.calls;
  // Compares whole lines, because Count matches by prefix and would accept the uncut text as well.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Text 165 73 ABCDEFGHIJKL"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Text 165 51 ABCDEFGHIJK"), 1);
}

TEST_F(DropDownListTest, FrameAndValueField) {
  fetest::g_Log = fetest::RendererLog{};
  ListFrame_Draw(10, 20, 60, 50);
  // The corners are 12 by 14, so the right ones start at X 10 + 60 - 12 = 58 and the bottom ones
  // at Y 20 + 50 - 14 = 56. The edge tiles between them step by 3 pixels.
  EXPECT_EQ(fetest::g_Log.Count("Draw 164 0 10 20 12 14"), 1);
  EXPECT_EQ(fetest::g_Log.Count("Draw 164 17 10 56 12 14"), 1);
  EXPECT_EQ(fetest::g_Log.Count("Draw 164 14 10"), 8);  // Y 34..55 by 3
  EXPECT_EQ(fetest::g_Log.Count("Draw 176 0"), 13);     // X 22..58 by 3
  EXPECT_EQ(fetest::g_Log.Count("Stretch 170 8 22 34 9 10 36 26"), 1);
  fetest::g_Log = fetest::RendererLog{};
  ValueField_Draw(300, 200, 101, "x2", nullptr, 0);
  const std::vector<std::string> expected = {"Colour FF8C8C8C", "Stretch 142 0 319 200 2 22 63 22",
                                             "TextMode 3", "Font ", "Text 350 201 x2"};
  // Comparing the full log checks the order of the calls and that there are no others.
  EXPECT_EQ(fetest::g_Log.calls, expected);
}

}  // namespace
}  // namespace fe
