// The statistics screen's spell tab plots what each player spent on spells over a match played
// by the rules, sample by sample.
#include <gtest/gtest.h>

#include <vector>

#include "game/frontend/match_stats.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_commands.h"
#include "game/sim/tests/sim_test_support.h"
#include "game/sim/world_rules.h"

namespace fe {
namespace {

constexpr int kSpellTab = 4;

TEST(MatchStatsSpells, TheSpellTabFollowsTheSpellSpendingOfAPlayedMatch) {
  fetest::Fixture fixture;
  ResetWorld();
  for (int p = 0; p < 4; ++p) ASSERT_EQ(Cmd_Build(p, kinds::kKeep, 12, 10, 0), 0);
  struct Cast {
    uint32_t tick;
    int caster, target, spell, count;
  };
  const Cast casts[] = {{300, 1, 2, 113, 1}, {1400, 2, 1, 110, 2}, {2600, 1, 3, 118, 1}};
  // What each sample should hold: the spending / 10 when it was taken, and the mean of two
  // neighbours after each halving of the history.
  std::vector<std::vector<uint16_t>> expected(4);
  int halvings = 0;
  for (uint32_t t = 0; t < 3200; ++t) {
    for (const Cast& c : casts) {
      if (g_Sim.tick == c.tick) Cmd_CastSpell(c.caster, c.target, c.spell, c.count);
    }
    ++g_Sim.tick;
    Action_RunTick();
    const int before = g_Sim.statIndex;
    World_Tick();
    if (g_Sim.statIndex == before) continue;
    for (int p = 0; p < 4; ++p) {
      std::vector<uint16_t>& e = expected[p];
      const bool keep = Castle_CountObjects(p, kinds::kKeep, 0) > 0;
      e.push_back(keep ? static_cast<uint16_t>(g_Players[p].goldOnSpells / 10) : 0);
      if (g_Sim.statIndex < before) {
        for (size_t j = 0; j < 25; ++j) e[j] = static_cast<uint16_t>((e[2 * j] + e[2 * j + 1]) / 2);
        e.resize(25);
      }
    }
    if (g_Sim.statIndex < before) ++halvings;
  }
  ASSERT_GE(halvings, 1);
  ASSERT_LT(g_Sim.statIndex, kStatSamples - 1);  // the last sample does not halve
  for (int p = 0; p < 4; ++p) ASSERT_GT(Castle_CountObjects(p, kinds::kKeep, 0), 0);
  ASSERT_GT(g_Players[1].goldOnSpells, 0);
  ASSERT_GT(g_Players[2].goldOnSpells, 0);
  MatchStats_Build();
  for (int p = 0; p < 4; ++p) {
    expected[p].push_back(static_cast<uint16_t>(g_Players[p].goldOnSpells / 10));
  }
  ASSERT_EQ(static_cast<int>(expected[0].size()), MatchStats_SampleCount());
  for (int p = 0; p < 4; ++p) {
    for (int i = 0; i < MatchStats_SampleCount(); ++i) {
      EXPECT_EQ(MatchStats_Sample(kSpellTab, p, i), expected[p][static_cast<size_t>(i)])
          << "player " << p << " sample " << i;
    }
  }
  EXPECT_EQ(MatchStats_Sample(kSpellTab, 1, MatchStats_SampleCount() - 1),
            static_cast<uint32_t>(g_Players[1].goldOnSpells / 10));
  EXPECT_GT(MatchStats_Sample(kSpellTab, 1, MatchStats_SampleCount() - 1), 0u);
}

}  // namespace
}  // namespace fe
