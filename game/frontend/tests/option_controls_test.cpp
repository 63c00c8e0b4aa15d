/*
 * Tests the handlers behind the match options: switches that force each other on or off, and
 * counters with limits and a repeat delay. The fixture owns bare widgets and registers them in
 * g_Setup, where the option values also live. A handler receives only a widget and works out the
 * option from its id. Counter presses are timed by g_Clock.lastStamp, which the tests move by
 * hand. Button looks are separate from values and are brought up to date by Setup_ShowSwitches and
 * Setup_UpdateCounterButtons.
 */
#include "game/frontend/option_controls.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/core/game_clock.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/widgets/widget_list.h"

namespace fe {
namespace {

class OptionControlsTest : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
  UiWidget switches[15];
  UiWidget minus[9];
  UiWidget plus[9];

  OptionControlsTest() {
    g_Clock.lastStamp = 10000;
    // There are 15 controls for 16 switches: number 7 has none. Control order is not switch order,
    // so switches[k] is the widget with id 1000 + k and not switch k.
    for (int k = 0; k < 15; ++k) {
      switches[k].id = 1000 + k;
      g_Setup.switchControls[k] = &switches[k];
    }
    for (int i = 0; i < 9; ++i) {
      minus[i].id = 2000 + i;
      plus[i].id = 2010 + i;
      g_Setup.minusControls[i] = &minus[i];
      g_Setup.plusControls[i] = &plus[i];
    }
  }

  // One press of a counter button, a full repeat interval after the last.
  void Press(int id) {
    // Without this step a second press would fall inside the repeat delay and be refused, and
    // tests that press several times would count too few steps.
    g_Clock.lastStamp += kCounterRepeatMs;
    UiWidget* w = id >= 2010 ? &plus[id - 2010] : &minus[id - 2000];
    if (id >= 2010) {
      Setup_OnCounterPlus(w);
    } else {
      Setup_OnCounterMinus(w);
    }
  }
  void Toggle(int id) { Setup_OnSwitchToggle(&switches[id - 1000]); }
  // Clears every switch before setting the listed ones, so nothing from an earlier step remains.
  // It writes the values directly and runs no coupling rules.
  void SetSwitches(std::initializer_list<int> on) {
    for (uint8_t& s : g_Setup.switches) s = 0;
    for (int n : on) g_Setup.switches[n] = 1;
  }
};

TEST_F(OptionControlsTest, ControlIdsNameTheirOptions) {
  const int switchOf[15] = {5, 8, 10, 12, 14, 1, 3, 6, 9, 11, 13, 15, 0, 2, 4};
  for (int k = 0; k < 15; ++k) EXPECT_EQ(SwitchOfControl(1000 + k), switchOf[k]);
  // The first four counters match their button index, but from index 4 on the order differs:
  // button 2004 belongs to counter 5 and 2007 to counter 4. Minus and plus buttons use the same
  // order, ten ids apart.
  const int counterOf[9] = {0, 1, 2, 3, 5, 6, 8, 4, 7};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(CounterOfControl(2000 + i), counterOf[i]);
    EXPECT_EQ(CounterOfControl(2010 + i), counterOf[i]);
  }
  // Ids just outside the ranges give -1, including 2009, which lies in the gap between the minus
  // and plus rows.
  EXPECT_EQ(SwitchOfControl(1015), -1);
  EXPECT_EQ(CounterOfControl(2009), -1);
  EXPECT_EQ(CounterOfControl(1999), -1);
}

struct StepCase {
  int id;
  int counter;
  int32_t from;
  int32_t to;
};

