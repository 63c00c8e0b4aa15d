// The game clock: fixed ticks of game time counted from real time through a millisecond
// accumulator, and the pacing of frames at least 15 ms apart.
#pragma once

#include <cstdint>

constexpr int32_t kTickLength = 62;      // ms
constexpr int32_t kMinFrameTime = 15;    // ms
constexpr int32_t kFirstFrameTime = 66;  // ms: the first frame of a level runs one tick

struct GameClock {
  int32_t tickLength = kTickLength;  // the debug keys change it
  int32_t frameTime = 0;             // ms of the last frame
  float frameSeconds = 0.0f;         // frame time x 0.001
  int32_t accumulator = 0;           // ms of game time since the level's first frame
  int32_t ticksOfFrame = 0;
  float fraction = 0.0f;   // (accumulator mod tick length) / tick length, in [0, 1)
  uint32_t lastStamp = 0;  // clock value at the end of the last frame
};

extern GameClock g_Clock;

// The debug keys' tick length (ms); takes effect from the next frame's tick arithmetic.
void Clock_SetTickLength(int32_t ms);

// Ends a frame: in mode 0 sleeps up to the 15 ms minimum and measures the frame; mode 1 counts
// the frame as 66 ms. Returns the new time stamp.
uint32_t Clock_PaceFrame(int mode);

// The tick arithmetic of one frame. In: accumulator, frame time, tick length; for a client
// that paces itself also the tick counter, the released tick and the turn length. Out: the
// new accumulator and fraction, and the ticks to run (may be 0 or negative: none run).
struct TickStep {
  int32_t accumulator;
  int32_t ticks;
  float fraction;
};
TickStep Clock_ComputeTicks(int32_t accumulator, int32_t frameTime, int32_t tickLength,
                            bool clientPacing, uint32_t tickCounter, uint32_t releasedTick,
                            int32_t turnLength);
