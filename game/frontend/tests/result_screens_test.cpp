/*
 * Tests the screens after a match: the outcome picture, the medals and the statistics with table,
 * graph and tabs. Each test sets the global game state (players, level record, samples), calls the
 * load or draw function and looks for the exact text of the renderer calls in g_Log, so positions,
 * colours and wording are all part of the check. The table's figures come from FakeSession, which
 * the fixture installs as the front end's session neighbour. The log grows until it is replaced,
 * so tests that draw more than once mostly start a new one between the draws.
 */
#include "game/frontend/result_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/core/frontend_services.h"
#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/ui_services.h"
#include "game/frontend/match_stats.h"
#include "game/frontend/new_player.h"
#include "game/frontend/tests/fake_session.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/hit_damage.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/session_hooks.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/tests/sim_test_support.h"
#include "game/sim/victory_statistics.h"
#include "game/widgets/frontend_neighbours.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"

namespace fe {
namespace {

// Compares the whole call, anywhere in the log. A call left by an earlier draw matches too, hence
// the fresh logs between cases.
bool Has(const std::string& call) {
  const auto& c = fetest::g_Log.calls;
  return std::find(c.begin(), c.end(), call) != c.end();
}
// Lines of the graph (the tab strip's lines lie at y 359).
int GraphLines() {
  // rfind at position 0 tests the beginning of the string. Leaving out 359.0 drops no graph line
  // here, since the graph lies lower, from about y 374 to 521.
  const auto& c = fetest::g_Log.calls;
  return static_cast<int>(std::count_if(c.begin(), c.end(), [](const std::string& s) {
    return s.rfind("Line ", 0) == 0 && s.find(" 359.0") == std::string::npos;
  }));
}
// Needs the full text of a call; for beginnings such as "Text 504 " the tests use the log's own
// Count.
int CountExact(const std::string& call) {
  const auto& c = fetest::g_Log.calls;
  return static_cast<int>(std::count(c.begin(), c.end(), call));
}

// The session's part, with figures the test sets.
class FakeSession : public FrontendSessionNeighbours {
 public:
  MatchResult results[4] = {};
  int arrived = 0;
  int sent = 0;
  // A slot outside 0 to 3 returns 0 and leaves *out untouched.
  int Results_GetRecord(int slot, MatchResult* out) override {
    if (slot < 0 || slot > 3) return 0;
    *out = results[slot];
    return 1;
  }
  int Session_BackToMenuArrived() override { return arrived; }
  void Session_SendBackToMenu() override { ++sent; }
};

class ResultScreensTest : public ::testing::Test {
 protected:
  fetest::SessionRecord sessionRecord;
  fetest::Fixture fixture;
  FakeSession session;
  // Starts from four slots of kind -1, which the table leaves out, with slot s belonging to player
  // s. The phrases are the few that the expected texts contain: 442 to 456 name the 15 medal
  // categories, and 564 to 566 the grades from bronze to gold.
  void SetUp() override {
    FrontendSessionNeighbours_Install(&session);
    std::memset(g_Players, 0, sizeof g_Players);
    sessionRecord.record = {};
    g_Slots = SlotTable{};
    for (int s = 0; s < 4; ++s) {
      g_Slots.slots[s].slotKind = -1;
      sessionRecord.record.slots[s].playerIndex = static_cast<int8_t>(s);
    }
    g_PhraseTable[126] = "Gold";
    g_PhraseTable[100] = "Leute";
    g_PhraseTable[482] = "Punkte";
    g_PhraseTable[466] = "Sieg";
    g_PhraseTable[467] = "Niederlage";
    g_PhraseTable[656] = " s";
    for (int c = 0; c < 15; ++c) g_PhraseTable[442 + c] = kCategoryNames[c];
    g_PhraseTable[564] = "Bronze";
    g_PhraseTable[565] = "Silber";
    g_PhraseTable[566] = "Gold";
  }
  void TearDown() override {
    FrontendSessionNeighbours_Install(nullptr);
    // Has to list every phrase number that SetUp fills outside the categories.
    for (int n : {100, 126, 466, 467, 482, 564, 565, 566, 656}) g_PhraseTable[n] = nullptr;
    for (int c = 0; c < 15; ++c) g_PhraseTable[442 + c] = nullptr;
    sessionRecord.record = {};
    g_Slots = SlotTable{};
  }
  // Gives the slot a column in the table. The name goes into the fake session's record, not into
  // the game's player names, and must fit that field.
  void Present(int slot, const char* name) {
    g_Slots.slots[slot].slotKind = -2;
    std::strcpy(session.results[slot].name, name);
  }
  static constexpr const char* kCategoryNames[15] = {"C0",  "C1",  "C2",  "C3",  "C4",
                                                     "C5",  "C6",  "C7",  "C8",  "C9",
                                                     "C10", "C11", "C12", "C13", "C14"};
};

// The picture's name joins the outcome with the local player's researchScript value: outcome 1 and
// script 2 load gewonnen2.jpg. The player is number 1 so that reading entry 0 by mistake would
// show.
TEST_F(ResultScreensTest, LoadFillsTheSlotsAndBuildsTheStatistics) {
  Level_Current().localPlayer = 1;
  Level_Current().researchScript[1] = 2;
  g_Players[1].outcome = 1;
  g_Game.resultScreenTime = 4.0f;
  ResultScreen_Load();
  EXPECT_EQ(g_Game.resultScreenTime, 0.0f);
  const std::vector<std::string> art = {"images/Fonts/1024Font_12.tga",
                                        "images/Fonts/1024Font_14.tga",
                                        "images/Fonts/Font640.tga",
                                        "images/MenuItems/statistik_bck.jpg",
                                        "images/MenuItems/16Bit/mainbuttons02.tga",
                                        "images/MenuItems/16Bit/mainbuttons03.tga",
                                        "images/MenuItems/16Bit/mainbuttons05.tga",
                                        "images/MenuItems/gewonnen2.jpg"};
  EXPECT_EQ(fetest::g_Log.loaded, art);
  EXPECT_TRUE(Has("Load images/MenuItems/gewonnen2.jpg 1000000"));
  EXPECT_EQ(Screen_CurrentType(), kScreenMainMenu);
  // The back button and the six tabs of the statistics, which are already built while the outcome
  // picture shows.
  EXPECT_EQ(widgets::Widget_Count(), 7);
  // Taken over from the level record by the load.
  EXPECT_EQ(g_Sim.localPlayer, 1);
  ResultScreen_Free();
  for (int slot = 0; slot <= 4; ++slot) EXPECT_EQ(widgets::g_InterfaceTextures[slot], nullptr);
  // Matches the list above: three fonts and five pictures, so nothing that was loaded stays
  // behind.
  EXPECT_EQ(fetest::g_Log.freed.size(), 8u);
  EXPECT_EQ(widgets::g_MenuFonts.large, nullptr);
}

TEST_F(ResultScreensTest, LostPictureByResearchScript) {
  Level_Current().localPlayer = 0;
  Level_Current().researchScript[0] = 1;
  g_Players[0].outcome = -1;
  ResultScreen_Load();
  EXPECT_TRUE(Has("Load images/MenuItems/verloren1.jpg 1000000"));
  ResultScreen_DrawOutcome();
  EXPECT_TRUE(Has("Text 400 50 Niederlage"));
}

// At a hotseat match both humans sit at this machine: a win of either is shown as won, a
// computer's win as lost; elsewhere only the local player's outcome counts.
TEST_F(ResultScreensTest, AHotseatWinOfEitherHumanIsWon) {
  // The rows {5, 1} and {8, 1} have the same outcomes, and only the chapter turns the local
  // player's defeat into a shown win.
  const struct {
    int chapter;
    int winner;  // player 0 is local and human, 1 human, 2 a computer
    const char* shown;
    const char* picture;
  } cases[] = {
      {5, 0, "Sieg", "gewonnen"},       {5, 1, "Sieg", "gewonnen"},
      {5, 2, "Niederlage", "verloren"}, {8, 1, "Niederlage", "verloren"},
      {8, 0, "Sieg", "gewonnen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.chapter) + " " + std::to_string(c.winner));
    fetest::g_Log = fetest::RendererLog{};
    g_Sim.chapter = static_cast<int8_t>(c.chapter);
    g_Sim.level = 9;  // the hotseat levels lie above 8
    LevelRecord& lv = Level_Current();
    lv.localPlayer = 0;
    lv.researchScript[0] = 1;
    for (int q = 0; q < 4; ++q) {
      lv.platform[q] = q < 3 ? 0 : 255;
      // The skill of 5 makes player 2 the computer; players 0 and 1 have 0 and count as human.
      lv.skill[q] = q == 2 ? 5 : 0;
      g_Players[q].outcome = q == c.winner ? 1 : -1;
    }
    ResultScreen_Load();
    EXPECT_TRUE(Has(std::string("Load images/MenuItems/") + c.picture + "1.jpg 1000000"));
    // The statistics' last sample (players without a keep are out; these have none) leaves
    // the winner's outcome as the rules set it.
    ResultScreen_DrawOutcome();
    EXPECT_TRUE(Has(std::string("Text 400 50 ") + c.shown));
  }
  // Chapter, level, platform and skill are shared state, so the hotseat setting is taken back for
  // the tests that follow.
  g_Sim.chapter = 0;
  g_Sim.level = 0;
  for (int q = 0; q < 4; ++q) {
    Level_Current().platform[q] = 0;
    Level_Current().skill[q] = 0;
  }
}

// A keep shot down ends the match as the rules end it; the screens the game core then shows
// must tell the local player's real outcome in picture and title alike. In arcade matches the
// castle whose keep falls wins, so the winner may have no keep left for the last sample.
TEST_F(ResultScreensTest, PictureAndTitleTellTheOutcomeOfAKeepShotDown) {
  // Read teams from the lowest bits up: 0xE4 is 11 10 01 00, so players 0 to 3 are in teams 0 to
  // 3, each alone. 0x64 is 01 10 01 00, which puts player 3 into team 1 with player 1. The last
  // row leaves the outcome at 0, and that is shown as lost: only 1 counts as won.
  const struct {
    int gameType;
    uint8_t teams;  // 2 bits a player
    int shooter, target;
    int8_t localOutcome;  // player 1, as the rules leave it
    const char* picture;
    const char* title;
  } cases[] = {
      {0, 0xE4, 0, 1, 1, "gewonnen", "Sieg"},         // the local keep falls: won
      {0, 0xE4, 1, 2, -1, "verloren", "Niederlage"},  // the local player takes a keep: lost
      {0, 0x64, 0, 3, 1, "gewonnen", "Sieg"},         // its ally's keep falls: won
      {1, 0xE4, 0, 1, 0, "verloren", "Niederlage"},   // by the usual rules: out without a keep
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.gameType) + " " + std::to_string(c.target));
    LevelRecord record = PlainLevelRecord();
    record.localPlayer = 1;
    record.teams = c.teams;
    for (int q = 0; q < 4; ++q) record.researchScript[q] = 2;
    ResetWorld(record);
    g_Sim.chapter = 8;
    g_Sim.level = 1;
    g_Sim.localPlayer = 1;
    g_Sim.gameType = static_cast<uint8_t>(c.gameType);
    for (int q = 0; q < 4; ++q) ASSERT_EQ(Cmd_Build(q, kinds::kKeep, 12, 10, 0), 0);
    const auto keeps = [] {
      int n = 0;
      for (int q = 0; q < 4; ++q) n += Castle_CountObjects(q, kinds::kKeep, 0);
      return n;
    };
    // A keep takes some ticks to stand after the order. The limit of 4000 makes the test fail at
    // the next line instead of looping forever.
    for (int t = 0; t < 4000 && keeps() < 4; ++t) RunTicks(1);
    ASSERT_EQ(keeps(), 4);
    g_ShotContext.owner = static_cast<uint8_t>(c.shooter);
    // The keep is the one piece ordered for each player, so it heads the piece list; the count of
    // 0 after the damage confirms that the right piece was hit.
    const int keep = g_Players[c.target].pieceHead;
    Piece_TakeDamage(c.target, keep, 255, c.shooter);
    ASSERT_EQ(Castle_CountObjects(c.target, kinds::kKeep, 0), 0);
    // Checks the rules' own result before a screen is loaded, so a failure here is told apart from
    // a wrong picture or title.
    ASSERT_EQ(g_Players[1].outcome, c.localOutcome);
    fetest::g_Log = fetest::RendererLog{};
    ::ResultScreen_Load();
    // Late enough for the fade to be over. The calls with a leading :: go to the global functions,
    // the way in that the game core uses, and not to those in fe.
    g_Game.resultScreenTime = 3.0f;
    ::ResultScreen_DrawOutcome();
    EXPECT_TRUE(Has(std::string("Load images/MenuItems/") + c.picture + "2.jpg 1000000"));
    EXPECT_TRUE(Has(std::string("Text 400 50 ") + c.title));
    // The match's records are evaluated from the same outcome after the picture.
    EXPECT_EQ(g_Players[1].outcome == 1, c.localOutcome == 1);
    ::ResultScreen_Free();
  }
}

TEST_F(ResultScreensTest, OutcomeFadesFromWhite) {
  Level_Current().localPlayer = 0;
  g_Players[0].outcome = 1;
  // Time is in seconds. At 0.5 the picture's alpha is 0.5 * 255 = 127 (7F) and the background's
  // grey 255 - 127 = 128 (80). By 3.0 both are held at their ends, black and fully opaque. The
  // band behind the title follows the same grey but keeps its alpha of C0.
  const struct {
    float time;
    const char *fill, *tint, *band;
  } cases[] = {
      {0.0f, "Colour FFFFFFFF", "Colour 00FFFFFF", "Colour C0FFFFFF"},
      {0.5f, "Colour FF808080", "Colour 7FFFFFFF", "Colour C0808080"},
      {3.0f, "Colour FF000000", "Colour FFFFFFFF", "Colour C0000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    fetest::g_Log = fetest::RendererLog{};
    g_Game.resultScreenTime = c.time;
    ResultScreen_DrawOutcome();
    const auto& calls = fetest::g_Log.calls;
    const auto fill = std::find(calls.begin(), calls.end(), "Fill 0 0 800 600");
    ASSERT_NE(fill, calls.end());
    // The order of calls is checked by neighbours: colour, background fill, picture tint, picture.
    // The assertion above keeps these steps from starting at the end of the log.
    EXPECT_EQ(*(fill - 1), c.fill);
    EXPECT_EQ(*(fill + 1), c.tint);
    EXPECT_EQ(*(fill + 2), "Draw 0 0 0 0 800 600");
    const auto band = std::find(calls.begin(), calls.end(), "Fill 140 31 520 60");
    ASSERT_NE(band, calls.end());
    EXPECT_EQ(*(band - 1), c.band);
    EXPECT_TRUE(Has("Text 400 50 Sieg"));
    EXPECT_EQ(calls.back(), "Swap 8");
  }
}

TEST_F(ResultScreensTest, RaisedCategories) {
  int count = 0;
  // Category 0 bronze -> gold, 1 silver -> silver, 2 gold -> bronze, 3 none -> silver.
  const uint32_t before = 1u | 2u << 2 | 3u << 4;
  // Each category has two bits. Only a higher grade counts as raised: category 0 goes from 1 to 3
  // and category 3 from 0 to 2. The result holds their new grades, 3 and 2 << 6, while the equal
  // and the lowered category stay 0.
  const uint32_t now = 3u | 2u << 2 | 1u << 4 | 2u << 6;
  EXPECT_EQ(Medal_RaisedWord(now, before, &count), 3u | 2u << 6);
  EXPECT_EQ(count, 2);
}

TEST_F(ResultScreensTest, MedalScreenListsGoldFirstAndGrowsThePanel) {
  g_Profile.currentProfile = 2;
  std::strcpy(g_Profile.names[2], "Alrik");
  // The low bits hold grade 3, gold, which picks medaille_gold.jpg.
  g_MedalResult.screenValue = 2 << 4 | 3;
  g_MedalResult.wordBefore = 0;
  // The shift is twice the category: bits 8 and 20 give gold in C4 and C10, bit 10 silver in C5,
  // bits 2 and 28 bronze in C1 and C14. The screen sorts by grade first and by category within a
  // grade.
  g_Profile.medals[2] = 1u << 2 | 3u << 8 | 2u << 10 | 3u << 20 | 1u << 28;
  MedalScreen_Load();
  EXPECT_EQ(fetest::g_Log.loaded[0], "images/Fonts/1024Font_14.tga");
  EXPECT_TRUE(Has("Load images/MenuItems/medaille_gold.jpg 1000000"));
  EXPECT_TRUE(Has("Load images/MenuItems/16Bit/0640Karte.tga 1000003"));
  // Drops the calls of the load, so the lines collected below come from the draw alone.
  fetest::g_Log.calls.clear();
  MedalScreen_Draw();
  std::vector<std::string> lines;
  for (const auto& c : fetest::g_Log.calls) {
    if (c.rfind("Text 400 ", 0) == 0) lines.push_back(c);
  }
  // The name stands at y 60 and each medal 20 lower than the line before, so five medals end at
  // 160.
  const std::vector<std::string> expected = {
      "Text 400 60 Alrik",        "Text 400 80 C4 (Gold)",    "Text 400 100 C10 (Gold)",
      "Text 400 120 C5 (Silber)", "Text 400 140 C1 (Bronze)", "Text 400 160 C14 (Bronze)"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(fetest::g_Log.calls.back(), "Flip");
  MedalScreen_Free();
  EXPECT_EQ(widgets::g_InterfaceTextures[0], nullptr);
  EXPECT_EQ(widgets::g_InterfaceTextures[2], nullptr);
  EXPECT_EQ(widgets::g_MenuFonts.medium, nullptr);
}

TEST_F(ResultScreensTest, MedalScreenWithoutAGradeLoadsNoPicture) {
  // Grade 0 means no medal picture. Both the slot and the log of loaded files are checked, so a
  // picture loaded into another slot would be noticed too.
  g_MedalResult.screenValue = 0;
  MedalScreen_Load();
  EXPECT_EQ(widgets::g_InterfaceTextures[0], nullptr);
  EXPECT_EQ(std::count_if(fetest::g_Log.loaded.begin(), fetest::g_Log.loaded.end(),
                          [](const std::string& n) { return n.find("medaille") != n.npos; }),
            0);
}

TEST_F(ResultScreensTest, TableValuesDashesAndColumns) {
  Present(0, "Anna");
  // Columns go to the present slots in order and lie 134 apart: 236, 370, and 504 for a third.
  Present(2, "Bert");  // slot 1 is absent: Bert takes the second column
  MatchResult& a = session.results[0];
  MatchResult& b = session.results[2];
  // 3 hits of 9 shots show a dash instead of a rate, as 9 shots are too few, while 5 of 20 give
  // 25%.
  a.shots = 9;
  a.hits = 3;
  a.damageDealt = 500;
  // A negative castle worth shows a dash; Bert's 0 is a real value and shows as 0 Gold.
  a.castleWorth = -1;
  // 35999 s is 9 * 3600 + 59 * 60 + 59, shown as 9h 59m 59s.
  a.timeSurvived = 35999;
  a.population = 12;
  b.shots = 20;
  b.hits = 5;
  b.gold = 70;
  b.populationLost = 4;
  // Without a sample there is no last score, so the row at y 295 shows a dash.
  g_Sim.statIndex = 0;
  MatchStats_Draw();
  const struct {
    const char* call;
  } cells[] = {
      {"Text 236 55 Anna"},        {"Text 370 55 Bert"},     {"Text 236 71 9"},
      {"Text 236 87 3"},           {"Text 236 103 -"},       {"Text 370 103 25%"},
      {"Text 236 119 500 Gold"},   {"Text 370 119 -"},       {"Text 236 135 -"},
      {"Text 370 135 -"},          {"Text 236 151 -"},       {"Text 370 151 70 Gold"},
      {"Text 236 167 -"},          {"Text 370 167 0 Gold"},  {"Text 236 231 12 Leute"},
      {"Text 370 247 4 Leute"},    {"Text 236 247 0 Leute"}, {"Text 236 263 9h 59m 59s"},
      {"Text 370 263 0h 00m 00s"}, {"Text 236 295 -"},
  };
  for (const auto& c : cells) EXPECT_TRUE(Has(c.call)) << c.call;
  EXPECT_EQ(fetest::g_Log.Count("Text 504 "), 0);  // no third column
}

TEST_F(ResultScreensTest, BestValueMarkers) {
  Present(0, "A");
  Present(1, "B");
  session.results[0].shots = 12;
  session.results[1].shots = 12;  // equal best: both marked
  session.results[0].hits = 0;
  session.results[1].hits = 0;  // best 0: no marker
  session.results[0].populationLost = 0;
  session.results[1].populationLost = 3;  // lowest even at 0
  g_Players[0].outcome = 1;
  g_Players[1].outcome = -1;
  MatchStats_Draw();
  // A marker lies 16 left of its column's text and 6 below the text's y: the shots of the first
  // column at 236, 71 are marked at 220, 77. The other positions here follow the same sum, such as
  // 253 for the lost population at 247.
  EXPECT_EQ(CountExact("Draw 95 184 220 77 13 13"), 1);
  EXPECT_EQ(CountExact("Draw 95 184 354 77 13 13"), 1);
  EXPECT_EQ(fetest::g_Log.Count("Draw 95 184 220 93 "), 0);
  EXPECT_EQ(CountExact("Draw 95 184 220 253 13 13"), 1);
  EXPECT_EQ(fetest::g_Log.Count("Draw 95 184 354 253 "), 0);
  EXPECT_EQ(CountExact("Draw 95 184 220 61 13 13"), 1);       // still in the game
  EXPECT_EQ(fetest::g_Log.Count("Draw 95 184 354 61 "), 0);   // out of the game
  EXPECT_EQ(fetest::g_Log.Count("Draw 95 184 220 141 "), 0);  // the fifth figure never
}

TEST_F(ResultScreensTest, LastScoreSampleAndItsMarker) {
  Present(0, "A");
  Present(1, "B");
  // Counts the samples taken, so the last one is at index 2.
  g_Sim.statIndex = 3;
  g_Players[0].statScore[2] = 40;
  g_Players[1].statScore[2] = 90;
  g_Players[1].statScore[3] = 500;  // beyond the count: never read
  MatchStats_Draw();
  EXPECT_TRUE(Has("Text 236 295 40"));
  EXPECT_TRUE(Has("Text 370 295 90"));
  // 90 beats 40, so only the second column gets a marker, at 370 - 16 and 295 + 6.
  EXPECT_EQ(CountExact("Draw 95 184 354 301 13 13"), 1);
  EXPECT_EQ(fetest::g_Log.Count("Draw 95 184 220 301 "), 0);
}

TEST_F(ResultScreensTest, GraphCases) {
  Present(0, "A");
  Present(1, "B");
  Level_Current().colour[0] = 0;
  Level_Current().colour[1] = 1;
  // No sample: empty graph, labels 0 and 65000.
  g_Sim.statIndex = 0;
  MatchStats_Draw();
  EXPECT_EQ(GraphLines(), 0);
  // The label at y 375 belongs to the highest value and the one at y 502 to the lowest, so without
  // samples the highest reads 0 and the lowest 65000.
  EXPECT_TRUE(Has("Text 162 375 0 Punkte"));
  EXPECT_TRUE(Has("Text 760 502 65000 Punkte"));
  // Equal values: one flat line per player at half height, nine strokes each.
  fetest::g_Log = fetest::RendererLog{};
  g_Sim.statIndex = 2;
  g_Players[0].statScore[0] = g_Players[0].statScore[1] = 7;
  g_Players[1].statScore[0] = g_Players[1].statScore[1] = 7;
  MatchStats_Draw();
  // The graph spans y 374 to 521, and its middle is 374 + 147 / 2 = 447 in whole numbers. The nine
  // strokes of a line are shifted by whole pixels to make it thick; the second check finds the one
  // shifted by 1 both ways.
  EXPECT_EQ(CountExact("Line 180.0 447.0 628.0 447.0"), 2);
  EXPECT_EQ(CountExact("Line 181.0 448.0 629.0 448.0"), 2);
  EXPECT_EQ(GraphLines(), 18);
  // A single sample of unequal values draws no segment.
  fetest::g_Log = fetest::RendererLog{};
  g_Sim.statIndex = 1;
  // Player 0 still has 7, so the values differ and the flat line for equal values does not apply.
  g_Players[1].statScore[0] = 9;
  MatchStats_Draw();
  EXPECT_EQ(GraphLines(), 0);
  // Two samples: one segment each, scaled between the lowest and the highest.
  fetest::g_Log = fetest::RendererLog{};
  g_StatsTab = 2;  // castle worth, x 10
  g_Sim.statIndex = 2;
  // The range 157 - 10 = 147 equals the graph's height in pixels, so each unit is one pixel: 10
  // lies at y 521 and 157 at 374. The labels show the values times ten, 1570 and 100.
  g_Players[0].statCastleValue[0] = 10;
  g_Players[0].statCastleValue[1] = 157;
  g_Players[1].statCastleValue[0] = 157;
  g_Players[1].statCastleValue[1] = 10;
  MatchStats_Draw();
  EXPECT_TRUE(Has("Line 180.0 521.0 628.0 374.0"));
  EXPECT_TRUE(Has("Line 180.0 374.0 628.0 521.0"));
  EXPECT_TRUE(Has("Text 162 375 1570 Gold"));
  EXPECT_TRUE(Has("Text 760 502 100 Gold"));
  // The chosen tab is a global that outlives the test; the score tests expect tab 0.
  g_StatsTab = 0;
}

TEST_F(ResultScreensTest, TabsShadeTheInactiveOnes) {
  g_StatsTab = 1;
  MatchStats_Draw();
  // With tab 1 chosen, the first tab at x 27 gets a shading fill and the chosen one at x 152 gets
  // none.
  EXPECT_TRUE(Has("Fill 27 336 123 22"));
  EXPECT_FALSE(Has("Fill 152 336 123 22"));
  EXPECT_TRUE(Has("Fill 651 356 122 2"));
  EXPECT_TRUE(Has("Line 651.0 359.0 777.0 359.0"));
  g_StatsTab = 0;
}

TEST_F(ResultScreensTest, ClientCountdown) {
  g_Game.statisticsTimer = 10.0f;
  g_Clock.frameSeconds = 0.5f;
  MatchStats_Draw();
  // The time left stands still until the host's message has arrived.
  EXPECT_EQ(g_Game.statisticsTimer, 10.0f);  // no message yet
  EXPECT_EQ(fetest::g_Log.Count("Text 35 23 "), 0);
  session.arrived = 1;
  MatchStats_Draw();
  // One draw takes off one frame, 10 - 0.5 = 9.5, and the text drops the fraction and shows 9 s.
  EXPECT_EQ(g_Game.statisticsTimer, 9.5f);
  EXPECT_TRUE(Has("Text 35 23 9 s"));
}

TEST_F(ResultScreensTest, BackButtonTellsTheClientsOnlyOnAHost) {
  // Role 1 is the host and sends once; 2 and 0 send nothing, yet all three go back to the menu.
  // The handler gets a null widget, so it must not rely on its argument.
  for (int role : {1, 2, 0}) {
    SCOPED_TRACE(role);
    session.sent = 0;
    g_Sim.sessionRole = static_cast<uint8_t>(role);
    g_Game.menuFlag = 0;
    g_Sim.gameEnd = kGameStatistics;
    MatchStats_OnBackToMenu(nullptr);
    EXPECT_EQ(session.sent, role == 1 ? 1 : 0);
    EXPECT_EQ(g_Game.menuFlag, 1);
    EXPECT_EQ(g_Sim.gameEnd, kGameBackToMenu);
  }
}

TEST_F(ResultScreensTest, BuildTakesTheLastSampleAndCountsIt) {
  g_Sim.statIndex = 7;
  MatchStats_Build();
  EXPECT_EQ(g_Sim.statIndex, 8);
  // The sample taken here is the fiftieth; the store is then thinned to half, which leaves 25.
  g_Sim.statIndex = 49;
  MatchStats_Build();
  EXPECT_EQ(g_Sim.statIndex, 25);  // compacted
  EXPECT_EQ(g_StatsTab, 0);
  // The list runs from the newest widget to the oldest, so the back button, added last, is at the
  // head and the tabs follow from 2005 down to 2000. Build has run twice by now, and a list that
  // kept the first set would fail the check on i.
  const UiWidget* back = g_WidgetList.head;
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->id, 275);
  EXPECT_EQ(back->x, 166);
  EXPECT_EQ(back->y, 537);
  EXPECT_EQ(back->width, 155);
  EXPECT_EQ(back->height, 30);
  const int widths[6] = {123, 123, 122, 123, 124, 123};
  int i = 5;
  for (const UiWidget* w = back->next; w; w = w->next, --i) {
    ASSERT_GE(i, 0);
    EXPECT_EQ(w->id, 2000 + i);
    EXPECT_EQ(w->x, kStatsTabX[i]);
    EXPECT_EQ(w->width, widths[i]);
  }
}

TEST_F(ResultScreensTest, DefaultFiguresComeFromTheSlotsPlayers) {
  // Removes the fake, so Results_GetRecord falls back on the front end's own reading of the game
  // state.
  FrontendSessionNeighbours_Install(nullptr);
  // Slot and player differ on purpose: slot 1 must deliver the figures of player 3.
  sessionRecord.record.slots[1].playerIndex = 3;
  std::strcpy(g_PlayerNames[3], "Dora");
  g_Players[3].shotsFired = 14;
  g_Players[3].hits = 6;
  g_Players[3].timeSeconds = 61;
  MatchResult r{};
  EXPECT_EQ(Results_GetRecord(1, &r), 1);
  EXPECT_STREQ(r.name, "Dora");
  EXPECT_EQ(r.shots, 14);
  EXPECT_EQ(r.hits, 6);
  EXPECT_EQ(r.timeSurvived, 61);
  // Only four slots exist, so 4 is refused, whereas a bad player index in a good slot below still
  // returns 1.
  EXPECT_EQ(Results_GetRecord(4, &r), 0);
  sessionRecord.record.slots[1].playerIndex = 9;  // a bad index reads nothing
  EXPECT_EQ(Results_GetRecord(1, &r), 1);
  // r held 14 shots from the first call, so the 0 shows that the record is cleared and not just
  // left as it was.
  EXPECT_EQ(r.shots, 0);
}

}  // namespace
}  // namespace fe
