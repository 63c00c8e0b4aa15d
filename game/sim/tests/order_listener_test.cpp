// The order listener: told of exactly the orders a human player gives between the ticks of a
// running local match, each once, with its numbers; never of the computer players', the rules',
// the placement's or a network game's orders, nor of the orders an order gives itself. A network
// game's events are told to the event listener as they are applied, each whole.
#include "game/sim/order_listener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/action_pool.h"
#include "game/sim/game_events.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_settings.h"
#include "game/sim/spell_learning.h"
#include "game/sim/state_hash.h"
#include "game/sim/target_choice.h"
#include "game/sim/tests/sim_test_support.h"

namespace {

std::vector<std::string> g_Told;

void Record(int player, const char* command, const int* args, int count) {
  std::string s = std::to_string(player) + " " + command;
  for (int i = 0; i < count; ++i) s += " " + std::to_string(args[i]);
  g_Told.push_back(s);
}

class OrderListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    g_Players[2].computerSkill = 5;
    g_Told.clear();
    Orders_SetListener(Record);
  }
  void TearDown() override { Orders_SetListener(nullptr); }
};

TEST_F(OrderListenerTest, AHumansOrdersBetweenTicksAreToldOnceWithTheirNumbers) {
  ASSERT_EQ(Cmd_Build(0, kinds::kCatapult, 8, 8, 1), 0);
  Cmd_SetTaxRate(0, 45);
  Cmd_SetAim(1, 0, 700, 90);
  Cmd_LearnSpell(3);
  const uint8_t rows[5] = {1, 2, 3, 0, 1};
  Cmd_SetUpgradeLevels(0, rows);
  Cmd_SetTarget(0, 2, 1);
  Cmd_SendGold(0, 9, 5);  // refused, but told: the headless run refuses it alike
  const std::vector<std::string> want = {
      "0 build 34 8 8 1",        "0 tax 45",     "1 aim 0 700 90", "3 learnspell",
      "0 maintlevels 1 2 3 0 1", "0 target 2 1", "0 sendgold 9 5"};
  EXPECT_EQ(g_Told, want);
}

TEST_F(OrderListenerTest, OrdersFromInsideAnOrderAreNotToldAgain) {
  // The bought repair orders the repair itself; an upgrade of the walls upgrades the gate too.
  ASSERT_EQ(Cmd_Build(0, kinds::kSmallWallCross, 4, 4, 0), 0);
  RunTicks(400);
  const uint8_t piece = g_Players[0].pieceGrid[Castle_GridIndex(4, 4)];
  ASSERT_LT(piece, kPieceSlots);
  g_Players[0].pieces[piece].hitPoints = 1;
  g_Players[0].gold = 100000;
  g_Told.clear();
  Cmd_RepairAtPrice(0, piece, 255);
  EXPECT_NE(g_Players[0].pieces[piece].state & 0x4000, 0);  // the repair is under way
  Cmd_Upgrade(0, 0, 6);
  const std::vector<std::string> want = {"0 buyrepair " + std::to_string(piece) + " 255",
                                         "0 upgrade 0 6"};
  EXPECT_EQ(g_Told, want);
}

TEST_F(OrderListenerTest, OtherOrdersAreNotTold) {
  struct Case {
    const char* what;
    void (*set)();
    int player;
  } const cases[] = {
      {"a computer player's", [] {}, 2},
      {"before the match runs", [] { g_Sim.matchRunning = 0; }, 0},
      {"in a network game", [] { g_Sim.sessionRole = 1; }, 0},
  };
  for (const Case& c : cases) {
    ResetWorld();
    g_Players[2].computerSkill = 5;
    g_Told.clear();
    c.set();
    Cmd_SetTaxRate(c.player, 45);
    Cmd_Research(c.player, 100);
    EXPECT_TRUE(g_Told.empty()) << c.what << ": " << g_Told.front();
  }
  // The rules' own orders for a human castle within a tick (a research's upgrades, its
  // cancellation, a spell's crater) book their actions untold.
  ResetWorld();
  g_Told.clear();
  const int16_t before = g_Actions.activeHead;
  Book_Research(0, 100);
  Book_Upgrade(0, 0, 6);
  Book_CancelResearch(0, 0);
  EXPECT_EQ(Book_Build(0, kinds::kLavaCrater, 5, 5, 0), 0);
  EXPECT_NE(g_Actions.activeHead, before);
  EXPECT_TRUE(g_Told.empty()) << g_Told.front();
  // No listener: nothing to tell, and the order is carried out all the same.
  ResetWorld();
  Orders_SetListener(nullptr);
  Cmd_SetTaxRate(0, 45);
  EXPECT_EQ(g_Players[0].taxRate, 45);
}

std::vector<std::vector<uint8_t>> g_Events;

void RecordEvent(const uint8_t* event, int size) { g_Events.emplace_back(event, event + size); }

TEST(OrderEventListener, EveryAppliedEventIsToldWholeAndChangesNothingOfItsOwn) {
  // A tax setting of player 0 (issued at tick 3) and a research of player 1, as a batch holds
  // them.
  const std::vector<uint8_t> tax = {
      3, 0, 0, 0, kEventPlayerSetting, 0, 0 | kOwnerKeep, kNone, kSettingTax, 0, 0, 0, 40, 0, 0, 0,
      0, 0, 0, 0};
  const std::vector<uint8_t> research = {4,  0, 0, 0, kActResearch, 0, 1 | kOwnerResearch, 95,
                                         95, 1, 0, 0};
  auto play = [&](bool listening) {
    ResetWorld();
    g_Sim.sessionRole = 1;
    g_Events.clear();
    Orders_SetEventListener(listening ? RecordEvent : nullptr);
    for (const std::vector<uint8_t>* e : {&tax, &research}) {
      EXPECT_TRUE(Event_Validate(e->data(), static_cast<int>(e->size()), -1, false));
      Event_Apply(e->data(), static_cast<int32_t>(g_Sim.tick + 8));
    }
    RunTicks(20);
    Orders_SetEventListener(nullptr);
    return Sim_StateHash();
  };
  const uint64_t told = play(true);
  EXPECT_EQ(g_Players[0].taxRate, 40);
  ASSERT_EQ(g_Events.size(), 2u);
  EXPECT_EQ(g_Events[0], tax);
  EXPECT_EQ(g_Events[1], research);
  EXPECT_EQ(play(false), told);
  EXPECT_TRUE(g_Events.empty());
}

}  // namespace
