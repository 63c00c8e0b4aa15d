// The game's frame time, for a player and for tests: with ZW_FRAME_TIME set in the environment
// each frame's drawing is timed (real milliseconds, and the CPU milliseconds of the game's
// thread), the means of the last kFrameTimeWindow frames are shown in the top left corner, and
// each window ends with a line on standard error:
//   frame time <frames> frames: <wall> ms wall, <cpu> ms game thread
#pragma once

namespace world {

constexpr int kFrameTimeWindow = 30;

struct FrameTimeMeans {
  int frames = 0;  // 0 until the first window has ended
  double wallMs = 0.0, cpuMs = 0.0;
};

// Whether ZW_FRAME_TIME asks for the frame time (set and not "0").
bool FrameTimer_Enabled();
// Around one frame's drawing: Begin first, End once the frame is drawn and shown.
void FrameTimer_Begin();
void FrameTimer_End();
// The means of the last finished window.
FrameTimeMeans FrameTimer_Means();
// The figure in the top left corner of the back buffer (nothing before the first window).
void FrameTimer_Draw();
// Forgets every measurement (a new match, or a test).
void FrameTimer_Reset();

}  // namespace world
