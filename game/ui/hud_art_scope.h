// The level's head-up display sheets lent to the interface texture slots 0-7 while the
// interface builds or draws a screen of the match. The menus own those slots between matches,
// so the level's sheets are put back out of them once the interface is done.
#pragma once

#include "renderer/include/prs_types.h"

namespace ui {

class HudArtScope {
 public:
  explicit HudArtScope(bool lend = true);
  ~HudArtScope();
  HudArtScope(const HudArtScope&) = delete;
  HudArtScope& operator=(const HudArtScope&) = delete;

 private:
  TextureHandle saved_[8];
};

}  // namespace ui
