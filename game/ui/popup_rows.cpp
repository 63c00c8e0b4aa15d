/*
 * Shows the open popup's rows in the HUD as a column of buttons that slides in from the left edge.
 * Hud_BuildPopupRows creates the widgets, Hud_UpdatePopupRows refreshes greying and positions, and
 * Hud_DrawShopListLabels writes the texts; a click goes through Popup_Command. They share the
 * widgets, slide state and row count in Hud_Slots(), so the build has to come before the other
 * steps.
 */
#include "game/ui/popup_rows.h"

#include <cstdio>
#include <cstring>

#include "game/core/display_modes.h"
#include "game/core/game_clock.h"
#include "game/core/input_window.h"
#include "game/core/ui_services.h"
#include "game/sim/player_records.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/entry_texts.h"
#include "game/ui/hud_widget_slots.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_tables.h"
#include "game/ui/screen_switch.h"
#include "game/ui/ui_state.h"
#include "game/ui/weapon_bar.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "renderer/include/prismara.h"

namespace ui {

namespace {

constexpr int kRowSprite = 68;
constexpr int32_t kSlideEnd = 400;
constexpr int32_t kLabelWidth = 154;

// Picks between the measures for the small and the large interface art, so the layout follows the
// art in use.
int32_t SL(int32_t small, int32_t large) { return widgets::Ui_LargeArt() ? large : small; }
int32_t Pitch() { return SL(22, 33); }
int32_t Base() { return SL(154, 254); }
int32_t ClosedX() { return SL(-113, -182); }

int RowCount() {
  const int n = g_Ui.rowCount;
  return n < kPopupMaxRows ? n : kPopupMaxRows;
}

}  // namespace

// Rows stack upwards from the bottom of the screen: at height 600 with small art, row 0 lies at
// 446 and row 1 at 424.
int32_t PopupRows_RowY(int row) { return g_Display.height - row * Pitch() - Base(); }

void Hud_BuildPopupRows() {
  HudWidgetSlots& s = Hud_Slots();
  const int n = RowCount();
  const int32_t closedX = ClosedX();
  // Updating and drawing loop over this stored count, not g_Ui.rowCount, so they match the widgets
  // built here even if the list changes later.
  s.popupRowCount = n;
  // The column starts at the y of its topmost row, n - 1, and is n pitches high: three small rows
  // at height 600 give 402 and 66. The slide starts in state 0 with no time elapsed.
  s.popupColumn = SlideColumn{
      0, g_Display.height - Pitch() * (n - 1) - Base(), closedX + 208, Pitch() * n, 0, 0.0f};
  const widgets::SpriteRect& r = widgets::Sprite_ForScreen(kRowSprite);
  for (int i = 0; i < n; ++i) {
    UiWidget* w = widgets::Widget_Create();
    w->kind = kWidgetButton;
    // The id carries the row number, which Hud_OnPopupRowClick reads back.
    w->id = i;
    w->x = closedX;
    w->y = PopupRows_RowY(i);
    w->width = r.Width();
    w->height = r.Height();
    w->texture = widgets::Sprite_Texture(r);
    w->sourceX = r.left;
    w->sourceY = r.top;
    w->click = &Hud_OnPopupRowClick;
    widgets::Widget_Add(w);
    s.popupRows[i] = w;
    s.popupX[i] = closedX;
    s.popupDisabled[i] = 0;
  }
}

int Hud_OnPopupRowClick(UiWidget* w) {
  HudWidgetSlots& s = Hud_Slots();
  const int row = w->id;
  if (row < 0 || row >= kPopupMaxRows) return 0;
  // Greyed rows keep a clickable widget, so the refusal has to happen here, before any state
  // changes.
  if (s.popupDisabled[row]) return 0;
  Input_ResetState();
  g_Ui.highlightedRow = static_cast<uint8_t>(row);
  // Read before the command runs, since selecting a row may open another menu; comparing the two
  // shows whether the rows must be rebuilt.
  const int before = Popup_OpenMenu();
  Popup_Command(kPopupSelect);
  // A submenu opened in place: its rows need new widgets.
  if (ML_MenueTyp == kScreenGameMenu && Popup_OpenMenu() >= 0 && Popup_OpenMenu() != before)
    Screen_SetType(kScreenGameMenu);
  return 1;
}

void Hud_UpdatePopupRows() {
  HudWidgetSlots& s = Hud_Slots();
  const int n = s.popupRowCount;
  for (int i = 0; i < n && i < kPopupMaxRows; ++i) {
    const uint8_t position = g_Ui.rowList[i];
    // The enabled flags go by entry position in the menu, not by row on screen, hence the step
    // through rowList.
    s.popupDisabled[i] = position < kPopupMaxRows && g_Ui.enabled[position] == 0 ? 1 : 0;
    // Greyed rows stay clickable; their click refuses them.
    if (UiWidget* w = s.popupRows[i]; w != nullptr && w->state == kWidgetDisabled)
      w->state = kWidgetNormal;
  }
  // The one-way slide: the rows come in once the button is let go and stay.
  SlideColumn& c = s.popupColumn;
  // Time is counted in whole milliseconds, with each frame's fraction cut off: 0.0167 s adds 16.
  c.slideTime += static_cast<float>(static_cast<int32_t>(g_Clock.frameSeconds * 1000.0f));
  // While the button that may have opened the popup is still held, the rows stay hidden. Letting
  // go restarts the clock, so the time spent holding does not shorten the slide.
  if (c.slideState == 0 && !Input_LeftButtonHeld()) {
    c.slideState = 1;
    c.slideTime = 0.0f;
  }
  const int32_t time = static_cast<int32_t>(c.slideTime);
  // After 400 ms the column is at rest; this routine has no way back from state 2, so a new slide
  // needs a new build.
  if (c.slideState == 1 && time >= kSlideEnd) c.slideState = 2;
  const int32_t hiddenX = SL(-113, -181);
  const int32_t travel = SL(120, 182);
  for (int i = 0; i < n && i < kPopupMaxRows; ++i) {
    UiWidget* w = s.popupRows[i];
    // State 0 keeps the hidden position, state 1 takes x from the slide, and state 2 pins the row
    // to the edge at 0, whatever the last slide step gave.
    int32_t x = hiddenX;
    if (c.slideState == 1) x = Slide_Opening(i, time, 0, hiddenX, travel);
    if (c.slideState == 2) x = 0;
    s.popupX[i] = x;
    if (w != nullptr) w->x = x;
  }
  c.x = 0;
  c.width = SL(140, 208);
}

void Hud_DrawShopListLabels() {
  HudWidgetSlots& s = Hud_Slots();
  const bool large = widgets::Ui_LargeArt();
  const int n = s.popupRowCount;
  widgets::Hud_SetFont(2);
  prs_SetTextMode(3);
  for (int i = 0; i < n && i < kPopupMaxRows; ++i) {
    const UiWidget* w = s.popupRows[i];
    if (w == nullptr) continue;
    // The low two bits of the state also serve as a frame number: below, the source y moves down
    // one widget height per state.
    const uint32_t state = w->state & 3;
    uint32_t colour = state == kWidgetHover ? 0xFFFFEB9Bu : 0xFF000000u;
    if (s.popupDisabled[i]) {
      // The button is drawn a second time over the widget in grey, and so must come before the
      // text.
      prs_SetConstantColor(0xFF808080u);
      prs_SetRenderSource(w->texture);
      prs_DrawBitmapRect(w->sourceX, w->sourceY + static_cast<int32_t>(state) * w->height, w->x,
                         w->y, w->width, w->height);
      colour = 0xFFFF0000u;
    }
    char text[kEntryTextSize + 32];
    const char* entry = Popup_ExpandText(g_Ui.rowList[i], 0);
    if (g_Ui.openPopup == 20) {
      // In popup 20 the entry position is also a player number, checked before it indexes the
      // names. The name is cut to 23 characters, so entry, space, name and terminator fit the
      // buffer's 32 extra bytes.
      const int player = g_Ui.rowList[i];
      std::snprintf(text, sizeof text, "%.*s %.23s", kEntryTextSize - 1, entry,
                    player < kPlayers ? g_PlayerNames[player] : "");
      // The width is measured in the font set at the top of this routine, so that call must stay
      // ahead of the loop.
      PopupRows_FitLabel(text, [](const char* t) { return prs_StrLen(t) <= kLabelWidth; });
    } else {
      std::snprintf(text, sizeof text, "%.*s", kEntryTextSize - 1, entry);
    }
    prs_SetConstantColor(colour);
    prs_DrawText(w->x + (large ? 98 : 64), w->y + (large ? 4 : 5), text);
  }
  // Puts the colour back to full white, so the row colours do not tint what is drawn next.
  prs_SetConstantColor(0xFFFFFFFFu);
}

}  // namespace ui
