// The widgets of the current in-game screen that callbacks and panels change later, and the
// column records of the side buttons and the weapon bar that the toolbars slide. All are
// forgotten when the widget list is cleared.
#pragma once

#include <cstdint>

#include "game/widgets/widget_list.h"

namespace ui {

struct SlideColumn {
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t slideState = 0;
  float slideTime = 0.0f;
};

struct HudWidgetSlots {
  uint32_t generation = 0;  // the widget list these pointers belong to
  UiWidget* taxDown = nullptr;
  UiWidget* taxUp = nullptr;
  UiWidget* context[4] = {};  // 1003-1006
  UiWidget* fire = nullptr;
  UiWidget* headingUp = nullptr;
  UiWidget* headingDown = nullptr;
  UiWidget* raise = nullptr;
  UiWidget* lower = nullptr;
  UiWidget* previousWeapon = nullptr;
  UiWidget* nextWeapon = nullptr;
  UiWidget* targetConfirm = nullptr;
  UiWidget* targetPrevious = nullptr;
  UiWidget* targetNext = nullptr;
  UiWidget* tutorial = nullptr;
  UiWidget* side[10] = {};
  SlideColumn sideColumn;
  uint8_t sideFlag[10] = {};
  int32_t sideX[10] = {};
  UiWidget* weaponBar[8] = {};
  SlideColumn weaponColumn;
  int32_t weaponX[8] = {};
  uint8_t weaponHidden[8] = {};
  UiWidget* optionSteps[8] = {};  // 768-775
  // The rows of the open in-game popup (one per row, the largest menu has 22).
  UiWidget* popupRows[22] = {};
  int32_t popupRowCount = 0;
  SlideColumn popupColumn;  // slide state 0 closed, 1 opening, 2 open; time in ms
  int32_t popupX[22] = {};
  uint8_t popupDisabled[22] = {};
};

// The slots of the current list (emptied first when the list changed since they were filled).
HudWidgetSlots& Hud_Slots();

}  // namespace ui
