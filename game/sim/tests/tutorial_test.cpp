// The tutorial lessons: step conditions, instructions, reminders and the lesson's end.
#include <gtest/gtest.h>

#include <functional>

#include "game/sim/spells.h"
#include "game/sim/tests/rules_test_support.h"
#include "game/sim/tutorial.h"
#include "game/sim/world_hooks.h"

namespace {

// Drives the lesson script directly through Tutorial_Tick, on a plain level where the tests change
// only the state that a step looks at.
class TutorialTest : public RulesTest {
 protected:
  // The lesson number goes in as the level of chapter 6. Each player gets a keep because a missing
  // one can end the lesson: in lesson 2, losing player 3's keep jumps to step 11.
  void Start(int lesson) {
    Reset(PlainLevelRecord());
    g_Sim.chapter = 6;
    g_Sim.level = static_cast<int8_t>(lesson);
    for (int p = 0; p < 4; ++p) PlacePiece(p, kinds::kKeep, 0, 20);
    g_Sim.tick = 16;
  }
  // Runs the script, then moves the clock on by 16, the spacing at which World_Tick runs it.
  void Tick() {
    Tutorial_Tick();
    g_Sim.tick += 16;
  }
};

struct StepCase {
  int step;
  std::function<void()> satisfy;
};

// Calls the script twice for each step: once before the condition is met, when the step must hold,
// and once after, when it must rise by exactly one. The clock stands still throughout, so no
// reminder falls due between the calls. A failed ASSERT leaves only this helper; the calling test
// goes on.
void RunLesson(TutorialTest* t, int lesson, const std::vector<StepCase>& steps, RulesSound& sound) {
  for (const StepCase& c : steps) {
    SCOPED_TRACE(c.step);
    ASSERT_EQ(g_World.tutorialStep, c.step);
    sound.lines.clear();
    Tutorial_Tick();
    EXPECT_EQ(g_World.tutorialStep, c.step) << "advanced before its condition";
    c.satisfy();
    Tutorial_Tick();
    ASSERT_EQ(g_World.tutorialStep, c.step + 1);
    ASSERT_FALSE(sound.lines.empty());
    // A lesson has 44 lines, four to a step: the instruction, then three reminders. Finishing step
    // 0 of lesson 2 must therefore play 44 * 1 + 4 * 1 = 48, the instruction of step 1.
    EXPECT_EQ(sound.lines.back(), 44 * (lesson - 1) + 4 * (c.step + 1));
  }
  (void)t;
}

TEST_F(TutorialTest, LessonTwoSteps) {
  Start(2);
  const std::vector<StepCase> steps = {
      {0, [] { SetView(&LocalView::openPopup, 12); }},
      {1, [] { PlacePiece(0, kinds::kStonemason, 10, 2); }},
      {2,
       [] {
         for (int i = 0; i < 6; ++i) PlacePiece(0, kinds::kFarmhouse, 2 * i, 6);
       }},
      {3,
       [] {
         for (int i = 0; i < 5; ++i) PlacePiece(0, kinds::kSmallWallCorner, 20 + i, 10);
       }},
      {4, [] { SetView(&LocalView::openPopup, 11); }},
      {5, [] { PlaceWeapon(0, kinds::kCatapult, 26, 14); }},
      {6, [] { PlacePiece(0, kinds::kSmithy, 14, 14); }},
      {7, [] { PlaceWeapon(0, kinds::kCannon, 20, 10); }},
      {8, [] { PlaceUnit(0, kinds::kZeppelin, 0, -3584, 0); }},
      {9, [] { g_Sim.tutorialWeaponNote = 2; }},
  };
  RunLesson(this, 2, steps, sound);
  // Step 10 waits for the enemy keep.
  Tutorial_Tick();
  EXPECT_EQ(g_World.tutorialStep, 10);
}

TEST_F(TutorialTest, LessonThreeSteps) {
  Start(3);
  // Some steps share a field but wait for different values: note 3 in step 2 and 4 in step 5,
  // spell kind 112 in step 7 and 115 in step 9. RunLesson's first call in each step proves that
  // what an earlier step left behind does not pass.
  const std::vector<StepCase> steps = {
      {0, [] { PlacePiece(0, kinds::kInventor, 10, 2); }},
      {1, [] { g_Players[0].unlock |= 1u << 10; }},
      {2, [] { g_Sim.tutorialWeaponNote = 3; }},
      {3, [] { g_Players[0].unlock |= 1u << 16; }},
      {4, [] { g_Players[0].unlock |= 1u << 13; }},
      {5, [] { g_Sim.tutorialWeaponNote = 4; }},
      {6, [] { PlacePiece(0, kinds::kWizardTower, 14, 10); }},
      {7, [] { g_Spells.lastSpellKind = 112; }},
      {8, [] { g_Players[0].spellsLearnt |= 1u << 5; }},
      {9, [] { g_Spells.lastSpellKind = 115; }},
  };
  RunLesson(this, 3, steps, sound);
}

TEST_F(TutorialTest, LessonOneSteps) {
  Start(1);
  // Step 3 passes on the change to the aiming screen, so the lesson has to begin on another one.
  SetView(&LocalView::screen, kScreenCastleView);
  const uint8_t weapon = PlaceWeapon(0, kinds::kCatapult, 10, 10);
  const std::vector<StepCase> steps = {
      {0, [] { SetView(&LocalView::continueSignal, 1); }},
      {1,
       [] {
         // The bearing from the middle of player 0's castle to the middle of player 2's, in
         // 4096ths of a circle, with a quarter turn of 1024 added for each rotation step plus one.
         // The mask wraps negative sums as well as those past a full circle.
         const int32_t a = (Math_IntAtan2((((g_Players[2].boxXMin + g_Players[2].boxXMax) / 2) -
                                           ((g_Players[0].boxXMin + g_Players[0].boxXMax) / 2)) /
                                              4,
                                          (((g_Players[2].boxZMin + g_Players[2].boxZMax) / 2) -
                                           ((g_Players[0].boxZMin + g_Players[0].boxZMax) / 2)) /
                                              4) +
                            (g_Players[0].rotation + 1) * 1024) &
                           4095;
         // Converts to degrees, so 1024 becomes 90, then looks 3 degrees past the castle: the step
         // must accept a near heading, not just an exact one.
         SetView(&LocalView::headingDegrees, a * 360 / 4096 + 3);
       }},
      {2,
       [] {
         SetView(&LocalView::selectionSignal, 1);
         SetView(&LocalView::piecePickSignal, 1);
       }},
      {3, [] { SetView(&LocalView::screen, kScreenAiming); }},
  };
  RunLesson(this, 1, steps, sound);
  EXPECT_EQ(g_LocalView.continueSignal, 0);
  // Each signal taken is handed to the interface, with the game view to return to.
  EXPECT_EQ(ui.taken,
            kViewContinueSignal | kViewLastGameView | kViewSelectionSignal | kViewPiecePickSignal);
  // Step 4 without a windmill of player 2 jumps to step 7.
  (void)weapon;
  Tutorial_Tick();
  EXPECT_EQ(g_World.tutorialStep, 7);
  EXPECT_EQ(sound.lines.back(), 4 * 7);
  // Both values are set at once, yet one call moves the lesson a single step, and it uses up the
  // castle view signal as it does so.
  SetView(&LocalView::weaponSelectionCount, 1);
  SetView(&LocalView::castleViewSignal, 1);
  Tutorial_Tick();
  EXPECT_EQ(g_World.tutorialStep, 8);
  EXPECT_EQ(g_LocalView.castleViewSignal, 0);
  EXPECT_TRUE(ui.taken & kViewCastleViewSignal);
}

TEST_F(TutorialTest, EnemyKeepDestroyedEndsTheLesson) {
  Start(2);
  Piece_Destroy(3, Castle_FirstPieceOfKind(3, kinds::kKeep), 1);
  ui.screens.clear();
  Tick();
  // The loss counts in any state of the script tried here, even at step 0. Step 11 has no line of
  // its own: 44 + 4 * 11 = 88 would already be the first line of lesson 3, hence the silence.
  EXPECT_EQ(g_World.tutorialStep, 11);
  EXPECT_TRUE(sound.lines.empty());
  // One call above and three here account for the four screens counted below.
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_TRUE(sound.lines.empty());
  EXPECT_EQ(ui.screens.size(), 4u);  // the tutorial page every call
  EXPECT_EQ(ui.screens.back(), kScreenTutorial);
}

TEST_F(TutorialTest, RemindersAtTheirDelays) {
  Start(2);  // step 0: 48, 72, 90 seconds
  std::vector<int> heardAt;
  // One call a second from second 1 on, so the delays are heard at 49, 73 and 91. Running on to
  // 199 shows that no fourth reminder follows.
  for (int s = 1; s < 200; ++s) {
    g_Sim.tick = static_cast<uint32_t>(16 * s);
    const size_t before = sound.lines.size();
    Tutorial_Tick();
    if (sound.lines.size() != before) heardAt.push_back(s);
  }
  ASSERT_EQ(heardAt.size(), 3u);
  EXPECT_EQ(heardAt[0], 49);
  EXPECT_EQ(heardAt[1], 73);
  EXPECT_EQ(heardAt[2], 91);
  EXPECT_EQ(sound.lines[0], 44 + 1);
  EXPECT_EQ(sound.lines[2], 44 + 3);
  EXPECT_EQ(ui.screens.back(), kScreenTutorial);  // with the third reminder
}

TEST_F(TutorialTest, WorldTickRunsTheScriptEverySixteenTicks) {
  Start(2);
  SetView(&LocalView::openPopup, 12);
  // The condition of step 0 is already met, so only the clock can hold the script back: 88 is no
  // multiple of 16, while 96 is.
  g_Sim.tick = 16 * 5 + 8;
  World_Tick();
  EXPECT_EQ(g_World.tutorialStep, 0);
  g_Sim.tick = 16 * 6;
  World_Tick();
  EXPECT_EQ(g_World.tutorialStep, 1);
}

}  // namespace

