/*
 * Saves the interface texture slots, lends them the level's sheets that exist, and puts the saved
 * handles back on destruction, even when nothing was lent, so scopes must nest.
 */
#include "game/ui/hud_art_scope.h"

#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"

namespace ui {

HudArtScope::HudArtScope(bool lend) {
  for (int i = 0; i < widgets::kHudArtSlots; ++i) {
    saved_[i] = widgets::g_InterfaceTextures[i];
    if (!lend) continue;
    if (TextureHandle art = Level_HudArt(i)) widgets::Art_PutSlot(i, art);
  }
}

HudArtScope::~HudArtScope() {
  for (int i = 0; i < widgets::kHudArtSlots; ++i) widgets::Art_PutSlot(i, saved_[i]);
}

}  // namespace ui
