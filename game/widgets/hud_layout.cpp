/*
 * Answers the panels' questions about layout, colours, fonts and match rules from the display
 * mode, the current level record, the player records and the simulation state. The screen width is
 * turned into a table column first, and the sizes and table picks follow from that column, while
 * the bar height and plan cell follow the art set. Nothing is cached here, so a change of mode or
 * level shows at the next call.
 */
#include "game/widgets/hud_layout.h"

#include <cstddef>

#include "game/core/display_modes.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "renderer/include/prismara.h"

// Pins the two fields to their byte offsets, so a change that moves them in the level record stops
// the build.
static_assert(offsetof(LevelRecord, colour) == 200);
static_assert(offsetof(LevelRecord, windStrength) == 240);

namespace widgets {

namespace {

constexpr int32_t kWidths[kLayouts] = {640, 800, 1024, 1280, 1600, 2048};
constexpr int32_t kHeights[kLayouts] = {480, 600, 768, 1024, 1200, 1536};

// Colour rows by a player's colour entry.
constexpr uint32_t kPlayerColours[][5] = {
    {0xFFFF3237u, 0xFFFF5A5Fu, 0xFFC8282Du, 0xFF8C1E23u, 0xFFFFA0A5u},
    {0xFF46AAF0u, 0xFF6EC3FFu, 0xFF3282C8u, 0xFF1E5A8Cu, 0xFFA0D7FFu},
    {0xFF00C80Fu, 0xFF37E646u, 0xFF00960Au, 0xFF006407u, 0xFF96FFA0u},
    {0xFFFFFF05u, 0xFFFFFF5Au, 0xFFC8C800u, 0xFF8C8C00u, 0xFFFFFFA5u},
    {0xFFFF9B1Eu, 0xFFFFB955u, 0xFFC87814u, 0xFF8C550Au, 0xFFFFD7A0u},
    {0xFFB450F0u, 0xFFC878FFu, 0xFF8C3CC8u, 0xFF64288Cu, 0xFFE1B4FFu},
    {0xFFF0F0F0u, 0xFFFFFFFFu, 0xFFB4B4B4u, 0xFF787878u, 0xFFFFFFFFu},
    {0xFF3C3C3Cu, 0xFF646464u, 0xFF282828u, 0xFF141414u, 0xFF969696u},
    {0xFF1EE6D2u, 0xFF5AFFF0u, 0xFF14AA9Bu, 0xFF0A7369u, 0xFFA5FFF5u},
    {0xFFF06EB4u, 0xFFFF96CDu, 0xFFB45087u, 0xFF78375Au, 0xFFFFC8E6u},
    {0xFF8C6E46u, 0xFFAF8C64u, 0xFF6E5537u, 0xFF4B3A25u, 0xFFD2BE9Bu},
    {0xFF6E8C3Cu, 0xFF8CAF55u, 0xFF556E2Du, 0xFF3A4B1Eu, 0xFFBED296u},
    {0xFF3C46B4u, 0xFF5A64DCu, 0xFF2D3787u, 0xFF1E255Au, 0xFFA0AAF0u},
    {0xFFC8B48Cu, 0xFFE6D2AAu, 0xFF9B8C6Eu, 0xFF6E6450u, 0xFFF5EBD7u},
    {0xFFB41E1Eu, 0xFFDC3C3Cu, 0xFF871414u, 0xFF5A0A0Au, 0xFFF0A0A0u},
    {0xFF1E781Eu, 0xFF3C9B3Cu, 0xFF145A14u, 0xFF0A3C0Au, 0xFFA0D2A0u},
    {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
};
// Counted from the table, so an added colour row is accepted by Hud_ColourRow without another
// change.
constexpr int kColourRows = static_cast<int>(sizeof kPlayerColours / sizeof kPlayerColours[0]);

}  // namespace

int Hud_LayoutIndex() {
  for (int i = 0; i < kLayouts; ++i) {
    // Only an exact width matches; there is no rounding to the nearest layout.
    if (g_Display.width == kWidths[i]) return i;
  }
  return 0;
}
int32_t Hud_Pick(const LayoutTable& table) { return table[Hud_LayoutIndex()]; }
int32_t Hud_Width() { return kWidths[Hud_LayoutIndex()]; }
int32_t Hud_Height() { return kHeights[Hud_LayoutIndex()]; }
int32_t Hud_HalfWidth() { return Hud_Width() / 2; }
int32_t Hud_BarHeight() { return Ui_LargeArt() ? 224 : 140; }
int32_t Hud_PlanCell() { return Ui_LargeArt() ? 5 : 3; }

uint32_t Hud_ColourRow(int row, int entry) {
  // A bad row or entry falls back to the first one, so the table is never read outside its bounds.
  if (row < 0 || row >= kColourRows) row = 0;
  if (entry < 0 || entry > 4) entry = 0;
  return kPlayerColours[row][entry];
}
uint32_t Hud_PlayerColour(int player) {
  if (player < 0 || player >= kPlayers) return Hud_ColourRow(0, 0);
  return Hud_ColourRow(Level_Current().colour[player], 0);
}
uint32_t Hud_PlayerColour2(int player) {
  if (player < 0 || player >= kPlayers) return Hud_ColourRow(0, 1);
  return Hud_ColourRow(Level_Current().colour[player], 1);
}

uint32_t Hud_Ramp(int ramp, int index) {
  // An index past its ramp runs on into the next: ramp 1 with index 300 gives 556, which reads
  // entry 44 of gradient 1. Positions 256 to 511 use gradient 0, those on either side gradient 1.
  int i = ramp * 256 + index;
  if (i < 0) i = 0;
  if (i >= 3 * 256) i = 3 * 256 - 1;
  return Ui_HealthColour(i < 512 ? (i < 256 ? 1 : 0) : 1, i & 255);
}

void Hud_SetFont(int font) {
  if (font < 0 || font >= 4) return;
  if (FontHandle f = Level_HudFont(font)) prs_SetFont(f);
}

int32_t Hud_Health255(int32_t hp, int32_t max) {
  if (max <= 0) return 1;
  // The division drops the fraction: 50 of 200 gives 63. Zero or negative health is then raised to
  // 1.
  const int32_t h = hp * 255 / max;
  return h < 1 ? 1 : h;
}

bool Hud_ArcadeChapter78() {
  return (g_Sim.chapter == 7 || g_Sim.chapter == 8) && g_Sim.gameType == 0;
}
bool Hud_HasFinishedBuilding(int player, int kind) {
  if (player < 0 || player >= kPlayers) return false;
  const int c = kinds::CountCategory(kind);
  // A kind without a category from 0 to 17 counts as not built.
  if (c < 0 || c >= 18) return false;
  return g_Players[player].categories[c][0] != 0;
}
int32_t Hud_ShownGold(int player) {
  if (player < 0 || player >= kPlayers) return 0;
  const PlayerRecord& r = g_Players[player];
  // A nonzero skill entry adds the account to the gold, a zero entry adds the reserved gold
  // instead.
  if (Level_Current().skill[player] != 0) return r.gold + r.account;
  return r.gold + r.reserved;
}
bool Hud_NightLocked() { return g_Sim.night != 0 && Level_Current().aiNightWork == 0; }

}  // namespace widgets
