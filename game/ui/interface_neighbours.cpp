#include "game/ui/interface_neighbours.h"

#include "game/ui/hud_layout.h"
#include "renderer/include/prismara.h"

void Ui_DefaultReset2D() {
  prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetBlendMode(1);
  prs_SetZBufferMode(1);
  prs_SetZWrite(0);
  if (ui::g_HudAssets.fonts[0]) prs_SetFont(ui::g_HudAssets.fonts[0]);
  prs_SetTextMode(1);
}

ZW_SEAM_DEFINE(UiNeighbours, ZW_UI_NEIGHBOURS, UiNeighbours_Install)

HudCameraOrbit* Ui_FallbackOrbit() {
  static HudCameraOrbit orbit;
  return &orbit;
}
