/*
 * Tests the pool of timed actions and the per-tick walk over its active list. Timers made by the
 * helper run logging handlers, and their slot number chooses what the start handler does, so a
 * test can disturb the walk from inside. Tests place records, run ticks and then compare the log,
 * the list order or the active state. The first tick run after the world reset is 101, which is
 * why most timers start there.
 */
#include "game/sim/action_pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/sim/tests/sim_test_support.h"

namespace {

std::vector<int> g_log;  // type * 1000 + phase * 100 + record index % 100

// The record that a slot 1 timer frees; a test sets it before running such a timer.
int16_t g_victim = kNoAction;
int16_t Timer(int32_t start, int32_t end, uint8_t owner = 0, uint8_t slot = 0) {
  const int16_t i = Action_New(kActTimer, owner, slot, start, end);
  Action_Insert(i);
  return i;
}

// Timers with slot 1 free the victim and take a new record at once, slot 2 free themselves,
// slot 3 create a timer for the current tick; the others log.
void LogStart(int i) {
  switch (g_Actions.records[i].slot) {
    case 1:
      Action_Free(g_victim);
      Timer(500, 500);
      return;
    case 2: Action_Free(static_cast<int16_t>(i)); return;
    case 3: Timer(static_cast<int32_t>(g_Sim.tick), static_cast<int32_t>(g_Sim.tick), 0, 4); return;
    // Record 1023 logs 13000 + 100 + 23 = 13123 when it starts.
    default: g_log.push_back(13000 + 100 + i % 100);
  }
}
// Timers in the other slots stay silent here and in the finish handler, so the helper timers do
// not disturb the expected logs.
void LogUpdate(int i) {
  if (g_Actions.records[i].slot == 0) g_log.push_back(13000 + 200 + i % 100);
}
void LogFinish(int i) {
  if (g_Actions.records[i].slot == 0) g_log.push_back(13000 + 300 + i % 100);
}

class ActionPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    g_log.clear();
    Action_SetHandlers(kActTimer, LogStart, LogUpdate, LogFinish);
  }
  // The handlers are registered globally and would otherwise outlast the fixture.
  void TearDown() override { Action_SetHandlers(kActTimer, nullptr, nullptr, nullptr); }

  static std::vector<int16_t> Order() {
    std::vector<int16_t> out;
    for (int16_t i = g_Actions.activeHead; i != kNoAction; i = g_Actions.records[i].next)
      out.push_back(i);
    return out;
  }
};

TEST_F(ActionPoolTest, HandedOutFromTheTop) {
  Action_ResetPool();
  EXPECT_EQ(Action_Alloc(), 1023);
  EXPECT_EQ(Action_Alloc(), 1022);
  EXPECT_EQ(Action_Alloc(), 1021);
  EXPECT_EQ(Action_Alloc(), 1020);
}

TEST_F(ActionPoolTest, FullPoolGivesNone) {
  for (int i = 0; i < kActionPoolSize; ++i) ASSERT_NE(Action_Alloc(), kNoAction);
  EXPECT_EQ(Action_Alloc(), kNoAction);
  EXPECT_EQ(Action_New(kActTimer, 0, 0, 1, 1), kNoAction);
}

// The list ascends by start tick. The test of a record freed during the walk relies on this tie
// rule to run its killer first.
TEST_F(ActionPoolTest, EqualStartsPutTheNewestFirst) {
  const int16_t a = Timer(5, 5);
  const int16_t b = Timer(5, 5);
  const int16_t c = Timer(3, 3);
  EXPECT_EQ(Order(), (std::vector<int16_t>{c, b, a}));
}

TEST_F(ActionPoolTest, StartAndFinishOnOneTick) {
  const int16_t a = Timer(101, 101);
  RunTicks(1);
  EXPECT_EQ(g_log, (std::vector<int>{13100 + a % 100, 13300 + a % 100}));
  EXPECT_FALSE(Action_IsActive(a));
  EXPECT_EQ(g_Actions.activeHead, kNoAction);
}

// A span of three ticks gives two updates, while the single-tick timer above gets none: one tick
// of a span passes without an update.
TEST_F(ActionPoolTest, StartUpdateFinishAcrossTicks) {
  const int16_t a = Timer(101, 103);
  const int k = a % 100;
  RunTicks(3);
  EXPECT_EQ(g_log, (std::vector<int>{13100 + k, 13200 + k, 13200 + k, 13300 + k}));
}

