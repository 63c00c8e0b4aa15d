// Learning a spell as an order of the simulation: the candidates, the chapter's rule, the one
// draw, the special spell, and the game event of a network match.
#include <gtest/gtest.h>

#include <cstring>

#include "game/sim/game_events.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/spell_learning.h"

namespace {

class RecordingSessionHooks : public SessionHooks {
 public:
  int player = -1, cancel = -1;
  void NetEvent_Send(const uint8_t* e, int) override {
    if (e[4] != kEventLearnSpell) return;
    player = e[9];
    cancel = e[8];
  }
};

class SpellLearningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(g_Players, 0, sizeof g_Players);
    std::memset(g_LevelRecords, 0, sizeof g_LevelRecords);
    g_Sim = SimState{};
    Rng_Seed(7);
  }
};

TEST_F(SpellLearningTest, TheChapterRuleNarrowsTheSecondAndThirdSpell) {
  EXPECT_EQ(Spell_ChapterMask(1, 1), 0xFFFu);
  EXPECT_EQ(Spell_ChapterMask(6, 2), 0xFFFu);
  EXPECT_EQ(Spell_ChapterMask(7, 0), 0xFFFu);
  EXPECT_EQ(Spell_ChapterMask(7, 1), 0x4Fu);   // below 7, neither 4 nor 5
  EXPECT_EQ(Spell_ChapterMask(8, 2), 0xFB0u);  // at least 4, not 6
  EXPECT_EQ(Spell_ChapterMask(8, 3), 0xFFFu);
}

TEST_F(SpellLearningTest, OneDrawPicksAmongTheOpenCandidates) {
  g_Sim.chapter = 8;
  Level_Current().spellsOffered[1] = 0xFFFF;
  PlayerRecord& r = g_Players[1];
  r.spellsLearnt = 1u << 2;  // one learnt: candidates 0, 1, 3, 6
  for (int round = 0; round < 50; ++round) {
    Spell_BeginLearning(1);
    const int k = r.spellItem - 110;
    EXPECT_TRUE(k == 0 || k == 1 || k == 3 || k == 6) << k;
    EXPECT_EQ(r.spellCountdown, 30);
  }
}

TEST_F(SpellLearningTest, NoCandidateOrFourSpellsTakeTheSpecialSpellWithoutADraw) {
  g_Sim.chapter = 8;
  PlayerRecord& r = g_Players[0];
  r.researchScript = 3;
  // Offered spells the chapter rule excludes all: the next step, not an endless draw.
  Level_Current().spellsOffered[0] = 1u << 4 | 1u << 5 | 1u << 0;
  r.spellsLearnt = 1u << 0;
  Rng_Seed(7);
  Spell_BeginLearning(0);
  EXPECT_EQ(r.spellItem, 110 + 12 + 3);
  const int32_t next = Rng_Next();
  Rng_Seed(7);
  EXPECT_EQ(Rng_Next(), next);  // no draw was made
  r.spellsLearnt = 0xF;
  Level_Current().spellsOffered[0] = 0xFFF;
  Spell_BeginLearning(0);
  EXPECT_EQ(r.spellItem, 110 + 15);
  Spell_CancelLearning(0);
  EXPECT_EQ(r.spellItem, 0);
  EXPECT_EQ(r.spellCountdown, 0);
}

TEST_F(SpellLearningTest, ANetworkMatchSendsTheOrderAndWritesNothingHere) {
  RecordingSessionHooks hooks;
  Session_InstallHooks(&hooks);
  g_Sim.sessionRole = 1;
  Cmd_LearnSpell(2);
  EXPECT_EQ(hooks.player, 2);
  EXPECT_EQ(hooks.cancel, 0);
  EXPECT_EQ(g_Players[2].spellCountdown, 0);
  Cmd_CancelSpellLearning(2);
  EXPECT_EQ(hooks.cancel, 1);
  Cmd_LearnSpell(4);  // no such player: nothing is sent
  EXPECT_EQ(hooks.player, 2);
  Session_InstallHooks(nullptr);
  Spell_ApplyLearningOrder(2, 0);  // what every peer does at the stamped tick
  EXPECT_EQ(g_Players[2].spellCountdown, 30);
}

}  // namespace
