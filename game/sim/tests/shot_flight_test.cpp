// The fire action, projectile flight, rockets, wind and the aiming simulation.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/sim/impact_action.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/tests/shot_test_support.h"

namespace {

// Drives the fire action, the flights and impacts that follow it, the reload and the aiming
// simulation, partly through the tick dispatcher and partly by direct calls. A typical test places
// a weapon, queues a shot with OrderFire, runs ticks and then searches the active actions for the
// flights or impacts that came of it. All of this works on global state, so the world is reset
// before each test, and the loops that fire repeatedly also empty the action pool between shots.
class ShotFlightTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetShotWorld(); }

  // A fire action of weapon slot s of player 0 starting on the next tick.
  int16_t OrderFire(uint8_t slot, int kind, int power, int heading, int elevation,
                    int32_t y = -500) {
    const int16_t i = Action_New(kActFire, 0, slot, g_Sim.tick + 1, g_Sim.tick + 1 + 300);
    TimedAction& a = g_Actions.records[i];
    // The record holds the kind less 34, so weapon kind 46 is stored as 12, the number the impact
    // test reads back at the end of the flight.
    a.p.fire.kind = static_cast<int16_t>(kind - 34);
    a.p.fire.x = 0;
    // y grows downwards, since gravity adds to vy, so -500 starts the shot above the flat ground
    // at 0.
    a.p.fire.y = static_cast<int16_t>(y);
    a.p.fire.z = 0;
    a.p.fire.power = static_cast<int16_t>(power);
    a.p.fire.heading = static_cast<int16_t>(heading);
    a.p.fire.elevation = static_cast<int16_t>(elevation);
    // The action only runs on the next tick, so a caller can still change its parameters through
    // the returned index.
    Action_Insert(i);
    return i;
  }
};

TEST_F(ShotFlightTest, SpreadMultiplierByElevation) {
  // Rockets (spread 20) keep their launch elevation: it lies from (m x 20) / 4 below to 5 above.
  struct Case {
    int elevation;
    int m;
  };
  const Case cases[] = {{1000, 4}, {242, 5}, {418, 15}};
  const uint8_t slot = PlaceWeapon(0, kinds::kRocketLauncherMk2, 4, 4);
  for (const Case& c : cases) {
    // Both start values lie far outside the possible spread, so the first shot replaces them.
    int lowest = 1 << 20, highest = -(1 << 20);
    for (int shot = 0; shot < 300; ++shot) {
      OrderFire(slot, 48, 10, 1000, c.elevation);
      // One tick runs the fire action and creates the flight, whose launch elevation is read
      // before the flight begins.
      RunTicks(1);
      for (int16_t f : ActionsOfType(kActProjectileFlight)) {
        const int d = Flight_Record(g_Actions.records[f]).elevation - c.elevation;
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
      }
      // Empties the pool so that the next shot's flight is the only one found.
      Action_ResetPool();
    }
    // For m = 4 the lowest of the 300 elevations must lie between 20 and 15 below the order, for m
    // = 15 between 75 and 70 below. The second check catches a multiplier that is too small, which
    // the first alone would let pass.
    EXPECT_GE(lowest, -(c.m * 20) / 4) << c.m;
    EXPECT_LE(lowest, (-(c.m * 20) + 20) / 4) << c.m;
    EXPECT_LE(highest, 5) << c.m;
  }
}

TEST_F(ShotFlightTest, Kind50ShotsLeaveNineTicksApart) {
  const uint8_t slot = PlaceWeapon(0, kinds::kHoellenorgel, 4, 4);
  OrderFire(slot, 50, 20, 0, 300);
  RunTicks(1);
  const std::vector<int16_t> flights = ActionsOfType(kActProjectileFlight);
  ASSERT_EQ(flights.size(), 5u);
  // The tick counter stands at the tick in which the fire action ran; the first shot leaves one
  // tick after the fire delay counted from there.
  const int32_t first = static_cast<int32_t>(g_Sim.tick) + kinds::FireDelay(50) + 1;
  for (size_t i = 0; i < flights.size(); ++i) {
    // The active list must come in order of start: the five shots leave 0, 9, 18, 27 and 36 ticks
    // after the first.
    EXPECT_EQ(g_Actions.records[flights[i]].startTick, first + 9 * static_cast<int32_t>(i));
    // The pool hands out records from the top: the one starting first was created last.
    if (i > 0) {
      EXPECT_GT(flights[i], flights[i - 1]);
    }
  }
}

