// The OpenGL reference of the benchmarks: a recorded stream drawn through EGL without a window
// (Mesa's llvmpipe on a machine without a GPU). Each run has a process of its own, so that the
// driver's thread count can be chosen per run. Built only where EGL and OpenGL are installed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/bench/recorded_stream.h"

namespace zw::display::bench {

struct GlRun {
  bool ok = false;
  std::string error;           // why the run failed
  std::string renderer;        // GL_RENDERER
  double msPerFrame = 0;       // median of the timed frames
  std::vector<uint32_t> argb;  // the last frame, rows top to bottom, alpha forced to 255
};

// Draws the stream `frames` times (after one frame of warm-up) with glFinish after each frame.
// threads: 0 the driver's own choice, n > 0 asks llvmpipe for n rasteriser threads (1: none
// beside the caller).
GlRun RunOnGl(const Stream& stream, int frames, int threads);

}  // namespace zw::display::bench
