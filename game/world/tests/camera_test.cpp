/*
 * Checks how the camera travels to its target, keeps above the ground and shakes, and how the
 * shock grid behind the shake spreads its values. A camera test sets g_CameraInputs, gives a
 * target with Camera_SetTarget, and calls Frame, which writes the resulting view into a scene
 * object. For an eased move, Camera_StartMove comes before the new target. The camera, its inputs
 * and the grid are globals, so they are reset before use.
 */
#include "game/world/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "game/sim/random.h"
#include "game/world/fx_random.h"

using namespace world;

namespace {

// Starts each camera test from zeroed state on tick 5, because tick 0 marks the first target of a
// level and would suppress the travel. The grid's toggle is set separately since Shock_ClearAll
// leaves it alone. The height map is flat, and a test that needs the ground points the inputs at
// it.
class Camera : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&g_Camera, 0, sizeof g_Camera);
    std::memset(&world, 0, sizeof world);
    g_CameraInputs = CameraFrameInputs{};
    g_CameraInputs.tick = 5;
    g_CameraInputs.screenType = 2;
    Shock_ClearAll();
    g_ShockGrid.toggle = 0;
    heights.assign(129 * 129 + 200, 0);
  }
  void Frame(float seconds) {
    g_CameraInputs.frameSeconds = seconds;
    Camera_Update(&world);
  }
  SceneObject world;
  std::vector<int16_t> heights;
};

// The share travelled is 1 - (1 - p)^6 for progress p, so the move starts fast and lands softly:
// halfway through the second, 64 * (1 - 1/64) = 63 units are already behind it. Quarter seconds
// add up to exactly 1 in floating point, which allows the exact comparisons at the end.
TEST_F(Camera, MoveEasesOverOneSecondAndLandsOnTheTarget) {
  Camera_SetTarget(0, -10, 0, 0, 0, 0);
  Frame(0.0f);  // no move running: on the target at once
  EXPECT_FLOAT_EQ(world.translation[1], -10.0f);
  Camera_StartMove();
  Camera_SetTarget(64, -10, 0, 0, 0, 0);
  const float expected[4] = {64.0f * (1.0f - std::pow(0.75f, 6.0f)),
                             64.0f * (1.0f - std::pow(0.5f, 6.0f)),
                             64.0f * (1.0f - std::pow(0.25f, 6.0f)), 64.0f};
  for (int i = 0; i < 4; ++i) {
    Frame(0.25f);
    EXPECT_NEAR(g_Camera.position[0], expected[i], 1e-4f) << "frame " << i;
  }
  EXPECT_EQ(g_Camera.progress, 1.0f);
  EXPECT_EQ(g_Camera.position[0], 64.0f);
  EXPECT_EQ(world.translation[0], 64.0f);
  EXPECT_EQ(world.pivot[0], 64.0f);
  Frame(0.5f);  // progress stays capped
  EXPECT_EQ(g_Camera.progress, 1.0f);
}

// From 6.0 to 0.2 the camera turns forward by about 0.48 through two pi. Its own angle is left at
// about 6.48, past a full turn, and is brought back into range just for the world's rotation.
TEST_F(Camera, TurnTakesTheShortWayThroughTwoPi) {
  Camera_SetTarget(0, -10, 0, 0, 6.0f, 0);
  Frame(0.0f);
  Camera_StartMove();
  Camera_SetTarget(0, -10, 0, 0, 0.2f, 0);
  Frame(0.5f);
  const float e = 1.0f - std::pow(0.5f, 6.0f);
  EXPECT_NEAR(g_Camera.angles[1], 6.0f + e * (0.2f + 6.2831855f - 6.0f), 1e-5f);
  Frame(0.5f);
  EXPECT_NEAR(g_Camera.angles[1], 6.4831855f, 1e-5f);  // +0.48, not -5.8
  EXPECT_NEAR(world.rotations[1].angle, 0.2f, 1e-5f);  // the world's yaw is wrapped once
}

