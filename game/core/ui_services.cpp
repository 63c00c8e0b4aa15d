// The program shell calls these; each forwards to the services in force (the defaults, or what
// the interface or a test installed).
#include "game/core/ui_services.h"

UiMouseState g_UiMouse;

void Mouse_StartWidgetDrag() {
  g_UiMouse.dragMode = 2;
  g_UiMouse.dx = 0;
  g_UiMouse.dy = 0;
}
void Mouse_EndWidgetDrag() { g_UiMouse.dragMode = 0; }
void Mouse_DropLeftButton() { g_UiMouse.buttons &= ~1u; }
void Mouse_ReleaseAll() {
  g_UiMouse.dragMode = 0;
  g_UiMouse.buttons = 0;
}

ZW_SEAM_DEFINE(UiServices, ZW_UI_SERVICES, Ui_Install)
ZW_SEAM_DEFINE(UiRead, ZW_UI_READ, UiRead_Install)
