// The millisecond clock, sleeping and the floating-point rounding switch. Tests can put a
// clock of their own in place, so pacing code runs without real waits.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start; wraps at 2^32.
uint32_t win_TimeGetTime();
void win_Sleep(uint32_t milliseconds);

// A clock of the caller's; nulls restore the real clock.
using WinTimeFn = uint32_t (*)();
using WinSleepFn = void (*)(uint32_t milliseconds);
void win_SetClock(WinTimeFn time, WinSleepFn sleep);

// A clock for replays: time moves only by what is slept, from the given start, so the same
// input gives the same frame times however busy the machine is. Sleeping still waits as long
// in real time, so that other programs (a network peer) go on meanwhile.
void win_UseSteppedClock(uint32_t start);

// Floating-point rounding: only the rounding-control bits change.
void win_SetRoundingTruncate();
bool win_IsRoundingTruncate();
void win_SetRoundingNearest();
