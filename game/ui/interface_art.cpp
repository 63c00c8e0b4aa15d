/*
 * Holds the shared texture slots and finds the piece of a slot that belongs to a record number.
 * Short row lists are spread at compile time into two arrays indexed by record, Sprite_ForScreen
 * chooses between them by screen width, and Sprite_Texture turns the chosen rectangle's slot into
 * a handle.
 */
#include "game/ui/interface_art.h"

#include <array>

#include "game/core/display_modes.h"

namespace ui {

TextureHandle g_InterfaceTextures[kInterfaceTextureSlots] = {};
MenuFonts g_MenuFonts;

namespace {

// The rectangle is written as slot, left, top, right, bottom. Small record 40 is cut from slot 2
// and measures 24 - 13 = 11 by 24 - 12 = 12 pixels.
struct Row {
  int record;
  SpriteRect rect;
};

// The records the shared panels, the popup panel and the options lines use.
constexpr Row kSmallRows[] = {
    {39, {2, 13, 49, 56, 92}},  {40, {2, 13, 12, 24, 24}},   {41, {2, 37, 12, 49, 24}},
    {42, {2, 13, 36, 24, 48}},  {43, {2, 37, 36, 49, 48}},   {44, {2, 26, 13, 36, 22}},
    {45, {2, 26, 39, 36, 48}},  {46, {2, 14, 25, 19, 34}},   {47, {2, 44, 25, 50, 34}},
    {48, {2, 57, 49, 60, 52}},  {49, {2, 62, 49, 65, 52}},   {50, {2, 57, 54, 60, 57}},
    {51, {2, 62, 54, 65, 57}},  {52, {2, 60, 49, 60, 52}},   {53, {2, 57, 52, 60, 52}},
    {76, {0, 0, 0, 800, 600}},  {77, {1, 0, 0, 265, 38}},    {81, {1, 4, 152, 245, 218}},
    {82, {3, 0, 0, 152, 370}},  {83, {4, 0, 0, 152, 370}},   {84, {5, 0, 0, 204, 49}},
    {88, {5, 0, 196, 40, 229}}, {92, {5, 40, 196, 80, 229}}, {135, {6, 74, 0, 97, 26}},
    {136, {6, 97, 0, 100, 26}}, {137, {6, 100, 0, 123, 26}},
};
// Records from 76 on are listed only in the small table, so they have to be read with Sprite_Small
// at any width.
constexpr Row kLargeRows[] = {
    {39, {2, 20, 76, 64, 120}}, {40, {2, 20, 19, 40, 40}}, {41, {2, 58, 19, 78, 40}},
    {42, {2, 20, 57, 40, 76}},  {43, {2, 58, 57, 78, 76}}, {44, {2, 40, 20, 58, 38}},
    {45, {2, 40, 57, 58, 76}},  {46, {2, 20, 40, 40, 57}}, {47, {2, 58, 40, 78, 57}},
    {48, {2, 64, 76, 66, 78}},  {49, {2, 74, 76, 76, 78}}, {50, {2, 64, 86, 66, 88}},
    {51, {2, 74, 86, 76, 88}},  {52, {2, 69, 76, 71, 78}}, {53, {2, 64, 81, 66, 83}},
};

// Records without a row stay all zero. Because the tables are constexpr, a record number outside
// the array stops the build.
template <size_t N>
constexpr std::array<SpriteRect, kSpriteRectCount> Table(const Row (&rows)[N]) {
  std::array<SpriteRect, kSpriteRectCount> t{};
  for (const Row& r : rows) t[r.record] = r.rect;
  return t;
}

constexpr auto kSmall = Table(kSmallRows);
constexpr auto kLarge = Table(kLargeRows);
constexpr SpriteRect kNoRect{};

}  // namespace

const SpriteRect& Sprite_Small(int record) {
  return record >= 0 && record < kSpriteRectCount ? kSmall[record] : kNoRect;
}
const SpriteRect& Sprite_Large(int record) {
  return record >= 0 && record < kSpriteRectCount ? kLarge[record] : kNoRect;
}
bool Ui_LargeArt() { return g_Display.width >= 1024; }
const SpriteRect& Sprite_ForScreen(int record) {
  return Ui_LargeArt() ? Sprite_Large(record) : Sprite_Small(record);
}
// An all-zero rectangle names slot 0, so an unknown record gives that slot's texture and not null;
// its width and height are 0.
TextureHandle Sprite_Texture(const SpriteRect& rect) {
  return rect.slot >= 0 && rect.slot < kInterfaceTextureSlots ? g_InterfaceTextures[rect.slot]
                                                              : nullptr;
}

}  // namespace ui
