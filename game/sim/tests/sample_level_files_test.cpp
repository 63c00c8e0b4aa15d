// Every level record of the sample data set, found as the game finds them: each opens every
// file it names (its map's level files, ground textures, trees, minimap and loading view, its
// castles' platforms), and no castle starts with more weapons than its owner may own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "game/sim/level_record.h"
#include "game/sim/tests/sample_archive_test.h"
#include "game/sim/victory_statistics.h"
#include "platform/archive/archive.h"

namespace {

class SampleLevelFiles : public SampleArchiveTest {
 protected:
  // The member's size, -1 when it cannot be opened.
  int32_t Size(const std::string& name) {
    ArcMember* f = arc_CreateFile(container_, name.c_str());
    if (!f) return -1;
    const int32_t size = arc_FileLength(f);
    arc_ReleaseFile(f);
    return size;
  }
};

std::string Format(const char* pattern, int value) {
  char name[96];
  std::snprintf(name, sizeof name, pattern, value);
  return name;
}

// The weapon limit the unlock word gives (as the players' records take it).
int WeaponLimit(uint32_t unlock) {
  return (unlock & (1u << 19))   ? 8
         : (unlock & (1u << 18)) ? 6
         : (unlock & (1u << 17)) ? 4
         : (unlock & (1u << 16)) ? 3
                                 : 2;
}

const char* const kPreviews[28] = {"ga01", "ga02", "ga03", "ga04", "ga05", "ga06", "a01",
                                   "wi07", "wi08", "wi09", "wi10", "wi11", "wi12", "a02",
                                   "s13",  "s14",  "s15",  "s16",  "s17",  "s18",  "a03",
                                   "v19",  "v20",  "v21",  "v22",  "v23",  "v24",  "a04"};

TEST_F(SampleLevelFiles, EveryLevelRecordOpensEveryFileItNames) {
  struct Level {
    int chapter, levels;
  };
  // Campaign 1-4 and the fifth set with the hotseat level, lessons, network and skirmish levels.
  const Level kChapters[] = {{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 9}, {6, 3}, {7, 4}, {8, 4}};
  std::set<int> maps;
  int records = 0;
  for (const Level& c : kChapters) {
    for (int level = 1; level <= c.levels; ++level) {
      const int parts = Level_HasSecondPart(c.chapter, level) ? 2 : 1;
      for (int part = 1; part <= parts; ++part) {
        SCOPED_TRACE(testing::Message() << c.chapter << "-" << level << " part " << part);
        LevelRecord r;
        ASSERT_EQ(Level_ReadRecordFile(container_, c.chapter, level, part, &r), kLevelOk);
        ++records;
        maps.insert(r.map);
        const std::string stem = Format("Level/Level%.2d", r.map);
        const struct {
          const char* ending;
          int32_t size;
        } kFiles[] = {{".pln", 4 + 2 * 2 * 128 * 128}, {".alp", 128 * 128}, {".him", 6144},
                      {".tre", 3 * 64 * 64},           {".hmm", 64 * 64},   {".jpg", 0}};
        for (const auto& f : kFiles) {
          const int32_t size = Size(stem + f.ending);
          if (f.size > 0) {
            EXPECT_EQ(size, f.size) << stem << f.ending;
          } else {
            EXPECT_GT(size, 0) << stem << f.ending;
          }
        }
        EXPECT_GT(Size(Format("Graphics/Level%.2d.tex", r.map)), 0);
        for (const char* tree : {"1_1", "2_1", "3_1", "1_2", "2_2", "3_2", "1_3", "2_3", "3_3"})
          EXPECT_GT(Size(Format("images/Trees/Level%.2d_", r.map) + tree + ".tga"), 0) << tree;
        EXPECT_GT(Size(std::string("images/minikarten/") + kPreviews[r.map] + ".jpg"), 0);
        EXPECT_GT(
            Size(std::string("images/MenuItems/levelscreenshots/") + kPreviews[r.map] + ".jpg"), 0);
        // The castles: each present player's platform opens, and holds no more weapons than
        // the level lets its owner own (a set-up match fits its castles to at least 4).
        const bool setUp = c.chapter >= 7 || (c.chapter == 5 && level >= 9);
        for (int p = 0; p < 4; ++p) {
          if (r.platform[p] == 255) continue;
          int32_t words[kPlatformWords];
          ASSERT_EQ(Platform_ReadFile(container_, r.platform[p], words), kLevelOk) << p;
          ASSERT_NE(words[0], kPlatformEnd) << "player " << p << " has no castle";
          int weapons = 0;
          for (int i = 0; i < kPlatformWords && words[i] != kPlatformEnd; ++i) {
            const int kind = (words[i] >> 16) & 63;
            if (words[i] != kPlatformRemoved && kind >= 34 && kind <= 52) ++weapons;
          }
          EXPECT_LE(weapons, setUp ? 4 : WeaponLimit(r.unlock[p])) << "player " << p;
        }
      }
    }
  }
  EXPECT_EQ(records, 8 * 4 + 8 + 1 + 3 + 4 + 4 + 11);
  // The campaign and the fifth set travel through every map.
  EXPECT_EQ(maps.size(), 28u);
}

// A campaign mission's weapon limit holds: its record gives it, and no research it offers
// raises it (items 106-109 are the limits 3, 4, 6 and 8).
TEST_F(SampleLevelFiles, TheCampaignsWeaponLimitsCannotBeResearchedAway) {
  std::set<int> limits;
  for (int chapter = 1; chapter <= 5; ++chapter) {
    for (int level = 1; level <= 8; ++level) {
      SCOPED_TRACE(testing::Message() << chapter << "-" << level);
      LevelRecord r;
      ASSERT_EQ(Level_ReadRecordFile(container_, chapter, level, 1, &r), kLevelOk);
      for (int p = 0; p < 4; ++p) {
        if (r.platform[p] == 255) continue;
        const int limit = WeaponLimit(r.unlock[p]);
        EXPECT_GE(limit, 4);
        limits.insert(limit);
        for (int bit = 16; bit <= 19; ++bit) {
          if (!(r.unlock[p] & (1u << bit))) {
            EXPECT_EQ(r.researchOffered[p] & (1u << bit), 0u) << "player " << p << " bit " << bit;
          }
        }
      }
    }
  }
  EXPECT_EQ(limits, (std::set<int>{4, 6, 8}));
}

// The network levels are their own, not the skirmish ones: what a lobby leaves of a record (the
// time limit, income, people and wind direction) differs, and the longer game types play longer.
TEST_F(SampleLevelFiles, TheNetworkLevelsAreTheirOwn) {
  int previousLimit = 0;
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    LevelRecord network, skirmish;
    ASSERT_EQ(Level_ReadRecordFile(container_, 7, level, 1, &network), kLevelOk);
    ASSERT_EQ(Level_ReadRecordFile(container_, 8, level, 1, &skirmish), kLevelOk);
    EXPECT_GT(network.timeLimit, previousLimit);
    previousLimit = network.timeLimit;
    EXPECT_NE(network.windAngle, skirmish.windAngle);
    for (int p = 0; p < 4; ++p) {
      EXPECT_GT(network.incomeFactor[p], skirmish.incomeFactor[p]) << p;
      EXPECT_GT(network.startPopulation[p], skirmish.startPopulation[p]) << p;
    }
  }
}

