// Display adapters with their modes, the DirectDraw and Direct3D objects of the adapter in
// use, the processor feature word and the presentation frame timer.
#pragma once

#include <cstdint>

namespace prs {

// Builds the adapter list (hardware start-up); 1 when it exists.
int Device_EnumerateAdapters();
void Device_FreeAdapters();
// Creates the objects for the adapter whose "description - driver" text is given (null or no
// match: the primary display driver); 1 on success or when they exist.
int Device_CreateDirectDraw(const char* adapter);
void Device_ReleaseDirectDraw();

// The CPUID feature word kept for the pipeline and the blitters (SSE bit always clear).
uint32_t Cpu_FeatureWord();
void Cpu_InitFeatureFlags();

class CFrameTimer {
 public:
  void Start();
  void Lap();
  uint32_t reference = 0;
  uint32_t ring[32] = {};
  int position = 0;
  uint32_t sum = 0;
  uint32_t last = 0;
  float average = 0.0f;
};
CFrameTimer& Frame_PresentTimer();

}  // namespace prs
