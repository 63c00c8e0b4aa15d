// The interface's side of the game frame: the view state the frame's camera and placement
// drawing follow, and the interface's drawing over the battlefield.
#pragma once

#include "game/widgets/frame_ui_services.h"

namespace ui {

// The view state as the interface keeps it: weapon view, free look, build cursor and ghost.
FrameUiState FrameUi_State();
// Makes the interface the frame's drawer of its overlays (null restores the defaults).
void FrameUi_Install();
void FrameUi_Uninstall();

}  // namespace ui
