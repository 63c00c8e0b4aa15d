/*
 * Supplies empty bodies, so calling these changes nothing and draws nothing.
 */
#include "game/ui/hud_pending.h"

namespace ui {

void Hud_UpdatePopupRows() {}
void Hud_DrawShopListLabels() {}
void Hud_DrawShopPanel() {}
void Hud_DrawOptionsPage() {}
void Tutorial_DrawScreen() {}

}  // namespace ui
