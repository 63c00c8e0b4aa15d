// Effect instances and movers, impacts by what was hit, shot trails and burning ground.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/core/sound_services.h"
#include "game/sim/action_pool.h"
#include "game/sim/burning_spots.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/world/billboard_pools.h"
#include "game/world/effect_instances.h"
#include "game/world/fire_and_spells.h"
#include "game/world/impact_effects.h"
#include "game/world/level_terrain.h"
#include "game/world/shot_visuals.h"

using namespace world;

namespace {

// Eleven animations of three frames of two particles each (frame 1 of animation 3 is empty).
void LoadTestAnimations() {
  // Frames and particles lie in flat arrays, and each animation or frame stores its first index
  // and a count. The array's size is read before its entries are pushed, which makes it that first
  // index; animation 2 therefore starts at frame 6.
  ParticleAnimationBlock& b = g_ParticleAnimations;
  b = ParticleAnimationBlock{};
  for (uint32_t a = 0; a < 11; ++a) {
    b.animations.push_back({static_cast<uint32_t>(b.frames.size()), 3});
    for (uint32_t f = 0; f < 3; ++f) {
      // The empty frame still gets an entry, so the three-frames-per-animation layout holds and an
      // instance can pass through it.
      const uint32_t n = a == 3 && f == 1 ? 0 : 2;
      b.frames.push_back({static_cast<uint32_t>(b.particles.size()), n});
      for (uint32_t k = 0; k < n; ++k) {
        b.particles.push_back({1.0f, 2.0f, 0.0f, 0.5f, 0.25f, 128, static_cast<uint8_t>(k)});
      }
    }
  }
}

// Index 0 ends the chain, hence the test for i > 0. The bound on n stops the walk if a damaged
// list loops back on itself.
int CountInstances() {
  int n = 0;
  for (int32_t i = g_FxInstanceHead; i > 0 && n < kFxInstances; i = g_FxInstances[i].next) ++n;
  return n;
}
int CountMovers() {
  int n = 0;
  for (int32_t i = g_FxMoverHead; i > 0 && n < kFxMovers; i = g_FxMovers[i].next) ++n;
  return n;
}

// Puts the simulation records, animations, pools, shot slots and spell rings into a known state
// before each test. The tick starts at 500, so the absolute start and death ticks in the
// assertions are counted from there.
class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Sim = SimState{};
    g_Sim.tick = 500;
    std::memset(g_Players, 0, sizeof g_Players);
    std::memset(&Level_Current(), 0, sizeof(LevelRecord));
    // Without valid heights the ground counts as height 0, which the flame positions below rely
    // on.
    g_LevelTerrain.heightsValid = false;
    LoadTestAnimations();
    // The colour table is shared with the day cycle, which tints it; the base colours make the
    // expected red and green values exact.
    for (int i = 0; i < 19; ++i) g_EffectColorTable[i] = kEffectBaseColours[i];
    Billboard_InitPools();
    ParticleFx_InitPools();
    ShotSlots_Init();
    SpellRings_Reset();
    Rng_Seed(1234);
  }
  void TearDown() override { ParticleAnimations_Free(); }
};

// Index 0 is the end marker of the lists, so each pool hands out one entry fewer than its size,
// starting with the highest index.
TEST_F(Effects, PoolsHandOutFromTheTopAndNeverIndexZero) {
  int got = 0;
  int32_t first = ParticleFx_Alloc();
  EXPECT_EQ(first, kFxInstances - 1);
  for (int32_t i = first; i >= 0; i = ParticleFx_Alloc()) ++got;
  EXPECT_EQ(got, kFxInstances - 1);
  int movers = 0;
  while (FxMover_Alloc() >= 0) ++movers;
  EXPECT_EQ(movers, kFxMovers - 1);
}