TEST_F(OptionControlsTest, CountersStepWithinTheirLimits) {
  // Each row is one press. Counter 5 moves in steps of 500 up to 20000, while counter 8 moves
  // along a fixed list of times. A value that is not on that list, such as 7 or 100, stays as it
  // is.
  const StepCase cases[] = {
      {2012, 2, 11, 12},       {2012, 2, 12, 12},  {2002, 2, 1, 0},     {2002, 2, 0, 0},
      {2013, 3, 9, 10},        {2013, 3, 10, 10},  {2003, 3, 0, 0},     {2014, 5, 19500, 20000},
      {2014, 5, 20000, 20000}, {2004, 5, 500, 0},  {2004, 5, 0, 0},     {2015, 6, 4, 5},
      {2015, 6, 5, 5},         {2005, 6, 1, 0},    {2005, 6, 0, 0},     {2017, 4, 7, 8},
      {2017, 4, 8, 8},         {2007, 4, 0, 0},    {2018, 7, 4, 5},     {2018, 7, 5, 5},
      {2008, 7, 1, 0},         {2016, 8, 60, 240}, {2016, 8, 240, 240}, {2016, 8, 5, 10},
      {2016, 8, 7, 7},         {2006, 8, 240, 60}, {2006, 8, 10, 5},    {2006, 8, 5, 5},
      {2006, 8, 100, 100},
  };
  for (const StepCase& c : cases) {
    g_Setup.counters[c.counter] = c.from;
    g_Setup.changed = 0;
    Press(c.id);
    EXPECT_EQ(g_Setup.counters[c.counter], c.to) << c.id << " from " << c.from;
    // The changed flag is set even when the value is already at its limit, for example 12 to 12.
    EXPECT_EQ(g_Setup.changed, 1) << c.id;
  }
}

TEST_F(OptionControlsTest, TimeLadderClimbsAndDescends) {
  const int32_t ladder[] = {5, 10, 15, 20, 30, 45, 60, 240};
  g_Setup.counters[8] = 5;
  for (int i = 1; i < 8; ++i) {
    Press(2016);
    EXPECT_EQ(g_Setup.counters[8], ladder[i]);
  }
  for (int i = 6; i >= 0; --i) {
    Press(2006);
    EXPECT_EQ(g_Setup.counters[8], ladder[i]);
  }
}

TEST_F(OptionControlsTest, TheFirstTwoCountersShareEightPlaces) {
  // 5 + 3 already fills the eight places, so both plus presses do nothing. Lowering the first
  // counter to 4 frees one place, which the second takes to reach 4 + 4, and the next press is
  // refused again.
  g_Setup.counters[0] = 5;
  g_Setup.counters[1] = 3;
  Press(2010);
  Press(2011);
  EXPECT_EQ(g_Setup.counters[0], 5);
  EXPECT_EQ(g_Setup.counters[1], 3);
  Press(2000);
  Press(2011);
  EXPECT_EQ(g_Setup.counters[0], 4);
  EXPECT_EQ(g_Setup.counters[1], 4);
  Press(2011);
  EXPECT_EQ(g_Setup.counters[1], 4);
}

TEST_F(OptionControlsTest, AHeldButtonStepsAtMostOncePer200Ms) {
  g_Setup.counters[2] = 0;
  // A fast frame rate: a repeat every 16 ms for one second.
  for (int t = 0; t <= 1000; t += 16) {
    g_Clock.lastStamp = 20000 + static_cast<uint32_t>(t);
    Setup_OnCounterPlus(&plus[2]);
  }
  // Accepted at 0, 208, 416, 624, 832.
  EXPECT_EQ(g_Setup.counters[2], 5);
  // A slow one: a frame every 250 ms steps every frame.
  g_Setup.counters[2] = 0;
  for (int t = 0; t < 1000; t += 250) {
    g_Clock.lastStamp = 40000 + static_cast<uint32_t>(t);
    Setup_OnCounterPlus(&plus[2]);
  }
  EXPECT_EQ(g_Setup.counters[2], 4);
}

TEST_F(OptionControlsTest, RefusedRepeatLeavesTheChangedFlag) {
  Press(2012);
  g_Setup.changed = 0;
  // The clock has not moved since Press, so this call is refused before it touches anything. That
  // differs from a press at a limit, which still sets the flag.
  Setup_OnCounterPlus(&plus[2]);
  EXPECT_EQ(g_Setup.changed, 0);
}

