// The description panel of the in-game shops (the building, weapon, spell, research and
// send-gold popups): the hovered row's title, price, owned count, description and turning
// preview, with a warning when the row cannot be bought.
#pragma once

namespace ui {

// Whether a popup is one of the shops the panel describes.
bool Shop_IsShopPopup(int popup);
// The number the price line shows for the popup's item.
int Shop_Price(int popup, int item);
// The owned count line's number; -1 for the popups that show none.
int Shop_OwnedCount(int popup, int item);

void Hud_DrawShopPanel();

}  // namespace ui
