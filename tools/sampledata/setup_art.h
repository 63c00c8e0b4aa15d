// The set-up screens' pieces that share the main menu's button sheet with the popup's.
#pragma once

#include "tools/sampledata/canvas.h"

namespace sampledata {

// The normal (0), hover (1), pressed (2) and disabled (3) look of a piece of the given colour.
uint32_t SetupPieceLook(uint32_t base, int state);

// Draws the switch boxes, the minus and plus buttons with the value field between them, the
// preview frame and tab edges, the back button and the colour box into the 256 x 256 sheet.
void DrawSetupSheetPieces(Canvas& c);

// The large start button in its four states (109 x 64 each, stacked) at the left of a 128 x 256
// picture. Its sheet is shared with the medal screens, whose pieces lie to the right of it.
Canvas SetupStartSheet();

}  // namespace sampledata
