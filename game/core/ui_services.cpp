// The program shell calls these; each forwards to the services in force (the defaults, or what
// the interface or a test installed).
#include "game/core/ui_services.h"

UiMouseState g_UiMouse;

void Ui_CloseAllPopups() { g_Ui.openPopup = 255; }

ZW_SEAM_DEFINE(UiServices, ZW_UI_SERVICES, Ui_Install)
