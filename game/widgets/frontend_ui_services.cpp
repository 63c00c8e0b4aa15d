/*
 * Defines the interface seam's calls and installer from its service list.
 */
#include "game/widgets/frontend_ui_services.h"

namespace widgets {

ZW_SEAM_DEFINE(FrontendUiServices, ZW_FRONTEND_UI_SERVICES, FrontendUi_Install)

}  // namespace widgets
