// Where the head-up display's buttons lie in the level's button sheets (slot 4 the small
// buttons, slot 5 the wide ones), in both art sets. Each record is the button's normal frame;
// the hovered, pressed and disabled frames follow below it, one button height apart. Shared
// with the sample data, which draws the buttons at these places.
#pragma once

#include <cstdint>

namespace widgets {

// What a button shows, for the sample art.
enum class ButtonSymbol : uint8_t {
  kPlate,   // an empty plate; its label is drawn over it
  kTarget,  // the fire button
  kLeft,
  kRight,
  kUp,
  kDown,
  kMinus,
  kPlus,
  kGrip,  // the aiming drag handles
};

struct ButtonArtRect {
  int32_t slot, left, top, right, bottom;
};

struct ButtonArt {
  int record;
  ButtonSymbol symbol;
  ButtonArtRect small, large;
};

inline constexpr int kButtonArtFrames = 4;

inline constexpr ButtonArt kButtonArt[] = {
    {8, ButtonSymbol::kMinus, {4, 214, 96, 230, 112}, {4, 210, 24, 235, 49}},     // tax down
    {9, ButtonSymbol::kPlus, {4, 230, 96, 246, 112}, {4, 210, 124, 235, 149}},    // tax up
    {10, ButtonSymbol::kPlate, {5, 0, 176, 129, 197}, {5, 0, 264, 208, 297}},     // side column
    {13, ButtonSymbol::kTarget, {4, 128, 0, 154, 26}, {4, 0, 24, 44, 68}},        // fire
    {14, ButtonSymbol::kLeft, {4, 182, 0, 198, 24}, {4, 44, 24, 68, 62}},         // heading +
    {15, ButtonSymbol::kRight, {4, 198, 0, 214, 24}, {4, 68, 24, 92, 62}},        // heading -
    {16, ButtonSymbol::kUp, {4, 154, 0, 180, 16}, {4, 146, 24, 184, 48}},         // raise
    {17, ButtonSymbol::kDown, {4, 154, 64, 182, 80}, {4, 146, 120, 184, 144}},    // lower
    {18, ButtonSymbol::kLeft, {4, 182, 96, 198, 112}, {4, 184, 24, 210, 48}},     // weapon back
    {19, ButtonSymbol::kRight, {4, 198, 96, 214, 112}, {4, 184, 120, 210, 144}},  // weapon on
    {21, ButtonSymbol::kPlate, {5, 0, 260, 120, 280}, {5, 0, 396, 192, 429}},     // context
    {24, ButtonSymbol::kGrip, {4, 160, 160, 196, 176}, {4, 257, 24, 313, 50}},    // drag handle
    {36, ButtonSymbol::kMinus, {4, 128, 104, 142, 118}, {4, 235, 24, 257, 46}},   // step down
    {38, ButtonSymbol::kPlus, {4, 128, 160, 142, 174}, {4, 235, 112, 257, 134}},  // step up
    {66, ButtonSymbol::kPlate, {5, 0, 88, 140, 110}, {5, 0, 132, 208, 165}},      // weapon bar
    {169, ButtonSymbol::kLeft, {4, 214, 0, 230, 24}, {4, 92, 24, 119, 62}},       // target back
    {170, ButtonSymbol::kRight, {4, 230, 0, 246, 24}, {4, 119, 24, 146, 62}},     // target on
};

// The sheets' sizes, big enough for every frame of every button above.
inline constexpr int kButtonSheetSmall[2][2] = {{256, 224}, {140, 340}};  // slot 4, slot 5
inline constexpr int kButtonSheetLarge[2][2] = {{320, 232}, {208, 528}};

}  // namespace widgets
