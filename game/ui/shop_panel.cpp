/*
 * Draws the description panel of an open shop popup and keeps its turning preview going. Each draw
 * looks for a hovered or pressed row, follows it to a menu entry, and takes that entry's parameter
 * as the item number for price, owned count and preview. The preview tree outlives the frame in
 * the interface world, and g_ShopPreviewItem tells whether it still fits the item. Flat drawing
 * comes first, then the 3D preview, and the warning last, after a second 2D reset.
 */
#include "game/ui/shop_panel.h"

#include <cstdio>

#include "game/core/display_modes.h"
#include "game/core/game_clock.h"
#include "game/sim/kind_tables.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/entry_texts.h"
#include "game/ui/hud_widget_slots.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_tables.h"
#include "game/ui/shop_preview.h"
#include "game/ui/ui_state.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/rich_text.h"
#include "renderer/include/prismara.h"
#include "renderer/include/prs_scene_types.h"

namespace ui {

namespace {

constexpr int kWindmill = 25;

// Adds to the stored angle, so the turn builds up from frame to frame. A null node is skipped,
// which lets callers pass children that may not exist.
void Turn(ObjectHandle o, int axis, float by) {
  if (o != nullptr) o->rotations[axis].angle += by;
}

// Builds the preview of a new item, then turns what stands in the interface world.
void UpdatePreview(int popup, int item) {
  WorldHandle world = Preview_World();
  if (world == nullptr) return;
  // The old tree goes before a new one is built, because the turning and drawing below start from
  // the world's first child alone.
  if (g_ShopPreviewItem != item) {
    if (world->firstChild[0] != nullptr) Preview_ReleaseTree(world->firstChild[0]);
    switch (popup) {
      case 11: ShopPreview_ShowWeapon(item); break;
      case 12: ShopPreview_ShowBuilding(item); break;
      case 15: ShopPreview_ShowSpell(item); break;
      case 16: ShopPreview_ShowResearch(item); break;
      default: ShopPreview_ShowCarrier(item); break;
    }
  }
  const float s = g_Clock.frameSeconds;
  ObjectHandle o = world->firstChild[0];
  if (o != nullptr) {
    // A spell with a symbol keeps its root still and turns three of the root's children at
    // slightly different speeds. Item 0 is built without children, so it takes the other branch
    // and turns as a whole.
    if (popup == 15 && g_ShopPreviewItem != 0) {
      ObjectHandle a = o->firstChild[0];
      Turn(a, 1, -s);
      ObjectHandle b = a != nullptr ? a->nextSibling : nullptr;
      Turn(b, 1, -1.1f * s);
      Turn(b != nullptr ? b->nextSibling : nullptr, 1, -1.2f * s);
    } else {
      Turn(o, 1, s);
      // The windmill has a second turning node two levels down. Its parent is checked here because
      // it is dereferenced; Turn checks the node itself.
      if (popup == 12 && item == kWindmill && o->firstChild[0] != nullptr)
        Turn(o->firstChild[0]->firstChild[0], 2, -1.86f * s);
    }
  }
  ShopPreview_Draw();
}

}  // namespace

bool Shop_IsShopPopup(int popup) {
  return popup == 11 || popup == 12 || popup == 15 || popup == 16 || popup == 20;
}

int Shop_Price(int popup, int item) { return popup == 20 ? 1000 : kinds::Price(item); }

int Shop_OwnedCount(int popup, int item) {
  const PlayerRecord& r = g_Players[g_Sim.localPlayer & 3];
  if (popup == 11) {
    int n = 0;
    // The weapons form a list linked by slot index, ended by an index of kWeaponSlots or more. The
    // step count bounds the walk, so a list that loops back on itself cannot hang the frame.
    int steps = 0;
    for (int i = r.weaponHead; i < kWeaponSlots && steps < kWeaponSlots;
         i = r.weapons[i].next, ++steps) {
      if (PlacementKind(r.weapons[i].placement) == item) ++n;
    }
    return n;
  }
  if (popup == 12) {
    const int c = kinds::CountCategory(item);
    // A category outside 0 to 17 shows 0 instead of indexing the array.
    return c >= 0 && c < 18 ? r.categories[c][0] : 0;
  }
  return -1;
}

void Hud_DrawShopPanel() {
  static constexpr widgets::LayoutTable kPanelX = {-160, -200, -276, -345, -431, -525};
  static constexpr widgets::LayoutTable kPanelY = {-130, -163, -230, -288, -360, -432};
  static constexpr widgets::LayoutTable kPanelW = {360, 450, 552, 690, 863, 1105};
  static constexpr widgets::LayoutTable kPanelH = {240, 300, 366, 458, 573, 688};
  static constexpr widgets::LayoutTable kInnerX = {-145, -181, -252, -295, -369, -472};
  static constexpr widgets::LayoutTable kInnerY = {-100, -125, -172, -215, -269, -323};
  static constexpr widgets::LayoutTable kInnerW = {330, 412, 504, 595, 731, 998};
  static constexpr widgets::LayoutTable kInnerH = {170, 213, 246, 328, 410, 492};
  static constexpr widgets::LayoutTable kTitleY = {-123, -154, -208, -260, -325, -390};
  static constexpr widgets::LayoutTable kLineY = {80, 95, 88, 121, 151, 197};
  static constexpr widgets::LayoutTable kPriceX = {-130, -130, -234, -293, -366, -454};
  static constexpr widgets::LayoutTable kOwnedX = {160, 160, 234, 293, 366, 500};
  static constexpr widgets::LayoutTable kTextX = {20, 20, -10, -13, -15, -17};
  static constexpr widgets::LayoutTable kTextY = {-90, -113, -162, -203, -254, -300};
  static constexpr widgets::LayoutTable kTextW = {160, 195, 252, 290, 350, 510};
  static constexpr widgets::LayoutTable kTextH = {160, 190, 226, 290, 366, 450};
  static constexpr widgets::LayoutTable kLine = {14, 14, 20, 24, 28, 33};
  static constexpr widgets::LayoutTable kBlank = {4, 4, 6, 8, 11, 14};
  // The warning's tables hold screen positions, not offsets from the screen centre like the other
  // X and Y tables.
  static constexpr widgets::LayoutTable kWarnX = {254, 320, 382, 488, 620, 770};
  static constexpr widgets::LayoutTable kWarnY1 = {200, 275, 320, 450, 520, 660};
  static constexpr widgets::LayoutTable kWarnY2 = {214, 295, 340, 480, 550, 690};

  Render_Reset2D();
  const int popup = g_Ui.openPopup;
  if (!Shop_IsShopPopup(popup) || g_Ui.rowCount == 0) return;
  HudWidgetSlots& slots = Hud_Slots();
  int row = -1;
  for (int i = 0; i < slots.popupRowCount && i < kPopupMaxRows; ++i) {
    const UiWidget* w = slots.popupRows[i];
    if (w == nullptr) continue;
    // The low two bits hold the state; masking keeps higher bits from spoiling the comparison. The
    // first matching row wins.
    const uint32_t state = w->state & 3;
    if (state == kWidgetHover || state == kWidgetPressed) {
      row = i;
      break;
    }
  }
  if (row < 0) return;
  // The widget row is not the menu position: rowList translates it, and the position then gives
  // the entry id. A negative id ends the draw before anything is painted.
  const int position = g_Ui.rowList[row];
  const int id = Popup_EntryIdAt(Popup_OpenMenu(), position);
  if (id < 0) return;
  const int q = Popup_Entry(id).parameter;

  const int32_t x0 = g_Display.width / 2;
  const int32_t y0 = g_Display.height / 2;
  widgets::Panel_DrawBackground(x0 + widgets::Hud_Pick(kPanelX), y0 + widgets::Hud_Pick(kPanelY),
                                widgets::Hud_Pick(kPanelW), widgets::Hud_Pick(kPanelH));
  const int32_t ix = x0 + widgets::Hud_Pick(kInnerX), iy = y0 + widgets::Hud_Pick(kInnerY);
  prs_SetConstantColor(0x80000000u);
  prs_FillSolidRect(ix, iy, widgets::Hud_Pick(kInnerW), widgets::Hud_Pick(kInnerH));
  widgets::Panel_DrawBorder(ix, iy, widgets::Hud_Pick(kInnerW), widgets::Hud_Pick(kInnerH));

  prs_SetConstantColor(0xFFFFFFFFu);
  widgets::Hud_SetFont(1);
  prs_SetTextMode(3);
  prs_DrawText(x0, y0 + widgets::Hud_Pick(kTitleY), Popup_ExpandText(position, 0));

  char line[160];
  const int32_t ly = y0 + widgets::Hud_Pick(kLineY);
  widgets::Hud_SetFont(0);
  prs_SetTextMode(1);
  // A spell row with parameter 0 leaves out the phrase after the number. The size limit cuts an
  // overlong phrase instead of overrunning the buffer.
  std::snprintf(line, sizeof line, "%s: %d %s", Phrase_Get(273), Shop_Price(popup, q),
                popup == 15 && q == 0 ? "" : Phrase_Get(126));
  prs_DrawText(x0 + widgets::Hud_Pick(kPriceX), ly, line);
  const int owned = Shop_OwnedCount(popup, q);
  if (owned >= 0) {
    std::snprintf(line, sizeof line, "%s: %d", Phrase_Get(274), owned);
    prs_SetTextMode(2);
    prs_DrawText(x0 + widgets::Hud_Pick(kOwnedX), ly, line);
  }

  // Stored only once the row has led to an entry, so the last value stays while no row is hovered.
  g_Ui.highlightedRow = static_cast<uint8_t>(row);
  widgets::Hud_SetFont(2);
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetTextMode(1);
  widgets::Text_DrawRich(Popup_ExpandText(position, 1), x0 + widgets::Hud_Pick(kTextX),
                         y0 + widgets::Hud_Pick(kTextY), widgets::Hud_Pick(kTextW),
                         widgets::Hud_Pick(kTextH), widgets::Hud_Pick(kLine),
                         widgets::Hud_Pick(kBlank));

  UpdatePreview(popup, q);
  // The preview changes blend mode, depth settings and projection, so the 2D state must be set
  // again before the warning text.
  Render_Reset2D();

  if (slots.popupDisabled[row]) {
    prs_SetConstantColor(0xFFFF0000u);
    widgets::Hud_SetFont(1);
    prs_SetTextMode(3);
    prs_DrawText(widgets::Hud_Pick(kWarnX), widgets::Hud_Pick(kWarnY1), Phrase_Get(380));
    prs_DrawText(widgets::Hud_Pick(kWarnX), widgets::Hud_Pick(kWarnY2), Phrase_Get(485));
    prs_SetConstantColor(0xFFFFFFFFu);
  }
}

}  // namespace ui
