/*
 * Drives the effect and fire billboard pools one step at a time and checks the records and lists
 * they leave behind. A test takes a record with an Alloc call, fills in its fields, links it into
 * the active list with the matching Activate call, and then lets Billboards_StepTick age and move
 * it. The pools, the wind table and the simulation clock are globals that the tests share. The
 * step does not advance g_Sim.tick, so a test that spans several ticks raises it itself.
 */
#include "game/world/billboard_pools.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/sim/level_record.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/world/level_terrain.h"

using namespace world;

namespace {

// Puts the shared globals back to a known state before a test: the clock at 100, no wind, and no
// valid height data, which the trail tests rely on as flat ground at height 0.
class BillboardPools : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Sim = SimState{};
    g_Sim.tick = 100;
    for (WindEntry& w : g_WindTable) w = {0, 0};
    g_BaseWindX = g_BaseWindZ = 0;
    g_WindOff = 0;
    g_LevelTerrain.heightsValid = false;
    Billboard_InitPools();
  }
  // Makes an effect record active with all its rates of change at zero. They are cleared by hand
  // because allocation leaves a reused record's old values in place; the sprite's centre, size and
  // colour keep what the record held. The pool must still have a free record, since the pointer is
  // used at once.
  static Billboard* Plain(int32_t death) {
    Billboard* b = Billboard_Alloc();
    b->deathTick = death;
    b->kind = kBillboardPlain;
    std::memset(b->velocity, 0, sizeof b->velocity);
    std::memset(b->acceleration, 0, sizeof b->acceleration);
    std::memset(b->sizeChange, 0, sizeof b->sizeChange);
    std::memset(b->colourChange, 0, sizeof b->colourChange);
    Billboard_Activate(b);
    return b;
  }
};

// The free list works as a stack: a retired record is the next one handed out. Activation pushes
// at the head, so the later record b comes before a, and retiring b must also clear a's back link.
TEST_F(BillboardPools, HandsOutFromTheEndAndTakesRetiredRecordsBackFirst) {
  Billboard* a = Billboard_Alloc();
  Billboard* b = Billboard_Alloc();
  EXPECT_EQ(a, &g_EffectPool.records[kEffectBillboards - 1]);
  EXPECT_EQ(b, &g_EffectPool.records[kEffectBillboards - 2]);
  EXPECT_EQ(a->sprite.head.kind, PRS_NODE_SPRITE);
  EXPECT_EQ(a->sprite.color, 0xFFFFFFFFu);
  EXPECT_EQ(a->sprite.uv[2][0], 1.0f);
  EXPECT_EQ(a->sprite.uv[2][1], 1.0f);
  Billboard_Activate(a);
  Billboard_Activate(b);
  EXPECT_EQ(g_EffectPool.activeHead, b);
  EXPECT_EQ(Billboard_Next(b), a);
  EXPECT_EQ(a->previous, b);
  Billboard_Retire(b);
  EXPECT_EQ(g_EffectPool.activeHead, a);
  EXPECT_EQ(a->previous, nullptr);
  EXPECT_EQ(Billboard_Alloc(), b);
}

// A record counts as taken from its allocation on, even if it is never activated. The two pools
// run out separately: the fire pool still gives its full number after the effect pool is empty.
TEST_F(BillboardPools, AnExhaustedPoolGivesNull) {
  for (int i = 0; i < kEffectBillboards; ++i) ASSERT_NE(Billboard_Alloc(), nullptr);
  EXPECT_EQ(Billboard_Alloc(), nullptr);
  for (int i = 0; i < kFireBillboards; ++i) ASSERT_NE(FireBillboard_Alloc(), nullptr);
  EXPECT_EQ(FireBillboard_Alloc(), nullptr);
}

// Whoever allocates must set the other fields, since a reused record still carries its last death
// tick.
TEST_F(BillboardPools, AllocationClearsOnlyTheWindFlags) {
  Billboard* b = Billboard_Alloc();
  b->windFlags = 3;
  b->deathTick = 77;
  Billboard_Activate(b);
  Billboard_Retire(b);
  Billboard* again = Billboard_Alloc();
  ASSERT_EQ(again, b);
  EXPECT_EQ(again->windFlags, 0u);
  EXPECT_EQ(again->deathTick, 77);
}

TEST_F(BillboardPools, EmptyListsLeaveNothingToDraw) {
  Billboards_StepTick();
  EXPECT_EQ(g_EffectPool.activeHead, nullptr);
  EXPECT_EQ(g_FirePool.activeHead, nullptr);
}