TEST_F(ShotFlightTest, ZeppelinDrawsNoRandomNumbers) {
  const uint8_t slot = PlaceUnit(0, kinds::kZeppelin, 0, -3000, 0);
  for (uint16_t word : {uint16_t{0}, uint16_t{0x1000}}) {
    // Overwriting the whole word also removes what an earlier shot left in it.
    g_Players[0].weapons[slot].unitWord = word;
    OrderFire(slot, 52, 0, 0, 0);
    // Seeded right before the tick, so a single draw anywhere in it would change the seed compared
    // below.
    Rng_Seed(1234);
    RunTicks(1);
    EXPECT_EQ(Rng_GetSeed(), 1234u);
    const std::vector<int16_t> flights = ActionsOfType(kActProjectileFlight);
    ASSERT_EQ(flights.size(), 1u);
    const ProjectileRecord r = Flight_Record(g_Actions.records[flights[0]]);
    // Without the bit the flight has the ordered kind, 52 - 34 = 18; with 0x1000 set it becomes
    // 23.
    EXPECT_EQ(r.kind, word ? 23 : 18);
    if (word) {
      // The start height comes from the unit at -3000, 200 further down, and not from the order's
      // default of -500.
      EXPECT_EQ(r.y, -2800);
      EXPECT_EQ(r.vy, 40);
      EXPECT_NE(g_Players[0].weapons[slot].unitWord & 0x4000, 0);
    }
    Action_ResetPool();
  }
}

TEST_F(ShotFlightTest, PowerZeroFallsUnderGravityAlone) {
  Level_Current().gravity = 5;
  ProjectileRecord r{};
  Shot_Launch(&r, 34, 0, 500, 300);
  EXPECT_EQ(r.vx, 0);
  EXPECT_EQ(r.vy, 0);
  EXPECT_EQ(r.vz, 0);
  Shot_Step(&r, 0);
  EXPECT_EQ(r.vy, 5);
  // y has already moved by 5 after one step, so gravity is added to the speed before the position
  // changes; in the other order y would still be 0.
  EXPECT_EQ(r.y, 5);
}

TEST_F(ShotFlightTest, RocketThrustsPowerStepsAndSplitsOnTheNext) {
  const uint8_t slot = PlaceWeapon(0, kinds::kRocketLauncher, 4, 4);
  // The great height keeps the rocket from landing before it splits.
  OrderFire(slot, 51, 3, 0, 0, -20000);
  RunTicks(1);
  std::vector<int16_t> flights = ActionsOfType(kActProjectileFlight);
  ASSERT_EQ(flights.size(), 1u);
  const int16_t rocket = flights[0];
  const int32_t start = g_Actions.records[rocket].startTick;
  while (static_cast<int32_t>(g_Sim.tick) < start + 3) RunTicks(1);
  const ProjectileRecord burnt = Flight_Record(g_Actions.records[rocket]);
  EXPECT_EQ(burnt.thrustTicks, 0);
  // Two for each step of power on top of 55, less two for each of the three thrust ticks, which
  // leaves 55.
  EXPECT_EQ(burnt.dragDenominator, 55 + 2 * 3 - 2 * 3);
  RunTicks(1);  // step P + 1: burnt out and split
  flights = ActionsOfType(kActProjectileFlight);
  ASSERT_EQ(flights.size(), 1u);
  const ProjectileRecord bomblet = Flight_Record(g_Actions.records[flights[0]]);
  EXPECT_EQ(bomblet.kind, 24);
  EXPECT_EQ(bomblet.dragNumerator, 53);
  EXPECT_EQ(bomblet.dragDenominator, 60);
  // The bomblet waits for the next tick, so its record still shows the values it was created with.
  EXPECT_EQ(g_Actions.records[flights[0]].startTick, static_cast<int32_t>(g_Sim.tick) + 1);
}

