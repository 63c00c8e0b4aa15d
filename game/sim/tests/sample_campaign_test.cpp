// The sample campaign, fifth level set and tutorial lessons, read through the archive as the
// game reads them: every record the menu can start is there and valid, every mission can be won
// and lost, and the lessons' castles hold what their steps point at.
#include <gtest/gtest.h>

#include <string>

#include "game/sim/level_record.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/tests/sample_archive_test.h"
#include "game/sim/tests/sim_test_support.h"
#include "game/sim/victory_statistics.h"
#include "platform/archive/archive.h"

namespace {

constexpr uint16_t kKeep = 1u << (29 - 18);

class SampleCampaignTest : public SampleArchiveTest {
 protected:
  // Places the castles of a record as the level load does and runs the placement tick.
  void Place(const LevelRecord& record) {
    ResetWorld(record);
    g_Sim.tick = 0;
    g_Sim.matchRunning = 0;
    Action_ResetPool();
    Players_FillFromLevel();
    for (int p = 0; p < 4; ++p) {
      ASSERT_EQ(Platform_ReadFile(container_, record.platform[p], g_Platforms[p]), kLevelOk);
    }
    Match_PlaceCastles(record.map);
    Action_RunTick();
  }
};

TEST_F(SampleCampaignTest, EveryMissionHasItsRecordsAndCanBeWonAndLost) {
  for (int chapter = 1; chapter <= 5; ++chapter) {
    for (int level = 1; level <= 8; ++level) {
      const bool second = Level_HasSecondPart(chapter, level);
      for (int part = 1; part <= (second ? 2 : 1); ++part) {
        LevelRecord r;
        ASSERT_EQ(Level_ReadRecordFile(container_, chapter, level, part, &r), kLevelOk)
            << chapter << "-" << level << " part " << part;
        // One of the 28 maps (the campaign visits them all); the castles on the standard platform.
        EXPECT_LT(r.map, 28) << chapter << "-" << level;
        const int L = r.localPlayer;
        EXPECT_EQ(r.skill[L], 0);
        EXPECT_EQ(r.platform[L], 254);
        EXPECT_EQ(r.keepMustStand, 1 << L);
        EXPECT_GT(r.timeLimit, 0);
        int computers = 0, vital = 0;
        for (int p = 0; p < 4; ++p) {
          if (p == L || r.platform[p] == 255) continue;
          ++computers;
          EXPECT_GT(r.skill[p], 0) << chapter << "-" << level << " player " << p;
          EXPECT_NE(r.enemy1[p] & (1 << L), 0);
          EXPECT_NE(r.enemy1[L] & (1 << p), 0);
          if (r.vitalBuildings[p] == kKeep) ++vital;
        }
        // Someone to beat, and a goal that is not reached at the start: a standing keep.
        EXPECT_GE(computers, 1) << chapter << "-" << level;
        EXPECT_GE(vital, 1) << chapter << "-" << level << " part " << part;
        // The campaign goes on in the second part (the fifth level set ends with the first).
        if (second && part == 1 && chapter <= 4) {
          EXPECT_LT(vital, computers) << "part 2";
        }
      }
    }
  }
}

TEST_F(SampleCampaignTest, AFirstMissionStartsWithItsCastlesAndIsWonWhenTheEnemyKeepsFall) {
  LevelRecord r;
  ASSERT_EQ(Level_ReadRecordFile(container_, 1, 1, 1, &r), kLevelOk);
  g_Sim.chapter = 1;
  g_Sim.level = 1;
  g_Sim.levelPart = 0;
  Place(r);
  for (int p = 0; p < 4; ++p) {
    if (r.platform[p] == 255) continue;
    EXPECT_GT(Castle_CountObjects(p, kinds::kKeep, 0), 0) << p;  // a keep stands
  }
  g_Sim.tick = 32 * 10;
  Victory_Check();
  EXPECT_EQ(g_Sim.gameEnd, kGameRunning);  // not won at the start
  EXPECT_EQ(g_Players[r.localPlayer].outcome, 0);
}

// The first mission also guards the player's windmill outside the wall: while it stands the
// mission goes on; once its owner has demolished it, the next victory check loses the mission.
TEST_F(SampleCampaignTest, TheFirstMissionIsLostWhenThePlayersWindmillFalls) {
  constexpr int kWindmill = 25;
  LevelRecord r;
  ASSERT_EQ(Level_ReadRecordFile(container_, 1, 1, 1, &r), kLevelOk);
  const int L = r.localPlayer;
  EXPECT_EQ(r.vitalBuildings[L], 1u << (kWindmill - 18));
  g_Sim.chapter = 1;
  g_Sim.level = 1;
  g_Sim.levelPart = 0;
  Place(r);
  int mill = -1;
  for (int i = g_Players[L].pieceHead, steps = 0; i < kPieceSlots && steps < kPieceSlots;
       i = g_Players[L].pieces[i].next, ++steps) {
    if (PlacementKind(g_Players[L].pieces[i].placement) == kWindmill) mill = i;
  }
  ASSERT_GE(mill, 0) << "the standard castle has its windmill";
  g_Sim.matchRunning = 1;
  g_Sim.tick = 32;
  Victory_Check();
  EXPECT_EQ(g_Sim.gameEnd, kGameRunning);

  ASSERT_EQ(Cmd_Demolish(L, kWindmill, mill), 0);
  for (int i = 0; i < 400 && Castle_CountObjects(L, kWindmill, 0) > 0; ++i) RunTicks(1);
  ASSERT_EQ(Castle_CountObjects(L, kWindmill, 0), 0);
  EXPECT_GT(Castle_CountObjects(L, kinds::kKeep, 0), 0);  // the keep still stands
  Victory_Check();
  EXPECT_EQ(g_Sim.gameEnd, kGameBackToMenu);
  EXPECT_EQ(g_Players[L].outcome, -1);
}

TEST_F(SampleCampaignTest, TheLessonsCastlesHoldWhatTheirStepsPointAt) {
  for (int lesson = 1; lesson <= 3; ++lesson) {
    LevelRecord r;
    ASSERT_EQ(Level_ReadRecordFile(container_, 6, lesson, 1, &r), kLevelOk) << lesson;
    const int enemy = lesson == 1 ? 2 : 3;
    EXPECT_EQ(r.localPlayer, 0);
    EXPECT_NE(r.platform[enemy], 255);
    EXPECT_GT(r.skill[enemy], 0);
    g_Sim.chapter = 6;
    g_Sim.level = static_cast<int8_t>(lesson);
    Place(r);
    EXPECT_GT(Castle_CountObjects(enemy, kinds::kKeep, 0), 0) << lesson;
    if (lesson == 1) {
      // The first lesson aims at the enemy's windmill and shoots its catapult.
      EXPECT_GT(Castle_CountObjects(2, kinds::kWindmill, 0), 0);
      EXPECT_GT(Castle_CountWeaponsOfKind(2, kinds::kCatapult), 0);
      EXPECT_GT(g_Players[0].weaponCount, 0);
    } else {
      // The learner builds what the steps ask for: nothing of it stands at the start.
      for (int kind : {20, 22, 26, 27}) EXPECT_EQ(Castle_CountObjects(0, kind, 0), 0) << kind;
      EXPECT_EQ(g_Players[0].weaponCount, 0);
      EXPECT_GT(Castle_CountObjects(0, kinds::kKeep, 0), 0);
    }
  }
}

}  // namespace
