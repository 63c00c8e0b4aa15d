// The head-up display's pieces that share the map sheet with the panel frames.
#pragma once

#include "tools/sampledata/canvas.h"

namespace sampledata {

// Draws the status icons, compass marks, plan frame, message bar, bar frames and group icons
// into the map sheet (small art: 256 x 256) or the large map sheet, around the panel pieces.
void DrawHudMapPieces(Canvas& c, bool large);

// Draws the head-up display's buttons of one level button sheet (slot 4 or 5), every frame.
void DrawHudButtons(Canvas& c, bool large, int slot);

// The tax plate's coin, centred on (cx, cy).
void DrawTaxCoin(Canvas& c, int cx, int cy, int r);

// The icon of maintenance group 0-4 (keep, walls and towers, workshops, economy, weapons) in
// the box (l, t)-(r, b).
void DrawGroupIcon(Canvas& c, int group, int l, int t, int r, int b);

// The placement screen's turning arrow for rotation 0-3 (up, right, down, left) in the square
// of `size` pixels at (l, t).
void DrawTurningArrow(Canvas& c, int rotation, int l, int t, int size);

}  // namespace sampledata