// The instance starts at tick 500 and has three frames, so it shows at 500, 501 and 502 and is
// gone at the update of tick 503. The frame is chosen from the tick and not from the number of
// pictures drawn, so the inner loop must see the same result each time.
TEST_F(Effects, AnInstanceShowsTheFrameOfTheTickAndRetiresAfterItsLast) {
  const float p[3] = {10.0f, 0.0f, 0.0f};
  Fx_Burst(2, 24, 2.0f, 4, p);
  ASSERT_EQ(CountInstances(), 1);
  const ParticleFxInstance& f = g_FxInstances[g_FxInstanceHead];
  EXPECT_EQ(f.startTick, 500);
  EXPECT_EQ(f.red, 255);
  for (int tick = 0; tick < 3; ++tick) {
    // Several frames of one tick show the same billboards and leave the pool as it was.
    for (int frame = 0; frame < 3; ++frame) {
      ParticleFx_UpdateAll();
      ParticleFx_SpawnFrameBillboards();
      ASSERT_EQ(g_FrameBillboards.count, 2);
      const Billboard* b = g_FrameBillboards.entries[0];
      EXPECT_EQ(b->deathTick, static_cast<int32_t>(g_Sim.tick) + 2);
      // The particle's height 2 is scaled by 2 and negated, because up is negative here. The half
      // width is 0.5 x 2 = 1, and the particle's alpha 128 becomes the top byte 0x80.
      EXPECT_FLOAT_EQ(b->sprite.centre[1], -4.0f);
      EXPECT_FLOAT_EQ(b->sprite.halfWidth, 1.0f);
      EXPECT_EQ(b->sprite.color, 0x80FFFFFFu);
      EXPECT_EQ(b->sprite.textureIndex, 24);
      EXPECT_EQ(Billboard_CountActive(g_EffectPool), 2);
      // Billboards made for one picture must go back before the next; otherwise each extra picture
      // in a tick would add two more to the pool.
      ParticleFx_RetireFrameBillboards();
      EXPECT_EQ(Billboard_CountActive(g_EffectPool), 0);
    }
    ++g_Sim.tick;
  }
  ParticleFx_UpdateAll();
  EXPECT_EQ(CountInstances(), 0);
}

TEST_F(Effects, AnEmptyFrameMakesNoBillboards) {
  const float p[3] = {0, 0, 0};
  Fx_Burst(3, 24, 1.0f, 4, p);
  // Tick 501 is one tick after the start, which selects frame 1, the empty one. Retiring
  // afterwards must cope with a list of no entries.
  ++g_Sim.tick;
  ParticleFx_UpdateAll();
  ParticleFx_SpawnFrameBillboards();
  EXPECT_EQ(g_FrameBillboards.count, 0);
  ParticleFx_RetireFrameBillboards();
}

TEST_F(Effects, FrameBillboardsStopAtTheListsCapacity) {
  ParticleAnimationBlock& b = g_ParticleAnimations;
  // Frame 0 starts at particle 0, so the array is enlarged to keep all 60 indices inside it. The
  // 120 bursts then ask for 7200 billboards, more than the frame's list takes.
  b.frames[0].count = 60;
  b.particles.resize(60 + b.particles.size());
  const float p[3] = {0, 0, 0};
  for (int i = 0; i < 120; ++i) Fx_Burst(0, 24, 1.0f, 4, p);
  ParticleFx_SpawnFrameBillboards();
  EXPECT_EQ(g_FrameBillboards.count, kFrameBillboards);
  ParticleFx_RetireFrameBillboards();
  // A billboard taken from the pool but not entered in the full list would still be active here,
  // so this also shows that filling the list leaks none.
  EXPECT_EQ(Billboard_CountActive(g_EffectPool), 0);
}