TEST_F(ShotFlightTest, ClusterOfKind14MakesFourBomblets) {
  const uint8_t slot = PlaceWeapon(0, kinds::kRocketLauncherMk2, 4, 4);
  OrderFire(slot, 48, 0, 0, 0, -20000);
  RunTicks(1);
  // The split comes power + 1 ticks after the start: start + 4 for the power of 3 above, start + 1
  // for the power of 0 here.
  const int32_t start = g_Actions.records[ActionsOfType(kActProjectileFlight)[0]].startTick;
  while (static_cast<int32_t>(g_Sim.tick) < start + 1) RunTicks(1);
  const std::vector<int16_t> flights = ActionsOfType(kActProjectileFlight);
  // Exactly four flights also means that the rocket itself is gone.
  ASSERT_EQ(flights.size(), 4u);
  for (int16_t f : flights) EXPECT_EQ(Flight_Record(g_Actions.records[f]).kind, 24);
}

TEST_F(ShotFlightTest, WindSampleChangesEvery32Ticks) {
  // Every entry is different, so a change of sample shows in the speed.
  for (int w = 0; w < 256; ++w) g_WindTable[w] = {w * 10, -w * 5};
  auto step = [](int32_t tick) {
    // A fresh record for each call leaves the tick as the only difference between two results.
    ProjectileRecord r{};
    r.dragNumerator = 94;
    r.dragDenominator = 48;
    r.vx = 300;
    r.vy = -100;
    Shot_Step(&r, tick);
    return std::pair<int, int>(r.vx, r.vz);
  };
  // Ticks 32 and 63 both give sample 1 (tick / 32), and tick 64 gives sample 2.
  EXPECT_EQ(step(32), step(63));
  EXPECT_NE(step(63), step(64));
  EXPECT_EQ(step(64), step(64 + 256 * 32));  // the table wraps after 256 samples
}

// The arcade reload span follows the rules' arcade variant: game type 0 in chapters 7 and 8 or
// the hotseat levels; a human in a tactics or strategy hotseat game reloads on the normal span.
TEST_F(ShotFlightTest, ArcadeReloadOnlyInTheArcadeVariant) {
  struct Case {
    int chapter, level, gameType;
    bool arcade;
  };
  const Case cases[] = {
      {8, 1, 0, true},  {7, 1, 0, true},   {5, 9, 0, true},  {8, 1, 1, false},
      {5, 9, 2, false}, {5, 10, 3, false}, {5, 3, 0, false}, {1, 1, 0, false},
  };
  for (const Case& c : cases) {
    // The reset puts chapter and level back to 1, so it must come before the case's own values.
    ResetShotWorld();
    g_Sim.chapter = static_cast<int8_t>(c.chapter);
    g_Sim.level = static_cast<int8_t>(c.level);
    g_Sim.gameType = static_cast<uint8_t>(c.gameType);
    const uint8_t slot = PlaceWeapon(0, kinds::kCatapult, 10, 10);
    g_Players[0].weaponCount = 2;
    const int16_t i = Action_New(kActFire, 0, slot, g_Sim.tick + 1, g_Sim.tick + 2);
    Weapon_StartReload(i);
    // The low 12 bits of the state hold the reload span; bit 0x8000 is a separate mark.
    const int span = g_Players[0].weapons[slot].state & 0xFFF;
    const int normal = kinds::Reload(34) * 16;
    // The product is formed before the division by 7, which keeps the rounding loss small: a
    // reload value of 7 would give 48 in the arcade variant and 112 otherwise.
    EXPECT_EQ(span, c.arcade ? kinds::Reload(34) * 3 * 16 / 7 : normal)
        << c.chapter << "-" << c.level << " type " << c.gameType;
  }
}

TEST_F(ShotFlightTest, ReloadKeepsTheWindOfTheShot) {
  for (int w = 0; w < 256; ++w) g_WindTable[w] = {w * 10, -w * 5};
  g_BaseWindX = 7;
  g_BaseWindZ = -3;
  const uint8_t slot = PlaceWeapon(0, kinds::kCatapult, 10, 10);
  const int16_t i = Action_New(kActFire, 0, slot, g_Sim.tick + 1, g_Sim.tick + 2);
  // Tick 101 falls into sample 3 (101 / 32), whose entry is 30 and -15; the base wind is added to
  // it, giving 37 and -18.
  g_Sim.tick = 3 * 32 + 5;
  Weapon_StartReload(i);
  const WeaponSlot& s = g_Players[0].weapons[slot];
  EXPECT_EQ(s.w.fireState[0], 30 + 7);
  EXPECT_EQ(s.w.fireState[1], -15 - 3);
  // Calm must drop the base wind as well as the sample, or 7 and -3 would remain.
  g_WindOff = 1;
  Weapon_StartReload(i);
  EXPECT_EQ(s.w.fireState[0], 0);
  EXPECT_EQ(s.w.fireState[1], 0);
}

