/*
 * Turns the finished match's records into a table, a tab row and a graph. MatchStats_Build runs
 * first: it picks tab 0, calls for the closing sample and creates the click areas. MatchStats_Draw
 * then repaints the whole screen from the records on each call and keeps no layout between calls.
 * The tab areas have no picture of their own, so DrawTabs paints them from the same x table that
 * placed them. g_StatsTab ties the tab row to the series that DrawGraph plots.
 */
#include "game/frontend/match_stats.h"

#include <cstdio>

#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/presentation_units.h"
#include "game/core/session_services.h"
#include "game/core/ui_services.h"
#include "game/frontend/menu_pages.h"
#include "game/frontend/new_player.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/victory_statistics.h"
#include "game/widgets/frontend_neighbours.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

namespace {

using widgets::g_InterfaceTextures;
using widgets::g_MenuFonts;

constexpr uint32_t kActiveTab = 0xFFF5F5FFu;
constexpr int kTabWidth = 123;
constexpr int kRows = 14;
constexpr int kPhraseCredit = 126;
constexpr int kPhrasePeople = 100;
constexpr int kPhraseScore = 482;
// Start value of the search for a lowest figure. A row whose lowest figure is 100000 or more gets
// no marker.
constexpr int kNoLowest = 100000;

const UiWidgetCallback kTabClicks[kStatsTabs] = {StatsTab_Select0, StatsTab_Select1,
                                                 StatsTab_Select2, StatsTab_Select3,
                                                 StatsTab_Select4, StatsTab_Select5};
// Factor from a stored sample to the figure in the graph's labels: a sample of 37 on tab 3 is
// labelled 3700. The curve itself uses the raw samples.
const int kTabMultiplier[kStatsTabs] = {1, 1, 10, 100, 10, 100};
const int kTabUnit[kStatsTabs] = {kPhraseScore,  kPhrasePeople, kPhraseCredit,
                                  kPhraseCredit, kPhraseCredit, kPhraseCredit};

enum class Best { Highest, Lowest, None };

// One table entry. The value is what the best search compares; the text is only drawn.
struct Cell {
  char text[64] = {};
  bool shown = false;  // not "-"
  int64_t value = 0;
};

// Returns -1 when the slot has no valid player, which callers must test before indexing the player
// arrays. The slot number itself is not checked.
int PlayerOfSlot(int slot) {
  const int p = ::Net_Slots()[slot].playerIndex;
  return p >= 0 && p < kPlayers ? p : -1;
}

bool SlotPresent(int slot) { return g_Slots.slots[slot].slotKind != -1; }

// A slot without a player (-1) takes its colours from row 0.
uint32_t Colour(int player, int entry) {
  const int row = player >= 0 ? Level_Current().colour[player] : 0;
  return widgets::Hud_ColourRow(row, entry);
}

// A negative unit prints the bare number, otherwise the unit's phrase follows it. The value is
// stored even for a dash; the shown flag is what keeps it out of the best search.
void Figure(Cell* c, int64_t v, bool dash, int unit) {
  c->value = v;
  c->shown = !dash;
  if (dash) {
    std::snprintf(c->text, sizeof c->text, "-");
  } else if (unit < 0) {
    std::snprintf(c->text, sizeof c->text, "%lld", static_cast<long long>(v));
  } else {
    std::snprintf(c->text, sizeof c->text, "%lld %s", static_cast<long long>(v), Phrase_Get(unit));
  }
}

// The fourteen cells of a column, rows 1-14 at indexes 0-13.
void FillColumn(int slot, Cell cells[kRows]) {
  MatchResult r{};
  Results_GetRecord(slot, &r);
  const int shots = r.shots;
  Figure(&cells[0], shots, shots == 0, -1);
  // The dash depends on the shots, not the hits: a player who fired and missed sees 0, one who
  // never fired sees a dash.
  Figure(&cells[1], r.hits, shots == 0, -1);
  // Widened to 64 bits before multiplying, and rounded down: 2 hits of 3 shots give 66. Without
  // shots the division is skipped.
  const int64_t percent = shots > 0 ? int64_t{r.hits} * 100 / shots : 0;
  cells[2].value = percent;
  // A rate needs at least ten shots, so 9 hits of 9 shots show a dash and cannot take the marker.
  cells[2].shown = shots >= 10;
  if (cells[2].shown) {
    std::snprintf(cells[2].text, sizeof cells[2].text, "%lld%%", static_cast<long long>(percent));
  } else {
    std::snprintf(cells[2].text, sizeof cells[2].text, "-");
  }
  Figure(&cells[3], r.damageDealt, r.damageDealt == 0, kPhraseCredit);
  Figure(&cells[4], r.unusedFigure, r.unusedFigure == 0, kPhraseCredit);
  Figure(&cells[5], r.gold, r.gold == 0, kPhraseCredit);
  // Unlike the other credit rows, 0 is a real figure here and only a negative worth becomes a
  // dash.
  Figure(&cells[6], r.castleWorth, r.castleWorth < 0, kPhraseCredit);
  Figure(&cells[7], r.goldOnShots, r.goldOnShots == 0, kPhraseCredit);
  Figure(&cells[8], r.researchSpending, r.researchSpending == 0, kPhraseCredit);
  Figure(&cells[9], r.spellSpending, r.spellSpending == 0, kPhraseCredit);
  Figure(&cells[10], r.population, false, kPhrasePeople);
  Figure(&cells[11], r.populationLost, false, kPhrasePeople);
  const int t = r.timeSurvived;
  // The value stays 0, as BestRule leaves this row out of the comparison.
  cells[12].shown = true;
  Page_FormatTime(cells[12].text, sizeof cells[12].text, t);
  const int p = PlayerOfSlot(slot);
  const int n = MatchStats_SampleCount();
  // The score is the newest sample of series 0, so it needs a valid player and at least one
  // sample.
  if (p >= 0 && n > 0) {
    Figure(&cells[13], MatchStats_Sample(0, p, n - 1), false, -1);
  } else {
    Figure(&cells[13], 0, true, -1);
  }
}

// For row 11, the population lost, less is better. Row 12, the time, gets no marker.
Best BestRule(int row) {
  if (row == 11) return Best::Lowest;
  if (row == 12) return Best::None;
  return Best::Highest;
}

// Rows 0-12 stand 16 pixels apart, from 71 to 263. The score row stands apart at 295 instead of
// 279.
int RowY(int row) { return row == 13 ? 295 : 71 + 16 * row; }

void DrawTable() {
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(1);
  prs_SetConstantColor(kWhite);
  for (int r = 0; r < 13; ++r) prs_DrawText(35, RowY(r), Phrase_Get(244 + r));
  prs_DrawText(35, RowY(13), Phrase_Get(257));

  Cell cells[kPlayerSlots][kRows];
  int columnSlot[kPlayerSlots];
  int columns = 0;
  int64_t best[kRows];
  for (int r = 0; r < kRows; ++r) best[r] = BestRule(r) == Best::Lowest ? kNoLowest : 0;
  // First pass: draw the figures and collect each row's best. The markers need a second pass,
  // since a later column can still beat an earlier one.
  for (int slot = 0; slot < kPlayerSlots; ++slot) {
    if (!SlotPresent(slot)) continue;
    // Columns are packed: with only slots 0 and 2 present, they stand at x 236 and 370. columnSlot
    // keeps the way back to the slot.
    const int k = columns++;
    columnSlot[k] = slot;
    FillColumn(slot, cells[k]);
    const int x = 236 + 134 * k;
    MatchResult r{};
    Results_GetRecord(slot, &r);
    prs_SetConstantColor(Colour(PlayerOfSlot(slot), 1));
    prs_DrawText(x, 55, r.name);
    for (int row = 0; row < kRows; ++row) {
      const Cell& c = cells[k][row];
      prs_DrawText(x, RowY(row), c.text);
      if (!c.shown) continue;
      if (BestRule(row) == Best::Highest && c.value > best[row]) best[row] = c.value;
      if (BestRule(row) == Best::Lowest && c.value < best[row]) best[row] = c.value;
    }
  }
  prs_SetConstantColor(kWhite);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kResultButtons3]);
  for (int k = 0; k < columns; ++k) {
    const int x = 220 + 134 * k;
    const int p = PlayerOfSlot(columnSlot[k]);
    // The marker picture also stands beside the name of a player whose outcome is not -1. Markers
    // sit 6 pixels below their text's y, here 55 + 6.
    if (p >= 0 && g_Players[p].outcome != -1) prs_DrawBitmapRect(95, 184, x, 61, 13, 13);
    for (int row = 0; row < kRows; ++row) {
      const Cell& c = cells[k][row];
      const Best rule = BestRule(row);
      // Columns that tie for the best value are all marked.
      if (!c.shown || rule == Best::None || c.value != best[row]) continue;
      // A row in which nobody got above 0 has no winner.
      if (rule == Best::Highest && best[row] <= 0) continue;
      if (rule == Best::Lowest && best[row] >= kNoLowest) continue;
      prs_DrawBitmapRect(95, 184, x, row == 13 ? 301 : 77 + 16 * row, 13, 13);
    }
  }
}

