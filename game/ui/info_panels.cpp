/*
 * Draws the briefing and game-info panels and keeps the copy of the match settings that the second
 * one lists. Both panels build a box around the screen's middle from the layout tables, paint its
 * background and then choose their text by chapter and mode. The info page reads g_MatchSettings
 * and never asks the set-up itself, so Hud_TakeMatchSettings has to run first or the settings show
 * as zero and off.
 */
#include "game/ui/info_panels.h"

#include <algorithm>
#include <cstdio>

#include "game/core/game_state.h"
#include "game/sim/frontend_hooks.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/setup_options.h"
#include "game/sim/sim_state.h"
#include "game/sim/world_rules.h"
#include "game/ui/hud_draw.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/rich_text.h"
#include "renderer/include/prismara.h"

namespace ui {

MatchSettingsView g_MatchSettings;

namespace {

// Each x is minus half the width in the same column, which centres the panel: -200 goes with 400
// and -480 with 960. The heights are not centred: -170 with 284 reaches 170 above the middle and
// 114 below it.
constexpr widgets::LayoutTable kPanelX = {-200, -200, -320, -320, -400, -480};
constexpr widgets::LayoutTable kPanelW = {400, 400, 640, 640, 800, 960};
constexpr widgets::LayoutTable kBriefingY = {-170, -170, -220, -220, -300, -380};
constexpr widgets::LayoutTable kBriefingH = {284, 284, 354, 354, 406, 444};
constexpr widgets::LayoutTable kInfoY = {-150, -150, -200, -200, -280, -360};
constexpr widgets::LayoutTable kInfoH = {250, 250, 320, 320, 372, 410};
constexpr widgets::LayoutTable kLineHeight = {14, 14, 16, 18, 24, 26};

struct Box {
  int32_t x, y, w, h;
};

void MissionText(const Box& b) {
  widgets::Hud_SetFont(2);
  prs_SetConstantColor(0xFFFFFFFFu);
  // Each chapter takes eight phrase numbers: chapter 2, level 3 gives 522 + 16 + 3 = 541. The text
  // is inset 16 pixels at the sides and 12 at top and bottom, hence the 32 and 24 taken off the
  // size.
  widgets::Text_DrawRich(Phrase_Get(522 + g_Sim.chapter * 8 + g_Sim.level), b.x + 16, b.y + 12,
                         b.w - 32, b.h - 24, Hud_InfoLineHeight(), 5);
}

// The player's name in its colour and its research script, at the briefing's heights.
void PlayerLines(int32_t base) {
  const int w = g_Sim.localPlayer & 3;
  widgets::Hud_SetFont(1);
  prs_SetTextMode(3);
  char text[64];
  // The precision cuts the name at 23 characters, which keeps the line short and well within the
  // buffer.
  std::snprintf(text, sizeof text, "%.23s", g_PlayerNames[w]);
  prs_SetConstantColor(widgets::Hud_PlayerColour2(w));
  prs_DrawText(widgets::Hud_Width() / 2, base + 110, text);
  std::snprintf(text, sizeof text, "(%s)", Phrase_Get(109 + g_Players[w].researchScript));
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_DrawText(widgets::Hud_Width() / 2, base + 140, text);
}

// An index outside 0-15 reads as off. Phrase 652 stands for off and 653 for any value other than
// 0.
const char* Switch(int i) {
  const int v = i >= 0 && i < 16 ? g_MatchSettings.switches[i] : 0;
  return Phrase_Get(652 + (v ? 1 : 0));
}

}  // namespace

// Negative answers from the set-up become 0. Only counters 0-8 are copied, so entries 9-15 keep
// the 0 from the reset.
void Hud_TakeMatchSettings() {
  g_MatchSettings = MatchSettingsView{};
  for (int i = 0; i < 16; ++i) g_MatchSettings.switches[i] = std::max(0, Setup_GetSwitch(i));
  for (int i = 0; i < 9; ++i) g_MatchSettings.counters[i] = std::max(0, Setup_GetCounter(i));
}

// Negative times show as zero. Hours do not wrap into days: 90000 seconds give "25h 00m 00s". Text
// longer than size is cut short.
void Hud_FormatGameTime(int32_t seconds, char* out, size_t size) {
  if (seconds < 0) seconds = 0;
  std::snprintf(out, size, "%dh %.2dm %.2ds", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

int32_t Hud_InfoLineHeight() { return widgets::Hud_Pick(kLineHeight); }

void Hud_DrawBriefingPanel() {
  // Repeated on each draw, so the game stays paused for as long as the briefing is shown.
  Game_SetPause(true);
  Render_Reset2D();
  const int32_t x0 = widgets::Hud_Width() / 2;
  const int32_t y0 = widgets::Hud_Height() / 2;
  const Box b{x0 + widgets::Hud_Pick(kPanelX), y0 + widgets::Hud_Pick(kBriefingY),
              widgets::Hud_Pick(kPanelW), widgets::Hud_Pick(kBriefingH)};
  widgets::Panel_DrawBackground(b.x, b.y, b.w, b.h);
  if (Mode_IsHotseat(g_Sim.chapter, g_Sim.level)) {
    widgets::Hud_SetFont(1);
    prs_SetTextMode(3);
    prs_SetConstantColor(0xFFFFFFFFu);
    char text[64];
    // The turn counter's lowest bit picks the player number: turns 0 and 2 show 1, turns 1 and 3
    // show 2.
    std::snprintf(text, sizeof text, "%s %d.", Phrase_Get(563), (g_World.turnCounter & 1) + 1);
    prs_DrawText(x0, b.y + 60, text);
    PlayerLines(b.y);
    return;
  }
  MissionText(b);
}

void Hud_DrawGameInfoPanel() {
  Render_Reset2D();
  const int32_t x0 = widgets::Hud_Width() / 2;
  const int32_t y0 = widgets::Hud_Height() / 2;
  const Box b{x0 + widgets::Hud_Pick(kPanelX), y0 + widgets::Hud_Pick(kInfoY),
              widgets::Hud_Pick(kPanelW), widgets::Hud_Pick(kInfoH)};
  widgets::Panel_DrawBackground(b.x, b.y, b.w, b.h);
  const int chapter = g_Sim.chapter;
  // Chapters not named in this chain, such as 6, get only the background and the elapsed time.
  if (chapter < 5) {
    MissionText(b);
  } else if (chapter == 5) {
    // Uses the briefing's top instead of this panel's, so the two lines keep the same screen
    // position on both pages.
    PlayerLines(y0 + widgets::Hud_Pick(kBriefingY));
  } else if ((chapter == 7 || chapter == 8) && g_Sim.gameType == 0) {
    widgets::Hud_SetFont(2);
    prs_SetConstantColor(0xFFFFFFFFu);
    widgets::Text_DrawRich(Phrase_Get(655), b.x + 16, b.y + 12, b.w - 32, b.h - 24,
                           Hud_InfoLineHeight(), 5);
  } else if (chapter == 7 || chapter == 8) {
    widgets::Hud_SetFont(2);
    prs_SetTextMode(1);
    prs_SetConstantColor(0xFFFFFFFFu);
    const int32_t lh = Hud_InfoLineHeight();
    char text[160];
    // Captures the buffer by reference and draws whatever was formatted last, so each snprintf
    // must come right before its call. Row 5 at a line height of 16 lies 12 + 80 = 92 pixels below
    // the panel's top.
    auto line = [&](int k) { prs_DrawText(b.x + 16, b.y + 12 + k * lh, text); };
    const int w = g_Sim.localPlayer & 3;
    std::snprintf(text, sizeof text, "%s: %s", Phrase_Get(399),
                  Phrase_Get(109 + g_Players[w].researchScript));
    line(0);
    std::snprintf(text, sizeof text, "%d min %s", g_MatchSettings.counters[kCounterCeaseFire],
                  Phrase_Get(429));
    line(2);
    std::snprintf(text, sizeof text, "%s %d min %s", Phrase_Get(654),
                  g_MatchSettings.counters[kCounterPlayTime], Phrase_Get(425));
    line(3);
    // Each entry holds the row, the phrase number and the switch. Rows 1, 4, 7 and 10 are left out
    // and separate the groups.
    const int rows[6][3] = {{5, 418, kSwitchBuildings}, {6, 422, kSwitchTimeLimit},
                            {8, 417, kSwitchNightRest}, {9, 421, kSwitchNightWork},
                            {11, 415, kSwitchSpells},   {12, 414, kSwitchResearch}};
    for (const auto& r : rows) {
      std::snprintf(text, sizeof text, "%s: %s", Phrase_Get(r[1]), Switch(r[2]));
      line(r[0]);
    }
    const int extras[3][3] = {
        {13, 60, kSwitchResearchTwo}, {14, 412, kSwitchFactionResearch}, {15, 25, kSwitchCarrier}};
    for (const auto& e : extras) {
      // A switch that is not exactly 1 leaves its row blank; the rows after it do not move up.
      if (g_MatchSettings.switches[e[2]] != 1) continue;
      std::snprintf(text, sizeof text, "   %s", Phrase_Get(e[1]));
      line(e[0]);
    }
  }
  char time[32];
  // Sixteen ticks make a game second, so tick 59600 is 3725 seconds.
  Hud_FormatGameTime(static_cast<int32_t>(g_Sim.tick / 16), time, sizeof time);
  widgets::Hud_SetFont(2);
  prs_SetTextMode(1);
  prs_SetConstantColor(0xFFFFFFC8u);
  prs_DrawText(b.x + b.w - 110, b.y + b.h - 32, time);
}

}  // namespace ui
