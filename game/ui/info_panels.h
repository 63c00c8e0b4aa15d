// The two text panels in the middle of the screen: the briefing before a mission (it keeps the
// game paused) and the game-info page with the mission or the match settings and the elapsed
// game time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ui {

// "1h 02m 05s" for 3725 game seconds.
void Hud_FormatGameTime(int32_t seconds, char* out, size_t size);
// Line height of the settings list by screen width.
int32_t Hud_InfoLineHeight();

void Hud_DrawBriefingPanel();
void Hud_DrawGameInfoPanel();

// The match settings the game-info page lists: the set-up screens' counters and switches.
struct MatchSettingsView {
  int32_t counters[16] = {};
  int32_t switches[16] = {};
};
extern MatchSettingsView g_MatchSettings;
// Copies the set-up's switches and counters into the view (nothing known stays 0).
void Hud_TakeMatchSettings();

}  // namespace ui