TEST_F(OptionControlsTest, StartGoldAboveTwoThousandNeedsItsBuilding) {
  SetSwitches({});
  Setup_ShowSwitches();
  // One step above 2000 turns switch 5 on by itself. Turning that switch off again through control
  // 1000 pulls the gold back from 2500 to 2000.
  g_Setup.counters[5] = 2000;
  Press(2014);
  EXPECT_EQ(g_Setup.counters[5], 2500);
  EXPECT_EQ(g_Setup.switches[5], 1);
  EXPECT_EQ(switches[0].sourceY, kSwitchOffSourceY);  // the look follows in the frame's sync
  Toggle(1000);
  EXPECT_EQ(g_Setup.switches[5], 0);
  EXPECT_EQ(g_Setup.counters[5], 2000);
  EXPECT_EQ(switches[0].sourceY, kSwitchOffSourceY);
  // Off with 2000 or less keeps the gold.
  g_Setup.switches[5] = 1;
  g_Setup.counters[5] = 1500;
  Toggle(1000);
  EXPECT_EQ(g_Setup.counters[5], 1500);
}

// The before and after lists hold switch numbers, while control is a widget id. Switches missing
// from a list are off.
struct CoupleCase {
  const char* name;
  std::vector<int> before;  // switches on
  int control;
  std::vector<int> after;
};

TEST_F(OptionControlsTest, SwitchesKeepTheirCouplingRules) {
  const CoupleCase cases[] = {
      {"S8 off with S1", {1, 8}, 1001, {1, 3}},
      {"S8 off without S1", {8}, 1001, {}},
      {"S10 alone", {}, 1002, {10}},
      {"S12 on", {}, 1003, {9, 12}},
      {"S12 off, S3 off", {9, 11, 12, 13, 15}, 1003, {}},
      {"S12 off, S3 on", {3, 9, 11, 12, 13, 15}, 1003, {3, 9, 11, 13, 15}},
      {"S14 on", {}, 1004, {6, 14}},
      {"S14 off, S3 off", {6, 14}, 1004, {}},
      {"S14 off, S3 on", {3, 6, 14}, 1004, {3, 6}},
      {"S1 on, S3 off", {}, 1005, {1, 8}},
      {"S1 on, S3 on", {3}, 1005, {1, 3}},
      {"S3 off with S1 S6 S9", {1, 3, 6, 9}, 1006, {1, 6, 8, 9, 12, 14}},
      {"S3 on", {}, 1006, {3}},
      {"S6 on, S3 off", {}, 1007, {6, 14}},
      {"S6 on, S3 on", {3}, 1007, {3, 6}},
      {"S6 off", {3, 6, 14}, 1007, {3}},
      {"S9 on, S3 off", {}, 1008, {9, 12}},
      {"S9 on, S3 on", {3}, 1008, {3, 9}},
      {"S9 off", {3, 9, 11, 12, 13, 15}, 1008, {3}},
      {"S13 on, S9 off, S3 off", {}, 1010, {9, 12, 13}},
      {"S13 on, S9 off, S3 on, S1 off", {3}, 1010, {3, 9, 12, 13}},
      {"S13 on, S9 off, S3 on, S1 on", {1, 3}, 1010, {1, 3, 9, 13}},
      {"S11 on, S9 on, S1 off", {9}, 1009, {9, 11, 12}},
      {"S15 off, S9 on, S1 off", {9, 15}, 1011, {9, 12}},
      {"S15 off, S9 off", {15}, 1011, {}},
      {"S0 off", {0, 2, 4}, 1012, {}},
      {"S0 on", {}, 1012, {0}},
      {"S2 on with S4", {4}, 1013, {0, 2}},
      {"S2 off", {0, 2}, 1013, {0}},
      {"S4 on with S2", {2}, 1014, {0, 4}},
  };
  for (const CoupleCase& c : cases) {
    for (uint8_t& s : g_Setup.switches) s = 0;
    for (int n : c.before) g_Setup.switches[n] = 1;
    g_Setup.changed = 0;
    Toggle(c.control);
    // All 16 switches are compared, so a rule that touches an unrelated switch fails too.
    uint8_t want[16] = {};
    for (int n : c.after) want[n] = 1;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(g_Setup.switches[i], want[i]) << c.name << " S" << i;
    EXPECT_EQ(g_Setup.changed, 1) << c.name;
  }
}

