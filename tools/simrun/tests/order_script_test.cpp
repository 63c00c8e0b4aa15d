// The order-script reader of simrun and the orders it issues: damaged scripts are read or
// refused with a line, and whatever numbers an accepted script carries, the orders keep every
// castle object inside the object tables.
#include "tools/simrun/order_script.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/sim/kind_tables.h"
#include "game/sim/tests/sim_test_support.h"
#include "tools/testkit/byte_mutations.h"
#include "tools/testkit/scratch_folder.h"

namespace {

// Every placed piece and weapon has a kind of the tables.
void ExpectKindsInTables(const std::string& context) {
  for (int p = 0; p < kPlayers; ++p) {
    for (const CastlePiece& c : g_Players[p].pieces) {
      if (c.placement != 0) {
        ASSERT_LT(PlacementKind(c.placement), kinds::kKindCount) << context;
      }
    }
    for (const WeaponSlot& s : g_Players[p].weapons) {
      if (s.placement != 0) {
        ASSERT_LT(PlacementKind(s.placement), kinds::kKindCount) << context;
      }
    }
  }
}

// Issues the orders in tick order and runs the world past the last one.
void Play(const std::vector<simrun::Order>& orders, const std::string& context) {
  ResetWorld();
  for (const simrun::Order& o : orders) {
    const int r = simrun::IssueOrder(o);
    EXPECT_TRUE(r == 0 || r == 1) << context;
    RunTicks(3);
  }
  RunTicks(40);
  ExpectKindsInTables(context);
}

TEST(OrderScript, ExtremeNumbersKeepTheCastlesInsideTheTables) {
  const char* const scripts[] = {
      "1 0 build 0 2 2 0\n1 0 build 12 3 2 0\n300 0 upgrade 0 60\n",
      "1 0 build 0 2 2 0\n300 0 upgrade 0 -50\n",
      "1 0 build 34 8 8 0\n300 0 upgrade 34 100\n",
      "1 0 build 34 8 8 0\n300 0 upgrade 34 20\n",
      "1 0 build 0 2 2 0\n300 0 upgrade 200 201\n",
      "1 0 build 99999 -5 40 7\n2 0 repair 2 2 -100000\n3 0 demolish 100000 -100000\n",
      "1 0 heading 200 -100000\n2 0 fire -1\n3 0 spell 9 300 100000\n4 0 research 100000\n",
      "1 0 sendgold 0 100000\n2 0 sendgold 9 5\n3 0 cancel -100000\n",
      // The game's own orders, objects by index.
      "1 0 build 34 8 8 0\n2 0 aim 200 -100000 100000\n3 0 aim 0 65535 255\n"
      "4 0 buyrepair 100000 -5\n5 0 repairpiece -1 100000\n6 0 repairnow 500 5\n"
      "7 0 demolishobject 99 100000\n8 0 firenow 100000\n9 0 bookshot -3\n"
      "10 0 bookunitshot 99\n11 0 target 7 -1\n12 0 unitmode 40\n"
      "13 0 maintlevels 9 -9 100000 3 3\n14 0 reserve 100000\n15 0 debugdamage 100000\n"
      "16 0 debuggold -100000\n17 0 tax -5\n18 0 learnspell\n19 0 cancelspell\n"
      "20 0 debugspells\n21 0 debugwin\n22 0 demolishobject 34 0\n23 0 firenow 0\n",
  };
  for (const char* text : scripts) {
    std::vector<simrun::Order> orders;
    std::string error;
    ASSERT_TRUE(simrun::ParseOrders(text, &orders, &error)) << error;
    Play(orders, text);
    if (HasFatalFailure()) return;
  }
}

TEST(OrderScript, DamagedScriptsAreReadOrRefusedWithALine) {
  const std::string valid =
      testkit::ReadAll(std::string(ZW_TEST_SOURCE_DIR) + "/build_upgrade_demolish.txt");
  ASSERT_FALSE(valid.empty());
  const std::set<std::string> commands = {"build",  "repair",   "demolish", "upgrade", "research",
                                          "cancel", "sendgold", "heading",  "fire",    "spell"};
  testkit::ByteMutator mutator(8101);
  const testkit::MutationBytes bytes(valid.begin(), valid.end());
  int accepted = 0;
  for (int i = 0; i < 2500; ++i) {
    const std::string text = testkit::AsText(i == 0 ? bytes : mutator.Next(bytes));
    std::vector<simrun::Order> orders;
    std::string error;
    if (!simrun::ParseOrders(text, &orders, &error)) {
      EXPECT_EQ(error.rfind("line ", 0), 0u) << i;
      continue;
    }
    ++accepted;
    for (const simrun::Order& o : orders) {
      ASSERT_GE(o.player, 0);
      ASSERT_LE(o.player, 3);
      ASSERT_EQ(commands.count(o.command), 1u) << i;
    }
    // Playing every accepted script would take long; every tenth shows the orders are safe.
    if (accepted % 10 == 1) {
      Play(orders, "case " + std::to_string(i));
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GT(accepted, 1);
}

}  // namespace
