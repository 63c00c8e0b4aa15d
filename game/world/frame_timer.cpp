/*
 * Sums wall and thread CPU time between Begin and End, and after 30 timed frames turns the sums
 * into means, prints them and starts over.
 */
#include "game/world/frame_timer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/window/clock.h"
#include "renderer/include/prismara.h"

namespace world {

namespace {

struct Window {
  double wallStart = 0.0, cpuStart = 0.0;
  double wallSum = 0.0, cpuSum = 0.0;
  int frames = 0;
  bool timing = false;
  FrameTimeMeans last;
};
Window g_Window;

}  // namespace

bool FrameTimer_Enabled() {
  const char* v = std::getenv("ZW_FRAME_TIME");
  return v && *v && std::strcmp(v, "0") != 0;
}

void FrameTimer_Begin() {
  Window& w = g_Window;
  // Remembered for End, so a change of the environment between the two calls cannot make End use
  // start times that were not taken.
  w.timing = FrameTimer_Enabled();
  if (!w.timing) return;
  w.wallStart = win_RealSeconds();
  w.cpuStart = win_ThreadCpuSeconds();
}

void FrameTimer_End() {
  Window& w = g_Window;
  if (!w.timing) return;
  w.timing = false;
  w.wallSum += win_RealSeconds() - w.wallStart;
  w.cpuSum += win_ThreadCpuSeconds() - w.cpuStart;
  // Until the window is full just the sums grow, and the means of the previous window stay on
  // show.
  if (++w.frames < kFrameTimeWindow) return;
  w.last.frames = w.frames;
  w.last.wallMs = w.wallSum * 1000.0 / w.frames;
  w.last.cpuMs = w.cpuSum * 1000.0 / w.frames;
  std::fprintf(stderr, "frame time %d frames: %.2f ms wall, %.2f ms game thread\n", w.frames,
               w.last.wallMs, w.last.cpuMs);
  w.wallSum = w.cpuSum = 0.0;
  w.frames = 0;
}

FrameTimeMeans FrameTimer_Means() { return g_Window.last; }

void FrameTimer_Draw() {
  const FrameTimeMeans m = g_Window.last;
  if (!FrameTimer_Enabled() || m.frames == 0) return;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms  %.1f ms", m.wallMs, m.cpuMs);
  prs_DrawText(8, 8, text);
}

void FrameTimer_Reset() { g_Window = Window{}; }

}  // namespace world