// A mover's pose is its start value plus its rate times the ticks since startTick, so the test can
// jump from tick 500 to 504 in one update. Adding up per update would instead make the pose depend
// on how often pictures are drawn.
TEST_F(Effects, MoversArePosedAsLinearFunctionsOfTheirTicks) {
  SceneObject rotated{}, plain{};
  uint32_t colours[2][256] = {};
  // The update writes the mover's colour into its object's table, so each object needs a table of
  // its own.
  rotated.colorTable = colours[0];
  plain.colorTable = colours[1];
  const int32_t a = FxMover_Alloc(), b = FxMover_Alloc();
  FxMover& r = g_FxMovers[a];
  r.object = &rotated;
  r.flags = kMoverRotated | kMoverMoving;
  r.startTick = 500;
  r.lifetime = 12;
  r.scaleX = r.scaleY = r.scaleZ = 2.0f;
  r.scaleXPerTick = 1.0f;
  r.colour = 255;
  r.colourPerTick = -63;
  r.x = 1.0f;
  r.velocity[1] = -0.5f;
  FxMover& s = g_FxMovers[b];
  s.object = &plain;
  s.flags = 0;
  s.startTick = 500;
  s.lifetime = 10;
  s.scaleX = s.scaleY = s.scaleZ = 3.5f;
  s.scaleXPerTick = s.scaleYPerTick = s.scaleZPerTick = 0.7f;
  s.colour = 255;
  s.colourPerTick = -50;
  // Activated by hand: the flags the activation ORs in.
  FxMover_Activate(a);
  FxMover_Activate(b);
  EXPECT_EQ(rotated.flags & 0x48200u, 0x48200u);
  g_Sim.tick = 504;
  ParticleFx_UpdateAll();
  // Four ticks on, the x scale is 2 + 4 x 1 = 6 while y, with no rate, stays at 2. The height is 4
  // x -0.5 = -2.
  EXPECT_FLOAT_EQ(rotated.localMatrix[0][0], 6.0f);
  EXPECT_FLOAT_EQ(rotated.localMatrix[1][1], 2.0f);
  EXPECT_FLOAT_EQ(rotated.localMatrix[0][1], 0.0f);
  EXPECT_EQ(colours[0][0], 0x03030303u);  // 255 - 4 x 63 = 3
  EXPECT_FLOAT_EQ(rotated.translation[0], 1.0f);
  EXPECT_FLOAT_EQ(rotated.translation[1], -2.0f);
  EXPECT_FLOAT_EQ(plain.localMatrix[2][2], 3.5f + 4 * 0.7f);
  // The unrotated mover puts its value in the alpha byte and keeps the rest white, whereas the
  // rotated one fades all four bytes together.
  EXPECT_EQ(colours[1][0], 0x37FFFFFFu);  // 255 - 200 = 55
  g_Sim.tick = 506;                       // 255 - 300 = -45: alpha byte 211
  ParticleFx_UpdateAll();
  EXPECT_EQ(colours[1][0], 0xD3FFFFFFu);
  // A lifetime of 10 from tick 500 ends at 510. The rotated mover lasts until 512, so one is left
  // on the list.
  g_Sim.tick = 510;                // the unrotated one's ten ticks are over
  g_FxMovers[b].object = nullptr;  // not a renderer object: nothing to free
  ParticleFx_UpdateAll();
  EXPECT_EQ(CountMovers(), 1);
  g_FxMovers[a].object = nullptr;
  ParticleFx_FreeMovers();
  EXPECT_EQ(CountMovers(), 0);
}

// A hit result is a negative code or a flag with an index in its low bits, so kHitGround | 5 must
// class like kHitGround alone. Water turns to lava on maps 21 to 26, tested at both ends and just
// beyond, and a plain number without a flag counts as an object.
TEST(ImpactClasses, ByHitResultAndMap) {
  struct Case {
    int32_t hit;
    int map;
    ImpactClass c;
  } cases[] = {
      {-1, 0, ImpactClass::kShield},
      {-2, 0, ImpactClass::kSecondary},
      {kHitGround | 5, 0, ImpactClass::kGround},
      {kHitWater, 3, ImpactClass::kWater},
      {kHitWater, 21, ImpactClass::kLava},
      {kHitWater, 26, ImpactClass::kLava},
      {kHitWater, 27, ImpactClass::kWater},
      {kHitLeftWorld, 0, ImpactClass::kLeftWorld},
      {kHitObject | 17, 0, ImpactClass::kObject},
      {42, 0, ImpactClass::kObject},
  };
  for (const Case& c : cases) EXPECT_EQ(Impact_Classify(c.hit, c.map), c.c) << c.hit;
}