namespace {

TEST_F(TutorialTest, LessonOneAimingAtTheWindmill) {
  Start(1);
  const uint8_t weapon = PlaceWeapon(0, kinds::kCatapult, 10, 10);
  const uint8_t mill = PlacePiece(2, kinds::kWindmill, 20, 2);
  // Step 9 waits for this weapon to go, so it must stand until then.
  const uint8_t enemyGun = PlaceWeapon(2, kinds::kCatapult, 14, 14);
  // Enters the lesson at the aiming step, without playing the first four.
  g_World.tutorialStep = 4;
  SetView(&LocalView::selectedWeapon, weapon);
  WeaponSlot& w = g_Players[0].weapons[weapon];
  const int32_t a =
      (Math_IntAtan2(
           (Castle_BuildingCoord(2, mill, 'x') - Castle_WeaponCoord(0, weapon, 'x')) / 4,
           (Castle_BuildingCoord(2, mill, 'z') - Castle_WeaponCoord(0, weapon, 'z')) / 4) +
       (g_Players[0].rotation + 1) * 1024) &
      4095;
  const int32_t bearing = a * 360 / 4096;
  // The orientation counts half degrees, 720 to the circle, and runs against the bearing. For a
  // bearing of 90, 20 degrees off gives 2 * 290 = 580 and the passing 1 degree off gives 2 * 271 =
  // 542.
  w.w.targetOrientation = static_cast<uint16_t>((2 * ((360 - bearing + 20) % 360)) % 720);
  Tutorial_Tick();
  EXPECT_EQ(g_World.tutorialStep, 4);  // 20 degrees off
  w.w.targetOrientation = static_cast<uint16_t>((2 * ((360 - bearing + 1) % 360)) % 720);
  Tutorial_Tick();
  EXPECT_EQ(g_World.tutorialStep, 5);
  // The note alone does not pass the step, but it outlasts the refused call: opening the shot view
  // is then enough.
  g_Sim.tutorialWeaponNote = 5;
  Tutorial_Tick();
  EXPECT_EQ(g_World.tutorialStep, 5);  // the shot view is not open
  SetView(&LocalView::shotView, 1);
  Tutorial_Tick();
  EXPECT_EQ(g_World.tutorialStep, 6);
  // A leftover count of 3 makes the zero below meaningful: the script clears it on reaching step
  // 7, which then waits for a new selection.
  SetView(&LocalView::weaponSelectionCount, 3);
  Piece_Destroy(2, mill, 1);
  Tutorial_Tick();
  EXPECT_EQ(g_World.tutorialStep, 7);
  EXPECT_EQ(g_LocalView.weaponSelectionCount, 0);
  SetView(&LocalView::weaponSelectionCount, 1);
  Tutorial_Tick();
  EXPECT_EQ(g_World.tutorialStep, 8);
  SetView(&LocalView::screen, kScreenCastleView);
  SetView(&LocalView::castleViewSignal, 1);
  Tutorial_Tick();
  EXPECT_EQ(g_World.tutorialStep, 9);
  // Nothing has changed since the last call, and player 2's catapult still stands, so step 9
  // holds.
  Tutorial_Tick();
  EXPECT_EQ(g_World.tutorialStep, 9);
  Weapon_Destroy(2, enemyGun);
  Tutorial_Tick();
  EXPECT_EQ(g_World.tutorialStep, 10);
  EXPECT_EQ(sound.lines.back(), 40);
}

}  // namespace
