// The interface's side of the front end: the popup, the screen switch and the screen table's
// draw steps, as the front-end screens reach them.
#pragma once

#include "game/widgets/frontend_ui_services.h"

namespace ui {

// Makes the interface the front end's popup and screen switch.
void FrontendUi_Install();

}  // namespace ui
