// The tutorial script: each of the three lessons leads player 0 through eleven steps, with an
// instruction on entering a step and up to three reminders when the player takes too long.
#include "game/sim/tutorial.h"

#include <cstdlib>

#include "game/sim/ai_tables.h"
#include "game/sim/destruction.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/local_view.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/spells.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_hooks.h"
#include "game/sim/world_rules.h"

namespace {

const LocalView& View() { return g_LocalView; }
// Sixteen ticks make one second and the remainder is dropped, so tick 47 is still second 2.
int32_t Seconds() { return static_cast<int32_t>(g_Sim.tick / 16); }
bool Owns(int p, int kind) { return Castle_CountObjects(p, kind, 0) > 0; }
// Item numbers start at 90 and each has one bit, so item 100 tests bit 10.
bool Researched(int item) { return (g_Players[0].unlock & (1u << (item - 90))) != 0; }
bool HasWeapon(int p, int kind) { return Castle_CountWeaponsOfKind(p, kind) > 0; }

// A bearing of player 0's view in whole degrees.
int32_t BearingDegrees(int32_t dx, int32_t dz) {
  // A full turn is 4096 units and each step of the view's rotation adds a quarter turn of 1024.
  // The mask wraps the sum, negative ones included, into 0 to 4095 before the conversion: 5120
  // becomes 1024, which is 90 degrees.
  const int32_t a = (Math_IntAtan2(dx / 4, dz / 4) + (g_Players[0].rotation + 1) * 1024) & 4095;
  return a * 360 / 4096;
}

bool WithinDegrees(int32_t a, int32_t b, int32_t limit) {
  // The second test handles the jump at north: 358 and 3 differ by 355, which with a limit of 6
  // passes because it is at least 354.
  const int32_t d = std::abs(a - b);
  return d <= limit || d >= 360 - limit;
}

int32_t CentreX(int p) { return (g_Players[p].boxXMin + g_Players[p].boxXMax) / 2; }
int32_t CentreZ(int p) { return (g_Players[p].boxZMin + g_Players[p].boxZMax) / 2; }

// Returning true moves the script on by one step. Several steps take a signal that the next step
// waits for as they finish, so that the next step asks for a fresh action by the player.
bool LessonOne(int step) {
  switch (step) {
    case 0:
      if (!View().continueSignal) return false;
      View_SetLastGameView(kScreenCastleView);
      View_SwitchScreen(kScreenCastleView);
      View_TakeSignal(kViewContinueSignal);
      return true;
    case 1: {
      const int32_t b = BearingDegrees(CentreX(2) - CentreX(0), CentreZ(2) - CentreZ(0));
      if (!WithinDegrees(View().headingDegrees, b, 6)) return false;
      View_TakeSignal(kViewSelectionSignal);
      View_TakeSignal(kViewPiecePickSignal);
      return true;
    }
    case 2: return View().selectionSignal && View().piecePickSignal;
    case 3: return View().screen == kScreenAiming;
    case 4: {
      const uint8_t mill = Piece_FindNth(2, 0, kinds::PieceBit(kinds::kWindmill));
      if (mill >= kPieceSlots) {
        // With the windmill already gone there is nothing left to aim at, so the shot and the wait
        // for its destruction are skipped.
        g_World.tutorialStep = 6;  // advanced to 7 by the caller
        return true;
      }
      const int s = View().selectedWeapon;
      // Without a selected weapon the index lies outside the weapon slots and must not be used
      // below.
      if (s >= kWeaponSlots) return false;
      const int32_t b =
          BearingDegrees(Castle_BuildingCoord(2, mill, 'x') - Castle_WeaponCoord(0, s, 'x'),
                         Castle_BuildingCoord(2, mill, 'z') - Castle_WeaponCoord(0, s, 'z'));
      // The orientation counts half degrees and runs opposite to the bearing: 180 is 90 degrees
      // and gives heading 270.
      const int32_t heading = 360 - (g_Players[0].weapons[s].w.targetOrientation & 0x3FF) / 2;
      return WithinDegrees(b, heading, 2);
    }
    case 5:
      return (g_Sim.tutorialWeaponNote == 1 || g_Sim.tutorialWeaponNote == 5) && View().shotView;
    case 6:
      if (Piece_FindNth(2, 0, kinds::PieceBit(kinds::kWindmill)) < kPieceSlots) return false;
      View_TakeSignal(kViewWeaponSelectionCount);
      return true;
    case 7:
      if (View().weaponSelectionCount == 0) return false;
      View_TakeSignal(kViewCastleViewSignal);
      return true;
    case 8: return View().screen == kScreenCastleView && View().castleViewSignal;
    case 9: return !HasWeapon(2, kinds::kCatapult);
    default: return false;
  }
}

// Most conditions look at what the player has now, not at the moment of building, so anything
// built early completes its step as soon as the step is reached. The farmhouse step needs six, the
// wall step five.
bool LessonTwo(int step) {
  switch (step) {
    case 0: return View().openPopup == 12;
    case 1: return Owns(0, kinds::kStonemason);
    case 2: return Castle_CountObjects(0, kinds::kFarmhouse, 0) > 5;
    case 3: return Castle_CountObjects(0, kinds::kSmallWallCross, 0) > 4;
    case 4: return View().openPopup == 11;
    case 5: return HasWeapon(0, kinds::kCatapult);
    case 6: return Owns(0, kinds::kSmithy);
    case 7: return HasWeapon(0, kinds::kCannon);
    case 8: return HasWeapon(0, kinds::kZeppelin);
    case 9: return g_Sim.tutorialWeaponNote == 2;
    default: return false;
  }
}

bool LessonThree(int step) {
  switch (step) {
    case 0: return Owns(0, kinds::kInventor);
    case 1: return Researched(100);
    case 2: return g_Sim.tutorialWeaponNote == 3;
    case 3: return Researched(106);
    case 4: return Researched(103);
    case 5: return g_Sim.tutorialWeaponNote == 4;
    case 6: return Owns(0, kinds::kWizardTower);
    case 7: return g_Spells.lastSpellKind == 112;
    case 8: return (g_Players[0].spellsLearnt & (1u << 5)) != 0;
    case 9: return g_Spells.lastSpellKind == 115;
    default: return false;
  }
}

}  // namespace