TEST_F(ShotFlightTest, FlightToTheGroundSchedulesItsImpact) {
  Level_Current().gravity = 4;
  const uint8_t slot = PlaceWeapon(0, kinds::kCannon, 4, 4);
  OrderFire(slot, 46, 10, 0, 200);
  // Stops on the tick that queues the impact, before the impact itself runs; the limit of 400 ends
  // the loop should nothing land.
  for (int i = 0; i < 400 && ActionsOfType(kActImpact).empty(); ++i) RunTicks(1);
  const std::vector<int16_t> impacts = ActionsOfType(kActImpact);
  ASSERT_EQ(impacts.size(), 1u);
  const TimedAction& a = g_Actions.records[impacts[0]];
  EXPECT_EQ(a.owner, 0x14);
  EXPECT_EQ(a.slot, 255);
  EXPECT_EQ(a.startTick, static_cast<int32_t>(g_Sim.tick) + 1);
  ImpactParams p;
  std::memcpy(&p, a.p.raw, sizeof p);
  EXPECT_EQ(p.result, kHitGround);
  // 46 - 34, the kind as the fire action stored it.
  EXPECT_EQ(p.kind, 12);
  EXPECT_TRUE(ActionsOfType(kActProjectileFlight).empty());
  // The weapon reloads from the shot on.
  EXPECT_NE(g_Players[0].weapons[slot].state & 0x8000, 0);
}

TEST_F(ShotFlightTest, ShotSimulateLandsAndNeverDamages) {
  Level_Current().gravity = 4;
  const uint8_t wall = PlacePiece(1, kinds::kSmallWallCross, 10, 10);
  const int32_t x = PieceX(1, wall), z = PieceZ(1, wall);
  Shot_Simulate(46, 5, x - 1500, -300, z, 1024, 100);
  // The flag must be down again afterwards, as it is global and outlives the call.
  EXPECT_EQ(g_ShotSimulationActive, 0);
  EXPECT_EQ(g_ShotSim.result, kHitGround);
  EXPECT_GT(g_ShotSim.ticks, 0);
  EXPECT_EQ(g_Players[1].pieces[wall].hitPoints, kinds::MaxHitPoints(kinds::kSmallWallCross));
}

TEST_F(ShotFlightTest, SimulationWithoutGravityEnds) {
  // With no gravity the shot never comes down, so the simulation has to end by another way than
  // landing.
  Level_Current().gravity = 0;
  Shot_Simulate(46, 20, 0, -1000, 0, 0, 0);
  EXPECT_EQ(g_ShotSim.result, kHitLeftWorld);
  // Negative gravity pulls the shot upwards; here only some result and the tick limit are
  // required.
  Level_Current().gravity = -3;
  Shot_Simulate(43, 1, 0, -1000, 0, 0, 100);
  EXPECT_NE(g_ShotSim.result, 0);
  EXPECT_LE(g_ShotSim.ticks, kShotSimMaxTicks);
}

TEST_F(ShotFlightTest, LevelStartWithGravityZeroFinishes) {
  LevelRecord r = PlainLevelRecord();
  r.gravity = 0;
  g_LevelRecords[0] = r;
  // Static storage starts zeroed, so the map is flat at height 0.
  static int16_t flat[kHeightMapCells];
  Level_Start(flat);
  // The entries stand for kinds 34 to 51. Getting this far already shows that the calibration ends
  // without gravity.
  for (int k = 0; k < 18; ++k) EXPECT_LE(g_WeaponCalibration[k].power, 127);
}

// Calm means no wind at all: real flights and the aiming simulation fly in still air, whatever
// the table and a storm's base wind say.
TEST_F(ShotFlightTest, ShotsFlyInStillAirWhileTheWindIsOff) {
  auto step = [] {
    ProjectileRecord r{};
    r.dragNumerator = 94;
    r.dragDenominator = 48;
    r.vx = 300;
    r.vy = -100;
    Shot_Step(&r, 64);
    return std::pair<int, int>(r.vx, r.vz);
  };
  // The reference is taken while the wind table is still all zero.
  const std::pair<int, int> still = step();
  for (WindEntry& w : g_WindTable) w = {120, -80};
  g_BaseWindX = 175;
  // Proves that this wind does move the shot; without it the equality below would say nothing.
  EXPECT_NE(step(), still);
  g_WindOff = 1;
  EXPECT_EQ(step(), still);
  Shot_Simulate(46, 60, 0, -10, -31200, 0, 418);
  const int16_t calmX = g_ShotSim.hitX;
  EXPECT_EQ(calmX, 0);  // heading 0 in still air stays on its line
}

