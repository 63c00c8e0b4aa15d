#include "game/ui/hud_art_scope.h"

#include "game/ui/interface_art.h"
#include "game/ui/interface_neighbours.h"

namespace ui {

HudArtScope::HudArtScope(bool lend) {
  for (int i = 0; i < 8; ++i) {
    saved_[i] = g_InterfaceTextures[i];
    if (!lend) continue;
    if (TextureHandle art = Level_HudArt(i)) g_InterfaceTextures[i] = art;
  }
}

HudArtScope::~HudArtScope() {
  for (int i = 0; i < 8; ++i) g_InterfaceTextures[i] = saved_[i];
}

bool Screen_IsMatchScreen(int type) {
  switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 10:
    case 11:
    case 16:
    case 17:
    case 18:
    case 21:
    case 22: return true;
    default: return false;
  }
}

}  // namespace ui
