/*
 * Backs the screens' neighbour seams and supplies the menu fonts that stand in for the level's.
 */
#include "game/widgets/screen_neighbours.h"

#include "game/widgets/interface_art.h"

FontHandle Ui_MenuPlainFont() { return widgets::g_MenuFonts.small; }
FontHandle Ui_MenuOutlinedFont() { return widgets::g_MenuFonts.medium; }

ZW_SEAM_DEFINE(ScreenSoundNeighbours, ZW_SCREEN_SOUND_NEIGHBOURS, ScreenSoundNeighbours_Install)
ZW_SEAM_DEFINE(ScreenWorldNeighbours, ZW_SCREEN_WORLD_NEIGHBOURS, ScreenWorldNeighbours_Install)

void ScreenNeighbours_Install(ScreenNeighbours* neighbours) {
  // The one pointer converts to each base class, so null resets both parts.
  ScreenSoundNeighbours_Install(neighbours);
  ScreenWorldNeighbours_Install(neighbours);
}