void DrawTabs() {
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(3);
  for (int i = 0; i < kStatsTabs; ++i) {
    const int x = kStatsTabX[i];
    const bool active = g_StatsTab == i;
    prs_SetConstantColor(active ? kActiveTab : kBlack);
    prs_DrawText(x + 61, 335, Phrase_Get(263 + i));
    if (active) continue;
    // The shade ends 2 pixels short of the next tab. Tab 2 has 401 - 277 = 124, so its shade is
    // 122 wide.
    const int d = i < kStatsTabs - 1 ? kStatsTabX[i + 1] - x : kTabWidth;
    prs_SetConstantColor(0x40000000u);
    prs_FillSolidRect(x, 336, d - 2, 22);
    prs_SetConstantColor(0xFF808080u);
    prs_FillSolidRect(x - 1, 356, d - 1, 2);
    prs_SetConstantColor(kBlack);
    prs_DrawLine(static_cast<float>(x - 1), 359.0f, static_cast<float>(x + 125), 359.0f);
  }
}

// One line three pixels wide: the core, its four edges and its four corners.
void ThickLine(float x1, float y1, float x2, float y2, int player) {
  static const int kEdges[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
  static const int kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  // Each segment costs nine lines. A full series of 50 samples has 49 segments, so 441 lines for
  // one player.
  prs_SetConstantColor(Colour(player, 1));
  prs_DrawLine(x1, y1, x2, y2);
  prs_SetConstantColor(Colour(player, 2));
  for (const auto& e : kEdges) {
    prs_DrawLine(x1 + static_cast<float>(e[0]), y1 + static_cast<float>(e[1]),
                 x2 + static_cast<float>(e[0]), y2 + static_cast<float>(e[1]));
  }
  prs_SetConstantColor(Colour(player, 3));
  for (const auto& e : kCorners) {
    prs_DrawLine(x1 + static_cast<float>(e[0]), y1 + static_cast<float>(e[1]),
                 x2 + static_cast<float>(e[0]), y2 + static_cast<float>(e[1]));
  }
}

// Plots the chosen series of all present players on one common scale, so their curves can be
// compared, and labels the two extremes.
void DrawGraph() {
  // A tab number out of range falls back to 0, because it indexes the multiplier and unit tables
  // below.
  const int tab = g_StatsTab >= 0 && g_StatsTab < kStatsTabs ? g_StatsTab : 0;
  const int n = MatchStats_SampleCount();
  int players[kPlayerSlots];
  int count = 0;
  for (int slot = 0; slot < kPlayerSlots; ++slot) {
    const int p = PlayerOfSlot(slot);
    if (SlotPresent(slot) && p >= 0) players[count++] = p;
  }
  uint32_t highest = 0;
  uint32_t lowest = 65000;
  for (int k = 0; k < count; ++k) {
    for (int i = 0; i < n; ++i) {
      const uint32_t v = MatchStats_Sample(tab, players[k], i);
      if (v > highest) highest = v;
      if (v < lowest) lowest = v;
    }
  }
  // With no spread the scale would divide by zero, so each player gets a flat line at mid-height
  // instead.
  if (highest == lowest) {
    for (int k = 0; k < count; ++k) ThickLine(180.0f, 447.0f, 628.0f, 447.0f, players[k]);
  } else if (n >= 2) {
    // Two samples are the least that make a segment, and n - 1 must not be 0. Fifty samples lie
    // 448 / 49, about 9.1 pixels, apart.
    const float step = 448.0f / static_cast<float>(n - 1);
    // The lowest sample lands on y 521 and the highest on 374. With extremes 100 and 394 the scale
    // is 0.5, and a sample of 200 lies at 521 - 50 = 471. The signed 64-bit difference keeps the
    // unsigned samples from wrapping.
    const float scale = 147.0f / static_cast<float>(static_cast<int64_t>(highest) - lowest);
    for (int k = 0; k < count; ++k) {
      for (int i = 0; i + 1 < n; ++i) {
        const float a = static_cast<float>(
            static_cast<int64_t>(MatchStats_Sample(tab, players[k], i)) - lowest);
        const float b = static_cast<float>(
            static_cast<int64_t>(MatchStats_Sample(tab, players[k], i + 1)) - lowest);
        ThickLine(180.0f + static_cast<float>(i) * step, 521.0f - a * scale,
                  180.0f + static_cast<float>(i + 1) * step, 521.0f - b * scale, players[k]);
      }
    }
  }
  char text[96];
  prs_SetFont(widgets::g_MenuFonts.large);
  prs_SetTextMode(2);
  prs_SetConstantColor(kWhite);
  std::snprintf(text, sizeof text, "%lld %s", static_cast<long long>(highest) * kTabMultiplier[tab],
                Phrase_Get(kTabUnit[tab]));
  prs_DrawText(162, 375, text);
  std::snprintf(text, sizeof text, "%lld %s", static_cast<long long>(lowest) * kTabMultiplier[tab],
                Phrase_Get(kTabUnit[tab]));
  prs_DrawText(760, 502, text);
}

}  // namespace