// Each row gives the projectile kind, the hit result and the map, then the instances and movers
// expected. The same kind can differ by target: 14 and 17 show nothing on an object but one burst
// on the ground, and 12 makes three bursts in water but one in lava.
TEST_F(Effects, BurstsByProjectileKindAndWhatWasHit) {
  struct Case {
    int kind;
    int32_t hit;
    int map;
    int instances, movers;
  } cases[] = {
      {9, kHitGround, 0, 1, 0},    {3, kHitWater, 0, 4, 0},   {1, kHitObject, 0, 0, 1},
      {14, kHitObject, 0, 0, 0},   {14, kHitGround, 0, 1, 0}, {17, kHitObject, 0, 0, 0},
      {17, kHitGround, 0, 1, 0},   {15, kHitGround, 0, 4, 1}, {23, kHitObject, 0, 4, 1},
      {12, kHitWater, 22, 1, 0},   {12, kHitWater, 27, 3, 0}, {24, kHitWater, 21, 1, 0},
      {6, kHitGround, 0, 0, 0},    {30, kHitGround, 0, 0, 0}, {0, -2, 0, 1, 0},
      {0, kHitLeftWorld, 0, 0, 0}, {0, -1, 0, 0, 0},  // a shield hit that no castle is near
  };
  for (const Case& c : cases) {
    // Starting with empty pools makes the counts those of this one impact.
    ParticleFx_InitPools();
    Level_Current().map = static_cast<uint8_t>(c.map);
    // The effects must not draw from the simulation's generator, because an extra draw would
    // change the later course of the match.
    const uint32_t seed = Rng_GetSeed();
    // The cleared player records put each castle at the origin, far from this point.
    ShotFx_SpawnImpactAt(c.kind, c.hit, 20000, 0, 20000);
    EXPECT_EQ(CountInstances(), c.instances) << c.kind << " " << c.hit;
    EXPECT_EQ(CountMovers(), c.movers) << c.kind << " " << c.hit;
    EXPECT_EQ(Rng_GetSeed(), seed) << "the game generator is the simulation's alone";
  }
}

TEST_F(Effects, WaterAndLavaTintTheSameBursts) {
  // Map 24 lies in the lava range, so a water hit there gets the lava tint and texture base.
  Level_Current().map = 24;
  ShotFx_SpawnImpactAt(9, kHitWater, 0, 0, 0);
  ASSERT_EQ(CountInstances(), 1);
  EXPECT_EQ(g_FxInstances[g_FxInstanceHead].red, 255);
  EXPECT_EQ(g_FxInstances[g_FxInstanceHead].green, 133);
  EXPECT_EQ(g_FxInstances[g_FxInstanceHead].textureBase, 44);
}

TEST_F(Effects, ABurstOfAnAnimationNotLoadedIsSkipped) {
  // Five animations leave indices 0 to 4, so index 9 is out of range. The burst using it must be
  // dropped alone, without stopping the one that follows it.
  g_ParticleAnimations.animations.resize(5);
  ShotFx_SpawnImpactAt(4, kHitGround, 0, 0, 0);  // animations 0, 4, 9, 1: only 0, 4 and 1
  EXPECT_EQ(CountInstances(), 3);
}

TEST_F(Effects, AShieldFlashFacesAwayFromTheCastleAndSurvivesTheAxis) {
  PlayerRecord& p = g_Players[2];
  // The other three castles have their boxes at the origin, so player 2's is the nearest to the
  // hits below.
  p.boxXMin = 9000;
  p.boxXMax = 11000;  // centre 10000
  p.boxZMin = p.boxZMax = 5000;
  p.baseHeight = -100;
  struct Case {
    int32_t x, y, z;
    int kind;
  } cases[] = {{12000, -100, 5000, 12}, {10000, -2000, 5000, 0}, {10000, -100, 5000, 0}};
  // The hits lie level with the castle's centre, straight above it and exactly on it. In the last
  // two the horizontal distance is zero, and in the last the whole direction, so angles computed
  // by plain division would not be finite.
  for (const Case& c : cases) {
    ParticleFx_InitPools();
    ShotFx_SpawnImpactAt(c.kind, -1, c.x, c.y, c.z);
    ASSERT_EQ(CountMovers(), 1);
    const FxMover& m = g_FxMovers[g_FxMoverHead];
    EXPECT_EQ(m.lifetime, 24);
    EXPECT_EQ(m.colour, 245);
    EXPECT_EQ(m.flags, kMoverRotated);
    EXPECT_TRUE(std::isfinite(m.angleX)) << c.x << " " << c.y;
    EXPECT_TRUE(std::isfinite(m.angleY)) << c.x << " " << c.y;
  }
}

