// The six screen resolutions, chosen by width alone; which of them the display adapter offers
// at 16 and 32 bits; the current mode, which also fixes the interface's layout column and art
// set. The game width and the screen depth are those of the settings (g_Settings).
#pragma once

#include <cstdint>

constexpr int kStandardModes = 6;
constexpr int32_t kMenuWidth = 800;

struct DisplayMode {
  int32_t width = 800;
  int32_t height = 600;
  int32_t modeIndex = 1;     // the column of every layout table
  int32_t artSet = 0;        // 0 the art made for 640 (below 1024), 2 the art made for 1024
  int32_t layoutAdjust = 2;  // 2 below 1024, 0 from 1024 on
};
extern DisplayMode g_Display;

struct ModeAvailability {
  int32_t at16[kStandardModes];
  int32_t at32[kStandardModes];
};
extern ModeAvailability g_ModeAvailability;

extern const int32_t kStandardWidths[kStandardModes];
extern const int32_t kStandardHeights[kStandardModes];

// Makes the width current (also an unlisted one, which gets 480 lines and index 0) and sets
// the window size that the mouse handling recentres on. The screen itself is not touched.
void Display_SelectMode(int32_t width);
// The first mode offered at 16 bits, else at 32 bits, becomes the game width and depth.
void Display_FallbackMode();
// Whether the current mode index is offered at the screen depth of the settings.
bool Display_CurrentModeOffered();
// Start-up: fills the availability from the renderer's first adapter, selects the game width
// and falls back when it is not offered.
void Display_BuildAvailability();
