/*
 * Supplies the fallback behaviour the interface uses while a neighbour has not installed its part,
 * and defines the four seams those calls go through.
 */
#include "game/widgets/interface_neighbours.h"

#include "game/widgets/hud_layout.h"
#include "renderer/include/prismara.h"

void Ui_DefaultReset2D() {
  prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetBlendMode(1);
  prs_SetZBufferMode(1);
  prs_SetZWrite(0);
  widgets::Hud_SetFont(0);
  prs_SetTextMode(1);
}

// The ramp is ignored and the index is clamped to 0-255. Index 64 gives red 255 and green 128;
// index 200 gives red 110 and green 255.
uint32_t Ui_DefaultHealthColour(int, int index) {
  const int i = index < 0 ? 0 : (index > 255 ? 255 : index);
  const uint32_t red = static_cast<uint32_t>(i < 128 ? 255 : (255 - i) * 2);
  const uint32_t green = static_cast<uint32_t>(i < 128 ? i * 2 : 255);
  return 0xFF000000u | red << 16 | green << 8 | 0x20u;
}

HudCameraOrbit* Ui_FallbackOrbit() {
  static HudCameraOrbit orbit;
  return &orbit;
}

ZW_SEAM_DEFINE(UiWorldNeighbours, ZW_UI_WORLD_NEIGHBOURS, UiWorldNeighbours_Install)
ZW_SEAM_DEFINE(UiFrontendNeighbours, ZW_UI_FRONTEND_NEIGHBOURS, UiFrontendNeighbours_Install)
ZW_SEAM_DEFINE(UiSoundNeighbours, ZW_UI_SOUND_NEIGHBOURS, UiSoundNeighbours_Install)
ZW_SEAM_DEFINE(UiSessionNeighbours, ZW_UI_SESSION_NEIGHBOURS, UiSessionNeighbours_Install)

void UiNeighbours_Install(UiNeighbours* neighbours) {
  // The one object converts to a different base for each seam; a null pointer stays null, so it
  // restores all four sets of defaults.
  UiWorldNeighbours_Install(neighbours);
  UiFrontendNeighbours_Install(neighbours);
  UiSoundNeighbours_Install(neighbours);
  UiSessionNeighbours_Install(neighbours);
}
