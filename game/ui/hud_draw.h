// The 2D part of every game frame: the status bar with gold, people and weapons and the two
// countdown dials, then the panels, bars and widgets of the current screen in a fixed order, the
// event log, the talking head and the chat input line.
#pragma once

#include <cstdint>

namespace ui {

// Interface-side values of the head-up display.
struct HudState {
  int32_t lastCountdown = 30;  // the period countdown's last value shown
  uint8_t historySwitch = 0;   // the event log's history panel
};
extern HudState g_Hud;

// Screen near and far depth of the full-screen viewport.
constexpr float kHudNear = 1.0f;
constexpr float kHudFar = 10000.0f;

int Hud_Draw();
void Hud_DrawStatusBar();
void Hud_DrawCountdown(int32_t value, uint32_t colour);
// The period countdown of a hotseat turn, in game seconds, from the simulation's turn counter
// and turn length.
int32_t Hud_PeriodRemaining();
// The player whose superweapon countdown the dial shows (the smallest live one), or -1.
int Hud_SuperweaponShown();
// The debug screen's figures.
void Hud_DrawDebugOverlay();
// The full-screen 3D viewport.
void Hud_ResetViewport();

// Whether the local player's castle has a finished building of the kind.
bool Hud_LocalHasBuilding(int kind);

}  // namespace ui
