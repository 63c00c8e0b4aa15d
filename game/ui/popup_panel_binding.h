// The interface's side of the main menu's popup panel: builds the panel from the popup state
// whenever the rows change on the main menu screen, answers its rows and buttons, and applies
// what the panel hands back.
#pragma once

#include <cstdint>

#include "game/ui/popup_tables.h"
#include "game/widgets/popup_panel.h"

namespace ui {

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

// The shared main-menu picture, and the thumbnail drawn from it forgotten with it.
void Popup_FreePicture();
void Popup_LoadPicture(const char* name);

void Popup_Draw();

}  // namespace ui
