// The millisecond clock of the frame timing: the system clock, or a test's.
#pragma once

#include <cstdint>

uint32_t Video_Now();
// Whether a render waits for the frame it is due (ZLV_SetFrameWait).
bool Video_WaitsForFrames();
