/*
 * Routes the time and sleep calls through two replaceable function pointers, which start out at
 * the steady real clock. In stepped mode time is a plain counter that moves only when something
 * sleeps, so a loop that polls it without sleeping sees it stand still. The two functions that
 * return seconds bypass the pointers, so measurements stay real.
 */
#include "platform/window/clock.h"

#include <time.h>

#include <cfenv>
#include <chrono>
#include <thread>

namespace {

uint32_t RealTime() {
  using namespace std::chrono;
  // The first call fixes the zero point. The count wraps after about 49.7 days, so compare two
  // times by their unsigned difference.
  static const steady_clock::time_point start = steady_clock::now();
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void RealSleep(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint32_t g_SteppedNow = 0;
uint32_t g_SteppedPace = 1;

uint32_t SteppedTime() { return g_SteppedNow; }

void SteppedSleep(uint32_t milliseconds) {
  RealSleep(milliseconds);
  // With a pace of 4, a sleep of 10 waits 10 ms but moves the clock by 40.
  g_SteppedNow += milliseconds * g_SteppedPace;
}

WinTimeFn g_Time = &RealTime;
WinSleepFn g_Sleep = &RealSleep;

}  // namespace

uint32_t win_TimeGetTime() { return g_Time(); }

double win_RealSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double win_ThreadCpuSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0.0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void win_Sleep(uint32_t milliseconds) { g_Sleep(milliseconds); }

void win_SetClock(WinTimeFn time, WinSleepFn sleep) {
  // Each null is replaced on its own, so neither pointer is null when it is called.
  g_Time = time ? time : &RealTime;
  g_Sleep = sleep ? sleep : &RealSleep;
}

void win_UseSteppedClock(uint32_t start) {
  g_SteppedNow = start;
  g_SteppedPace = 1;
  win_SetClock(&SteppedTime, &SteppedSleep);
}

bool win_IsSteppedClock() { return g_Time == &SteppedTime; }

void win_SetSteppedPace(uint32_t factor) {
  g_SteppedPace = factor < 1 ? 1 : factor > kMaxSteppedPace ? kMaxSteppedPace : factor;
}

void win_SetRoundingTruncate() { std::fesetround(FE_TOWARDZERO); }

bool win_IsRoundingTruncate() { return std::fegetround() == FE_TOWARDZERO; }

void win_SetRoundingNearest() { std::fesetround(FE_TONEAREST); }
