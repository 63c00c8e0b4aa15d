/*
 * Ties the popup state in g_Ui to the panel in the widgets namespace. Popup_BuildPanel turns the
 * open menu and its row list into labels and a layout, and passes them on with the handlers that
 * answer clicks. Those handlers write the highlighted row or scroll offset back to g_Ui and call
 * the popup commands. The menu and row list must be in place before a build, because the shift,
 * labels and frame button are taken from them.
 */
#include "game/ui/popup_panel_binding.h"

#include <cstring>

#include "game/core/display_modes.h"
#include "game/core/ui_services.h"
#include "game/ui/entry_texts.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_rules.h"
#include "game/ui/ui_state.h"
#include "game/widgets/interface_neighbours.h"

namespace ui {

namespace {

// One flag per menu number; a 1 lets the list move left to make room for the information box.
constexpr uint8_t kShiftFlags[kPopupMenuCount] = {0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                                  1, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int kShift800 = -112;

template <int R>
int RowHover(UiWidget*) {
  g_Ui.highlightedRow = R;
  return 0;
}

// Stores its own row before selecting, since the selection reads the highlighted row from g_Ui.
template <int R>
int RowClick(UiWidget*) {
  g_Ui.highlightedRow = R;
  Popup_SelectEntry();
  widgets::Widget_ConsumeClick();
  return 1;
}

// The same set goes along with the build and with both scroll calls. The two row tables are
// indexed by list row, and rowHandlers gives their length.
widgets::PopupPanelHandlers Handlers() {
  widgets::PopupPanelHandlers h;
  h.rowHover = kPopupRowHover;
  h.rowClick = kPopupRowClick;
  h.rowHandlers = kPopupMaxRows;
  h.scrollUp = &Popup_OnScrollUp;
  h.scrollDown = &Popup_OnScrollDown;
  h.frameButton = &Popup_OnFrameButton;
  return h;
}

}  // namespace

// The order matters: position n has to hold the handler that highlights row n.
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
  // A closed popup reports -1, which must be caught before it is used as an index.
  if (menu < 0 || !kShiftFlags[menu]) return 0;
  return g_Display.width == 800 ? kShift800 : 0;
}

// Spacing and first row depend on g_Ui.visibleRows, so they are valid once Popup_BuildPanel has
// set it for the current menu.
int Popup_RowSpacing() { return widgets::PopupPanel_RowSpacing(g_Ui.visibleRows); }

int Popup_FirstRowY() { return widgets::PopupPanel_FirstRowY(g_Ui.visibleRows); }

// Picture and thumbnail number are dropped together; a number left behind would make the next draw
// believe its picture is still loaded.
void Popup_FreePicture() {
  widgets::PopupPanel_FreePicture();
  g_Ui.cachedThumbnail = 0;
}

// Leaves the cached thumbnail at 0, so a caller that caches the number has to store it after this
// call.
void Popup_LoadPicture(const char* name) {
  Popup_FreePicture();
  widgets::PopupPanel_LoadPicture(name);
}

void Popup_BuildPanel(int32_t count) {
  if (count < 0) count = 0;
  // The labels and handler tables hold kPopupMaxRows rows, so a larger count is cut and a negative
  // one becomes 0.
  if (count > kPopupMaxRows) count = kPopupMaxRows;
  g_Ui.cachedThumbnail = 0;
  const int shift = Popup_Shift();
  g_Ui.scrollOffset = 0;
  widgets::PopupPanel_Clear();
  const int menu = Popup_OpenMenu();
  // Menu 25 loads its picture once per build, while thumbnails of other menus are loaded as the
  // highlight moves.
  if (menu == 25) {
    Popup_LoadPicture("images/MenuItems/optionen_steinblende.jpg");
    OptionsPopup_BuildRows();
  }
  g_Ui.visibleRows = static_cast<int16_t>(widgets::PopupPanel_VisibleRows(count));
  for (int i = 0; i < kPopupMaxRows; ++i) {
    // Clears the labels beyond the count, so a shorter menu does not keep text from a longer one.
    if (i >= count) {
      g_Ui.labels[i][0] = '\0';
      continue;
    }
    const char* text = Popup_ExpandText(g_Ui.rowList[i], 0);
    std::strncpy(g_Ui.labels[i], text, widgets::kLabelSize - 1);
    // Needed for texts of 64 characters or more, which strncpy copies without a terminator.
    g_Ui.labels[i][widgets::kLabelSize - 1] = '\0';
  }
  widgets::PopupPanelLayout layout;
  layout.rowCount = count;
  layout.shift = shift;
  // Menu 3 is the one menu built without a frame button.
  layout.frameButton = menu != 3;
  widgets::PopupPanel_AddWidgets(layout, Handlers());
}

// The panel decides whether a step is due; the offset is written back to g_Ui only if it moved,
// and 1 is returned otherwise.
int Popup_OnScrollUp(UiWidget*) {
  const widgets::PopupScroll step = widgets::PopupPanel_ScrollUp(g_Ui.scrollOffset, Handlers());
  if (!step.moved) return 1;
  g_Ui.scrollOffset = step.offset;
  return 0;
}

int Popup_OnScrollDown(UiWidget*) {
  // Also needs the row count, as the lower end of the scroll range depends on the list's length.
  const widgets::PopupScroll step =
      widgets::PopupPanel_ScrollDown(g_Ui.scrollOffset, g_Ui.rowCount, Handlers());
  if (!step.moved) return 1;
  g_Ui.scrollOffset = step.offset;
  return 0;
}

int Popup_OnFrameButton(UiWidget*) {
  if (Popup_OpenMenu() == 0) {
    // The screen type is stored before menu 13 is opened. Menus other than 0 clear the sub-screen
    // before stepping back.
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
