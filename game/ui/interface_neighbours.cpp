/*
 * Provides the plain 2D render state and installs the interface's neighbours. UiNeighbours_Install
 * hands one object to all four groups, so they change together, while each group can also be
 * installed alone.
 */
#include "game/ui/interface_neighbours.h"

#include "game/ui/hud_layout.h"
#include "renderer/include/prismara.h"

void Ui_DefaultReset2D() {
  prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetBlendMode(1);
  prs_SetZBufferMode(1);
  prs_SetZWrite(0);
  // Before the fonts are loaded the current font is left as it is.
  if (ui::g_HudAssets.fonts[0]) prs_SetFont(ui::g_HudAssets.fonts[0]);
  prs_SetTextMode(1);
}

HudCameraOrbit* Ui_FallbackOrbit() {
  // One orbit shared by all callers, which stays valid until the program ends.
  static HudCameraOrbit orbit;
  return &orbit;
}

ZW_SEAM_DEFINE(UiWorldNeighbours, ZW_UI_WORLD_NEIGHBOURS, UiWorldNeighbours_Install)
ZW_SEAM_DEFINE(UiFrontendNeighbours, ZW_UI_FRONTEND_NEIGHBOURS, UiFrontendNeighbours_Install)
ZW_SEAM_DEFINE(UiSoundNeighbours, ZW_UI_SOUND_NEIGHBOURS, UiSoundNeighbours_Install)
ZW_SEAM_DEFINE(UiSessionNeighbours, ZW_UI_SESSION_NEIGHBOURS, UiSessionNeighbours_Install)

void UiNeighbours_Install(UiNeighbours* neighbours) {
  UiWorldNeighbours_Install(neighbours);
  UiFrontendNeighbours_Install(neighbours);
  UiSoundNeighbours_Install(neighbours);
  UiSessionNeighbours_Install(neighbours);
}
