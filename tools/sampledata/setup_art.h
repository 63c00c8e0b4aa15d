// The set-up screens' pieces that share the main menu's button sheet with the popup's.
#pragma once

#include "tools/sampledata/canvas.h"

namespace sampledata {

// Draws the switch boxes, the minus and plus buttons with the value field between them, the
// preview frame and tab edges, the back button and the colour box into the 256 x 256 sheet.
void DrawSetupSheetPieces(Canvas& c);

}  // namespace sampledata