// A level part is read into its own record with its personalities converted; a missing file or
// a part number other than 1 or 2 leaves the records as they were.
TEST_F(SampleLevelFiles, APartIsReadIntoItsOwnRecord) {
  int chapter = 0;
  int level = 0;
  for (int c = 5; c >= 1; --c) {
    for (int l = 9; l >= 1; --l) {
      if (!Level_HasSecondPart(c, l)) continue;
      chapter = c;
      level = l;
    }
  }
  ASSERT_NE(chapter, 0) << "no campaign level has a second part";
  LevelRecord file;
  ASSERT_EQ(Level_ReadRecordFile(container_, chapter, level, 2, &file), kLevelOk);
  LevelRecord marker{};
  marker.map = 99;
  for (uint8_t& v : marker.personality) v = 7;
  g_LevelRecords[0] = g_LevelRecords[1] = marker;
  ASSERT_EQ(Level_LoadPart(container_, chapter, level, 2), kLevelOk);
  EXPECT_EQ(g_LevelRecords[1].map, file.map);
  EXPECT_EQ(g_LevelRecords[1].startGold[0], file.startGold[0]);
  for (uint8_t v : g_LevelRecords[1].personality) EXPECT_LE(v, 2);
  EXPECT_EQ(std::memcmp(&g_LevelRecords[0], &marker, sizeof marker), 0);
  const LevelRecord kept = g_LevelRecords[1];
  EXPECT_EQ(Level_LoadPart(container_, 99, 99, 2), kLevelMissing);
  EXPECT_EQ(Level_LoadPart(container_, chapter, level, 3), kLevelMissing);
  EXPECT_EQ(Level_LoadPart(container_, chapter, level, 0), kLevelMissing);
  EXPECT_EQ(std::memcmp(&g_LevelRecords[1], &kept, sizeof kept), 0);
}

}  // namespace
