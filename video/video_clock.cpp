/*
 * Holds the process-wide clock and wait switch in atomics, so one thread can set them while
 * another renders.
 */
#include "video/video_clock.h"

#include <atomic>

#include "platform/window/clock.h"
#include "video/include/zelluva.h"

namespace {

std::atomic<ZLV_ClockFn> g_Clock{nullptr};
std::atomic<bool> g_WaitForFrames{false};

}  // namespace

uint32_t Video_Now() {
  // Loaded once, so a clock reset to null after the check cannot be called.
  const ZLV_ClockFn clock = g_Clock.load(std::memory_order_acquire);
  return clock != nullptr ? clock() : win_TimeGetTime();
}

bool Video_WaitsForFrames() { return g_WaitForFrames.load(std::memory_order_acquire); }

extern "C" ZELLUVA_API void ZLV_SetFrameWait(int wait) {
  g_WaitForFrames.store(wait != 0, std::memory_order_release);
}

extern "C" ZELLUVA_API void ZLV_SetClock(ZLV_ClockFn clock) {
  g_Clock.store(clock, std::memory_order_release);
}
