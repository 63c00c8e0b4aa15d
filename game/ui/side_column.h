// The side column at the right screen edge: ten buttons (game menu, send gold, game info,
// spells, research, maintenance, weapons, pieces, aiming view, castle view) made usable or not
// by the match's rules every frame, slid in under the pointer, and their labels.
#pragma once

#include <cstdint>

#include "game/ui/weapon_bar.h"

namespace ui {

constexpr int kSideButtons = 10;
constexpr int32_t kFirstSideButton = 1100;

struct SideColumn {
  int32_t columnY = 0, columnHeight = 0;  // set by the castle screens' builder
  int32_t columnX = 0, columnWidth = 0;   // follow the slide
  SlideState slide;
};
extern SideColumn g_SideColumn;

// Whether side button i (0-9) is unusable now.
bool SideButton_Disabled(int i);
// Whether a Disabled button's label is hidden because the level does not offer its feature.
bool SideButton_LabelHidden(int i);

// The column as the castle screens build it: closed, its pointer rectangle at the right edge.
void SideColumn_Adopt(int32_t x, int32_t y, int32_t width, int32_t height);

void Hud_UpdateSideButtons();
void Hud_DrawSideButtonLabels();

}  // namespace ui
