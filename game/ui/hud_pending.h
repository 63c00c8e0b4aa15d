// The head-up display's pieces that are drawn by screens not built yet: the popup rows and shop
// list, the shop panel, the options page and the tutorial screen. Until those
// screens exist they draw nothing.
#pragma once

namespace ui {

void Hud_UpdatePopupRows();
void Hud_DrawShopListLabels();
void Hud_DrawShopPanel();
void Hud_DrawOptionsPage();
void Tutorial_DrawScreen();

}  // namespace ui