int MatchStats_SampleCount() {
  // Clamped to the size of the sample arrays, so an index below the count can be read from them.
  const int n = g_Sim.statIndex;
  return n < 0 ? 0 : n > kStatSamples ? kStatSamples : n;
}

// The index is checked against the array size, not against the samples taken, so callers loop up
// to MatchStats_SampleCount.
uint32_t MatchStats_Sample(int tab, int player, int index) {
  if (player < 0 || player >= kPlayers || index < 0 || index >= kStatSamples) return 0;
  const PlayerRecord& r = g_Players[player];
  const size_t i = static_cast<size_t>(index);
  switch (tab) {
    case 0: return r.statScore[i];
    case 1: return r.statPopulation[i];
    // Read as 16 bits without a sign: a stored -1 counts as 65535.
    case 2: return static_cast<uint16_t>(r.statCastleValue[i]);
    case 3: return r.statResearch[i];
    case 4: return Stats_SpellSample(player, index);
    case 5: return r.statWeaponValue[i];
    default: return 0;
  }
}

void MatchStats_Build() {
  g_StatsTab = 0;
  // The mask keeps the local player within 0-3.
  Sim_SetLocalPlayer(Level_Current().localPlayer & 3);
  Stats_TakeClosingSample();
  widgets::Widget_ClearAll();
  for (int i = 0; i < kStatsTabs; ++i) {
    // Each area ends 2 pixels before the next tab, so neighbours do not overlap. The last tab has
    // no neighbour and uses the fixed width.
    const int width = i < kStatsTabs - 1 ? kStatsTabX[i + 1] - kStatsTabX[i] - 2 : kTabWidth;
    Page_AddButton(
        {kWidgetHotArea, 2000 + i, kStatsTabX[i], 336, width, 22, -1, nullptr, kTabClicks[i]});
  }
  Page_AddButton({kWidgetButton, 275, 166, 537, kBackButtonWidth, kBackButtonHeight,
                  widgets::kResultButtons5, Caption_DrawSmall, MatchStats_OnBackToMenu});
}