// One full turn at most is added or taken away, so an angle more than a turn below zero stays
// negative: -7 becomes about -0.72.
TEST_F(Camera, TargetAnglesAreCorrectedOnce) {
  Camera_SetTarget(0, 0, 0, -1.0f, 7.0f, -7.0f);
  EXPECT_NEAR(g_Camera.targetAngles[0], 5.2831855f, 1e-6f);
  EXPECT_NEAR(g_Camera.targetAngles[1], 7.0f - 6.2831855f, 1e-6f);
  EXPECT_NEAR(g_Camera.targetAngles[2], -7.0f + 6.2831855f, 1e-6f);  // still below 0
}

// On tick 0 the view jumps to the target although a move was started. An ordinary move from 100
// would still be at about 53 after a tenth of a second.
TEST_F(Camera, FirstTargetOfALevelHasNothingToTravel) {
  g_Camera.position[0] = 100.0f;
  Camera_StartMove();
  g_CameraInputs.tick = 0;
  Camera_SetTarget(0, -10, 0, 0, 0, 0);
  Frame(0.1f);
  EXPECT_EQ(world.translation[0], 0.0f);
}

// Reaching the end of a move does not clear the moving flag; the next Camera_SetTarget does, and
// it holds off while the weapon view time is above zero.
TEST_F(Camera, FinishedMoveStopsUnlessTheWeaponViewRuns) {
  Camera_StartMove();
  Camera_SetTarget(10, -10, 0, 0, 0, 0);
  Frame(1.0f);
  g_CameraInputs.weaponViewTime = 2.0f;
  Camera_SetTarget(10, -10, 0, 0, 0, 0);
  EXPECT_EQ(g_Camera.moving, 1);
  g_CameraInputs.weaponViewTime = 0.0f;
  Camera_SetTarget(10, -10, 0, 0, 0, 0);
  EXPECT_EQ(g_Camera.moving, 0);
}

// Up is negative y and 51.2 height units make one world unit, so the camera is lifted to at least
// -50 / 51.2 over ground at 0. No move is running, so each case lands in a single frame.
TEST_F(Camera, StaysAboveTheGround) {
  g_CameraInputs.heightMap = heights.data();
  struct Case {
    int screen;
    float y;
    float expected;
  };
  const Case cases[] = {
      {2, 0.0f, -50.0f / 51.2f},   // 50 units above flat ground
      {0, 0.0f, -150.0f / 51.2f},  // 150 on screen 0
      {2, -100.0f, -100.0f},       // high enough already
      {2, 5.0f, -50.0f / 51.2f},   // under the ground
  };
  for (const Case& c : cases) {
    g_CameraInputs.screenType = c.screen;
    Camera_SetTarget(3.0f, c.y, 4.0f, 0, 0, 0);
    Frame(0.0f);
    EXPECT_FLOAT_EQ(world.translation[1], c.expected) << c.screen << " " << c.y;
    EXPECT_FLOAT_EQ(world.pivot[1], world.translation[1]);
  }
}