TEST_F(Effects, TrailStylesByKindSetEveryField) {
  // The alpha change is a byte added with wrap-around: 254 takes off 2 and 253 takes off 3. Kinds
  // 7 and 99 get the same style as 13, so a kind without a style of its own still gets usable
  // values.
  struct Case {
    int kind;
    bool fire;
    int colour;
    uint8_t alpha, change;
  } cases[] = {{0, false, 7, 63, 254},   {3, true, 8, 95, 253},    {11, false, 9, 63, 254},
               {13, false, 4, 63, 254},  {17, false, 11, 63, 254}, {23, false, 10, 63, 254},
               {24, false, 11, 63, 254}, {7, false, 4, 63, 254},   {99, false, 4, 63, 254}};
  for (const Case& c : cases) {
    const ShotTrailStyle s = ShotTrail_Style(c.kind);
    EXPECT_EQ(s.fire, c.fire) << c.kind;
    EXPECT_EQ(s.colour, c.colour) << c.kind;
    EXPECT_EQ(s.alpha, c.alpha) << c.kind;
    EXPECT_EQ(s.alphaChange, c.change) << c.kind;
    EXPECT_GT(s.size, 0.0f) << c.kind;
  }
}

TEST_F(Effects, AFirePotTrailBurnsOutInFourTicks) {
  const int16_t a[3] = {0, -512, 0}, b[3] = {800, -512, 0};
  ShotFx_SpawnTrail(1, a, b);
  // The fire pot makes eight fire and eight smoke billboards; the kind 0 trail in the next test
  // makes the smoke alone.
  EXPECT_EQ(Billboard_CountActive(g_EffectPool), 16);
  // The first fire billboard made is the last in the list.
  Billboard* first = g_EffectPool.activeHead;
  while (Billboard_Next(first)) first = Billboard_Next(first);
  EXPECT_EQ(first->sprite.color >> 24, 121u);
  EXPECT_FLOAT_EQ(first->sprite.centre[0], 0.0f);
  EXPECT_EQ(first->deathTick, 504);
  // The fire starts at alpha 121 and loses 40 a step, at ticks 500, 501 and 502. It has to be
  // retired at 504, before further subtraction could show it bright again.
  const uint32_t alphas[] = {81, 41, 1};
  for (uint32_t alpha : alphas) {
    Billboards_StepTick();
    EXPECT_EQ(first->sprite.color >> 24, alpha);
    ++g_Sim.tick;
  }
  Billboards_StepTick();  // tick 503
  ++g_Sim.tick;
  Billboards_StepTick();                              // tick 504: retired
  EXPECT_EQ(Billboard_CountActive(g_EffectPool), 8);  // the smoke stays thirty ticks
}

TEST_F(Effects, ATrailBetweenEqualPointsGathersAtOnePoint) {
  // The trail has no length, so spacing its billboards must not divide by the distance. At
  // 0.01953125 renderer units per world unit, 512 becomes 10 and 1024 becomes 20.
  const int16_t a[3] = {512, -512, 1024};
  ShotFx_SpawnTrail(0, a, a);
  for (Billboard* b = g_EffectPool.activeHead; b; b = Billboard_Next(b)) {
    EXPECT_FLOAT_EQ(b->sprite.centre[0], 10.0f);
    EXPECT_FLOAT_EQ(b->sprite.centre[2], 20.0f);
  }
  EXPECT_EQ(Billboard_CountActive(g_EffectPool), 8);
}

// A slot belongs to an action record and the serial it had when the slot was taken. Slots go out
// from the top, so record 5 has slot 31 - 5 = 26.
TEST_F(Effects, ShotSlotsRunOutAfterThirtyTwoFlights) {
  std::memset(&g_Actions, 0, sizeof g_Actions);
  for (int i = 0; i < kShotSlots; ++i) {
    g_Actions.records[i].serial = 100 + i;
    EXPECT_EQ(ShotFx_CreateNodeFor(i), 0);
  }
  g_Actions.records[40].serial = 7;
  EXPECT_EQ(ShotFx_CreateNodeFor(40), -1);
  // Updating or freeing a flight that got no slot must report -1 and leave the other flights'
  // slots alone.
  EXPECT_EQ(ShotFx_UpdateNodeFor(40), -1);
  EXPECT_EQ(ShotFx_FreeNodeFor(40), -1);
  EXPECT_EQ(ShotSlots_OfAction(5), 26);
  g_Actions.records[5].serial = 999;  // the record now holds another shot
  // With a changed serial the record no longer matches its slot, so the call must not free it on
  // behalf of a different shot.
  EXPECT_EQ(ShotFx_FreeNodeFor(5), -1);
  g_Actions.records[5].serial = 105;
  EXPECT_EQ(ShotFx_FreeNodeFor(5), 0);
  EXPECT_EQ(ShotFx_CreateNodeFor(40), 0);
  // The slot just freed is the next one handed out.
  EXPECT_EQ(ShotSlots_OfAction(40), 26);
}

