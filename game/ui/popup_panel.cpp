/*
 * Builds the open popup's clickable rows, frame button and scroll arrows, and answers them.
 * Popup_BuildPanel throws away the old widgets, expands the labels and places new widgets; their
 * callbacks set the highlighted row and hand over to the popup commands. At most six row widgets
 * stand for a longer list through g_Ui.scrollOffset: on scrolling they stay in place and are given
 * the callbacks of other rows. The open menu must be set before a build, since the shift, the
 * picture and the frame button depend on it.
 */
#include "game/ui/popup_panel.h"

#include <cstring>

#include "game/core/display_modes.h"
#include "game/core/ui_services.h"
#include "game/ui/entry_texts.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_rules.h"
#include "game/ui/ui_state.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "renderer/include/prismara.h"

namespace ui {

PopupPanel g_PopupPanel;

namespace {

// Indexed by menu number: 1 marks the menus whose list moves aside at 800 wide, namely 5, 6, 7, 9,
// 17, 18, 22, 25, 26 and 31.
constexpr uint8_t kShiftFlags[kPopupMenuCount] = {0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                                  1, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int kShift800 = -112;
constexpr int kRowX = 267;
// Height shared out among the visible rows: six rows stand 40 apart, four rows 60.
constexpr int kRowSpan = 240;

// The row number is a template argument, so each list row has its own plain function and the
// handler needs nothing from the widget.
template <int R>
int RowHover(UiWidget*) {
  g_Ui.highlightedRow = R;
  return 0;
}

template <int R>
int RowClick(UiWidget*) {
  // The row must be highlighted first, because Popup_SelectEntry takes no argument and acts on the
  // highlighted row.
  g_Ui.highlightedRow = R;
  Popup_SelectEntry();
  Widget_ConsumeClick();
  return 1;
}

// The widget is not yet in the widget list: the caller sets its callbacks and then calls
// Widget_Add. Size and source position come from the sprite record.
UiWidget* Make(int kind, int id, const SpriteRect& r, int x, int y) {
  UiWidget* w = Widget_Create();
  w->kind = kind;
  w->id = id;
  w->x = x;
  w->y = y;
  w->width = r.Width();
  w->height = r.Height();
  w->texture = Sprite_Texture(r);
  w->sourceX = r.left;
  w->sourceY = r.top;
  return w;
}

// Rebinds the row widgets after a scroll: at offset 2, widget 0 gets the handlers of list row 2.
// Widget slots left null by a short list are skipped.
void AssignRowCallbacks() {
  for (int i = 0; i < kPanelVisibleRows; ++i) {
    UiWidget* w = g_PopupPanel.rowWidgets[i];
    const int row = g_Ui.scrollOffset + i;
    if (!w || row < 0 || row >= kPopupMaxRows) continue;
    w->hover = kPopupRowHover[row];
    w->click = kPopupRowClick[row];
  }
}

}  // namespace

// Entry n must be the handler of list row n, as the table is indexed by row and not by widget.
const UiWidgetCallback kPopupRowHover[kPopupMaxRows] = {
    &RowHover<0>,  &RowHover<1>,  &RowHover<2>,  &RowHover<3>,  &RowHover<4>,  &RowHover<5>,
    &RowHover<6>,  &RowHover<7>,  &RowHover<8>,  &RowHover<9>,  &RowHover<10>, &RowHover<11>,
    &RowHover<12>, &RowHover<13>, &RowHover<14>, &RowHover<15>, &RowHover<16>, &RowHover<17>,
    &RowHover<18>, &RowHover<19>, &RowHover<20>, &RowHover<21>};
const UiWidgetCallback kPopupRowClick[kPopupMaxRows] = {
    &RowClick<0>,  &RowClick<1>,  &RowClick<2>,  &RowClick<3>,  &RowClick<4>,  &RowClick<5>,
    &RowClick<6>,  &RowClick<7>,  &RowClick<8>,  &RowClick<9>,  &RowClick<10>, &RowClick<11>,
    &RowClick<12>, &RowClick<13>, &RowClick<14>, &RowClick<15>, &RowClick<16>, &RowClick<17>,
    &RowClick<18>, &RowClick<19>, &RowClick<20>, &RowClick<21>};

int Popup_Shift() {
  const int menu = Popup_OpenMenu();
  // The test for -1 has to come before the table is indexed.
  if (menu < 0 || !kShiftFlags[menu]) return 0;
  return g_Display.width == 800 ? kShift800 : 0;
}

// Whole-number division, so five rows stand 48 apart; with no visible rows it gives 0 instead of
// dividing by zero.
int Popup_RowSpacing() { return g_Ui.visibleRows > 0 ? kRowSpan / g_Ui.visibleRows : 0; }

// Centres the stack of rows on a height of 600. With six rows 40 apart, the first lies 5 * 40 / 2
// = 100 above where a single row would be.
int Popup_FirstRowY() {
  const int rowHeight = Sprite_Small(77).Height();
  const int visible = g_Ui.visibleRows > 0 ? g_Ui.visibleRows : 1;
  return ((600 - rowHeight) - (visible - 1) * Popup_RowSpacing()) / 2;
}

void Popup_FreePicture() {
  if (g_PopupPanel.popupPicture) prs_FreeTexture(g_PopupPanel.popupPicture);
  g_PopupPanel.popupPicture = nullptr;
  // Forgetting the thumbnail number makes the information box load its picture again when next
  // needed.
  g_Ui.cachedThumbnail = 0;
}

void Popup_LoadPicture(const char* name) {
  Popup_FreePicture();
  g_PopupPanel.popupPicture = prs_LoadMemoryTexture(name, kPopupPictureFlags);
}

void Popup_BuildPanel(int32_t count) {
  if (count < 0) count = 0;
  if (count > kPopupMaxRows) count = kPopupMaxRows;
  // The picture handle is shared between menus, so the number is dropped to keep a new menu from
  // taking the old picture for its own thumbnail.
  g_Ui.cachedThumbnail = 0;
  const int shift = Popup_Shift();
  g_Ui.scrollOffset = 0;
  Widget_ClearAll();
  // Pointers into the cleared list must not survive. Parts not built again below stay null, which
  // the drawing and the rebinding test for.
  for (UiWidget*& w : g_PopupPanel.rowWidgets) w = nullptr;
  g_PopupPanel.frameButton = g_PopupPanel.upArrow = g_PopupPanel.downArrow = nullptr;
  const int menu = Popup_OpenMenu();
  if (menu == 25) {
    Popup_LoadPicture("images/MenuItems/optionen_steinblende.jpg");
    OptionsPopup_BuildRows();
  }
  // Must be set before Popup_RowSpacing and Popup_FirstRowY are called below, as both read it.
  g_Ui.visibleRows = static_cast<int16_t>(count < kPanelVisibleRows ? count : kPanelVisibleRows);
  for (int i = 0; i < kPopupMaxRows; ++i) {
    if (i >= count) {
      // Rows past the count are emptied, so no label of an earlier menu remains.
      g_Ui.labels[i][0] = '\0';
      continue;
    }
    const char* text = Popup_ExpandText(g_Ui.rowList[i], 0);
    std::strncpy(g_Ui.labels[i], text, kLabelSize - 1);
    // strncpy writes no terminator when the text fills the buffer, so a long label is cut to 63
    // characters here.
    g_Ui.labels[i][kLabelSize - 1] = '\0';
  }
  if (menu != 3) {
    const SpriteRect& r = Sprite_Small(84);
    UiWidget* w = Make(kWidgetButton, kFrameButtonId, r, 300, 490);
    w->click = &Popup_OnFrameButton;
    Widget_Add(w);
    g_PopupPanel.frameButton = w;
  }
  if (count > kPanelVisibleRows) {
    // Centres a 40 wide arrow on 800: x is 380, or 268 with the shift.
    const int x = (800 - 40) / 2 + shift;
    UiWidget* up = Make(kWidgetRepeatButton, kUpArrowId, Sprite_Small(88), x, 136);
    up->press = &Popup_OnScrollUp;
    Widget_Add(up);
    g_PopupPanel.upArrow = up;
    UiWidget* down = Make(kWidgetRepeatButton, kDownArrowId, Sprite_Small(92), x, 430);
    down->press = &Popup_OnScrollDown;
    Widget_Add(down);
    g_PopupPanel.downArrow = down;
  }
  const int spacing = Popup_RowSpacing();
  const int first = Popup_FirstRowY();
  for (int i = 0; i < g_Ui.visibleRows; ++i) {
    UiWidget* w = Make(kWidgetButton, i, Sprite_Small(77), kRowX + shift, first + i * spacing);
    // The scroll offset was reset above, so widget i starts out as list row i.
    w->hover = kPopupRowHover[i];
    w->click = kPopupRowClick[i];
    Widget_Add(w);
    g_PopupPanel.rowWidgets[i] = w;
  }
  g_PopupPanel.generation = g_WidgetList.generation;
}

int Popup_OnScrollUp(UiWidget*) {
  // The timer limits a held arrow to one step per 0.2 s; a call that comes too soon, or at the top
  // of the list, changes nothing.
  if (g_Ui.scrollOffset <= 0 || g_PopupPanel.scrollTimer < kScrollStep) return 1;
  --g_Ui.scrollOffset;
  AssignRowCallbacks();
  g_PopupPanel.scrollTimer = 0.0f;
  return 0;
}

int Popup_OnScrollDown(UiWidget*) {
  // The last offset still fills six rows: a list of ten stops at 4, showing rows 4 to 9.
  if (g_Ui.scrollOffset >= g_Ui.rowCount - kPanelVisibleRows ||
      g_PopupPanel.scrollTimer < kScrollStep) {
    return 1;
  }
  ++g_Ui.scrollOffset;
  AssignRowCallbacks();
  g_PopupPanel.scrollTimer = 0.0f;
  return 0;
}

// In menu 0 the button remembers the current screen type and opens menu 13; in other menus it
// steps back. The new menu is set before the rebuild, which works from the open menu.
int Popup_OnFrameButton(UiWidget*) {
  if (Popup_OpenMenu() == 0) {
    g_Ui.popupReturnScreen = ML_MenueTyp;
    Popup_SetOpen(13);
    Popup_Rebuild(1);
  } else {
    g_Ui.mainMenuSubScreen = 0;
    Popup_GoBack();
  }
  return 1;
}

}  // namespace ui
