/*
 * Tallies the local player's pieces and weapons into five rows and draws them as a panel over the
 * castle plan, side column and status panel. Each draw recounts first, so the numbers follow the
 * current records and nothing is carried over from the last frame. Positions are built from the
 * screen centre, the layout tables and the small per-layout offsets of RowLayout. The row index
 * ties the parts together: it selects the group, the upgrade level, the icon and the phrase, so
 * these must all keep one order.
 */
#include "game/ui/maintenance_panel.h"

#include <cstdio>

#include "game/sim/kind_tables.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/ui/castle_plan.h"
#include "game/ui/side_column.h"
#include "game/ui/status_panel.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/rich_text.h"
#include "renderer/include/prismara.h"

namespace ui {

uint8_t g_UpgradeEdit[5];

// The third number is the sprite index the panel passes to Sprite_ForScreen for the row's icon;
// health and count are refilled by Maintenance_Count. The last entry is the weapons row, which the
// counting code addresses as index 4.
MaintenanceGroup g_MaintenanceGroups[5] = {
    {0, 0, 54}, {0, 0, 55}, {0, 0, 57}, {0, 0, 106}, {0, 0, 56}};

namespace {

// Pixel offsets: d and c place a row's level box and its mark, f the row's text, while a, b and e
// place the stripe, box and text of the budget line. The pitch is both the height of a row and the
// distance to the next.
struct RowLayout {
  int32_t pitch, a, b, c, d, e, f;
};
RowLayout Rows() {
  switch (widgets::Hud_LayoutIndex()) {
    case 2:
    case 3: return {32, 20, 24, 7, 4, 26, 6};
    case 4: return {36, 0, 4, 7, 5, 7, 9};
    case 5: return {40, -3, 4, 7, 5, 7, 7};
    // Layouts 0 and 1 land here, as does an index outside 0 to 5.
    default: return {24, 7, 9, 8, 5, 6, 4};
  }
}

}  // namespace

void Maintenance_Count() {
  for (MaintenanceGroup& g : g_MaintenanceGroups) {
    g.health = 0;
    g.count = 0;
  }
  const int w = g_Sim.localPlayer & 3;
  const PlayerRecord& r = g_Players[w];
  int steps = 0;
  // The pieces are linked by slot index, and an index of kPieceSlots or more ends the list. The
  // step count ends the walk even if the links run in a circle.
  for (uint8_t i = r.pieceHead; i < kPieceSlots && steps < kPieceSlots; i = r.pieces[i].next) {
    ++steps;
    const int kind = PlacementKind(r.pieces[i].placement);
    // The platforms take the weapons' level, but the weapons row counts the weapons themselves.
    const int row = kinds::IsPlatform(kind) ? -1 : Upgrades_RowOfKind(kind);
    // A negative row means that the kind belongs to no group; platforms get -1 as well, so they
    // enter neither the number nor the average.
    if (row < 0) continue;
    const int32_t max = kinds::MaxHitPoints(kind);
    ++g_MaintenanceGroups[row].count;
    // Hit points are scaled to 0-255 so that kinds with different maxima can share an average: 150
    // of 200 gives 150 * 255 / 200 = 191. A kind whose maximum is 0 is counted but adds no health.
    g_MaintenanceGroups[row].health += max > 0 ? r.pieces[i].hitPoints * 255 / max : 0;
  }
  steps = 0;
  for (uint8_t i = r.weaponHead; i < kWeaponSlots && steps < kWeaponSlots; i = r.weapons[i].next) {
    ++steps;
    const WeaponSlot& s = r.weapons[i];
    const int kind = PlacementKind(s.placement);
    if (kind == kinds::kCarrier) continue;
    ++g_MaintenanceGroups[4].count;
    if (kind == kinds::kZeppelin) {
      // A zeppelin's health comes from its hit counter in quarters: a counter of 1 leaves 3 * 255
      // / 4 = 191, and 4 or more leaves 0.
      const int32_t left = 4 - s.u.hitCounter;
      g_MaintenanceGroups[4].health += (left < 0 ? 0 : left) * 255 / 4;
    } else {
      // A weapon that stands on no piece adds no health.
      const int32_t h = Hud_WeaponHostHealth(w, i);
      if (h > 0) g_MaintenanceGroups[4].health += h;
    }
  }
  for (MaintenanceGroup& g : g_MaintenanceGroups) {
    // An empty group skips the division and keeps its health of 0.
    if (g.count) g.health /= g.count;
  }
}

void Hud_DrawMaintenancePanel() {
  // Hud_Pick chooses one of the six columns. X and Y values are offsets from the screen centre, W
  // and H are plain sizes, and an End value is a right edge: a level box in the first column runs
  // from 110 to 128, so it is 18 pixels wide.
  static constexpr widgets::LayoutTable kRowsY = {-74, -74, -119, -119, -159, -225};
  static constexpr widgets::LayoutTable kBudgetY = {45, 45, 30, 30, 25, -6};
  static constexpr widgets::LayoutTable kPanelX = {-160, -160, -256, -256, -320, -400};
  static constexpr widgets::LayoutTable kPanelY = {-112, -112, -180, -180, -240, -320};
  static constexpr widgets::LayoutTable kPanelW = {320, 320, 512, 512, 640, 750};
  static constexpr widgets::LayoutTable kPanelH = {200, 200, 290, 290, 332, 370};
  static constexpr widgets::LayoutTable kStripeX = {-145, -145, -232, -232, -290, -368};
  static constexpr widgets::LayoutTable kStripeW = {290, 290, 464, 464, 580, 685};
  static constexpr widgets::LayoutTable kBorderY = {-76, -76, -122, -122, -163, -227};
  static constexpr widgets::LayoutTable kBorderH = {124, 124, 166, 166, 185, 204};
  static constexpr widgets::LayoutTable kRuleX = {110, 110, 176, 176, 223, 257};
  static constexpr widgets::LayoutTable kRuleEnd = {128, 128, 205, 205, 257, 287};
  static constexpr widgets::LayoutTable kBudgetRuleX = {85, 85, 136, 136, 170, 183};
  static constexpr widgets::LayoutTable kBudgetRuleEnd = {128, 128, 205, 205, 256, 290};
  static constexpr widgets::LayoutTable kBudgetBorderY = {52, 52, 50, 50, 25, -8};
  static constexpr widgets::LayoutTable kBudgetBorderH = {24, 24, 34, 34, 36, 39};
  static constexpr widgets::LayoutTable kIconX = {-133, -133, -212, -212, -265, -331};
  static constexpr widgets::LayoutTable kTitleY = {-99, -99, -158, -158, -198, -272};
  static constexpr widgets::LayoutTable kLabelX = {-73, -73, -116, -116, -145, -181};
  static constexpr widgets::LayoutTable kBudgetLabelX = {-138, -138, -220, -220, -275, -344};
  static constexpr widgets::LayoutTable kCountX = {-106, -106, -170, -170, -212, -265};
  Render_Reset2D();
  Hud_DrawCastlePlan();
  Hud_UpdateSideButtons();
  Hud_DrawStatusPanel();
  Maintenance_Count();
  const RowLayout L = Rows();
  const int32_t x0 = widgets::Hud_Width() / 2;
  const int32_t y0 = widgets::Hud_Height() / 2;
  const int32_t rowsY = y0 + widgets::Hud_Pick(kRowsY);
  const int32_t budgetY = y0 + widgets::Hud_Pick(kBudgetY);
  Render_Reset2D();
  widgets::Panel_DrawBackground(x0 + widgets::Hud_Pick(kPanelX), y0 + widgets::Hud_Pick(kPanelY),
                                widgets::Hud_Pick(kPanelW), widgets::Hud_Pick(kPanelH));
  const int32_t stripeX = x0 + widgets::Hud_Pick(kStripeX);
  const int32_t stripeW = widgets::Hud_Pick(kStripeW);
  for (int r = 0; r < 5; ++r) {
    prs_SetConstantColor(r % 2 == 0 ? 0x50C8C8C8u : 0x50969696u);
    prs_FillSolidRect(stripeX, rowsY + r * L.pitch, stripeW, L.pitch);
  }
  widgets::Panel_DrawBorder(stripeX, y0 + widgets::Hud_Pick(kBorderY), stripeW,
                            widgets::Hud_Pick(kBorderH));
  const widgets::SpriteRect& rule = widgets::Sprite_ForScreen(37);
  const widgets::SpriteRect& marks = widgets::Sprite_ForScreen(28);
  const int32_t ruleX = x0 + widgets::Hud_Pick(kRuleX);
  for (int r = 0; r < 5; ++r) {
    const int32_t y = rowsY + r * L.pitch;
    prs_SetConstantColor(0xFFFFFFFFu);
    prs_SetRenderSource(widgets::Sprite_Texture(rule));
    // Two pixel columns of the sprite are stretched to the box's width, while the height stays
    // unscaled.
    prs_StretchBitmapRect(rule.left, rule.top, ruleX, y + L.d, 2, rule.Height(),
                          widgets::Hud_Pick(kRuleEnd) - widgets::Hud_Pick(kRuleX), rule.Height());
    // The mask keeps the level within the four marks stacked in the sprite; level 2 starts two
    // mark heights below the top. Level 0 is tinted red, the others green.
    const int level = r < 5 ? g_UpgradeEdit[r] & 3 : 0;
    prs_SetConstantColor(level == 0 ? 0xFFFF0000u : 0xFF00FF00u);
    prs_SetRenderSource(widgets::Sprite_Texture(marks));
    prs_DrawBitmapRect(marks.left, marks.top + level * marks.Height(), ruleX + 1, y + L.c,
                       marks.Width(), marks.Height());
  }
  prs_SetConstantColor(0x50C8C8C8u);
  prs_FillSolidRect(stripeX, budgetY + L.a, stripeW, L.pitch);
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetRenderSource(widgets::Sprite_Texture(rule));
  const int32_t budgetRuleX = x0 + widgets::Hud_Pick(kBudgetRuleX);
  const int32_t budgetRuleEnd = x0 + widgets::Hud_Pick(kBudgetRuleEnd);
  prs_StretchBitmapRect(rule.left, rule.top, budgetRuleX, budgetY + L.b, 2, rule.Height(),
                        budgetRuleEnd - budgetRuleX, rule.Height());
  widgets::Panel_DrawBorder(stripeX, y0 + widgets::Hud_Pick(kBudgetBorderY), stripeW,
                            widgets::Hud_Pick(kBudgetBorderH));

  for (int r = 0; r < 5; ++r) {
    const MaintenanceGroup& g = g_MaintenanceGroups[r];
    const widgets::SpriteRect& icon = widgets::Sprite_ForScreen(g.icon);
    // The weapon ramp is fed from the upper half of the health range: 192 gives 128, while 128 or
    // less gives 0 after the clamp.
    int32_t wi = 2 * g.health - 256;
    prs_SetConstantColor(r < 4 ? widgets::Hud_PieceRamp(g.health)
                               : widgets::Hud_WeaponRamp(wi < 0 ? 0 : wi));
    prs_SetRenderSource(widgets::Sprite_Texture(icon));
    prs_DrawBitmapRect(icon.left, icon.top, x0 + widgets::Hud_Pick(kIconX) - icon.Width() / 2,
                       rowsY + r * L.pitch + L.pitch / 2 + 1 - icon.Height() / 2, icon.Width(),
                       icon.Height());
  }
  prs_SetConstantColor(0xFFFFFFFFu);
  widgets::Hud_SetFont(1);
  prs_SetTextMode(3);
  prs_DrawText(x0, y0 + widgets::Hud_Pick(kTitleY), Phrase_Get(139));
  widgets::Hud_SetFont(0);
  char text[16];
  for (int r = 0; r < 5; ++r) {
    const int32_t y = rowsY + r * L.pitch + L.f;
    prs_SetTextMode(1);
    // Phrases 224 to 228 name the rows in group order.
    prs_DrawText(x0 + widgets::Hud_Pick(kLabelX), y, Phrase_Get(224 + r));
    prs_SetTextMode(3);
    std::snprintf(text, sizeof text, "%d", g_MaintenanceGroups[r].count);
    prs_DrawText(x0 + widgets::Hud_Pick(kCountX), y, text);
  }
  prs_SetTextMode(1);
  prs_DrawText(x0 + widgets::Hud_Pick(kBudgetLabelX), budgetY + L.e, Phrase_Get(237));
  prs_SetTextMode(3);
  // The reserve the maintenance leaves untouched, in gold.
  std::snprintf(text, sizeof text, "%d",
                static_cast<uint8_t>(g_Players[g_Sim.localPlayer & 3].maintSetting) * 100);
  // The setting is read as an unsigned byte and shown times 100, so 5 appears as 500.
  prs_DrawText((budgetRuleX + budgetRuleEnd) / 2, budgetY + L.e, text);
}

}  // namespace ui
