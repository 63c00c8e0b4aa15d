#include "game/ui/interface_neighbours.h"

#include "renderer/include/prismara.h"

void Ui_DefaultReset2D() {
  prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetBlendMode(1);
  prs_SetZBufferMode(1);
  prs_SetZWrite(0);
  prs_SetTextMode(1);
}

ZW_SEAM_DEFINE(UiNeighbours, ZW_UI_NEIGHBOURS, UiNeighbours_Install)
