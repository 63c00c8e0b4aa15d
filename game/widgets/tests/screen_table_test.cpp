// The screen table: which rows an owner may fill, the refusal of a wrong set, and what a fill and
// a clear leave for the switch and the menu frame to read.
#include "game/widgets/screen_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace widgets {
namespace {

void Build() {}
void Draw() {}

// A row with only a build step, outside the match; constexpr so that the compile-time check below
// can use it.
constexpr ScreenRow Row(int type) { return {type, nullptr, Build, nullptr, false, false}; }

// Every screen of the owner, each with a build step.
std::vector<ScreenRow> AllOf(ScreenOwner owner) {
  // Asks Screen_Owner about each type instead of listing them, so the set stays complete when a
  // type is added.
  std::vector<ScreenRow> rows;
  for (int t = 0; t < kScreenTypeCount; ++t) {
    if (Screen_Owner(static_cast<ScreenType>(t)) == owner) rows.push_back(Row(t));
  }
  return rows;
}

// Turns null into an empty string, so that the tests compare the text and not two pointers.
std::string ProblemOf(const std::vector<ScreenRow>& rows, ScreenOwner owner) {
  const char* problem = Screens_Problem(rows, owner);
  return problem != nullptr ? problem : "";
}

// A wrong set is refused at compile time as well.
constexpr ScreenRow kTwice[] = {Row(kScreenLobby), Row(kScreenLobby)};
// The second lobby row is reported before the search for left-out types begins, so the set need
// not be complete.
static_assert(Screens_Problem(kTwice, ScreenOwner::kFrontend) != nullptr);

class ScreenTableTest : public ::testing::Test {
 protected:
  // What the tests change is put back as the subsystems' own rows would have it: empty.
  ~ScreenTableTest() override {
    // The table outlives each test, and a destructor clears it after a failed assertion too.
    Screens_Clear(ScreenOwner::kInterface);
    Screens_Clear(ScreenOwner::kFrontend);
  }
};

TEST_F(ScreenTableTest, EachTypeHasOneOwnerAndTheOwnersFullSetIsAccepted) {
  int interface = 0, frontend = 0;
  for (int t = 0; t < kScreenTypeCount; ++t) {
    (Screen_Owner(static_cast<ScreenType>(t)) == ScreenOwner::kFrontend ? frontend : interface)++;
  }
  // A number that no case of Screen_Owner names falls through to the interface, so it would raise
  // this count and not the other.
  EXPECT_EQ(interface, 16);
  EXPECT_EQ(frontend, 7);
  EXPECT_EQ(ProblemOf(AllOf(ScreenOwner::kInterface), ScreenOwner::kInterface), "");
  EXPECT_EQ(ProblemOf(AllOf(ScreenOwner::kFrontend), ScreenOwner::kFrontend), "");
}

TEST_F(ScreenTableTest, AMissingRowARowTwiceAnotherOwnersRowOrATypePastTheTypesIsRefused) {
  struct Case {
    const char* what;
    ScreenOwner owner;
    // Applied to the owner's full, valid set, so that the change is the only thing wrong with it.
    void (*change)(std::vector<ScreenRow>*);
    const char* problem;
  };
  // Screens_Problem stops at the first problem: it goes through the rows in order and looks for
  // left-out types last. The extra rows are appended, so the valid ones before them pass first.
  const Case cases[] = {
      {"the lobby's row left out", ScreenOwner::kFrontend,
       [](std::vector<ScreenRow>* r) {
         std::erase_if(*r, [](const ScreenRow& x) { return x.type == kScreenLobby; });
       },
       "a screen type of the owner has no row"},
      {"no rows at all", ScreenOwner::kInterface, [](std::vector<ScreenRow>* r) { r->clear(); },
       "a screen type of the owner has no row"},
      {"the aiming screen twice", ScreenOwner::kInterface,
       [](std::vector<ScreenRow>* r) { r->push_back(Row(kScreenAiming)); },
       "a screen type has two rows"},
      {"the front end fills the castle view", ScreenOwner::kFrontend,
       [](std::vector<ScreenRow>* r) { r->push_back(Row(kScreenCastleView)); },
       "a row belongs to the other subsystem's screens"},
      {"the interface fills the lobby", ScreenOwner::kInterface,
       [](std::vector<ScreenRow>* r) { r->push_back(Row(kScreenLobby)); },
       "a row belongs to the other subsystem's screens"},
      {"one past the types", ScreenOwner::kFrontend,
       [](std::vector<ScreenRow>* r) { r->push_back(Row(kScreenTypeCount)); },
       "a row's type is past the screen types"},
      {"a negative type", ScreenOwner::kInterface,
       [](std::vector<ScreenRow>* r) { r->push_back(Row(-1)); },
       "a row's type is past the screen types"},
  };
  for (const Case& c : cases) {
    std::vector<ScreenRow> rows = AllOf(c.owner);
    c.change(&rows);
    EXPECT_EQ(ProblemOf(rows, c.owner), c.problem) << c.what;
  }
}

TEST_F(ScreenTableTest, AFillWithAProblemEndsTheProgramSayingWhy) {
  // This style runs the test binary again as a child process for the death test; the abort ends
  // that child and not the test run.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<ScreenRow> rows = AllOf(ScreenOwner::kFrontend);
  rows.push_back(Row(kScreenAiming));
  // The text is a pattern searched for in the child's standard error, so the start of the message
  // is enough.
  EXPECT_DEATH(Screens_Fill(ScreenOwner::kFrontend, rows),
               "screen table: the front end's rows are refused: a row belongs to the other");
}

TEST_F(ScreenTableTest, AFillReplacesTheOwnersRowsAndLeavesTheOthersAlone) {
  // Empties both owners first, so the nulls below do not depend on which tests ran before.
  Screens_Clear(ScreenOwner::kInterface);
  Screens_Clear(ScreenOwner::kFrontend);
  for (int t = 0; t < kScreenTypeCount; ++t) EXPECT_EQ(Screen_Row(t), nullptr) << t;

  std::vector<ScreenRow> menus = AllOf(ScreenOwner::kFrontend);
  for (ScreenRow& r : menus) {
    // Sets the draw step and the lobby flag, which Row leaves empty, to show that a fill carries
    // over the whole row.
    if (r.type == kScreenNewPlayer) r = {kScreenNewPlayer, nullptr, Build, Draw, true, false};
  }
  Screens_Fill(ScreenOwner::kFrontend, menus);
  // Kept to compare after the interface's fill further down.
  const ScreenRow* newPlayer = Screen_Row(kScreenNewPlayer);
  ASSERT_NE(newPlayer, nullptr);
  EXPECT_EQ(newPlayer->draw, &Draw);
  EXPECT_TRUE(newPlayer->drawnOverLobby);
  EXPECT_EQ(Screen_Row(kScreenCastleView), nullptr);  // the interface filled nothing yet

  std::vector<ScreenRow> views = AllOf(ScreenOwner::kInterface);
  // Marks only the aiming screen, so the castle view below has a filled row and still is no match
  // screen.
  for (ScreenRow& r : views) r.matchScreen = r.type == kScreenAiming;
  Screens_Fill(ScreenOwner::kInterface, views);
  EXPECT_TRUE(Screen_IsMatchScreen(kScreenAiming));
  EXPECT_FALSE(Screen_IsMatchScreen(kScreenCastleView));
  EXPECT_FALSE(Screen_IsMatchScreen(kScreenNewPlayer));
  // The interface's fill clears and writes only its own types, so this row is still filled and in
  // the same place.
  EXPECT_EQ(Screen_Row(kScreenNewPlayer), newPlayer);

  // Filled again, the owner's rows are the new ones; the interface's stay.
  Screens_Fill(ScreenOwner::kFrontend, AllOf(ScreenOwner::kFrontend));
  // The new row comes from Row, which has no draw step, so nothing of the earlier row is left.
  EXPECT_EQ(Screen_Row(kScreenNewPlayer)->draw, nullptr);
  EXPECT_TRUE(Screen_IsMatchScreen(kScreenAiming));

  Screens_Clear(ScreenOwner::kInterface);
  // Clearing goes by owner: the aiming screen loses its row while the lobby keeps the front end's.
  EXPECT_EQ(Screen_Row(kScreenAiming), nullptr);
  EXPECT_NE(Screen_Row(kScreenLobby), nullptr);
  // A negative number, the first one past the types and one far beyond give null instead of
  // reading outside the table.
  for (int type : {-1, kScreenTypeCount, 200}) EXPECT_EQ(Screen_Row(type), nullptr) << type;
}

}  // namespace
}  // namespace widgets