// A storm still blowing when a match ends leaves the next level's calibration alone.
TEST_F(ShotFlightTest, LeftoverStormDoesNotSkewTheNextCalibration) {
  static int16_t flat[kHeightMapCells];
  LevelRecord r = PlainLevelRecord();
  r.gravity = 32;
  // Resets again because the fixture's world was built without this gravity.
  ResetShotWorld(r);
  Level_Start(flat);
  WeaponCalibrationEntry clean[18];
  std::memcpy(clean, g_WeaponCalibration, sizeof clean);
  // Imitates what a storm and a calm leave behind, with no reset before the second start, so
  // Level_Start must clear it before it calibrates.
  g_BaseWindX = 175;
  g_Spells.stormCount = 1;
  g_WindOff = 1;
  Level_Start(flat);
  for (int k = 0; k < 18; ++k) {
    EXPECT_EQ(g_WeaponCalibration[k].power, clean[k].power) << k + 34;
    EXPECT_EQ(g_WeaponCalibration[k].drift, clean[k].drift) << k + 34;
  }
  EXPECT_EQ(g_BaseWindX, 0);
  EXPECT_EQ(g_WindOff, 0);
}

TEST_F(ShotFlightTest, WindTermsVanishWhileTheWindIsOff) {
  // The term is not zero by itself, so the zeros below come from the switch.
  EXPECT_NE(Wind_CrossTerm(0, 100, 0), 0);
  g_WindOff = 1;
  EXPECT_EQ(Wind_CrossTerm(0, 100, 0), 0);
  EXPECT_EQ(Wind_AlongTerm(0, 0, 100), 0);
}

}  // namespace

namespace {

TEST_F(ShotFlightTest, FlightWithoutGravityEndsAfterTheBound) {
  Level_Current().gravity = 0;
  const uint8_t slot = PlaceWeapon(0, kinds::kCannon, 4, 4);
  OrderFire(slot, 46, 0, 0, 0, -3000);  // power 0: it hangs in the air
  // One tick for the fire action, then the delay and one more, which brings the counter exactly to
  // the flight's start.
  RunTicks(2 + kinds::FireDelay(46));
  ASSERT_EQ(ActionsOfType(kActProjectileFlight).size(), 1u);
  // Runs past the limit shared with the aiming simulation; the flight must then vanish without
  // leaving an impact.
  RunTicks(kShotSimMaxTicks + 2);
  EXPECT_TRUE(ActionsOfType(kActProjectileFlight).empty());
  EXPECT_TRUE(ActionsOfType(kActImpact).empty());
}

}  // namespace

namespace {

TEST_F(ShotFlightTest, AWeaponNeverHitsItsOwnPlatform) {
  const uint8_t slot =
      PlaceWeapon(0, kinds::kCatapult, 10, 10);  // on a platform of kind 17 (246 high)
  // The grid gives the piece under the weapon; a value from kPieceSlots up is no piece.
  const uint8_t platform = g_Players[0].pieceGrid[Castle_GridIndex(10, 10)];
  ASSERT_LT(platform, kPieceSlots);
  const int16_t i = OrderFire(slot, 34, 20, 0, 0, -100);
  TimedAction& a = g_Actions.records[i];
  // Moves the start to the weapon's own place. At a height of 100, below the platform's 246, the
  // shot starts low enough to meet the platform if its own piece were not left out.
  a.p.fire.x = static_cast<int16_t>(Castle_WeaponCoord(0, slot, 'x'));
  a.p.fire.z = static_cast<int16_t>(Castle_WeaponCoord(0, slot, 'z'));
  for (int t = 0; t < 40; ++t) RunTicks(1);
  EXPECT_TRUE(Piece_IsActive(0, platform));
  EXPECT_EQ(g_Players[0].pieces[platform].hitPoints, kinds::MaxHitPoints(kinds::kSuperweapon));
}

}  // namespace
