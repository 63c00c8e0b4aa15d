// The main menu's popup panel: up to six clickable rows with scroll arrows and a frame button.
// The panel owns its widgets, its scroll timer and the shared main-menu picture; what the rows
// say and do is the caller's, handed in when the panel is built, and every change of the
// scroll position goes back to the caller as a result.
#pragma once

#include <cstdint>

#include "game/widgets/widget_list.h"

namespace widgets {

constexpr int kPanelVisibleRows = 6;
constexpr int kLabelSize = 64;
constexpr float kScrollStep = 0.2f;  // s between scroll steps
constexpr int kFrameButtonId = 3000;
constexpr int kUpArrowId = 3001;
constexpr int kDownArrowId = 3002;
constexpr uint32_t kPopupPictureFlags = 0x1000003u;

// The panel's widgets, its scroll timer and the shared main-menu picture (one owner: the
// picture is freed only through PopupPanel_FreePicture, which nulls the handle).
struct PopupPanel {
  UiWidget* rowWidgets[kPanelVisibleRows] = {};
  UiWidget* frameButton = nullptr;
  UiWidget* upArrow = nullptr;
  UiWidget* downArrow = nullptr;
  float scrollTimer = 0.0f;  // seconds
  TextureHandle popupPicture = nullptr;
  uint32_t generation = 0;  // the widget list's generation the pointers belong to
};
extern PopupPanel g_PopupPanel;

// What the rows and buttons do: one hover and one click callback per row of the whole list
// (rowHandlers of them), and the three buttons' callbacks.
struct PopupPanelHandlers {
  const UiWidgetCallback* rowHover = nullptr;
  const UiWidgetCallback* rowClick = nullptr;
  int rowHandlers = 0;
  UiWidgetCallback scrollUp = nullptr;
  UiWidgetCallback scrollDown = nullptr;
  UiWidgetCallback frameButton = nullptr;
};

// How the panel is laid out: the number of rows in the list, the horizontal shift of the
// list, and whether it has a frame button.
struct PopupPanelLayout {
  int rowCount = 0;
  int shift = 0;
  bool frameButton = true;
};

// The rows shown at once for a list of rowCount rows.
int PopupPanel_VisibleRows(int rowCount);
int PopupPanel_RowSpacing(int visibleRows);
int PopupPanel_FirstRowY(int visibleRows);

// Empties the widget list and forgets the panel's widgets.
void PopupPanel_Clear();
// Adds the frame button, the scroll arrows and the visible rows (the first rows of the list).
void PopupPanel_AddWidgets(const PopupPanelLayout& layout, const PopupPanelHandlers& handlers);

// Advances the scroll timer and forgets the widgets if the list was emptied since the build.
void PopupPanel_Tick(float seconds);

// Turns the frame button into a switched-off hot area, or back into a button.
void PopupPanel_SetFrameButtonOff(bool off);
// Switches each scroll arrow off at its end of a list of rowCount rows, and on again after.
void PopupPanel_SetArrows(int offset, int rowCount);

// A scroll step: refused while at the end or within kScrollStep of the last step; when moved,
// offset is the new scroll offset and the rows' callbacks already follow it.
struct PopupScroll {
  bool moved = false;
  int offset = 0;
};
PopupScroll PopupPanel_ScrollUp(int offset, const PopupPanelHandlers& handlers);
PopupScroll PopupPanel_ScrollDown(int offset, int rowCount, const PopupPanelHandlers& handlers);

// The shared main-menu picture: the one place that frees it nulls the handle.
void PopupPanel_FreePicture();
void PopupPanel_LoadPicture(const char* name);

}  // namespace widgets
