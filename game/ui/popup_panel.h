// The main menu's popup panel: up to six clickable rows with scroll arrows and a frame button,
// built whenever the rows change on the main menu screen, and drawn every frame.
#pragma once

#include <cstdint>

#include "game/ui/popup_tables.h"
#include "game/widgets/widget_list.h"

namespace ui {

constexpr int kPanelVisibleRows = 6;
constexpr int kLabelSize = 64;
constexpr float kScrollStep = 0.2f;  // s between scroll steps
constexpr int kFrameButtonId = 3000;
constexpr int kUpArrowId = 3001;
constexpr int kDownArrowId = 3002;
constexpr uint32_t kPopupPictureFlags = 0x1000003u;

// The panel's widgets, its scroll timer and the shared main-menu picture (one owner: the
// picture is freed only through Popup_FreePicture, which nulls the handle).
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

extern const UiWidgetCallback kPopupRowHover[kPopupMaxRows];
extern const UiWidgetCallback kPopupRowClick[kPopupMaxRows];

void Popup_BuildPanel(int32_t rowCount);
int Popup_OnScrollUp(UiWidget* widget);
int Popup_OnScrollDown(UiWidget* widget);
int Popup_OnFrameButton(UiWidget* widget);

// The horizontal shift of the open popup's list: -112 beside an information box at 800 wide.
int Popup_Shift();
int Popup_RowSpacing();
int Popup_FirstRowY();

// The shared main-menu picture: the one place that frees it nulls the handle.
void Popup_FreePicture();
void Popup_LoadPicture(const char* name);

void Popup_Draw();

}  // namespace ui
