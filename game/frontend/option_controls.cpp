/*
 * Changes the option counters and switches in g_Setup and keeps their buttons in step with them. A
 * counter press passes the repeat guard and then goes to Plus or Minus by its control id; a switch
 * click inverts its switch, and Couple then adjusts the switches tied to it. Both mark the record
 * as changed. Setup_UpdateCounterButtons repeats the limits of Plus and Minus to disable buttons,
 * so a limit changed in one place must be changed in the other.
 */
#include "game/frontend/option_controls.h"

#include "game/core/game_clock.h"
#include "game/frontend/setup_record.h"
#include "game/widgets/widget_list.h"

namespace fe {

namespace {

// Switch of each switch control, by id - 1000.
constexpr int kSwitchOfControl[15] = {5, 8, 10, 12, 14, 1, 3, 6, 9, 11, 13, 15, 0, 2, 4};
// Counter of each minus and plus control, by id - 2000 (minus) or id - 2010 (plus).
constexpr int kCounterOfControl[kSetupCounters] = {0, 1, 2, 3, 5, 6, 8, 4, 7};
// The time limits the time counter steps through.
constexpr int32_t kTimeLadder[] = {5, 10, 15, 20, 30, 45, 60, 240};
constexpr int kTimeSteps = sizeof kTimeLadder / sizeof kTimeLadder[0];

// Shorthand for the record's switches and counters; neither checks its index.
uint8_t& S(int n) { return g_Setup.switches[n]; }
int32_t& C(int n) { return g_Setup.counters[n]; }

// The repeat guard: true when this press may step (and then remembers its time).
bool AcceptStep(UiWidget* w) {
  const uint32_t now = g_Clock.lastStamp;
  // Unsigned subtraction stays right when the clock wraps. A refused press does not renew the
  // stamp, so a held button steps again once 200 ms have passed.
  if (now - w->lastActionTime < kCounterRepeatMs) return false;
  w->lastActionTime = now;
  return true;
}

// Gives -1 for a time that is not on the ladder; Plus and Minus then leave the value alone.
int TimeRung(int32_t value) {
  for (int i = 0; i < kTimeSteps; ++i) {
    if (kTimeLadder[i] == value) return i;
  }
  return -1;
}

void Plus(int32_t id) {
  switch (id) {
    case 2010:
      // Counters 0 and 1 share a total of 8 with at most 5 in either: at 5 and 3 both stop, at 4
      // and 3 either may still grow.
      if (C(0) + C(1) < 8 && C(0) < 5) ++C(0);
      break;
    case 2011:
      if (C(0) + C(1) < 8 && C(1) < 5) ++C(1);
      break;
    case 2012:
      if (C(2) < 12) ++C(2);
      break;
    case 2013:
      if (C(3) < 10) ++C(3);
      break;
    case 2014:
      if (C(5) < 20000) C(5) += 500;
      // More gold than 2000 needs the building that holds it.
      if (C(5) > 2000) S(5) = 1;
      break;
    case 2015:
      if (C(6) >= 0 && C(6) < 5) ++C(6);
      break;
    case 2016: {
      const int rung = TimeRung(C(8));
      if (rung >= 0 && rung + 1 < kTimeSteps) C(8) = kTimeLadder[rung + 1];
      break;
    }
    case 2017:
      if (C(4) < 8) ++C(4);
      break;
    case 2018:
      if (C(7) < 5) ++C(7);
      break;
    default: break;
  }
}

void Minus(int32_t id) {
  switch (id) {
    case 2000:
    case 2001:
    case 2002:
    case 2003: {
      // For these four controls the id offset is also the counter number, as in kCounterOfControl.
      int32_t& c = C(id - 2000);
      if (c > 0) --c;
      break;
    }
    case 2004:
      if (C(5) > 0) C(5) -= 500;
      break;
    case 2005:
      if (C(6) >= 1 && C(6) <= 5) --C(6);
      break;
    case 2006: {
      const int rung = TimeRung(C(8));
      if (rung > 0) C(8) = kTimeLadder[rung - 1];
      break;
    }
    case 2007:
      if (C(4) > 0) --C(4);
      break;
    case 2008:
      if (C(7) > 0) --C(7);
      break;
    default: break;
  }
}

// The coupling rule of a switch control, run after its switch was inverted.
void Couple(int32_t id) {
  // Most cases keep one scheme. While switch 3 is off, 1 needs 8, 6 needs 14 and 9 needs 12. Apart
  // from that, 12 needs 9, 14 needs 6, and 11, 13 and 15 need 9. Control 1002 (switch 10) has no
  // rule.
  switch (id) {
    case 1000:
      // The reverse of the gold rule in Plus: without switch 5 the amount falls back to 2000.
      if (S(5) == 0 && C(5) > 2000) C(5) = 2000;
      break;
    case 1001:
      // With 1 on, either 3 or 8 must be on, so turning off 8 turns on 3.
      if (S(8) == 0 && S(1) == 1) S(3) = 1;
      break;
    case 1003:
      if (S(12) == 1) {
        S(9) = 1;
      } else if (S(3) == 0) {
        S(9) = S(11) = S(13) = S(15) = 0;
      }
      break;
    case 1004:
      if (S(14) == 1) {
        S(6) = 1;
      } else if (S(3) == 0) {
        S(6) = 0;
      }
      break;
    case 1005:
      if (S(1) == 1 && S(3) == 0) S(8) = 1;
      break;
    case 1006:
      // Turning off 3 turns on the substitute of each dependent switch that is on, instead of
      // clearing the dependent.
      if (S(3) == 0) {
        if (S(1) == 1) S(8) = 1;
        if (S(6) == 1) S(14) = 1;
        if (S(9) == 1) S(12) = 1;
      }
      break;
    case 1007:
      if (S(6) == 1) {
        if (S(3) == 0) S(14) = 1;
      } else {
        S(14) = 0;
      }
      break;
    case 1008:
      if (S(9) == 1) {
        if (S(3) == 0) S(12) = 1;
      } else {
        S(12) = S(11) = S(13) = S(15) = 0;
      }
      break;
    case 1009:
    case 1010:
    case 1011: {
      const int own = kSwitchOfControl[id - 1000];
      // Example with 3, 9 and 12 off: turning on 11 also turns on 9, and then 12.
      if (S(9) == 0 && S(own) == 1) {
        S(9) = 1;
        if (S(3) == 0) S(12) = 1;
      }
      if (S(9) == 1 && S(1) == 0) S(12) = 1;
      break;
    }
    case 1012:
      if (S(0) == 0) S(2) = S(4) = 0;
      break;
    case 1013:
      // Switches 2 and 4 exclude each other and both need 0, which is why turning off 0 clears the
      // two.
      if (S(2) == 1) {
        S(0) = 1;
        S(4) = 0;
      }
      break;
    case 1014:
      if (S(4) == 1) {
        S(0) = 1;
        S(2) = 0;
      }
      break;
    default: break;
  }
}

void ShowSwitch(UiWidget* w, int sw) {
  if (w) w->sourceY = g_Setup.switches[sw] ? kSwitchOnSourceY : kSwitchOffSourceY;
}

// Disabled at the limit, back to normal off it; hover and press are left alone.
void LimitButton(UiWidget* w, bool atLimit) {
  if (!w) return;
  if (atLimit) {
    w->state = kWidgetDisabled;
  } else if ((w->state & ~kWidgetCaptured) == kWidgetDisabled) {
    w->state = kWidgetNormal;
  }
}

}  // namespace

int SwitchOfControl(int32_t id) {
  return id >= 1000 && id < 1015 ? kSwitchOfControl[id - 1000] : -1;
}

int CounterOfControl(int32_t id) {
  if (id >= 2000 && id < 2000 + kSetupCounters) return kCounterOfControl[id - 2000];
  if (id >= 2010 && id < 2010 + kSetupCounters) return kCounterOfControl[id - 2010];
  return -1;
}

int Setup_OnCounterPlus(UiWidget* widget) {
  if (!widget || !AcceptStep(widget)) return 0;
  Plus(widget->id);
  g_Setup.changed = 1;
  return 0;
}

int Setup_OnCounterMinus(UiWidget* widget) {
  if (!widget || !AcceptStep(widget)) return 0;
  Minus(widget->id);
  g_Setup.changed = 1;
  return 0;
}

int Setup_OnSwitchToggle(UiWidget* widget) {
  if (!widget) return 0;
  const int sw = SwitchOfControl(widget->id);
  if (sw < 0) return 0;
  // Couple may change several other switches, so the old values are kept to find which controls
  // need a new picture.
  uint8_t before[kSetupSwitches];
  for (int i = 0; i < kSetupSwitches; ++i) before[i] = g_Setup.switches[i];
  S(sw) = S(sw) == 0 ? 1 : 0;
  Couple(widget->id);
  g_Setup.changed = 1;
  ShowSwitch(widget, sw);
  for (int k = 0; k < 15; ++k) {
    const int other = kSwitchOfControl[k];
    if (g_Setup.switches[other] != before[other]) ShowSwitch(g_Setup.switchControls[k], other);
  }
  return 0;
}

void Setup_UpdateCounterButtons() {
  const int32_t pair = C(0) + C(1);
  for (int i = 0; i < kSetupCounters; ++i) {
    const int c = kCounterOfControl[i];
    // While the hotseat set-up is open, the buttons of counters 6 and 8 keep whatever state they
    // have.
    if (g_HotseatSetupOpen && (c == 6 || c == 8)) continue;
    bool minusLimit = C(c) == 0;
    bool plusLimit = false;
    switch (c) {
      case 0:
      case 1: plusLimit = pair == 8 || C(c) == 5; break;
      case 2: plusLimit = C(c) == 12; break;
      case 3: plusLimit = C(c) == 10; break;
      case 5: plusLimit = C(c) == 20000; break;
      case 6: plusLimit = C(c) == 5; break;
      case 8:
        // The time counter ends at the ladder's first rung, 5, rather than at 0.
        minusLimit = C(c) == 5;
        plusLimit = C(c) == 240;
        break;
      case 4: plusLimit = C(c) == 8; break;
      case 7: plusLimit = C(c) == 5; break;
      default: break;
    }
    LimitButton(g_Setup.minusControls[i], minusLimit);
    LimitButton(g_Setup.plusControls[i], plusLimit);
  }
}

void Setup_ShowSwitches() {
  for (int k = 0; k < 15; ++k) ShowSwitch(g_Setup.switchControls[k], kSwitchOfControl[k]);
}

}  // namespace fe
