// The placement screen's full-screen area: the pointer moves the cursor and its ghost over the
// own castle, a press starts turning, the release places, the right button cancels.
#pragma once

#include "game/core/input_window.h"
#include "game/widgets/widget_list.h"

namespace ui {

// The binding slot of the key that keeps the placement screen open for the next building.
constexpr int kMultiPlacementSlot = kKeyMultiPlacement;

void Hud_BuildPlacementArea();
int Placement_OnHover(UiWidget* widget);
int Placement_OnPress(UiWidget* widget);
int Placement_OnClick(UiWidget* widget);
void Placement_OnRightRelease();

// The castle cell under a world point of the player's castle for a candidate of the given
// size, kept on the grid.
void Placement_CellOfPoint(int player, int32_t hx, int32_t hz, int size, int* x, int* z);
// Whether the kind can be turned while it is placed.
bool Placement_IsTurnable(int kind);
// The turning arrow for the piece's rotation (0 up, 1 right, 2 down, 3 left), 40 pixels from
// the ghost's screen point (x, y) in the arrow's direction; drawn from the level's HUD sheets,
// cut by the wide sprite table or the 640 one as the frame chose for the sheets it loaded.
void Placement_DrawTurningArrow(int rotation, int x, int y, bool wideTable);

}  // namespace ui