// Acceleration is added before the move: the velocity goes from -1 to -0.75 and the centre from 2
// to 1.25 in the same tick. The colour bytes are added one by one without carry, so alpha 0x10 +
// 240 and red 0xFF + 1 both wrap to 0, and blue 2 + 255 becomes 1.
TEST_F(BillboardPools, ATickMovesGrowsAndFades) {
  Billboard* b = Plain(110);
  b->sprite.centre[0] = 1.0f;
  b->sprite.centre[1] = 2.0f;
  b->sprite.halfWidth = b->sprite.halfHeight = 3.0f;
  b->velocity[1] = -1.0f;
  b->acceleration[1] = 0.25f;  // pulls down
  b->sizeChange[0] = 0.5f;
  b->sizeChange[1] = -0.5f;
  b->sprite.color = 0x10FF0102u;
  b->colourChange[3] = 240;  // alpha -16
  b->colourChange[0] = 255;  // blue -1, wraps below 0
  b->colourChange[2] = 1;    // red wraps above 255
  Billboards_StepTick();
  EXPECT_FLOAT_EQ(b->velocity[1], -0.75f);
  EXPECT_FLOAT_EQ(b->sprite.centre[1], 1.25f);
  EXPECT_FLOAT_EQ(b->sprite.centre[0], 1.0f);
  EXPECT_FLOAT_EQ(b->sprite.halfWidth, 3.5f);
  EXPECT_FLOAT_EQ(b->sprite.halfHeight, 2.5f);
  EXPECT_EQ(b->sprite.color, 0x00000101u);
}

// With the clock at 100, a death tick of 100 is already due while 101 survives this step. The
// untouched centre shows that the expiry test comes before the movement.
TEST_F(BillboardPools, ARecordDiesOnItsDeathTickBeforeMoving) {
  Billboard* dies = Plain(100);
  Billboard* lives = Plain(101);
  dies->velocity[0] = 5.0f;
  Billboards_StepTick();
  EXPECT_EQ(dies->sprite.centre[0], 0.0f);
  EXPECT_EQ(Billboard_CountActive(g_EffectPool), 1);
  EXPECT_EQ(g_EffectPool.activeHead, lives);
  EXPECT_EQ(g_EffectPool.freeHead, dies);
}

// The plain frame counter has no upper wrap here, going from 7 to 11 in four ticks, while the
// flame wraps from 7 to 0.
TEST_F(BillboardPools, FrameKindsCountUpAndFlamesCycleThroughEight) {
  Billboard* frames = Plain(1000);
  frames->kind = kBillboardFrames;
  frames->sprite.textureIndex = 7;
  Billboard* flame = FireBillboard_Alloc();
  flame->deathTick = 1000;
  flame->kind = kBillboardBigFire;
  flame->sprite.textureIndex = 6;
  FireBillboard_Activate(flame);
  const int32_t expected[] = {7, 0, 1, 2};
  for (int32_t e : expected) {
    Billboards_StepTick();
    EXPECT_EQ(flame->sprite.textureIndex, e);
    ++g_Sim.tick;
  }
  EXPECT_EQ(frames->sprite.textureIndex, 11);
}

// The gust and the base wind are summed and divided by 200: (100 + 100) / 200 moves x by 1, and -7
// / 200 moves z by -0.035. The light flag takes a twentieth of that, and setting both flags does
// not add the two shares.
TEST_F(BillboardPools, WindCarriesFullOrFivePercentAndTheFullFlagWins) {
  g_WindTable[3].x = 100;
  g_WindTable[3].z = -7;
  g_BaseWindX = 100;
  g_BaseWindZ = 0;
  g_Sim.tick = 3 * 32 + 5;  // gust 3 for x (3 % 256) and z (3 % 255)
  Billboard* full = Plain(1000);
  full->windFlags = kWindFull;
  Billboard* light = Plain(1000);
  light->windFlags = kWindLight;
  Billboard* both = Plain(1000);
  both->windFlags = kWindFull | kWindLight;
  Billboards_StepTick();
  EXPECT_FLOAT_EQ(full->sprite.centre[0], 1.0f);
  EXPECT_FLOAT_EQ(full->sprite.centre[2], -0.035f);
  EXPECT_FLOAT_EQ(light->sprite.centre[0], 0.05f);
  EXPECT_FLOAT_EQ(both->sprite.centre[0], 1.0f);
}

// The gust number is the tick divided by 32, here 256. The different divisors give 256 % 256 = 0
// for x and 256 % 255 = 1 for z, so the two axes drift apart after the first pass through the
// table.
TEST_F(BillboardPools, GustsOfXAndZIndexTheTableApart) {
  g_WindTable[0].x = 200;  // g = 256: x reads entry 0, z reads entry 1
  g_WindTable[1].z = 400;
  g_Sim.tick = 256u * 32u;
  Billboard* b = Plain(1 << 20);
  b->windFlags = kWindFull;
  Billboards_StepTick();
  EXPECT_FLOAT_EQ(b->sprite.centre[0], 1.0f);
  EXPECT_FLOAT_EQ(b->sprite.centre[2], 2.0f);
}

