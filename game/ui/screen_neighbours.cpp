/*
 * Returns the small menu font as plain and the medium one as outlined.
 */
#include "game/ui/screen_neighbours.h"

#include "game/ui/interface_art.h"

FontHandle Ui_MenuPlainFont() { return ui::g_MenuFonts.small; }
FontHandle Ui_MenuOutlinedFont() { return ui::g_MenuFonts.medium; }

ZW_SEAM_DEFINE(ScreenNeighbours, ZW_SCREEN_NEIGHBOURS, ScreenNeighbours_Install)
