// The millisecond clock, sleeping and the floating-point rounding switch. Tests can put a
// clock of their own in place, so pacing code runs without real waits.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start; wraps at 2^32.
uint32_t win_TimeGetTime();
void win_Sleep(uint32_t milliseconds);

// Real seconds (monotonic, never the stepped clock) and the CPU seconds the calling thread has
// used, for measuring frame times.
double win_RealSeconds();
double win_ThreadCpuSeconds();

// A clock of the caller's; nulls restore the real clock.
using WinTimeFn = uint32_t (*)();
using WinSleepFn = void (*)(uint32_t milliseconds);
void win_SetClock(WinTimeFn time, WinSleepFn sleep);

// A clock for replays: time moves only by what is slept, from the given start, so the same
// input gives the same frame times however busy the machine is. Sleeping still waits as long
// in real time, so that other programs (a network peer) go on meanwhile.
void win_UseSteppedClock(uint32_t start);
// Time-lapse for long replays: from now on each sleep moves the stepped clock by `factor` times
// its length (1 to 16; 1 is normal), while the real wait stays as long. A match then plays the
// same ticks in fewer frames; the simulation does not depend on the frame rate.
// Whether the stepped clock is in force (a replay runs).
bool win_IsSteppedClock();
constexpr uint32_t kMaxSteppedPace = 16;
void win_SetSteppedPace(uint32_t factor);

// Floating-point rounding: only the rounding-control bits change.
void win_SetRoundingTruncate();
bool win_IsRoundingTruncate();
void win_SetRoundingNearest();
