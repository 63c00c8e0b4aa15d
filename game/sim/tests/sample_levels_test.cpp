// The sample skirmish levels and the standard platform, read through the archive as the game
// reads them.
#include <gtest/gtest.h>

#include <string>

#include "game/sim/match_setup.h"
#include "game/sim/tests/sample_archive_test.h"
#include "game/sim/tests/sim_test_support.h"
#include "game/sim/ui_hooks.h"
#include "platform/archive/archive.h"

namespace {

using SampleLevelsTest = SampleArchiveTest;

TEST_F(SampleLevelsTest, SkirmishRecordsAndStandardPlatformAreValid) {
  for (int level = 1; level <= 4; ++level) {
    LevelRecord r;
    EXPECT_EQ(Level_ReadRecordFile(container_, 8, level, 1, &r), kLevelOk) << level;
    EXPECT_EQ(r.platform[0], 254);
    // What a played skirmish needs: time to play, enemies for everyone, gold that a castle
    // without a treasury may hold.
    EXPECT_GT(r.timeLimit, 0) << level;
    for (int p = 0; p < 4; ++p) {
      EXPECT_NE(r.enemy1[p], 0) << level << " " << p;
      EXPECT_NE(r.enemy2[p], 0) << level << " " << p;
      EXPECT_EQ(r.enemy1[p] & (1 << p), 0) << level << " " << p;
      EXPECT_GT(r.startGold[p], 0) << level;
      EXPECT_LE(r.startGold[p], 2000) << level;
    }
  }
  int32_t words[kPlatformWords];
  ASSERT_EQ(Platform_ReadFile(container_, 254, words), kLevelOk);
  EXPECT_NE(words[0], kPlatformEnd);
  // The standard castle starts below the smallest weapon limit a skirmish gives (4), so its owner
  // has room to produce.
  int weapons = 0;
  for (int i = 0; i < kPlatformWords && words[i] != kPlatformEnd; ++i) {
    if (words[i] != kPlatformRemoved && ((words[i] >> 16) & 63) >= 34) ++weapons;
  }
  EXPECT_GT(weapons, 0);
  EXPECT_LE(weapons, 4);
}

// Every sample castle's computer can produce a weapon without a smithy (the catapult, 34) and
// keeps a producible kind after each upgrade research, which takes the old kind away.
TEST_F(SampleLevelsTest, EveryCastleCanProduceAndReplaceItsWeapons) {
  const int kUpgrades[][2] = {{34, 36}, {35, 37}, {43, 44}, {46, 47}, {51, 48}};
  for (int level = 1; level <= 4; ++level) {
    LevelRecord r;
    ASSERT_EQ(Level_ReadRecordFile(container_, 8, level, 1, &r), kLevelOk) << level;
    for (int p = 0; p < 4; ++p) {
      const uint32_t word = r.weaponKinds[p];
      EXPECT_NE(word & 1u, 0u) << "level " << level << " player " << p << " lacks the catapult";
      for (const auto& u : kUpgrades) {
        if (word & (1u << (u[0] - 34))) {
          EXPECT_NE(word & (1u << (u[1] - 34)), 0u)
              << "level " << level << " player " << p << ": " << u[0];
        }
      }
    }
  }
}

// A skirmish against computers puts the local player alone in one team and the computers in the
// other. The level start only adds the enemies those teams make to the record's, so the record's
// own teams must be the same: every computer then fights the player, and neither its allies nor
// a position nobody plays.
TEST_F(SampleLevelsTest, TheComputersOfASkirmishAreEnemiesOfThePlayerAlone) {
  for (int level = 1; level <= 4; ++level) {
    for (int opponents = 1; opponents <= 3; ++opponents) {
      SCOPED_TRACE(testing::Message() << "level " << level << ", " << opponents << " opponents");
      LevelRecord r;
      ASSERT_EQ(Level_ReadRecordFile(container_, 8, level, 1, &r), kLevelOk);
      ResetWorld(r);
      g_Sim.chapter = 8;
      g_Sim.level = static_cast<int8_t>(level);
      g_Sim.matchRunning = 0;
      MatchSetup setup;
      setup.quick.opponents = static_cast<uint8_t>(opponents);
      setup.quick.skill = 10;
      setup.quick.faction = 0;
      setup.quick.gameType = static_cast<uint8_t>(level - 1);
      Match_BuildLocalRecord(setup);
      g_LevelRecords[1] = g_LevelRecords[0];
      Players_FillFromLevel();
      const LevelRecord& lv = Level_Current();
      const int local = lv.localPlayer;
      uint8_t computers = 0;
      for (int p = 0; p < 4; ++p) {
        if (p != local && lv.platform[p] != 255) computers |= static_cast<uint8_t>(1 << p);
      }
      EXPECT_EQ(__builtin_popcount(computers), opponents);
      EXPECT_EQ(lv.enemy1[local] & computers, computers);
      EXPECT_EQ(lv.enemy2[local] & computers, computers);
      for (int p = 0; p < 4; ++p) {
        if (!(computers & (1 << p))) continue;
        EXPECT_EQ(lv.enemy1[p], 1 << local) << p;
        EXPECT_EQ(lv.enemy2[p], 1 << local) << p;
      }
    }
  }
}

TEST_F(SampleLevelsTest, FourCastlesStandOnLevel8_1) {
  LevelRecord r;
  ASSERT_EQ(Level_ReadRecordFile(container_, 8, 1, 1, &r), kLevelOk);
  ResetWorld(r);
  g_Sim.chapter = 8;
  g_Sim.tick = 0;
  g_Sim.matchRunning = 0;
  Action_ResetPool();
  Level_ConvertPersonalities(0);
  Players_FillFromLevel();
  for (int p = 0; p < 4; ++p)
    ASSERT_EQ(Platform_ReadFile(container_, 254, g_Platforms[p]), kLevelOk);
  Match_PlaceCastles(Level_Current().map);
  Action_RunTick();
  for (int p = 0; p < 4; ++p) {
    const PlayerRecord& P = g_Players[p];
    EXPECT_EQ(P.pieceCount, 89) << p;
    EXPECT_EQ(P.weaponCount, 4) << p;  // the weapon limit of the record
    ASSERT_LT(P.keepPiece, kPieceSlots);
    EXPECT_EQ(P.pieces[P.keepPiece].hitPoints, 200);
    // A computer's placement is paid from the budgets it raised (weapons over the limit are
    // refused, so their share stays in the weapons budget).
    if (P.computerSkill != 0) {
      EXPECT_EQ(P.budgets[kBudgetWalls], 0) << p;
      EXPECT_EQ(P.budgets[kBudgetPieces], 0) << p;
    }
    EXPECT_EQ(P.reserved, 0);
  }
  EXPECT_EQ(g_Players[1].gold, 2000);  // the human player's gold is untouched
}

}  // namespace

namespace {

// Both on the first lesson's own platform: the standard castle as the lesson's steps and its
// scripted run were laid out on.
TEST_F(SampleLevelsTest, TheFirstLessonHasThePupilAndOneEnemyOnTheLessonsPlatform) {
  LevelRecord r;
  ASSERT_EQ(Level_ReadRecordFile(container_, 6, 1, 1, &r), kLevelOk);
  EXPECT_EQ(r.localPlayer, 0);  // the lesson's script leads player 0
  EXPECT_EQ(r.skill[0], 0);
  EXPECT_EQ(r.platform[0], 253);
  EXPECT_EQ(r.platform[2], 253);  // the enemy the lesson points at
  EXPECT_EQ(r.platform[1], 255);
  EXPECT_EQ(r.platform[3], 255);
  EXPECT_NE(r.enemy1[0] & (1 << 2), 0);
  EXPECT_GT(r.timeLimit, 0);
}

}  // namespace
