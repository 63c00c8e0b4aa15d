// The library's start-up and shutdown. The display and scene layers join them through hooks,
// so each layer adds its steps without this file knowing it.
#pragma once

namespace prs {

struct FrameHooks {
  void (*clearStateFlags)() = nullptr;
  void (*allocSceneBuffers)() = nullptr;
  void (*initCpuFeatures)() = nullptr;
  void (*initPipeline)() = nullptr;
  // Nonzero when the adapter list exists.
  int (*enumerateAdapters)() = nullptr;
  void (*destroyActiveScreen)() = nullptr;
  void (*freeAdapters)() = nullptr;
  void (*freeScene)() = nullptr;
  // The monitor's refresh rate (60 when it cannot tell).
  int (*monitorFrequency)() = nullptr;
};

FrameHooks& Frame_Hooks();
// The adapter name buffer that prs_GetState reports (1024 bytes).
char* Frame_AdapterName();

}  // namespace prs
