/*
 * Keeps the current resolution and a table of the resolutions the first adapter offers at each
 * depth. Start-up clears and fills the table, selects the configured width, and takes the first
 * offered entry instead if that one is missing. Each selection also rewrites the mouse's window
 * size, so both change together.
 */
#include "game/core/display_modes.h"

#include <cstring>

#include "game/core/settings_file.h"
#include "game/core/ui_services.h"
#include "renderer/include/prismara.h"

DisplayMode g_Display;
ModeAvailability g_ModeAvailability;

const int32_t kStandardWidths[kStandardModes] = {640, 800, 1024, 1280, 1600, 2048};
const int32_t kStandardHeights[kStandardModes] = {480, 600, 768, 1024, 1200, 1536};

void Display_SelectMode(int32_t width) {
  int index = -1;
  for (int i = 0; i < kStandardModes; ++i) {
    if (kStandardWidths[i] == width) index = i;
  }
  g_Display.width = width;
  g_Display.height = index >= 0 ? kStandardHeights[index] : 480;
  g_Display.modeIndex = index >= 0 ? index : 0;
  // Index 2 is the 1024 entry: 800 gives index 1, art set 0 and adjust 2, while 1280 gives index
  // 3, art set 2 and adjust 0.
  g_Display.artSet = index >= 2 ? 2 : 0;
  g_Display.layoutAdjust = index >= 2 ? 0 : 2;
  g_UiMouse.windowWidth = g_Display.width;
  g_UiMouse.windowHeight = g_Display.height;
}

void Display_FallbackMode() {
  // Depth outranks size: all 16-bit entries are tried, smallest first, before a 32-bit one. If
  // nothing is offered, settings and mode stay unchanged.
  for (int depth = 16; depth <= 32; depth += 16) {
    const int32_t* flags = depth == 16 ? g_ModeAvailability.at16 : g_ModeAvailability.at32;
    for (int i = 0; i < kStandardModes; ++i) {
      if (flags[i]) {
        g_Settings.gameWidth = kStandardWidths[i];
        g_Settings.screenDepth = depth;
        Display_SelectMode(g_Settings.gameWidth);
        return;
      }
    }
  }
}

bool Display_CurrentModeOffered() {
  const int i = g_Display.modeIndex;
  return (g_Settings.screenDepth == 16 ? g_ModeAvailability.at16[i] : g_ModeAvailability.at32[i]) !=
         0;
}

void Display_BuildAvailability() {
  std::memset(&g_ModeAvailability, 0, sizeof(g_ModeAvailability));
  AdapterInfo* adapters = nullptr;
  const int count = prs_GetAdapterInfos(&adapters);
  if (count <= 0 || !adapters) {
    // Without an adapter list, 640x480 at 16 bits counts as offered, so the fallback has an entry
    // to find.
    g_ModeAvailability.at16[0] = 1;
  } else {
    const AdapterInfo& first = adapters[0];
    for (int m = 0; m < first.modeCount && first.modes; ++m) {
      const DisplayModeInfo& mode = first.modes[m];
      for (int i = 0; i < kStandardModes; ++i) {
        if (mode.width != kStandardWidths[i] || mode.height != kStandardHeights[i]) continue;
        if (mode.bitsPerPixel == 16) g_ModeAvailability.at16[i] = 1;
        if (mode.bitsPerPixel == 32) g_ModeAvailability.at32[i] = 1;
      }
    }
  }
  Display_SelectMode(g_Settings.gameWidth);
  if (!Display_CurrentModeOffered()) Display_FallbackMode();
}
