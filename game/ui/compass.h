// The compass in the top-right corner: the ring, a mark for every other player whose keep still
// stands, the wind arrows, the needle, the wind number and the four direction letters; and the
// placement screen's reduced form, turned by the castle's rotation.
#pragma once

#include <cstdint>

namespace ui {

// Centre of the compass by layout index.
int32_t Hud_CompassCentreX();
int32_t Hud_CompassCentreY();
// Radius of the player marks and of the letters.
int32_t Hud_CompassMarkRadius();
int32_t Hud_CompassLetterRadius();

void Hud_DrawCompass();
void Hud_DrawPlacementCompass();

}  // namespace ui
