// The interface's shared art: the texture slots the screens' loaders fill, the menu fonts, and
// the two SpriteRect tables that cut pieces out of the slots (small art on screens 640 and 800
// wide and on every menu screen, large art from 1024 on).
#pragma once

#include <cstdint>

#include "renderer/include/prs_types.h"

namespace widgets {

constexpr int kInterfaceTextureSlots = 16;
constexpr int kSpriteRectCount = 186;

struct SpriteRect {
  int32_t slot;
  int32_t left, top, right, bottom;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};

// Filled by each screen's loader (the menus' art, or a match's) through the calls below; freed
// by whoever loaded them. Read it freely; write it only through these calls.
extern TextureHandle g_InterfaceTextures[kInterfaceTextureSlots];

// What the slots hold while the main menu's art is loaded; the menu screens keep its button
// sheets and load pictures of their own over the later slots.
enum MenuArtSlot : int {
  kMenuBackground = 0,
  kMenuButtons1 = 1,
  kMenuMap = 2,
  kMenuDragonLeft = 3,
  kMenuDragonRight = 4,
  kMenuButtons2 = 5,
  kMenuButtons3 = 6,
  kMenuStoneFrame = 7,
  kMenuSymbol = 8,  // the symbol of the popup's entry
  kMenuCoat = 9,    // the current profile's coat of arms
};

// What the slots hold in a match: the level's interface sheets.
enum HudArtSlot : int {
  kHudStoneFrame = 0,
  kHudMiddleFrame = 1,
  kHudMap = 2,
  kHudCompass = 3,  // the compass with the large art, the map with the small
  kHudButtons1 = 4,
  kHudButtons2 = 5,
  kHudMagicFrame = 6,
  kHudZeppelinFrame = 7,
  kHudArtSlots = 8,
};

// The menu's pages (the set-up screens, the lobby, the medals, records and high-score pages)
// load the fourth and fifth button sheets and their background over the later slots.
enum PageArtSlot : int {
  kPageButtons4 = 7,
  kPageButtons5 = 8,
  kPageBackground = 9,
};

// What the result screens load for themselves and the statistics page.
enum ResultArtSlot : int {
  kResultBackground = 0,  // the statistics background; the medal on the medal screen
  kResultPicture = 1,     // won or lost
  kResultButtons2 = 2,    // the map sheet on the medal screen
  kResultButtons3 = 3,
  kResultButtons5 = 4,
};

// A slot's texture taken out of it, the slot left empty (null when empty or outside the
// slots); the caller frees it the way it was loaded.
TextureHandle Art_TakeSlot(int slot);
// Stores a texture in a slot (outside the slots nothing is stored).
void Art_PutSlot(int slot, TextureHandle texture);
// Frees a slot's texture (as a texture, or as a memory texture) and empties the slot.
void Art_FreeSlot(int slot);
void Art_FreeMemorySlot(int slot);
// Frees the slot's texture, then loads the file into it.
void Art_LoadSlot(int slot, const char* name, uint32_t flags);

// The menu screens' fonts, each made over a font texture of its own.
struct MenuFonts {
  FontHandle large = nullptr;
  FontHandle medium = nullptr;
  FontHandle small = nullptr;
};
extern MenuFonts g_MenuFonts;
enum class MenuFont { kLarge, kMedium, kSmall };

// The interface character set every menu font is made over.
extern const char kInterfaceCharset[];

// Forgets every slot's texture and every menu font without freeing them (a fresh state after
// the renderer they came from is gone).
void Art_Forget();
// Frees a menu font and its texture.
void MenuFont_Free(MenuFont which);
// Frees a menu font, then makes it from a font picture (kerning or proportional cells) with the
// given spacing between glyphs.
void MenuFont_Load(MenuFont which, const char* file, bool kerning, int spacing);

// A record of the small or the large table; an unknown record is all zero.
const SpriteRect& Sprite_Small(int record);
const SpriteRect& Sprite_Large(int record);
// The table of the current screen width.
const SpriteRect& Sprite_ForScreen(int record);
bool Ui_LargeArt();
// The texture of a record's slot (null outside the slots).
TextureHandle Sprite_Texture(const SpriteRect& rect);

}  // namespace widgets
