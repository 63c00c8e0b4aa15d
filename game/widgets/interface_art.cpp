/*
 * Maps record numbers to rectangles in the interface's texture sheets and keeps the handles of
 * those sheets and of the menu fonts. Two rectangle tables, one per art set, are built at compile
 * time from the panel rows and the shared button list. A drawer looks up a record for the current
 * screen, then gets the texture from the rectangle's slot, so the sheets loaded into the slots
 * must belong to the same art set. The slot functions and the menu font functions replace and
 * release the handles, and both groups leave null behind after a release.
 */
#include "game/widgets/interface_art.h"

#include <array>

#include "game/core/display_modes.h"
#include "game/widgets/hud_button_art.h"
#include "renderer/include/prismara.h"

namespace widgets {

TextureHandle g_InterfaceTextures[kInterfaceTextureSlots] = {};
MenuFonts g_MenuFonts;

// The escapes are single bytes above the ASCII range, so this list is not UTF-8 text. The last
// escape ends at the space, which is itself the final character of the set.
const char kInterfaceCharset[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,!?:;_+-*/=()[]<>\"'$%&#"
    "\xc4\xd6\xdc\xe4\xf6\xfc\xdf ";

namespace {

// Each menu font's texture is kept beside the font, so that MenuFont_Free can release the pair
// together.
struct MenuFontTextures {
  TextureHandle large = nullptr;
  TextureHandle medium = nullptr;
  TextureHandle small = nullptr;
};
MenuFontTextures g_MenuFontTextures;

FontHandle& FontOf(MenuFont which) {
  switch (which) {
    case MenuFont::kLarge: return g_MenuFonts.large;
    case MenuFont::kMedium: return g_MenuFonts.medium;
    case MenuFont::kSmall: break;
  }
  // The small font is returned after the switch so that every path yields a reference. TextureOf
  // must choose the same way, or a font would be paired with another font's texture.
  return g_MenuFonts.small;
}

TextureHandle& TextureOf(MenuFont which) {
  switch (which) {
    case MenuFont::kLarge: return g_MenuFontTextures.large;
    case MenuFont::kMedium: return g_MenuFontTextures.medium;
    case MenuFont::kSmall: break;
  }
  return g_MenuFontTextures.small;
}

// The record number stands in each row, so the rows need no order and may leave gaps.
struct Row {
  int record;
  SpriteRect rect;
};

// The records the shared panels, the popup panel and the options lines use.
constexpr Row kSmallRows[] = {
    // The head-up display's pieces.
    {0, {2, 125, 86, 147, 110}},
    {1, {2, 170, 86, 182, 110}},
    {2, {2, 147, 86, 170, 104}},
    {3, {2, 0, 0, 125, 126}},
    {4, {1, 0, 0, 145, 118}},
    {5, {1, 145, 0, 290, 118}},
    {6, {1, 94, 120, 188, 250}},
    {7, {1, 0, 120, 94, 250}},
    {11, {2, 125, 0, 211, 86}},
    {12, {2, 212, 0, 229, 21}},
    {20, {1, 220, 180, 231, 192}},
    {22, {4, 0, 160, 109, 172}},
    {23, {4, 0, 184, 109, 185}},
    {25, {2, 48, 12, 69, 36}},
    {26, {2, 70, 12, 70, 36}},
    {27, {2, 71, 12, 90, 36}},
    {28, {2, 90, 12, 106, 25}},
    {37, {1, 292, 210, 294, 228}},
    {54, {2, 57, 83, 72, 96}},
    {55, {2, 57, 96, 70, 106}},
    {56, {2, 57, 57, 72, 70}},
    {57, {2, 57, 70, 67, 82}},
    {67, {4, 106, 172, 112, 177}},
    {68, {5, 0, 0, 140, 22}},
    {69, {3, 211, 20, 240, 50}},
    {103, {7, 0, 0, 94, 130}},
    {104, {2, 0, 126, 120, 150}},
    {105, {2, 0, 150, 120, 174}},
    {106, {2, 90, 78, 105, 90}},
    {168, {6, 0, 0, 94, 130}},
    {172, {2, 215, 51, 232, 72}},
    {178, {4, 0, 190, 12, 202}},
    {179, {4, 12, 190, 24, 202}},
    {180, {4, 24, 190, 36, 202}},
    {181, {4, 36, 190, 48, 202}},
    {182, {4, 48, 190, 60, 202}},
    {183, {4, 60, 190, 72, 202}},
    {184, {4, 72, 190, 84, 202}},
    {185, {4, 84, 190, 96, 202}},
    {39, {2, 13, 49, 56, 92}},
    {40, {2, 13, 12, 24, 24}},
    {41, {2, 37, 12, 49, 24}},
    {42, {2, 13, 36, 24, 48}},
    {43, {2, 37, 36, 49, 48}},
    {44, {2, 26, 13, 36, 22}},
    {45, {2, 26, 39, 36, 48}},
    {46, {2, 14, 25, 19, 34}},
    {47, {2, 44, 25, 50, 34}},
    {48, {2, 57, 49, 60, 52}},
    {49, {2, 62, 49, 65, 52}},
    {50, {2, 57, 54, 60, 57}},
    {51, {2, 62, 54, 65, 57}},
    {52, {2, 60, 49, 60, 52}},
    {53, {2, 57, 52, 60, 52}},
    {76, {0, 0, 0, 800, 600}},
    {77, {1, 0, 0, 265, 38}},
    {81, {1, 4, 152, 245, 218}},
    {82, {3, 0, 0, 152, 370}},
    {83, {4, 0, 0, 152, 370}},
    {84, {5, 0, 0, 204, 49}},
    {88, {5, 0, 196, 40, 229}},
    {92, {5, 40, 196, 80, 229}},
    {135, {6, 74, 0, 97, 26}},
    {136, {6, 97, 0, 100, 26}},
    {137, {6, 100, 0, 123, 26}},
    // The placement screen's turning arrows, by the piece's rotation.
    {58, {4, 0, 0, 24, 24}},
    {59, {4, 24, 0, 48, 24}},
    {60, {4, 48, 0, 72, 24}},
    {61, {4, 72, 0, 96, 24}},
};
// Records are numbered as in the small rows, but slots and pixels differ: record 0 lies in slot 2
// there and in slot 3 here. Some records, such as 76, have a small row only.
constexpr Row kLargeRows[] = {
    // The head-up display's pieces.
    {0, {3, 0, 137, 40, 173}},      {1, {3, 75, 137, 94, 170}},    {2, {3, 40, 137, 75, 164}},
    {3, {2, 0, 0, 205, 207}},       {4, {1, 0, 0, 232, 195}},      {5, {1, 232, 0, 462, 195}},
    {6, {1, 150, 195, 300, 406}},   {7, {1, 0, 195, 150, 406}},    {11, {3, 0, 0, 136, 137}},
    {12, {3, 137, 0, 163, 30}},     {20, {1, 352, 287, 370, 307}}, {22, {2, 0, 218, 172, 236}},
    {23, {2, 0, 208, 172, 210}},    {25, {2, 78, 19, 109, 56}},    {26, {2, 109, 19, 109, 56}},
    {27, {2, 110, 19, 141, 56}},    {28, {1, 25, 428, 52, 448}},   {37, {1, 464, 339, 464, 365}},
    {54, {1, 0, 408, 25, 430}},     {55, {1, 0, 430, 22, 445}},    {56, {1, 0, 445, 25, 466}},
    {57, {1, 0, 466, 16, 485}},     {67, {2, 0, 210, 8, 218}},     {68, {5, 0, 0, 208, 33}},
    {69, {3, 137, 30, 181, 74}},    {103, {7, 0, 0, 150, 211}},    {104, {3, 0, 173, 192, 211}},
    {105, {3, 0, 211, 192, 249}},   {106, {1, 0, 485, 22, 505}},   {168, {6, 0, 0, 150, 211}},
    {172, {3, 136, 111, 169, 145}}, {178, {4, 0, 0, 20, 20}},      {179, {4, 20, 0, 40, 20}},
    {180, {4, 40, 0, 60, 20}},      {181, {4, 60, 0, 80, 20}},     {182, {4, 80, 0, 100, 20}},
    {183, {4, 100, 0, 120, 20}},    {184, {4, 120, 0, 140, 20}},   {185, {4, 140, 0, 160, 20}},
    {39, {2, 20, 76, 64, 120}},     {40, {2, 20, 19, 40, 40}},     {41, {2, 58, 19, 78, 40}},
    {42, {2, 20, 57, 40, 76}},      {43, {2, 58, 57, 78, 76}},     {44, {2, 40, 20, 58, 38}},
    {45, {2, 40, 57, 58, 76}},      {46, {2, 20, 40, 40, 57}},     {47, {2, 58, 40, 78, 57}},
    {48, {2, 64, 76, 66, 78}},      {49, {2, 74, 76, 76, 78}},     {50, {2, 64, 86, 66, 88}},
    {51, {2, 74, 86, 76, 88}},      {52, {2, 69, 76, 71, 78}},     {53, {2, 64, 81, 66, 83}},
    {58, {4, 0, 200, 32, 232}},     {59, {4, 32, 200, 64, 232}},   {60, {4, 64, 200, 96, 232}},
    {61, {4, 96, 200, 128, 232}},
};

constexpr SpriteRect FromButtonArt(const ButtonArtRect& r) {
  return SpriteRect{r.slot, r.left, r.top, r.right, r.bottom};
}

// The panels' records, then the buttons' of the level's button sheets.
template <size_t N>
constexpr std::array<SpriteRect, kSpriteRectCount> Table(const Row (&rows)[N], bool large) {
  // Records named by neither list keep the default rectangle. A record number outside the table
  // fails the build, because both tables are constant expressions.
  std::array<SpriteRect, kSpriteRectCount> t{};
  for (const Row& r : rows) t[r.record] = r.rect;
  // The buttons are written last, so a button replaces a panel row with the same record number.
  for (const ButtonArt& b : kButtonArt) t[b.record] = FromButtonArt(large ? b.large : b.small);
  return t;
}

constexpr auto kSmall = Table(kSmallRows, false);
constexpr auto kLarge = Table(kLargeRows, true);
constexpr SpriteRect kNoRect{};

}  // namespace

const SpriteRect& Sprite_Small(int record) {
  // A bad record number yields the shared empty rectangle. The reference points to constant static
  // data, so it stays valid however long a caller keeps it.
  return record >= 0 && record < kSpriteRectCount ? kSmall[record] : kNoRect;
}
const SpriteRect& Sprite_Large(int record) {
  return record >= 0 && record < kSpriteRectCount ? kLarge[record] : kNoRect;
}
// The width is tested at each call, so after a mode change the rectangles switch sets at once,
// while the slots keep their textures until they are loaded again.
bool Ui_LargeArt() { return g_Display.width >= 1024; }
const SpriteRect& Sprite_ForScreen(int record) {
  return Ui_LargeArt() ? Sprite_Large(record) : Sprite_Small(record);
}
TextureHandle Sprite_Texture(const SpriteRect& rect) {
  // Null means a slot outside the table or one that holds no texture.
  return rect.slot >= 0 && rect.slot < kInterfaceTextureSlots ? g_InterfaceTextures[rect.slot]
                                                              : nullptr;
}

TextureHandle Art_TakeSlot(int slot) {
  if (slot < 0 || slot >= kInterfaceTextureSlots) return nullptr;
  const TextureHandle texture = g_InterfaceTextures[slot];
  // The slot is emptied before the handle is handed out, so the caller becomes its sole holder
  // here and a second take returns null.
  g_InterfaceTextures[slot] = nullptr;
  return texture;
}

void Art_PutSlot(int slot, TextureHandle texture) {
  // The old handle is overwritten without being released, so free or take it first. With a bad
  // slot nothing is stored and the texture stays with the caller.
  if (slot >= 0 && slot < kInterfaceTextureSlots) g_InterfaceTextures[slot] = texture;
}

void Art_FreeSlot(int slot) {
  // Taking the handle first means that a repeated call finds an empty slot and does nothing.
  if (TextureHandle texture = Art_TakeSlot(slot)) prs_FreeTexture(texture);
}

void Art_FreeMemorySlot(int slot) {
  if (TextureHandle texture = Art_TakeSlot(slot)) prs_FreeMemoryTexture(texture);
}

void Art_LoadSlot(int slot, const char* name, uint32_t flags) {
  // The old texture goes before the new one is loaded, so the two are not held at the same time.
  // If the load returns null, the slot is simply left empty.
  Art_FreeSlot(slot);
  Art_PutSlot(slot, prs_LoadMemoryTexture(name, flags));
}

void Art_Forget() {
  // The handles are dropped without being released. Call this only when the textures and fonts are
  // already gone or are released elsewhere, since afterwards nothing here can free them.
  for (TextureHandle& slot : g_InterfaceTextures) slot = nullptr;
  g_MenuFonts = MenuFonts{};
  g_MenuFontTextures = MenuFontTextures{};
}

void MenuFont_Free(MenuFont which) {
  FontHandle& font = FontOf(which);
  // The font was created from the texture, so it is released first. Both entries are then cleared
  // through their references, which makes a second call harmless.
  if (font) prs_FreeFont(font);
  font = nullptr;
  TextureHandle& texture = TextureOf(which);
  if (texture) prs_FreeTexture(texture);
  texture = nullptr;
}

void MenuFont_Load(MenuFont which, const char* file, bool kerning, int spacing) {
  // Frees the previous pair first, since the assignments below would otherwise overwrite its
  // handles and lose them.
  MenuFont_Free(which);
  TextureHandle& texture = TextureOf(which);
  // The texture is stored before the font is created, because the font is built from it and
  // MenuFont_Free later looks for it there.
  texture = prs_LoadMemoryTexture(file, 0x1000003u);
  FontOf(which) =
      kerning ? prs_MemoryFont_CreateKerning(kInterfaceCharset, texture, 20, 20, spacing, 7)
              : prs_MemoryFont_CreateProportional(kInterfaceCharset, texture, 18, 20, spacing, 7);
}

}  // namespace widgets