void MatchStats_Draw() {
  const bool countdown = Session_BackToMenuArrived() != 0;
  // Counted down before drawing, so the seconds printed below are already this frame's.
  if (countdown) Game_CountDownStatistics(g_Clock.frameSeconds);
  prs_SetConstantColor(kWhite);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kResultBackground]);
  prs_DrawBitmapRect(0, 0, 0, 0, 800, 600);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kResultPicture]);
  // Alpha 0x40 is about a quarter and 0x30 below about a fifth, which keeps both pictures faint
  // behind the table and the graph.
  prs_SetConstantColor(0x40FFFFFFu);
  prs_DrawBitmapRect(26, 45, 26, 45, 748, 289);
  prs_SetConstantColor(0x30FFFFFFu);
  prs_DrawBitmapRect(179, 374, 179, 374, 450, 149);
  prs_SetFont(widgets::g_MenuFonts.large);
  prs_SetTextMode(1);
  prs_SetConstantColor(kWhite);
  // Centred by hand, as mode 1 is used with a left edge: a title 200 pixels wide starts at x 300.
  prs_DrawText((800 - prs_StrLen(Phrase_Get(243))) / 2, 7, Phrase_Get(243));
  DrawTable();
  // The table, tabs and graph are drawn on any screen, but the widgets only while the main menu is
  // current.
  if (Screen_CurrentType() == kScreenMainMenu) widgets::Widget_DrawAll();
  DrawTabs();
  DrawGraph();
  if (countdown) {
    char text[96];
    // The cast drops the fraction, so 9.7 seconds show as 9.
    std::snprintf(text, sizeof text, "%d%s", static_cast<int>(g_Game.statisticsTimer),
                  Phrase_Get(656));
    prs_SetFont(widgets::g_MenuFonts.large);
    prs_SetTextMode(1);
    prs_SetConstantColor(0xFFFF2828u);
    prs_DrawText(35, 23, text);
  }
}

}  // namespace fe
