// Saving the back buffer to numbered picture files: a screenshot on request, and frame capture
// (every game frame to the next number while the switch is on).
#pragma once

#include <cstdint>

// Nothing in the game turns it on; a tool or a debugger may.
extern int32_t g_FrameCaptureSwitch;

// "Screenshots/Picture_%.3d.bmp", the first free number of 1-998.
void Capture_Screenshot();
// "VideoStream/Picture_%.4d.bmp", the first free number of 1-9998, while the switch is on.
void Capture_VideoFrame();
