// The interface's side of the front end: the popup and the screen switch, as the front-end
// screens reach them.
#pragma once

#include "game/widgets/frontend_ui_services.h"

namespace ui {

// Makes the interface the front end's popup and screen switch.
void FrontendUi_Install();

}  // namespace ui
