// The narrator: its gate, classes and holding the floor, counts and their cycle, the survey and
// the triggers; and that none of it touches the shared generator.
#include "game/sim/random.h"
#include "game/sound/presentation_random.h"
#include "game/sound/tests/sound_test_support.h"
#include "tools/testkit/screen_type.h"

namespace {

class Narrator : public soundtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    g_Sim.chapter = 8;
    g_Sim.level = 1;
    g_Sim.tick = 100000;
    snd::g_Narrator.lastTick = 0;  // long ago: time class 3
    Rng_Seed(77);
  }
  int Said() { return AudioNull_Count("AIL_open_stream Sound/Speech/"); }
};

TEST_F(Narrator, SilentGatesDrawNothingAndCountNothing) {
  struct Case {
    int chapter, level, speech, screen;
  };
  for (const Case& c : {Case{8, 1, 0, kScreenCastleView}, Case{6, 1, 180, kScreenCastleView},
                        Case{5, 9, 180, kScreenCastleView}, Case{8, 1, 180, kScreenSpectator}}) {
    g_Sim.chapter = static_cast<int8_t>(c.chapter);
    g_Sim.level = static_cast<int8_t>(c.level);
    g_Profile.speechVolume = static_cast<uint8_t>(c.speech);
    SetScreenTypeForTest(static_cast<uint8_t>(c.screen));
    const uint32_t before = snd::Comment_Random().State();
    snd::Comment_Say(183, "Kugelschlepper/D201", 9, 1);
    EXPECT_EQ(snd::Comment_Random().State(), before);
    EXPECT_EQ(snd::g_Narrator.counts[183], 0);
  }
  EXPECT_EQ(Said(), 0);
}

TEST_F(Narrator, NeverTheSharedGenerator) {
  const uint32_t shared = Rng_GetSeed();
  for (int id = 0; id < 499; ++id) {
    snd::g_Narrator.currentClass = 0;
    snd::Comment_Say(id, "Kugelschlepper/F203", 9, 1);
  }
  snd::Comment_Situation();
  EXPECT_EQ(Rng_GetSeed(), shared);
}

TEST_F(Narrator, LevelFiveIsCountedAndHoldsTheFloorButIsNeverHeard) {
  snd::Comment_Say(132, "Kugelschlepper/H101", 9, 1);
  EXPECT_EQ(snd::g_Narrator.counts[132], 1);
  EXPECT_EQ(snd::g_Narrator.currentClass, 1);
  EXPECT_EQ(Said(), 0);
}

TEST_F(Narrator, Ids181And182NeverPass) {
  for (int i = 0; i < 50; ++i) {
    snd::Comment_Say(181, "Kugelschlepper/A403", 2, 1);
    snd::Comment_Say(182, "Kugelschlepper/A403", 2, 1);
  }
  EXPECT_EQ(snd::g_Narrator.counts[181] + snd::g_Narrator.counts[182], 0);
}

TEST_F(Narrator, Comment183IsCertainFirstThenOneInCountPlusOne) {
  // First time with certainty; then the share of passes falls as 1 / (count + 1).
  snd::Comment_Say(183, "Kugelschlepper/D201", 9, 1);
  EXPECT_EQ(snd::g_Narrator.counts[183], 1);
  int passes = 0;
  for (int i = 0; i < 4000; ++i) {
    snd::g_Narrator.currentClass = 0;
    snd::g_Narrator.counts[183] = 1;
    snd::g_Narrator.lastTick = 0;
    snd::Comment_Say(183, "Kugelschlepper/D201", 9, 1);
    passes += snd::g_Narrator.counts[183] - 1;
  }
  EXPECT_NEAR(passes / 4000.0, 0.5, 0.05);
}

