/*
 * Sets the right-button hooks by screen type and, on the castle view, adds one hot area whose
 * click sends the castle popup command.
 */
#include "game/ui/screen_builders_pending.h"

#include "game/core/display_modes.h"
#include "game/core/input_window.h"
#include "game/core/ui_services.h"
#include "game/ui/button_callbacks.h"
#include "game/ui/popup_commands.h"
#include "game/ui/screen_switch.h"
#include "game/ui/widget_list.h"

namespace ui {

namespace {

// The caller sets the handlers and adds the widget to the list.
UiWidget* HotArea(int x, int y, int width, int height) {
  UiWidget* w = Widget_Create();
  w->kind = kWidgetHotArea;
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  return w;
}

int OnCastleClick(UiWidget*) {
  Popup_Command(kPopupCastle);
  return 1;
}

}  // namespace

void Hud_BuildCommonControls() {
  g_Clicks.aimFreeLook = 0;
  if (ML_MenueTyp == kScreenCastleView1) {
    g_UiMouse.rightDragHook = nullptr;
    g_UiMouse.rightReleaseHook = &Hud_OnRightReleaseClose;
  } else {
    g_UiMouse.rightDragHook = &Camera_OnRightDrag;
    g_UiMouse.rightReleaseHook = &Camera_OnRightRelease;
  }
  // Other screens get only the hooks, and no widget.
  if (ML_MenueTyp != kScreenCastleView) return;
  UiWidget* w = HotArea(0, 0, g_Display.width, kStandInCastleHeight);
  w->click = &OnCastleClick;
  Widget_Add(w);
}

}  // namespace ui
