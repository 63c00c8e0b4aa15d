/*
 * Paces frames against the millisecond clock and converts their measured length into game ticks.
 * Clock_PaceFrame leaves its result in g_Clock, while Clock_ComputeTicks touches no shared state:
 * its caller passes the values in and stores the result.
 */
#include "game/core/game_clock.h"

#include "platform/window/clock.h"

GameClock g_Clock;

void Clock_SetTickLength(int32_t ms) { g_Clock.tickLength = ms; }

uint32_t Clock_PaceFrame(int mode) {
  uint32_t now = win_TimeGetTime();
  if (mode == 0) {
    // Unsigned subtraction keeps the difference right when the millisecond counter wraps past
    // zero.
    const uint32_t passed = now - g_Clock.lastStamp;
    if (passed < static_cast<uint32_t>(kMinFrameTime)) {
      win_Sleep(static_cast<uint32_t>(kMinFrameTime) - passed);
    }
  }
  // Read again after the sleep, so time overslept is measured too.
  now = win_TimeGetTime();
  g_Clock.frameTime = mode == 0 ? static_cast<int32_t>(now - g_Clock.lastStamp) : kFirstFrameTime;
  g_Clock.lastStamp = now;
  g_Clock.frameSeconds = static_cast<float>(g_Clock.frameTime) * 0.001f;
  return now;
}

namespace {

float Fraction(int32_t accumulator, int32_t tickLength) {
  return static_cast<float>(accumulator % tickLength) / static_cast<float>(tickLength);
}

}  // namespace

TickStep Clock_ComputeTicks(int32_t accumulator, int32_t frameTime, int32_t tickLength,
                            bool clientPacing, uint32_t tickCounter, uint32_t releasedTick,
                            int32_t turnLength) {
  const int32_t t = tickLength > 0 ? tickLength : kTickLength;
  const int32_t total = accumulator + frameTime;
  // Both quotients use this frame's tick length, so changing it does not turn past time into a
  // burst of ticks. With 62 ms, accumulator 100 and frame time 30, 130 / 62 - 100 / 62 gives 1
  // tick.
  const int32_t previous = accumulator / t;
  TickStep step{total, total / t - previous, Fraction(total, t)};
  if (clientPacing) {
    // Signed arithmetic: near the start of a level R - 2k is negative.
    const int64_t r = releasedTick;
    const int64_t k2 = 2 * static_cast<int64_t>(turnLength);
    const int64_t ahead = static_cast<int64_t>(tickCounter) + step.ticks;
    if (ahead >= r) {
      // Stops one millisecond short of the released tick: with r = 10 and t = 62 the accumulator
      // becomes 619, still within tick 9.
      step.accumulator = static_cast<int32_t>(t * r - 1);
      step.ticks = static_cast<int32_t>(r - previous - 1);
      step.fraction = Fraction(step.accumulator, t);
    } else if (ahead < r - k2) {
      // Too far behind, the client jumps forward to one millisecond short of tick r - k2, and the
      // skipped time becomes extra ticks.
      step.accumulator = static_cast<int32_t>(t * (r - k2) - 1);
      step.ticks = static_cast<int32_t>(r - k2 - previous - 1);
      step.fraction = Fraction(step.accumulator, t);
    }
  }
  return step;
}