TEST_F(Narrator, AHigherOrEqualClassHoldsTheFloorUntilTheLineEnds) {
  snd::Comment_Say(3, "GENIE/U102", 3, 1);
  EXPECT_EQ(snd::g_Narrator.currentClass, 1);
  const int said = Said();
  snd::Comment_Say(6, "GENIE/U103", 3, 1);  // equal class: refused
  EXPECT_EQ(Said(), said);
  EXPECT_EQ(snd::g_Narrator.counts[6], 0);
  snd::Comment_Say(9, "GENIE/U104", 1, 3);  // a story line may follow ...
  EXPECT_EQ(snd::g_Narrator.counts[9], 1);
  snd::Comment_Say(13, "MAGIER/M102", 4, 3);  // ... but nothing of its class or lower
  EXPECT_EQ(snd::g_Narrator.counts[13], 0);
  // The survey frees the floor only once the line's end tick has passed.
  snd::Comment_Situation();
  EXPECT_NE(snd::g_Narrator.currentClass, 0);
  g_Sim.tick = snd::g_Speech.commentEndTick + 1;
  snd::Comment_Situation();
  EXPECT_EQ(snd::g_Narrator.counts[13], 0);
}

TEST_F(Narrator, TheEleventhClosingRemarkClearsTheCountsExceptTheCampaignIds) {
  snd::g_Narrator.counts[5] = 3;
  snd::g_Narrator.counts[40] = 2;
  snd::g_Narrator.counts[200] = 4;
  for (int i = 0; i < 11; ++i) {
    snd::g_Narrator.currentClass = 0;
    snd::Comment_Play(480, "Kugelschlepper/F201", 7, 1);
  }
  EXPECT_EQ(snd::g_Narrator.counts[5], 0);
  EXPECT_EQ(snd::g_Narrator.counts[200], 0);
  EXPECT_EQ(snd::g_Narrator.counts[480], 0);
  EXPECT_EQ(snd::g_Narrator.counts[40], 2);
  EXPECT_EQ(snd::g_Narrator.cycle, 0);
}

TEST_F(Narrator, CommentaryLevelFiltersTheLineButNotTheCount) {
  g_Profile.commentaryLevel = 2;
  snd::Comment_Play(344, "Kugelschlepper/D301", 3, 1);  // level 3
  EXPECT_EQ(snd::g_Narrator.counts[344], 1);
  EXPECT_EQ(Said(), 0);
  snd::g_Narrator.currentClass = 0;
  snd::Comment_Play(205, "Kugelschlepper/B201", 2, 1);  // level 2
  EXPECT_EQ(Said(), 1);
}

TEST_F(Narrator, WeaponHitsCheerOrLamentForTheLocalPlayerOnly) {
  g_Sim.localPlayer = 0;
  g_Players[1].weaponCount = 2;
  g_Players[0].weaponCount = 2;
  snd::Comment_WeaponHit(0, 1, 49);  // cheer: D301
  EXPECT_EQ(snd::g_Narrator.counts[344], 1);
  snd::g_Narrator.currentClass = 0;
  snd::g_Narrator.lastTick = 0;
  snd::Comment_WeaponHit(1, 0, 49);  // lament: B201
  EXPECT_EQ(snd::g_Narrator.counts[205], 1);
  snd::g_Narrator.currentClass = 0;
  snd::g_Narrator.lastTick = 0;
  snd::Comment_WeaponHit(2, 3, 49);  // nobody of ours
  EXPECT_EQ(snd::g_Narrator.counts[344] + snd::g_Narrator.counts[205], 2);
}

TEST_F(Narrator, SurveyGivesTheFirstHintThatAppliesAndHoldsTheFloor) {
  g_Sim.localPlayer = 0;
  g_Players[0].weaponCount = 1;
  snd::Comment_Situation();
  // An empty castle is worth less than 30: the first hint. The skirmish introduction (a story
  // class) may follow it; the closing remark is then refused while the floor is held.
  EXPECT_EQ(snd::g_Narrator.counts[165], 1);
  EXPECT_EQ(snd::g_Narrator.counts[30], 1);
  EXPECT_EQ(snd::g_Narrator.counts[480], 0);
  EXPECT_EQ(snd::g_Narrator.currentClass, 3);
}

}  // namespace
