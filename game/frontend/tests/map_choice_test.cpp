/*
 * Checks which maps the set-up lists offer and which map a chosen row plays. Rows 1 and up stand
 * for maps through SetupPanel_MapOfRow, while row 0 asks for a random one. The SampleArchive tests
 * run against the sample data and are skipped without it; the MapChoice tests run with no archive,
 * where all 28 rows count as offered. DrawsOf ties a choice to the random generator by measuring
 * how many draws it uses up.
 */
#include "game/frontend/map_choice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "game/core/game_state.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/scenario_select.h"
#include "game/frontend/scenario_setup.h"
#include "game/frontend/setup_panel.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/random.h"
#include "game/sim/session_hooks.h"
#include "game/sim/slot_table.h"
#include "game/widgets/widget_list.h"
#include "platform/archive/archive.h"

namespace fe {
namespace {

// Pads the map number to two digits: map 7 with ".pln" gives Level/Level07.pln.
std::string LevelFile(int map, const char* ending) {
  char name[48];
  std::snprintf(name, sizeof name, "Level/Level%.2d%s", map, ending);
  return name;
}

// Opens the member to learn whether it exists and releases it at once; after that the pointer is
// only compared with null.
bool Present(const std::string& name) {
  ArcMember* f = arc_CreateFile(g_Game.archive, name.c_str());
  if (f) arc_ReleaseFile(f);
  return f != nullptr;
}

// Draws made by one choice: the generator's state moved on by that many draws.
int DrawsOf(int row, uint32_t seed, int* map) {
  Rng_Seed(seed);
  *map = Setup_MatchMapOfRow(row);
  // The next value serves as a fingerprint of the state the choice left behind. If one draw was
  // made, it equals the second value after the seed, so the replay matches at draws = 1; a choice
  // whose state matches none of 0, 1 or 2 draws gives -1.
  const int32_t next = Rng_Next();
  for (int draws = 0; draws < 3; ++draws) {
    Rng_Seed(seed);
    for (int i = 0; i < draws; ++i) Rng_Next();
    if (Rng_Next() == next) return draws;
  }
  return -1;
}

class SampleArchive : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
  void SetUp() override {
    const std::string path = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no sample data at " << path;
    g_Game.archive = arc_CreateContainerEx("Talvar", 0);
    ASSERT_EQ(arc_AppendArchive(g_Game.archive, path.c_str()), 1);
  }
  void TearDown() override {
    // gtest runs TearDown even when SetUp skipped the test, and then no container was created
    // here.
    if (g_Game.archive) arc_ReleaseContainer(g_Game.archive);
    g_Game.archive = nullptr;
  }
};

TEST_F(SampleArchive, TheMapListsOfferExactlyTheMapsWhoseLevelIsInTheSampleSet) {
  const int offered = Setup_OfferedMapRows();
  EXPECT_EQ(offered, 28);  // the sample set holds every map
  for (int row = 1; row <= offered; ++row) {
    const int map = SetupPanel_MapOfRow(row);
    // The rules' ground and the landscape's files (the world's whole-load test checks every file
    // a level of these maps opens).
    for (const char* ending : {".pln", ".hmm", ".alp", ".jpg", ".him", ".tre"}) {
      EXPECT_TRUE(Present(LevelFile(map, ending))) << LevelFile(map, ending);
    }
  }
  if (offered < 28) {
    EXPECT_FALSE(Present(LevelFile(SetupPanel_MapOfRow(offered + 1), ".pln")));
  }
  // Row 0, the random row, comes on top of the offered maps: 1 + 28 = 29.
  EXPECT_EQ(Setup_MapListCount(), 1 + offered);

  // The set-up screen and the select page offer those rows and no more.
  Session_ClearSlots();
  g_Slots = SlotTable{};
  ScenarioSetup_Build();
  const auto* setupMap = static_cast<DropDownList*>(g_Setup.lists[1]);
  ASSERT_NE(setupMap, nullptr);
  EXPECT_EQ(setupMap->list.count, 1 + offered);
  EXPECT_EQ(setupMap->list.items.size(), 29u);  // the texts stay, unoffered
  ScenarioSetup_Free();
  widgets::Widget_ClearAll();
  ScenarioSelect_Build();
  ASSERT_NE(g_ScenarioLists[1], nullptr);
  EXPECT_EQ(g_ScenarioLists[1]->list.count, 1 + offered);
  ScenarioSelect_Free();
  widgets::Widget_ClearAll();
}

TEST_F(SampleArchive, TheRandomRowAndAMissingMapGiveAnOfferedMap) {
  const int offered = Setup_OfferedMapRows();
  std::set<int> offeredMaps, drawn;
  for (int row = 1; row <= offered; ++row) offeredMaps.insert(SetupPanel_MapOfRow(row));
  for (uint32_t seed = 0; seed < 200; ++seed) {
    int map = -1;
    EXPECT_EQ(DrawsOf(0, seed, &map), 1);
    EXPECT_TRUE(offeredMaps.count(map)) << map;
    drawn.insert(map);
    if (offered < 28) {
      EXPECT_TRUE(offeredMaps.count(Setup_MatchMapOfRow(28))) << "a row past the offered ones";
    }
  }
  EXPECT_EQ(drawn, offeredMaps);  // every offered map comes up
}

TEST(MapChoice, AChosenRowPlaysItsMapWithoutADraw) {
  fetest::Fixture fixture;  // no archive: every row is offered
  EXPECT_EQ(Setup_OfferedMapRows(), 28);
  struct Case {
    int row, map;
  };
  // Rows do not follow map numbers: row 24 plays map 26 and row 25 plays map 6, so these pairs pin
  // the order of the list.
  for (const Case c :
       {Case{1, 0}, Case{3, 2}, Case{7, 7}, Case{24, 26}, Case{25, 6}, Case{28, 27}}) {
    int map = -1;
    EXPECT_EQ(DrawsOf(c.row, 1234, &map), 0) << c.row;
    EXPECT_EQ(map, c.map) << c.row;
  }
}

TEST(MapChoice, TheRandomRowDrawsOnceFromTheMatchSetUpsGenerator) {
  fetest::Fixture fixture;
  std::set<int> drawn;
  for (uint32_t seed = 0; seed < 2000; ++seed) {
    int map = -1, again = -1;
    EXPECT_EQ(DrawsOf(0, seed, &map), 1);
    DrawsOf(0, seed, &again);
    EXPECT_EQ(map, again);  // the same generator state gives the same map
    drawn.insert(map);
  }
  // 28 different maps with 0 the lowest and 27 the highest leave no gap, so each map from 0 to 27
  // has come up.
  EXPECT_EQ(drawn.size(), 28u);
  EXPECT_EQ(*drawn.begin(), 0);
  EXPECT_EQ(*drawn.rbegin(), 27);
}

}  // namespace
}  // namespace fe