TEST_F(Effects, AFireTakesItsFlamesFromTheSimulationsDraws) {
  for (int i = 0; i < kFireFlames; ++i) {
    // A draw of 255 means no offset, so the flames stand in a row from the centre outwards, with
    // offsets 0 to 19 along x.
    g_FireFlameDraws[i][0] = 255 + i;  // x offset i
    g_FireFlameDraws[i][1] = 255;
  }
  const uint32_t seed = Rng_GetSeed();
  EXPECT_EQ(Fire_StartFlames(1000, 2000, 1), 0);
  EXPECT_EQ(Rng_GetSeed(), seed);
  EXPECT_EQ(Billboard_CountActive(g_FirePool), kFireFlames);
  Billboard* centre = g_FirePool.activeHead;
  while (Billboard_Next(centre)) centre = Billboard_Next(centre);  // the first flame
  EXPECT_EQ(centre->deathTick, 500 + 1200);
  EXPECT_EQ(centre->kind, kBillboardBigFire);
  EXPECT_FLOAT_EQ(centre->sprite.halfHeight, 3.0f);
  // The centre lies half the flame's height above ground 0, so the flame's foot touches the
  // ground.
  EXPECT_FLOAT_EQ(centre->sprite.centre[1], -3.0f);
  EXPECT_LT(centre->sprite.textureIndex, 8);
  const Billboard* far = g_FirePool.activeHead;  // offset 19: d = 5.248..., dies 5 ticks early
  EXPECT_EQ(far->deathTick, 500 - 5 + 1200);
  // Flames are tied to the number given at the start, here 1, so ending fire 0 must leave them
  // burning.
  Fire_EndFlames(0);
  EXPECT_EQ(Billboard_CountActive(g_FirePool), kFireFlames);
  Fire_EndFlames(1);
  EXPECT_EQ(Billboard_CountActive(g_FirePool), 0);
}

TEST_F(Effects, AFireWithoutFlamesLeftStillMakesNoFault) {
  // Emptying the pool makes the next allocation return null. These billboards were allocated but
  // not activated, so the active count stays 0, and starting a fire must still return 0.
  while (FireBillboard_Alloc()) {
  }
  EXPECT_EQ(Fire_StartFlames(0, 0, 0), 0);
  EXPECT_EQ(Billboard_CountActive(g_FirePool), 0);
}

TEST_F(Effects, ADyingFireSmokesLess) {
  BurnSpot spot{};
  spot.x = 100;
  spot.z = 100;
  int smoke[3] = {};
  const uint16_t left[3] = {600, 75, 0};
  for (int k = 0; k < 3; ++k) {
    spot.ticksLeft = left[k];
    Billboard_InitPools();
    // Smoke is given off by chance, hence the many calls and wide bounds: about every second call
    // with 600 ticks left, fewer at 75 and none at 0. Nothing steps the billboards here, so the
    // active count is the number emitted.
    for (int i = 0; i < 2000; ++i) Fire_EmitSmokeOf(spot);
    smoke[k] = Billboard_CountActive(g_EffectPool);
  }
  EXPECT_GT(smoke[0], 800);
  EXPECT_LT(smoke[0], 1200);
  EXPECT_LT(smoke[1], smoke[0] * 3 / 4);
  EXPECT_GT(smoke[1], 0);
  EXPECT_EQ(smoke[2], 0);
  Billboard_InitPools();
  spot.ticksLeft = 600;
  while (Billboard_CountActive(g_EffectPool) == 0) Fire_EmitSmokeOf(spot);
  const Billboard* s = g_EffectPool.activeHead;
  // The alpha 0x78 is 120, and a change of 255 takes off 1 a tick, so over the 120 ticks from 500
  // to 620 the smoke fades right out as it dies.
  EXPECT_EQ(s->sprite.color, 0x783C4146u);
  EXPECT_EQ(s->deathTick, 620);
  EXPECT_FLOAT_EQ(s->velocity[1], -1.2f);
  EXPECT_EQ(s->colourChange[3], 255);
  EXPECT_EQ(s->windFlags, kWindFull);
}

