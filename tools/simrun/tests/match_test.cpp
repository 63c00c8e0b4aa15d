// The match runner: every match ends with a result within its default limit, and the tally
// counts what the players ordered.
#include "tools/simrun/match.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/sim/level_record.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "platform/archive/archive.h"
#include "tools/testkit/scratch_folder.h"
#include "tools/testkit/zip_members.h"

namespace {

simrun::MatchOptions Options() {
  simrun::MatchOptions o;
  o.dataDir = ZW_DATA_DIR;
  o.seed = 1234;
  o.quiet = true;
  return o;
}

TEST(MatchRunner, DefaultLimitReachesPastTheTimeLimit) {
  const simrun::MatchOptions o = Options();
  ASSERT_TRUE(simrun::Match_Prepare(o));
  EXPECT_GT(simrun::Match_DefaultTickLimit(),
            static_cast<long>(Level_Current().timeLimit) * 60 * 16);
  // A one-minute level: the time runs out long before anyone wins, and the runner says so.
  for (LevelRecord& r : g_LevelRecords) r.timeLimit = 1;
  const simrun::MatchResult r = simrun::Match_Play(o);
  EXPECT_TRUE(r.timeUp);
  EXPECT_EQ(r.winner, -1);
  EXPECT_GT(r.ticks, 60u * 16);
  EXPECT_LE(r.ticks, 61u * 16 + 96);
}

TEST(MatchRunner, LavaPlantedByASpellIsNotCountedAsBuilt) {
  ASSERT_TRUE(simrun::Match_Prepare(Options()));
  g_Players[0].computerSkill = 0;  // a player who orders nothing
  const int before = simrun::Match_Tally(0).built;
  // As the lava spell of player 2 plants it.
  ASSERT_EQ(Cmd_Build(0, kinds::kLavaCrater, 30, 22, 2), 0);
  for (int t = 0; t < 3; ++t) simrun::Match_RunTick();  // a crater is complete at once
  EXPECT_GT(Castle_CountObjects(0, kinds::kLavaCrater, 0), 0);
  EXPECT_EQ(simrun::Match_Tally(0).built, before);
}

// The name as the sample archive spells it, for finding its headers.
std::string SpelledInSample(const std::string& name) {
  ArcContainer* c = arc_CreateContainerEx("Talvar", 0);
  arc_AppendArchive(c, (std::string(ZW_DATA_DIR) + "/Data/Main.cpr").c_str());
  ArcMember* m = arc_CreateFile(c, name.c_str());
  const std::string spelled = m != nullptr ? arc_FileName(m) : "";
  arc_ReleaseFile(m);
  arc_ReleaseContainer(c);
  return spelled;
}

// A level record or platform whose bytes no longer match their checksum is told as damaged,
// naming the file, and the match is not prepared: the archive holds the file, so it is not
// missing.
TEST(MatchRunner, LevelRecordWithAChecksumErrorIsToldAsDamaged) {
  LevelRecord record;
  {
    ArcContainer* c = arc_CreateContainerEx("Talvar", 0);
    arc_AppendArchive(c, (std::string(ZW_DATA_DIR) + "/Data/Main.cpr").c_str());
    ASSERT_EQ(Level_ReadRecordFile(c, 8, 1, 1, &record), kLevelOk);
    arc_ReleaseContainer(c);
  }
  const std::string platform = Platform_FileName(record.platform[0]);
  struct Case {
    std::string member;
    std::string told;
  };
  const Case cases[] = {
      {"Data/Kampagne/Lv8_1_1.tlv",
       "simrun: level 8-1: Data/Kampagne/Lv8_1_1.tlv: file damaged (its checksum does not "
       "match)\n"},
      {platform,
       "simrun: platform: " + platform + ": file damaged (its checksum does not match)\n"},
  };
  const std::string sample = testkit::ReadAll(std::string(ZW_DATA_DIR) + "/Data/Main.cpr");
  ASSERT_FALSE(sample.empty());
  for (const Case& c : cases) {
    testkit::ScratchFolder dir("Data");
    std::string bytes = sample;
    ASSERT_TRUE(testkit::ChangeMemberChecksum(&bytes, SpelledInSample(c.member))) << c.member;
    std::ofstream(dir.File("Data/Main.cpr"), std::ios::binary) << bytes;
    simrun::MatchOptions o = Options();
    o.dataDir = dir.Path().string();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(simrun::Match_Prepare(o)) << c.member;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.told);
  }
}

}  // namespace