// The lessons have conditions for steps 0 to 9 only. Step 10 is never done by itself; it stays
// until Tutorial_Tick sees the enemy keep gone and sets step 11.
bool Tutorial_StepDone(int lesson, int step) {
  if (step >= 11) {
    View_SwitchScreen(kScreenTutorial);
    return false;
  }
  switch (lesson) {
    case 1: return LessonOne(step);
    case 2: return LessonTwo(step);
    case 3: return LessonThree(step);
    default: return false;
  }
}

void Tutorial_Tick() {
  const int lesson = g_Sim.level >= 1 && g_Sim.level <= 3 ? g_Sim.level : 1;
  const int enemy = lesson == 1 ? 2 : 3;
  const int before = g_World.tutorialStep;
  // Losing the keep ends the lesson from whatever step it is at. The call below then switches the
  // screen and returns false, so the step stays at 11.
  if (Castle_CountObjects(enemy, kinds::kKeep, 0) == 0) g_World.tutorialStep = 11;
  if (Tutorial_StepDone(lesson, g_World.tutorialStep)) ++g_World.tutorialStep;
  const int step = g_World.tutorialStep;
  const int32_t t = Seconds();
  const int line = 44 * (lesson - 1) + 4 * step;
  if (step != before) {
    g_World.tutorialStart = static_cast<int16_t>(t);
    if (step != 11) Speech_Play(line);
    g_World.reminderCount = 0;
    return;
  }
  if (step > 10 || g_World.reminderCount >= 3) return;
  // All three delays count from the start of the step, not from the previous reminder.
  if (t - g_World.tutorialStart > ai::kReminderDelay[lesson - 1][step][g_World.reminderCount]) {
    ++g_World.reminderCount;
    if (g_World.reminderCount == 3) View_SwitchScreen(kScreenTutorial);
    Speech_Play(line + g_World.reminderCount);
  }
}

// The start time and reminder count are left alone; Tutorial_Tick sets both when the step changes.
void Tutorial_Finish() { g_World.tutorialStep = 0; }
