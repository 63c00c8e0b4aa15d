// The interface's shared art: the texture slots the screens' loaders fill, the menu fonts, and
// the two SpriteRect tables that cut pieces out of the slots (small art on screens 640 and 800
// wide and on every menu screen, large art from 1024 on).
#pragma once

#include <cstdint>

#include "renderer/include/prs_types.h"

namespace ui {

constexpr int kInterfaceTextureSlots = 16;
constexpr int kSpriteRectCount = 186;

struct SpriteRect {
  int32_t slot;
  int32_t left, top, right, bottom;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};

// Filled by each screen's loader (the menus' art, or a match's); freed by whoever loaded them.
extern TextureHandle g_InterfaceTextures[kInterfaceTextureSlots];

// The menu screens' fonts.
struct MenuFonts {
  FontHandle large = nullptr;
  FontHandle medium = nullptr;
  FontHandle small = nullptr;
};
extern MenuFonts g_MenuFonts;

// A record of the small or the large table; an unknown record is all zero.
const SpriteRect& Sprite_Small(int record);
const SpriteRect& Sprite_Large(int record);
// The table of the current screen width.
const SpriteRect& Sprite_ForScreen(int record);
bool Ui_LargeArt();
// The texture of a record's slot (null outside the slots).
TextureHandle Sprite_Texture(const SpriteRect& rect);

}  // namespace ui