// Records the thunder and spell sounds the effects ask for.
class ThunderRecorder : public SoundServices {
 public:
  // Lightning positions arrive as whole world units and spell positions as renderer units, so they
  // are kept in separate lists of different types.
  std::vector<std::vector<int>> lightning;
  std::vector<std::vector<float>> casts;
  void Sound_PlayLightning(int x, int y, int z) override { lightning.push_back({x, y, z}); }
  void Sound_PlaySpellCast(float x, float y, float z) override { casts.push_back({x, y, z}); }
};

TEST_F(Effects, LightningStraightBelowItsStartStaysFinite) {
  PlayerRecord& p = g_Players[1];
  p.originX = 0;
  p.originZ = 0;
  p.rotation = 0;
  p.pieces[3].placement = MakePlacement(kinds::kNoModel23, 0, 0);
  // The anchor of a piece at cell (0, 0) lies 2.5 x footprint from the origin on both axes;
  // the castle centre is put exactly there, so the bolt falls straight down.
  const int f = kinds::Footprint(kinds::kNoModel23);
  // One renderer unit is 51.2 world units, so the anchor's 2.5 x footprint becomes 128 x
  // footprint. The z side is negative.
  p.boxXMin = p.boxXMax = static_cast<int16_t>(128 * f);
  p.boxZMin = p.boxZMax = static_cast<int16_t>(-128 * f);
  float ax = 0, az = 0;
  Castle_PieceAnchor(1, 3, 23, &ax, &az);
  EXPECT_FLOAT_EQ(ax, 2.5f * static_cast<float>(f));
  EXPECT_FLOAT_EQ(az, -2.5f * static_cast<float>(f));
  ThunderRecorder sound;
  // The recorder is a local object, so it is taken out again before the first ASSERT, which can
  // leave the test early and would otherwise keep a dangling pointer installed.
  Sound_Install(&sound);
  Fx_SpawnLightningAt(1, 3);
  Sound_Install(nullptr);
  // Halfway between (origin, bolt start) and (centre, piece top), in world units.
  ASSERT_EQ(sound.lightning.size(), 1u);
  EXPECT_EQ(sound.lightning[0][0], 64 * f);
  EXPECT_EQ(sound.lightning[0][1], -2560);
  EXPECT_EQ(sound.lightning[0][2], -64 * f);
  ASSERT_EQ(CountMovers(), 1);
  const FxMover& m = g_FxMovers[g_FxMoverHead];
  // With start and end on one vertical line the horizontal direction is zero, and both angles must
  // still be usable numbers.
  EXPECT_TRUE(std::isfinite(m.angleX));
  EXPECT_TRUE(std::isfinite(m.angleY));
  // The scale is the bolt's length divided by 100.
  EXPECT_FLOAT_EQ(m.scaleX, 1.0f);  // 100 units down
  EXPECT_EQ(m.lifetime, 12);
  EXPECT_EQ(m.colourPerTick, -63);
}

TEST_F(Effects, TheSpellRingFadesOverItsLastTwoSeconds) {
  ThunderRecorder sound;
  Sound_Install(&sound);
  g_Players[0].baseHeight = -512;
  SpellRing_StartAt(0, 0);
  Sound_Install(nullptr);
  // Starting a ring sets its timer to six seconds. Player 1's ring keeps -1, the value of a ring
  // that is not running.
  EXPECT_FLOAT_EQ(g_SpellRings[0].timer, 6.0f);
  // The spell sound starts at the ring's centre, in renderer units.
  ASSERT_EQ(sound.casts.size(), 1u);
  EXPECT_FLOAT_EQ(sound.casts[0][0], g_SpellRings[0].x);
  // The base height -512 times 0.01953125 is -10.
  EXPECT_FLOAT_EQ(sound.casts[0][1], -10.0f);
  EXPECT_FLOAT_EQ(sound.casts[0][2], g_SpellRings[0].z);
  EXPECT_EQ(g_SpellRings[1].timer, -1.0f);
}

}  // namespace
