/*
 * Compares what the set-up panel sends to the renderer with exact recorded calls. The fixture
 * starts from the tactics preset switched to the custom type, with the lobby host flag set and
 * slot 0 not ready, which makes the panel editable. The drawing tests adjust that global state,
 * run a draw routine and search the shared call log. The log grows from draw to draw, so a test
 * that draws twice replaces it in between.
 */
#include "game/frontend/setup_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/setup_record.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/phrase_table.h"
#include "game/sim/session_hooks.h"
#include "game/sim/slot_table.h"

namespace fe {
namespace {

class SetupPanelTest : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
  std::vector<std::string> names;
  const char* saved[kPhraseCount];

  SetupPanelTest() {
    // Phrase n reads "P<n>", so that the drawn texts name their phrases.
    names.reserve(kPhraseCount);
    // The table keeps raw c_str pointers into names. Space for kPhraseCount strings is reserved
    // beforehand, because a reallocation would move short strings and leave the earlier entries
    // dangling.
    for (int n = 0; n < kPhraseCount; ++n) {
      saved[n] = g_PhraseTable[n];
      names.push_back("P" + std::to_string(n));
      g_PhraseTable[n] = names.back().c_str();
    }
    Session_ClearSlots();
    g_Slots = SlotTable{};
    Setup_ApplyTacticsPreset();
    g_Setup.gameType = kTypeCustom;
    g_LobbyHost = 1;
  }
  ~SetupPanelTest() override {
    // The destructor body runs before names is destroyed, so the table has its old pointers back
    // before the strings go.
    for (int n = 0; n < kPhraseCount; ++n) g_PhraseTable[n] = saved[n];
    g_LobbyHost = 0;
    g_HotseatSetupOpen = 0;
    Session_ClearSlots();
    g_Slots = SlotTable{};
  }
  static bool Has(const std::string& call) {
    const auto& c = fetest::g_Log.calls;
    return std::find(c.begin(), c.end(), call) != c.end();
  }
  // The colour in force when the given call was made.
  static std::string ColourAt(const std::string& call) {
    // Follows the log in order and keeps the argument of the latest Colour entry, without its
    // seven-character prefix. If the call was logged twice, the first one counts. A call that was
    // not logged gives an empty string, which fails the comparison with a colour.
    std::string colour;
    for (const std::string& c : fetest::g_Log.calls) {
      if (c.rfind("Colour ", 0) == 0) colour = c.substr(7);
      if (c == call) return colour;
    }
    return "";
  }
};

TEST_F(SetupPanelTest, EditableNeedsCustomHostAndAnUnreadySlot) {
  EXPECT_TRUE(SetupPanel_Editable());
  // One condition is broken at a time and put back before the next, so that a false result has a
  // single cause.
  g_Slots.slots[0].ready = 1;
  EXPECT_FALSE(SetupPanel_Editable());
  g_Slots.slots[0].ready = 0;
  g_LobbyHost = 0;
  EXPECT_FALSE(SetupPanel_Editable());
  g_LobbyHost = 1;
  g_Setup.gameType = kTypeStrategy;
  EXPECT_FALSE(SetupPanel_Editable());
}

TEST_F(SetupPanelTest, LabelsNameTheirOptionsInBlack) {
  // Two selects the plural P427 for counter 0, while the preset's 1 in counter 1 selects the
  // singular P54.
  g_Setup.counters[0] = 2;
  SetupPanel_DrawOptionLabels();
  const char* const expected[] = {
      "Text 381 226 P432", "Text 602 226 P431", "Text 120 249 P427", "Text 381 249 P429",
      "Text 602 251 P428", "Text 120 272 P54",  "Text 381 272 P425", "Text 560 276 P424",
      "Text 120 295 P423", "Text 320 295 P422", "Text 560 301 P417", "Text 120 318 P419",
      "Text 320 318 P418", "Text 560 326 P421", "Text 70 341 P32",   "Text 320 341 P415",
      "Text 70 364 P28",   "Text 320 364 P414", "Text 70 387 P30",   "Text 340 387 P413",
      "Text 70 410 P34",   "Text 340 410 P412", "Text 70 433 P35",   "Text 340 433 P25",
  };
  for (const char* call : expected) {
    EXPECT_TRUE(Has(call)) << call;
    EXPECT_EQ(ColourAt(call), "FF000000") << call;
  }
  EXPECT_FALSE(Has("Text 40 226 P394"));  // custom, own slot not ready
  // White is left in force, so that later drawing does not inherit the black.
  EXPECT_EQ(fetest::g_Log.calls.back(), "Colour FFFFFFFF");
}

struct WordCase {
  int counter;
  int32_t value;
  const char* call;
};

TEST_F(SetupPanelTest, UnitWordsTakeTheSingularAtOne) {
  const WordCase cases[] = {
      {0, 1, "Text 120 249 P42"},  {0, 0, "Text 120 249 P427"}, {0, 2, "Text 120 249 P427"},
      {1, 1, "Text 120 272 P54"},  {1, 3, "Text 120 272 P426"}, {2, 1, "Text 120 295 P26"},
      {2, 6, "Text 120 295 P423"}, {3, 1, "Text 120 318 P420"}, {3, 5, "Text 120 318 P419"},
  };
  for (const WordCase& c : cases) {
    // Values 0 and 2 expect the same P427 call; with the old log kept, the second could pass on
    // the first one's entry.
    fetest::g_Log = fetest::RendererLog{};
    g_Setup.counters[c.counter] = c.value;
    SetupPanel_DrawOptionLabels();
    EXPECT_TRUE(Has(c.call)) << c.call;
  }
}

TEST_F(SetupPanelTest, ReadyOrOtherTypeShowsTheNote) {
  g_Slots.slots[0].ready = 1;
  SetupPanel_DrawOptionLabels();
  EXPECT_TRUE(Has("Text 40 226 P394"));
  fetest::g_Log = fetest::RendererLog{};
  g_Slots.slots[0].ready = 0;
  g_Setup.gameType = kTypeArcade;
  SetupPanel_DrawOptionLabels();
  EXPECT_TRUE(Has("Text 40 226 P394"));
}

TEST_F(SetupPanelTest, HotseatGreysTheRowsItHasNoControlFor) {
  g_HotseatSetupOpen = 1;
  SetupPanel_DrawOptionLabels();
  const char* const greyed[] = {"Text 381 249 P429", "Text 381 272 P425", "Text 560 301 P417",
                                "Text 560 326 P421", "Text 340 387 P413", "Text 340 433 P25"};
  for (const char* call : greyed) EXPECT_EQ(ColourAt(call), "FF282828") << call;
  EXPECT_EQ(ColourAt("Text 320 341 P415"), "FF000000");
  // The two counter rows get a pair of pictures, at x 277 and 360, and the four switch rows one
  // picture: 2 * 2 + 4 = 8.
  const char* const pictures[] = {"Draw 123 0 277 249 19 22",   "Draw 144 0 360 249 19 22",
                                  "Draw 123 0 277 272 19 22",   "Draw 144 0 360 272 19 22",
                                  "Draw 232 176 530 301 22 22", "Draw 232 176 530 326 22 22",
                                  "Draw 232 176 310 387 22 22", "Draw 232 176 310 433 22 22"};
  for (const char* call : pictures) {
    EXPECT_TRUE(Has(call)) << call;
    EXPECT_EQ(ColourAt(call), "FF8C8C8C") << call;
  }
  // Outside the custom type there is no greyed look.
  fetest::g_Log = fetest::RendererLog{};
  g_Setup.gameType = kTypeTactics;
  SetupPanel_DrawOptionLabels();
  EXPECT_EQ(fetest::g_Log.Count("Draw "), 0);
}

TEST_F(SetupPanelTest, AReadyHostSeesEveryValueAsBlackText) {
  g_Slots.slots[0].ready = 1;
  g_Setup.counters[8] = 240;
  g_Setup.counters[6] = 0;
  SetupPanel_DrawOptionValues();
  const char* const counters[] = {"Text 341 226 1500",    "Text 562 226 0", "Text 100 249 0",
                                  "Text 341 249 0 min",   "Text 562 251 0", "Text 100 272 1",
                                  "Text 341 272 240 min", "Text 100 295 6", "Text 100 318 5"};
  for (const char* call : counters) {
    EXPECT_TRUE(Has(call)) << call;
    EXPECT_EQ(ColourAt(call), "FF000000") << call;
  }
  // Tactics: switches 0, 1, 3, 5, 6, 8, 9, 10, 11, 13, 15 on.
  const char* const switches[] = {"Text 540 276 P404", "Text 300 295 P404", "Text 540 301 P405",
                                  "Text 300 318 P404", "Text 540 326 P405", "Text 48 341 P404",
                                  "Text 300 341 P404", "Text 48 364 P404",  "Text 300 364 P404",
                                  "Text 48 387 P404",  "Text 320 387 P404", "Text 48 410 P405",
                                  "Text 320 410 P404", "Text 48 433 P405",  "Text 320 433 P404"};
  // P404 marks a switch that is on and P405 one that is off: eleven on and four off, so one of the
  // five off switches has no text here.
  for (const char* call : switches) {
    EXPECT_TRUE(Has(call)) << call;
    EXPECT_EQ(ColourAt(call), "FF000000") << call;
  }
  // Nine counters and fifteen switches make 24; the total would expose an extra text that the
  // searches above cannot notice.
  EXPECT_EQ(fetest::g_Log.Count("Text "), 24);
  EXPECT_EQ(fetest::g_Log.calls.back(), "Colour FFFFFFFF");
}

TEST_F(SetupPanelTest, EditableValuesDrawNoPlainTextAndNoSwitches) {
  SetupPanel_DrawOptionValues();
  EXPECT_FALSE(Has("Text 341 226 1500"));
  EXPECT_FALSE(Has("Text 540 276 P404"));
  EXPECT_FALSE(Has("Text 540 276 P405"));
}

TEST_F(SetupPanelTest, MinimapFrameEndsFlush) {
  SetupPanel_DrawMinimapFrame();
  // Four corners and four sides of seven tiles make 32.
  EXPECT_EQ(fetest::g_Log.Count("Draw "), 32);
  const char* const calls[] = {
      "Draw 119 121 652 150 14 3", "Draw 119 104 652 50 14 3", "Draw 119 121 722 150 14 3",
      "Draw 119 121 735 150 14 3", "Draw 119 104 735 50 14 3", "Draw 116 120 650 149 4 4",
      "Draw 132 120 749 149 4 4",  "Draw 116 104 650 50 4 4",  "Draw 132 104 749 50 4 4",
      "Draw 116 107 650 53 3 14",  "Draw 133 107 750 53 3 14", "Draw 116 107 650 123 3 14",
      "Draw 116 107 650 136 3 14", "Draw 133 107 750 136 3 14"};
  for (const char* call : calls) EXPECT_TRUE(Has(call)) << call;
  // Tiles 14 wide start at 652 and reach 722 in steps of 14. The next step, 736, would end at 750,
  // one pixel over the corner at 749, so the last tile moves back to 735.
  EXPECT_FALSE(Has("Draw 119 121 736 150 14 3"));
}

}  // namespace
}  // namespace fe