// The clamp comes before the conversion because an out-of-range float has no defined integer
// value, and the result goes on to index the grid and the heights. The shock in the far corner
// gives the camera a value to read there, so the final position is only required to be finite.
TEST_F(Camera, FarOutsideTheFieldIsClampedToSixteenBits) {
  EXPECT_EQ(Camera_ToWorld16(1.0f), 51);
  EXPECT_EQ(Camera_ToWorld16(-1.0f), -51);
  EXPECT_EQ(Camera_ToWorld16(1e9f), 32767);
  EXPECT_EQ(Camera_ToWorld16(-1e9f), -32768);
  EXPECT_EQ(Camera_ToWorld16(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(Camera_ToWorld16(std::numeric_limits<float>::infinity()), 32767);
  g_CameraInputs.heightMap = heights.data();
  Shock_AddAt(32767, 32767, 100);
  Camera_SetTarget(1e7f, -1e7f, 1e7f, 0, 0, 0);
  Frame(0.0f);  // reads the grid and the heights inside their bounds
  EXPECT_TRUE(std::isfinite(world.translation[0]));
}

// The offset comes from a generator of its own, so drawing frames cannot change the random numbers
// the match uses.
TEST_F(Camera, ShakeUsesThePresentationGeneratorAndTheScreen) {
  Shock_AddAt(0, 0, 60);
  // Adds up the distance between the drawn position and the target on the three axes. Seeding
  // again before each frame repeats the same random draws, so two screens differ by their shake
  // strength alone.
  auto shakeOf = [&](int screen) {
    g_CameraInputs.screenType = screen;
    FxRng_Seed(77);
    Camera_SetTarget(0.5f, -100.0f, 0.5f, 0, 0, 0);
    Frame(0.0f);
    return std::fabs(world.translation[0] - 0.5f) + std::fabs(world.translation[1] + 100.0f) +
           std::fabs(world.translation[2] - 0.5f);
  };
  Rng_Seed(1234);
  const float plain = shakeOf(2);
  const float aiming = shakeOf(4);
  EXPECT_GT(plain, 0.0f);
  EXPECT_NEAR(plain, aiming * 6.0f, 1e-3f);
  EXPECT_EQ(shakeOf(3), 0.0f);            // placement never shakes
  EXPECT_EQ(Rng_GetSeed(), 1234u);        // the game generator is untouched
  EXPECT_EQ(g_Camera.position[0], 0.5f);  // the shake moves the world only
}

// The strength is cut to its low byte before it is added, so 300 counts as 44, while the sum
// itself stops at 255 (100 + 200). Two buffers lie interleaved in the cells, and the toggle names
// the current one.
TEST(ShockGrid, AddSaturatesAndUsesTheLowByte) {
  Shock_ClearAll();
  g_ShockGrid.toggle = 1;
  Shock_AddAt(100, -100, 100);
  Shock_AddAt(100, -100, 200);
  const int cell = Shock_CellIndex(100, -100);
  EXPECT_EQ(cell, 32 * 64 + 31);
  EXPECT_EQ(Shock_ValueAt(cell), 255);
  EXPECT_EQ(g_ShockGrid.cells[2 * cell], 0);  // the other buffer
  Shock_AddAt(5000, 5000, 300);
  EXPECT_EQ(Shock_ValueAt(Shock_CellIndex(5000, 5000)), 44);
  Shock_ClearAll();
  EXPECT_EQ(g_ShockGrid.toggle, 1);
  EXPECT_EQ(Shock_ValueAt(cell), 0);
}

// A cell's new value is a quarter of its eight neighbours' sum, less its own value two steps back,
// and never below 0. The first step gives 255 >> 2 = 63 around the centre, while the centre, with
// no lit neighbour, falls to 0.
TEST(ShockGrid, OneTickRipplesToTheEightNeighbours) {
  Shock_ClearAll();
  g_ShockGrid.toggle = 0;
  Shock_AddAt(0, 0, 255);  // cell (32, 32)
  Shock_PropagateOnce();
  EXPECT_EQ(g_ShockGrid.toggle, 1);
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      EXPECT_EQ(Shock_ValueAt((32 + dr) * 64 + 32 + dc), dr == 0 && dc == 0 ? 0 : 63);
  int total = 0;
  for (int i = 0; i < 64 * 64; ++i) total += Shock_ValueAt(i);
  EXPECT_EQ(total, 8 * 63);
  // The second tick subtracts the value two steps back: the centre, 126 - 255, is cut to 0.
  Shock_PropagateOnce();
  EXPECT_EQ(Shock_ValueAt(32 * 64 + 32), 0);
  EXPECT_EQ(Shock_ValueAt(32 * 64 + 34), 47);  // three lit neighbours: 189 >> 2
}

// The neighbour sum runs across the edges, so a shock in row 0 reaches row 63. Border cells then
// halve their result, 63 to 31, which damps what crosses over; row 1 is inside and keeps the full
// 63.
TEST(ShockGrid, EdgesWrapAndBorderCellsAreHalved) {
  Shock_ClearAll();
  g_ShockGrid.toggle = 0;
  // Written straight into buffer 0, the current one while the toggle is 0.
  g_ShockGrid.cells[2 * (0 * 64 + 32)] = 255;  // row 0
  Shock_PropagateOnce();
  EXPECT_EQ(Shock_ValueAt(63 * 64 + 32), 31);  // wrapped onto row 63, halved
  EXPECT_EQ(Shock_ValueAt(1 * 64 + 32), 63);
  EXPECT_EQ(Shock_ValueAt(0 * 64 + 33), 31);  // row 0 is a border too
}

}  // namespace
