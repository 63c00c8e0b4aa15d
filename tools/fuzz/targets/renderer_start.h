// The renderer started once, headless, with message boxes swallowed, for the targets that read
// through it.
#pragma once

#include "renderer/core/device_caps.h"
#include "renderer/core/messages.h"
#include "renderer/core/renderer_settings.h"
#include "renderer/include/prismara.h"

namespace zwfuzz {

inline void StartRendererOnce() {
  static const bool started = [] {
    prs::Settings_Reset();
    prs::Device_Caps() = prs::DeviceCaps{};
    prs::Msg_SetBoxFunction([](const char*, const char*, int) { return 1; });
    prs_EnableMessageBoxes(1);
    return prs_InitHardware() != 0;
  }();
  if (!started) __builtin_trap();
}

}  // namespace zwfuzz