// Above the ground, each step pushes the death tick on by one, so 102 becomes 122 after twenty
// steps and the trail outlives its first date. Up is negative y.
TEST_F(BillboardPools, AFlyingTrailNeverExpiresAndLeavesFourPuffsATick) {
  Billboard* t = Plain(102);
  t->kind = kBillboardTrail;
  t->sprite.centre[1] = -10.0f;  // above the flat ground
  t->velocity[0] = 4.0f;
  for (int i = 0; i < 20; ++i) {
    Billboards_StepTick();
    ++g_Sim.tick;
  }
  EXPECT_EQ(t->deathTick, 122);
  // Puffs live ten ticks: the last ten ticks' four each, and the trail particle.
  EXPECT_EQ(Billboard_CountActive(g_EffectPool), 41);
  // New records go to the head of the list, so the head is a puff of the last step. That step ran
  // at one tick less than the clock now shows, hence the -1 below.
  const Billboard* puff = g_EffectPool.activeHead;
  EXPECT_EQ(puff->kind, kBillboardPlain);
  EXPECT_EQ(puff->sprite.textureIndex, 15);
  EXPECT_FLOAT_EQ(puff->sprite.halfWidth, 0.9f);
  EXPECT_EQ(puff->sprite.color, 0xA03C4146u);
  EXPECT_EQ(puff->colourChange[3], 240);
  EXPECT_EQ(puff->deathTick, static_cast<int32_t>(g_Sim.tick) - 1 + 10);
}

// On the ground the death tick is no longer pushed on. A bounce turns the fall of 2 into a rise of
// 0.4, cuts the sideways speed to a quarter, and moves on from the ground height, which gives the
// centre of -0.4.
TEST_F(BillboardPools, ATrailOnTheGroundBouncesUntilItsTicksRunOut) {
  Billboard* t = Plain(104);
  t->kind = kBillboardColouredTrail;
  t->trailColour = 19;
  t->sprite.centre[1] = 1.0f;  // below the ground at height 0
  t->velocity[1] = 2.0f;
  t->velocity[2] = 4.0f;
  Billboards_StepTick();  // tick 100: 104 > 101, bounces
  EXPECT_FLOAT_EQ(t->velocity[1], -0.4f);
  EXPECT_FLOAT_EQ(t->velocity[2], 1.0f);
  EXPECT_FLOAT_EQ(t->sprite.centre[1], -0.4f);
  const Billboard* puff = g_EffectPool.activeHead;
  EXPECT_EQ(puff->sprite.color, 0x28FF8500u);
  EXPECT_EQ(puff->colourChange[3], 252);
  EXPECT_FLOAT_EQ(puff->sprite.halfWidth, 0.4f);
  int guard = 0;
  // Putting the centre back under the ground each time stops the trail from flying and so renewing
  // its life. The loop ends once the trail and its last puffs have expired; the guard turns a
  // trail that never dies into a failure instead of a hang.
  while (Billboard_CountActive(g_EffectPool) > 0 && guard++ < 100) {
    t->sprite.centre[1] = 1.0f;
    ++g_Sim.tick;
    Billboards_StepTick();
  }
  EXPECT_LT(guard, 100);
}

// A failed puff allocation must not stop the trail's own step: its death tick still moves from 200
// to 201.
TEST_F(BillboardPools, WithThePoolExhaustedTrailsFlyOnWithoutPuffs) {
  Billboard* t = Plain(200);
  t->kind = kBillboardTrail;
  t->sprite.centre[1] = -10.0f;
  // These records are taken but never activated, so the active count below still sees just the
  // trail.
  while (Billboard_Alloc()) {
  }
  Billboards_StepTick();
  EXPECT_EQ(Billboard_CountActive(g_EffectPool), 1);
  EXPECT_EQ(t->deathTick, 201);
}

// One record of each kind is active, so each call may lower the count by one, and the kind 3 flame
// must be the one left.
TEST_F(BillboardPools, EndingFiresKeepsTheFirePotFlames) {
  const int32_t kinds[] = {3, kBillboardSmallFire, kBillboardBigFire};
  for (int32_t k : kinds) {
    Billboard* b = FireBillboard_Alloc();
    b->kind = k;
    b->deathTick = 1000;
    FireBillboard_Activate(b);
  }
  FireBillboard_RetireKinds(16);
  EXPECT_EQ(Billboard_CountActive(g_FirePool), 2);
  FireBillboard_RetireKinds(17);
  EXPECT_EQ(Billboard_CountActive(g_FirePool), 1);
  EXPECT_EQ(g_FirePool.activeHead->kind, 3);
}

// Values beyond the signed 16-bit range stop at its ends instead of wrapping to the far side of
// the world. NaN needs its own answer because converting it to an integer is undefined in C++.
TEST(FxWorldCoord, ClampsAtTheWorldEdge) {
  EXPECT_EQ(Fx_WorldCoord(1.0f), 51);
  EXPECT_EQ(Fx_WorldCoord(-1.0f), -51);
  EXPECT_EQ(Fx_WorldCoord(1e7f), 32767);
  EXPECT_EQ(Fx_WorldCoord(-1e7f), -32768);
  EXPECT_EQ(Fx_WorldCoord(__builtin_nanf("")), 0);
}

}  // namespace
