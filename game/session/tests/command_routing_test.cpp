// Which orders travel as events in a network game and which act at once; a human's shot paid
// when its event is applied; the senders of the samples, targets and end messages.
#include <gtest/gtest.h>

#include "game/session/tests/fake_transport.h"
#include "game/sim/action_pool.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_commands.h"
#include "game/widgets/interface_neighbours.h"

using namespace session;

namespace {

class CommandRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    fake::HostWithClients(1);
    g_Sim.matchRunning = 1;
    g_Sim.tick = 8;
    g_Session.releasedTick = 8;
    for (int s = 0; s < kPlayerSlots; ++s)
      g_Session.slots[s].playerIndex = static_cast<int8_t>(Net_SlotPlayer(s));
    g_Sim.localPlayer = 1;
  }
  void TearDown() override { fake::TearDown(); }
};

int ActiveActions() {
  int n = 0;
  for (int16_t i = g_Actions.activeHead; i != kNoAction; i = g_Actions.records[i].next) ++n;
  return n;
}

TEST_F(CommandRoutingTest, HumanOrderBetweenTicksBecomesAnEvent) {
  const int before = ActiveActions();
  Cmd_Research(1, 95);
  EXPECT_EQ(ActiveActions(), before);
  EXPECT_EQ(Net_BatchFill(), kBatchHeader + 12);
}

TEST_F(CommandRoutingTest, ComputerPlayersAndRulesOrderAtOnce) {
  g_Players[2].computerSkill = 5;
  const int before = ActiveActions();
  Cmd_Research(2, 95);  // a computer player: every peer runs it alike
  EXPECT_EQ(ActiveActions(), before + 1);
  Book_Research(1, 96);  // the rules of a running tick, for a human castle
  EXPECT_EQ(ActiveActions(), before + 2);
  EXPECT_EQ(Net_BatchFill(), kBatchHeader);
}

TEST_F(CommandRoutingTest, HumanShotIsPaidWhenItsEventIsApplied) {
  const int p = 1;
  PlayerRecord& r = g_Players[p];
  // A ballista ordered as in a local game.
  g_Sim.sessionRole = kRoleLocal;
  r.weaponLimit = 13;
  int x = -1, z = -1;
  for (int cx = 0; cx + 2 <= kGridW && x < 0; ++cx) {
    for (int cz = 0; cz + 2 <= kGridH && x < 0; ++cz) {
      bool free = true;
      for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
          const int idx = Castle_GridIndex(cx + i, cz + j);
          free = free && r.pieceGrid[idx] == kNone && r.ruinWeaponGrid[idx] == kNone;
        }
      }
      if (free) {
        x = cx;
        z = cz;
      }
    }
  }
  ASSERT_GE(x, 0);
  ASSERT_EQ(Cmd_Build(p, kinds::kCatapult, x, z, 0), 0);
  ++g_Sim.tick;
  Action_RunTick();
  g_Sim.tick = 8;
  g_Sim.sessionRole = kRoleHost;
  int slot = -1;
  for (int i = 0; i < kWeaponSlots && slot < 0; ++i) {
    if (Weapon_IsActive(p, i) && PlacementKind(r.weapons[i].placement) == 34) slot = i;
  }
  ASSERT_GE(slot, 0);
  WeaponSlot& w = r.weapons[slot];
  w.state = 0;
  w.w.power = 100;
  w.w.targetOrientation = w.w.orientation;
  r.gold = 5000;
  Weapon_Fire(p, slot);
  EXPECT_EQ(r.gold, 5000);  // nothing paid on the issuing peer yet
  EXPECT_EQ(Net_BatchFill(), kBatchHeader + 28);
  Weapon_Fire(p, slot);  // a repeated click before the batch: a second event
  Net_PollAndRelease();
  EXPECT_LT(r.gold, 5000);
  EXPECT_NE(w.state & 0x4000, 0);
  int fires = 0;
  for (int16_t i = g_Actions.activeHead; i != kNoAction; i = g_Actions.records[i].next) {
    if (g_Actions.records[i].type == kActFire && g_Actions.records[i].startTick == 16) ++fires;
  }
  EXPECT_EQ(fires, 1);  // the second shot of the weapon under way is not taken
}

TEST_F(CommandRoutingTest, HostSendsSamplesTargetsAndEnds) {
  g_Players[2].taxRate = 35;
  Net_SendStatSamplesNow();
  Net_SendAllWeaponTargetsNow();
  Net_SendGameOverNow();
  Net_SendBackToMenu();
  Net_SendLobbyClosed();
  Net_SendLobbyInfo();
  Net_SendLeave(1);
  const std::vector<fake::Frame>& sent = fake::PeerOf(1).sent;
  ASSERT_GE(sent.size(), 9u);
  const fake::Frame& samples = sent[2];
  EXPECT_EQ(samples[8], 8);
  EXPECT_EQ(samples.size(), 24u);
  EXPECT_EQ(samples[20 + 2], 35);
  const fake::Frame& targets = sent[3];
  EXPECT_EQ(targets[8], 22);
  int pairs = 0;
  for (int p = 0; p < 4; ++p) pairs += targets[12 + p];
  EXPECT_EQ(targets.size(), static_cast<size_t>(16 + 4 * pairs));
  EXPECT_EQ(sent[4][8], 23);
  EXPECT_EQ(sent[5][8], 25);
  EXPECT_EQ(sent[6][8], 19);
  EXPECT_EQ(sent[7][8], 11);
  EXPECT_EQ(sent[7].size(), 196u);
  EXPECT_EQ(sent[8][8], 14);
}

TEST_F(CommandRoutingTest, ClientSendsItsSampleAndTargets) {
  fake::TearDown();
  fake::Reset();
  fake::AcceptedClient(1);
  g_Sim.localPlayer = 2;
  g_Players[2].taxRate = 40;
  Net_SendOwnStatSampleNow();
  Net_SendOwnWeaponTargetsNow();
  const std::vector<fake::Frame>& sent = fake::PeerOf(0).sent;
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1][8], 9);
  EXPECT_EQ(sent[1][11], 2);
  EXPECT_EQ(sent[1][14], 40);
  EXPECT_EQ(sent[2][8], 21);
  EXPECT_EQ(sent[2][13], 2);
  EXPECT_EQ(sent[2].size(), static_cast<size_t>(16 + 4 * sent[2][12]));
  // The lobby query waits 20 polls for its answer and gives -1 when none comes.
  EXPECT_EQ(Net_QueryHostState(), -1);
  EXPECT_EQ(sent[3][8], 17);
}

}  // namespace

namespace {

TEST(SessionNeighbours, ClientStartAndOwnAddressForTheInterface) {
  fake::Reset();
  Net_SessionQueryOwnAddress();
  EXPECT_EQ(Net_OwnAddressWord(), 0x0100007F);  // 127.0.0.1, first byte lowest
  EXPECT_EQ(Net_StartClient(), 1);
  EXPECT_EQ(g_Sim.sessionRole, kRoleClient);
  EXPECT_EQ(g_Net.netMode, 3);
  Net_EndSession2();
  EXPECT_EQ(g_Sim.sessionRole, kRoleLocal);
  fake::TearDown();
}

}  // namespace
