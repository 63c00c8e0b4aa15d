// The head-up display's pieces that share the map sheet with the panel frames.
#pragma once

#include "tools/sampledata/canvas.h"

namespace sampledata {

// Draws the status icons, compass marks, plan frame, message bar, bar frames and group icons
// into the map sheet (small art: 256 x 256) or the large map sheet, around the panel pieces.
void DrawHudMapPieces(Canvas& c, bool large);

// Draws the head-up display's buttons of one level button sheet (slot 4 or 5), every frame.
void DrawHudButtons(Canvas& c, bool large, int slot);

}  // namespace sampledata
