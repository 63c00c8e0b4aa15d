// Victory and defeat, the statistics history, records and medals.
#include <gtest/gtest.h>

#include "game/sim/ai_tables.h"
#include "game/sim/match_setup.h"
#include "game/sim/tests/rules_test_support.h"
#include "game/sim/victory_statistics.h"

namespace {

class VictoryTest : public RulesTest {
 protected:
  MatchSetup setup;  // the quick match's choice the medals go by
  void SetUp() override {
    RulesTest::SetUp();
    g_Sim.chapter = 8;
    g_Sim.gameType = 1;
    for (int p = 0; p < 4; ++p) {
      PlacePiece(p, kinds::kKeep, 0, 20);
      g_Players[p].team = static_cast<uint8_t>(p);
    }
    g_LevelRecords[0].timeLimit = 200;
    g_LevelRecords[1].timeLimit = 200;
    g_LevelRecords[0].timeGoal = 200;  // objectives out of reach
  }
};

TEST_F(VictoryTest, TimeLimitZeroLosesAtTick32) {
  g_LevelRecords[0].timeLimit = 0;
  g_Sim.tick = 16;
  World_Tick();  // no check between the 32-tick steps
  EXPECT_EQ(g_Players[0].outcome, 0);
  g_Sim.tick = 32;
  World_Tick();
  EXPECT_EQ(g_Players[0].outcome, -1);
  EXPECT_EQ(g_Sim.gameEnd, kGameBackToMenu);
}

TEST_F(VictoryTest, OneMinuteLimitHoldsAtTick32) {
  g_LevelRecords[0].timeLimit = 1;
  g_Sim.tick = 32;
  World_Tick();
  EXPECT_EQ(g_Players[0].outcome, 0);
  EXPECT_EQ(g_Sim.gameEnd, 0);
  EXPECT_EQ(g_Players[2].timeSeconds, 2);
}

TEST_F(VictoryTest, LastKeepStandingWinsTheSkirmish) {
  for (int p = 1; p < 4; ++p) Piece_Destroy(p, Castle_FirstPieceOfKind(p, kinds::kKeep), 1);
  g_Sim.tick = 64;
  Victory_Check();
  EXPECT_EQ(g_Players[0].outcome, 1);
  EXPECT_EQ(g_Players[1].outcome, -1);
  EXPECT_EQ(g_Sim.gameEnd, kGameBackToMenu);
}

TEST_F(VictoryTest, ComputerLastKeepInChapters5To7EndsTheMatchLost) {
  g_Sim.chapter = 7;
  for (int p = 0; p < 3; ++p) Piece_Destroy(p, Castle_FirstPieceOfKind(p, kinds::kKeep), 1);
  Victory_Check();
  EXPECT_EQ(g_Players[0].outcome, -1);
  EXPECT_EQ(g_Players[3].outcome, 1);
  EXPECT_EQ(g_Sim.gameEnd, kGameBackToMenu);
}

TEST_F(VictoryTest, WinningPartOneOfATwoPartMissionContinues) {
  g_Sim.chapter = 2;
  g_Sim.level = 1;
  g_Sim.levelPart = 0;
  g_LevelRecords[1].platform[3] = 255;
  for (int p = 1; p < 4; ++p) Piece_Destroy(p, Castle_FirstPieceOfKind(p, kinds::kKeep), 1);
  g_Sim.tick = 64;
  Victory_Check();
  EXPECT_EQ(g_Sim.levelPart, 1);
  EXPECT_EQ(g_Sim.gameEnd, 0);
  EXPECT_EQ(g_Players[1].outcome, 0);  // the second part is played by its castles
  EXPECT_EQ(g_Players[3].outcome, -1);
  EXPECT_EQ(g_Players[2].targetPlayer, 2);
  // The second part won ends the game.
  g_Players[0].outcome = 1;
  Match_Conclude();
  EXPECT_EQ(g_Sim.gameEnd, kGameBackToMenu);
  // A mission without a second part ends at once.
  SetUp();
  g_Sim.chapter = 2;
  g_Sim.level = 2;
  g_Players[0].outcome = 1;
  Match_Conclude();
  EXPECT_EQ(g_Sim.levelPart, 0);
  EXPECT_EQ(g_Sim.gameEnd, kGameBackToMenu);
}

TEST_F(VictoryTest, SecondPartTable) {
  const int marked[][2] = {{2, 1}, {2, 4}, {2, 5}, {2, 6}, {3, 2}, {3, 5},
                           {4, 1}, {4, 5}, {4, 6}, {5, 1}, {5, 6}};
  int count = 0;
  for (int c = 0; c <= 9; ++c) {
    for (int l = 0; l <= 9; ++l) count += Level_HasSecondPart(c, l) ? 1 : 0;
  }
  EXPECT_EQ(count, 11);
  for (const auto& m : marked) EXPECT_TRUE(Level_HasSecondPart(m[0], m[1]));
}

// Arcade rules, alone and networked: a player without weapons is out; the match ends when no
// other team has a weapon left.
TEST_F(VictoryTest, ArcadeEndsWhenNoOtherTeamHasAWeapon) {
  for (const uint8_t role : {0, 1}) {
    SCOPED_TRACE(role);
    SetUp();
    g_Sim.gameType = 0;
    g_Sim.chapter = 7;
    g_Sim.sessionRole = role;
    g_Players[2].team = 0;  // player 2 is out, but on the local player's team
    PlaceWeapon(0, kinds::kCatapult, 10, 10);
    const uint8_t last = PlaceWeapon(1, kinds::kCatapult, 10, 10);
    g_Sim.tick = 64;
    Victory_Check();
    EXPECT_EQ(g_Players[2].outcome, -1);
    EXPECT_EQ(g_Players[3].outcome, -1);
    EXPECT_EQ(g_Players[0].timeSeconds, 4);
    EXPECT_EQ(g_Sim.gameEnd, 0);
    Weapon_Destroy(1, last);
    g_Sim.tick = 96;
    Victory_Check();
    EXPECT_EQ(g_Players[0].outcome, 1);
    EXPECT_EQ(g_Players[2].outcome, 1);  // the win spreads to the team
    EXPECT_EQ(g_Players[1].outcome, -1);
    EXPECT_EQ(g_Players[0].timeSeconds, 6);
    EXPECT_EQ(g_Sim.gameEnd, kGameBackToMenu);
  }
}

TEST_F(VictoryTest, WinSpreadsToTheTeam) {
  g_Players[2].team = 0;
  g_Players[0].outcome = 1;
  Match_Conclude();
  EXPECT_EQ(g_Players[2].outcome, 1);
  EXPECT_EQ(g_Players[1].outcome, -1);
}

// A player that has no castle in the match (a free place of a network lobby keeps team 0) is
// out, whichever team wins: it shares no win, on the winner's team as on any other.
TEST_F(VictoryTest, APlayerWithoutACastleSharesNoWin) {
  for (const uint8_t role : {0, 1}) {
    SCOPED_TRACE(role);
    SetUp();
    g_Sim.chapter = 7;
    g_Sim.sessionRole = role;
    for (int p : {0, 3}) {
      g_LevelRecords[0].platform[p] = 255;
      g_Players[p].team = 0;
    }
    g_Players[1].team = 0;
    g_Players[1].outcome = 1;
    Match_Conclude();
    EXPECT_EQ(g_Players[0].outcome, -1);
    EXPECT_EQ(g_Players[1].outcome, 1);
    EXPECT_EQ(g_Players[2].outcome, -1);
    EXPECT_EQ(g_Players[3].outcome, -1);
  }
}

TEST_F(VictoryTest, SampleAndScore) {
  PlayerRecord& r = g_Players[1];
  r.damageDone = 5000;
  r.goldOnResearch = 1000;
  r.population = 40;
  r.gold = 10000;
  r.shotsFired = 20;
  r.hits = 5;                 // accuracy 25, isqrt 5
  r.goldOnSpells = 3000;      // takes no part: the score counts the damage done / 50 instead
  g_Sim.tick = 16 * 60 * 10;  // 10 minutes
  g_Sim.statIndex = 3;
  Stats_SampleCastle(1);
  const int32_t keep = 2000;  // a full keep
  EXPECT_EQ(r.statCastleValue[3], keep / 10);
  EXPECT_EQ(r.statDamage[3], 500);
  EXPECT_EQ(r.statGold[3], 1000);
  EXPECT_EQ(r.statResearch[3], 10);
  EXPECT_EQ(r.statPopulation[3], 40);
  EXPECT_EQ(r.statScore[3], 5000 / 50 + 1000 / 50 + 40 + (5 * 10 * 5) / 20 + keep / 100 + 0 + 100);
  // Without a keep the player is out.
  Piece_Destroy(1, Castle_FirstPieceOfKind(1, kinds::kKeep), 1);
  Stats_SampleCastle(1);
  EXPECT_EQ(r.statScore[3], 0);
  EXPECT_EQ(r.outcome, -1);
}

TEST_F(VictoryTest, LargeFiguresSaturateInsteadOfWrapping) {
  PlayerRecord& r = g_Players[0];
  r.damageDone = 400000;
  r.gold = -500000;
  r.goldOnResearch = 90000;
  g_Sim.statIndex = 0;
  Stats_SampleCastle(0);
  EXPECT_EQ(r.statDamage[0], 32767);
  EXPECT_EQ(r.statGold[0], -32768);
  EXPECT_EQ(r.statResearch[0], 255);
  EXPECT_GT(r.statScore[0], 0);
}

TEST_F(VictoryTest, CompactionAfterFiftySamples) {
  for (int i = 0; i < 50; ++i) g_Players[0].statScore[i] = static_cast<uint16_t>(2 * i);
  g_Sim.statIndex = 49;
  g_Sim.tick = 16 * 20 + 5;
  World_Tick();  // the fiftieth sample, then the history is halved
  EXPECT_EQ(g_Sim.statIndex, 25);
  EXPECT_EQ(g_Sim.statPeriodExp, 1);
  for (int j = 0; j < 24; ++j) EXPECT_EQ(g_Players[0].statScore[j], 4 * j + 1) << j;
  // The next sample lands at 25, taken every 32 ticks.
  const uint32_t base = 32 * 100;
  g_Sim.tick = base + 5 + 16;
  World_Tick();
  EXPECT_EQ(g_Sim.statIndex, 25);
  g_Sim.tick = base + 5;
  World_Tick();
  EXPECT_EQ(g_Sim.statIndex, 26);
}

TEST_F(VictoryTest, AccuracyFigureNeedsTenShots) {
  g_Players[0].shotsFired = 9;
  g_Players[0].hits = 9;
  EXPECT_EQ(Records_Figure(2, 0), -1);
  EXPECT_EQ(Medal_Grade(8, setup), 0);
  g_Players[0].shotsFired = 10;
  g_Players[0].hits = 8;
  EXPECT_EQ(Records_Figure(2, 0), 80);
  EXPECT_EQ(Medal_Grade(8, setup), 3);
}

TEST_F(VictoryTest, MedalThresholds) {
  struct Case {
    int category;
    int32_t figure;
    int grade;
  };
  const Case cases[] = {{9, 1000, 3},  {9, 999, 2},   {9, 600, 2},   {9, 300, 1},   {9, 299, 0},
                        {10, 9000, 3}, {10, 5000, 2}, {10, 2000, 1}, {10, 1999, 0}, {11, 10000, 3},
                        {11, 9999, 2}, {11, 2000, 1}, {11, 0, 0}};
  for (const Case& c : cases) {
    g_Sim.statIndex = 1;
    g_Players[0].statScore[0] = static_cast<uint16_t>(c.category == 9 ? c.figure : 0);
    g_Players[0].bombDamage = c.category == 10 ? c.figure : 0;
    g_Players[0].goldOnSpells = c.category == 11 ? c.figure : 0;
    EXPECT_EQ(Medal_Grade(c.category, setup), c.grade) << c.category << " " << c.figure;
  }
  // Chapter times: the sum of the eight best times of the chapter.
  const int P = g_Profile.currentProfile;
  for (int m = 0; m < 8; ++m) g_Profile.bestTimes[P][m] = 300;  // 2400
  EXPECT_EQ(Medal_Grade(0, setup), 3);
  g_Profile.bestTimes[P][0] = 301;
  EXPECT_EQ(Medal_Grade(0, setup), 2);
  g_Profile.bestTimes[P][0] = 5000;
  g_Profile.progress[P] = 0xFF;
  EXPECT_EQ(Medal_Grade(0, setup), 1);
  g_Profile.progress[P] = 0x7F;
  EXPECT_EQ(Medal_Grade(0, setup), 0);
  // Skirmish: opponents x and skill y.
  g_Sim.gameType = 2;
  setup.quick.opponents = 2;
  setup.quick.skill = 7;
  EXPECT_EQ(Medal_Grade(6, setup), 3);
  EXPECT_EQ(Medal_Grade(4, setup), 0);
  setup.quick.skill = 5;
  EXPECT_EQ(Medal_Grade(6, setup), 2);
  setup.quick.skill = 3;
  EXPECT_EQ(Medal_Grade(6, setup), 1);
  setup.quick.skill = 1;
  EXPECT_EQ(Medal_Grade(6, setup), 0);
}

TEST_F(VictoryTest, RecordsKeepSixteenBitsAndNamesTheHolder) {
  g_Players[0].outcome = 1;
  g_Players[0].incomeTotal = 70000;
  g_Players[0].shotsFired = 9;
  g_Players[0].hits = 9;
  std::strcpy(g_PlayerNames[0], "Anna");
  std::strcpy(g_PlayerNames[1], "Berta");
  const uint16_t accuracyBefore = g_Profile.recordValues[2][0];
  Match_EvaluateRecords(MatchSetup{});
  EXPECT_EQ(g_Profile.recordValues[4][0], 65535);
  EXPECT_STREQ(g_Profile.recordNames[4][0], "Anna");
  EXPECT_STREQ(g_Profile.recordNames[4][2], "Berta");
  EXPECT_EQ(g_Profile.recordValues[2][0], accuracyBefore);
}

TEST_F(VictoryTest, CampaignWinStoresProgressAndBestTime) {
  g_Sim.chapter = 1;
  g_Sim.level = 3;
  g_Players[0].outcome = 1;
  g_Players[0].timeSeconds = 777;
  const int P = g_Profile.currentProfile;
  Match_EvaluateRecords(MatchSetup{});
  EXPECT_TRUE(g_Profile.progress[P] & (1u << 2));
  EXPECT_EQ(g_Profile.bestTimes[P][2], 777);
  EXPECT_EQ(g_Profile.missionRecordTimes[2], 777);
}

}  // namespace