TEST_F(OptionControlsTest, ToggleShowsTheNewValuesOfEverySwitchItChanged) {
  SetSwitches({1, 3, 6, 9});
  Setup_ShowSwitches();
  EXPECT_EQ(switches[6].sourceY, kSwitchOnSourceY);  // control 1006 is S3
  EXPECT_EQ(switches[1].sourceY, kSwitchOffSourceY);
  // Unlike a counter press, a toggle updates the looks at once, and not only for the switch that
  // was clicked: S3 going off also shows S8, S12 and S14 as on.
  Toggle(1006);
  EXPECT_EQ(switches[6].sourceY, kSwitchOffSourceY);
  EXPECT_EQ(switches[1].sourceY, kSwitchOnSourceY);   // S8
  EXPECT_EQ(switches[4].sourceY, kSwitchOnSourceY);   // S14
  EXPECT_EQ(switches[3].sourceY, kSwitchOnSourceY);   // S12
  EXPECT_EQ(switches[2].sourceY, kSwitchOffSourceY);  // S10 untouched
}

TEST_F(OptionControlsTest, AMissingControlOnlyChangesTheValue) {
  // Turning S0 off also clears S2, whose control is index 13. The value must change although there
  // is no widget to redraw.
  g_Setup.switchControls[13] = nullptr;  // the hotseat screen has none for S2
  SetSwitches({0, 2});
  Toggle(1012);
  EXPECT_EQ(g_Setup.switches[2], 0);
  EXPECT_EQ(g_Setup.switches[0], 0);
}

struct LimitCase {
  int counter;
  int32_t value;
  bool minusDisabled;
  bool plusDisabled;
};

TEST_F(OptionControlsTest, CounterButtonsAreDisabledAtTheirLimits) {
  // This is the reverse of the button order checked above: counter 4 is at index 7 and counter 8
  // at index 6.
  const int controlOf[9] = {0, 1, 2, 3, 7, 4, 5, 8, 6};  // counter -> control index
  const LimitCase cases[] = {
      {2, 0, true, false},   {2, 12, false, true},    {2, 5, false, false}, {3, 10, false, true},
      {5, 0, true, false},   {5, 20000, false, true}, {6, 5, false, true},  {8, 5, true, false},
      {8, 240, false, true}, {8, 30, false, false},   {4, 8, false, true},  {7, 5, false, true},
      {7, 0, true, false},
  };
  for (const LimitCase& c : cases) {
    g_Setup.counters[c.counter] = c.value;
    const int i = controlOf[c.counter];
    // Both buttons start disabled, so a normal state proves that the update enables a button again
    // and does not merely leave it alone.
    minus[i].state = kWidgetDisabled;
    plus[i].state = kWidgetDisabled;
    Setup_UpdateCounterButtons();
    EXPECT_EQ(minus[i].state, c.minusDisabled ? kWidgetDisabled : kWidgetNormal)
        << c.counter << "=" << c.value;
    EXPECT_EQ(plus[i].state, c.plusDisabled ? kWidgetDisabled : kWidgetNormal)
        << c.counter << "=" << c.value;
  }
}

TEST_F(OptionControlsTest, PairLimitDisablesBothPlusButtons) {
  g_Setup.counters[0] = 4;
  g_Setup.counters[1] = 4;
  Setup_UpdateCounterButtons();
  EXPECT_EQ(plus[0].state, kWidgetDisabled);
  EXPECT_EQ(plus[1].state, kWidgetDisabled);
  // With 4 + 3 there is room for one more. The second button goes from disabled back to normal,
  // while the first, set to hover by hand, keeps that state.
  g_Setup.counters[1] = 3;
  plus[0].state = kWidgetHover;
  Setup_UpdateCounterButtons();
  EXPECT_EQ(plus[0].state, kWidgetHover);  // hover and press are left alone
  EXPECT_EQ(plus[1].state, kWidgetNormal);
}

TEST_F(OptionControlsTest, HotseatSkipsTheButtonsItHasNot) {
  g_HotseatSetupOpen = 1;
  g_Setup.counters[6] = 5;
  g_Setup.counters[8] = 240;
  // Counters 6 and 8 stand at their upper limits, which would disable these two plus buttons in
  // the other setup. In hotseat mode they have to stay as they were.
  plus[5].state = kWidgetNormal;
  plus[6].state = kWidgetNormal;
  Setup_UpdateCounterButtons();
  EXPECT_EQ(plus[5].state, kWidgetNormal);
  EXPECT_EQ(plus[6].state, kWidgetNormal);
  // This flag is global and is put back so that it does not reach other tests.
  g_HotseatSetupOpen = 0;
}

}  // namespace
}  // namespace fe