TEST_F(ActionPoolTest, CancelMatchesOwnerSlotAndSparesNeverCancelled) {
  const int16_t build = Action_New(kActBuild, 0x08 | 1, 7, 200, 300);
  Action_Insert(build);
  const int16_t repair = Action_New(kActRepair, 0x08 | 1, 7, 200, 300);
  Action_Insert(repair);
  // 0x48 | 1 and the cancelled owner 0x08 | 1 agree in the low six bits, and the slot is the same,
  // yet this record must survive.
  const int16_t demolish = Action_New(kActDemolish, 0x48 | 1, 7, 200, 200);
  Action_Insert(demolish);
  const int16_t fire = Action_New(kActFire, 1, 7, 200, 300);
  Action_Insert(fire);
  // Slot 255 differs from the cancelled slot 7, so a build order with the right owner still stays.
  const int16_t notStarted = Action_New(kActBuild, 0x08 | 1, 255, 200, 300);
  Action_Insert(notStarted);
  const int16_t produce = Action_New(kActProduce, 0x08 | 1, 7, 200, 300);
  Action_Insert(produce);
  Action_Cancel(0x08 | 1, 0x3F, 7, 0xFF);
  EXPECT_FALSE(Action_IsActive(build));
  EXPECT_FALSE(Action_IsActive(repair));
  EXPECT_TRUE(Action_IsActive(demolish));
  EXPECT_TRUE(Action_IsActive(fire));
  EXPECT_TRUE(Action_IsActive(notStarted));
  // A Produce is met by its weapon slot's cancellation only.
  EXPECT_TRUE(Action_IsActive(produce));
  // The fire record's owner byte is 1, without the 0x08 bit, so the first call passed it over and
  // this one reaches it.
  Action_Cancel(1, 0x3F, 7, 0xFF);
  EXPECT_FALSE(Action_IsActive(fire));
  EXPECT_FALSE(Action_IsActive(produce));
}

TEST_F(ActionPoolTest, FindByTypeAndSlot) {
  EXPECT_EQ(Action_FindByType(0, kActResearch), kNoAction);
  const int16_t r = Action_New(kActResearch, 0x30 | 2, 95, 200, 300);
  Action_Insert(r);
  // The owner byte is 0x32, yet player 2 finds the record: the upper bits do not take part in the
  // match.
  EXPECT_EQ(Action_FindByType(2, kActResearch), r);
  EXPECT_EQ(Action_FindBySlot(2, 95), r);
  EXPECT_EQ(Action_FindBySlot(1, 95), kNoAction);
}

TEST_F(ActionPoolTest, ARecordFreedDuringTheWalkIsNotRun) {
  // Order on tick 101: the killer first, then the victim, then a survivor.
  const int16_t survivor = Timer(101, 101);
  g_victim = Timer(101, 101);
  // Its start handler frees the victim and allocates at once, so the pool may hand the victim's
  // record straight out again. The walk must run neither the victim nor the new timer, which
  // starts at 500.
  const int16_t killer = Timer(101, 101, 0, 1);
  RunTicks(1);
  EXPECT_EQ(g_log, (std::vector<int>{13100 + survivor % 100, 13300 + survivor % 100}));
  EXPECT_FALSE(Action_IsActive(survivor));
  EXPECT_FALSE(Action_IsActive(killer));
  ASSERT_EQ(Order().size(), 1u);  // only the record created inside the handler
  EXPECT_EQ(g_Actions.records[Order()[0]].startTick, 500);
}

// The slot 2 timer also ends on tick 101, so after its start handler has freed the record the walk
// must not go on to finish and free it again.
TEST_F(ActionPoolTest, AHandlerFreeingItsOwnRecordIsNotFreedTwice) {
  Timer(101, 101, 0, 2);
  const int16_t after = Timer(101, 101);
  RunTicks(1);
  EXPECT_EQ(g_log, (std::vector<int>{13100 + after % 100, 13300 + after % 100}));
  // The free list holds every record exactly once.
  int n = 0;
  // The free list is linked through prev. The bound on n ends the loop if a double free has made
  // the list circular; n is then one above the pool size and the check fails.
  for (int16_t i = g_Actions.freeHead; i != kNoAction && n <= kActionPoolSize;
       i = g_Actions.records[i].prev)
    ++n;
  EXPECT_EQ(n, kActionPoolSize);
}

// The slot 3 timer logs nothing itself, but the slot 4 timer it creates would log a start, so an
// empty log shows that the newcomer was not run.
TEST_F(ActionPoolTest, ActionsCreatedForTheCurrentTickDoNotStart) {
  Timer(101, 101, 0, 3);
  RunTicks(1);
  EXPECT_TRUE(g_log.empty());
  ASSERT_EQ(Order().size(), 1u);
  EXPECT_EQ(g_Actions.records[Order()[0]].slot, 4);
}

TEST_F(ActionPoolTest, NightFlag) {
  g_Sim.dayCounter = 0x1401;
  Action_RunTick();
  EXPECT_EQ(g_Sim.night, 1);
  g_Sim.dayCounter = 0x1C00;
  Action_RunTick();
  EXPECT_EQ(g_Sim.night, 0);
  // The day counter is not set again after the value that gave day, so the level's time of day is
  // what brings the night back.
  Level_Current().timeOfDay = 3;
  Action_RunTick();
  EXPECT_EQ(g_Sim.night, 1);
}

}  // namespace
