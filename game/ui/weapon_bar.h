// The weapon bar at the left screen edge: one button per weapon of the local player (at most
// eight, and never more than its weapon limit), empty places up to the limit, the slide in and
// out under the pointer, and the labels with each weapon's reload or way to its target.
#pragma once

#include <cstdint>

struct UiWidget;

namespace ui {

constexpr int kWeaponBarButtons = 8;

// A sliding column: state 0 closed, 1 opening, 2 open, 3 closing; milliseconds in the state.
struct SlideState {
  int32_t state = 0;
  int32_t time = 0;
};

// The bar's buttons as the castle screens build them, and the column the pointer test uses.
struct WeaponBarSlots {
  UiWidget* buttons[kWeaponBarButtons] = {};
  uint8_t hidden[kWeaponBarButtons] = {};
  int32_t columnX = 0, columnY = 0, columnWidth = 0, columnHeight = 0;
  SlideState slide;
  // Set by the screen builder: the widget list the buttons belong to; they are forgotten once
  // that list is gone.
  bool built = false;
  uint32_t generation = 0;
};
extern WeaponBarSlots g_WeaponBar;
// Hands the bar's freshly built buttons and column to the bar's update and labels.
void WeaponBar_Adopt(UiWidget* const (&buttons)[kWeaponBarButtons], int32_t columnY,
                     int32_t columnWidth, int32_t columnHeight);

// The number of places the bar offers: the weapon limit, at most eight.
int WeaponBar_Places(int weaponLimit);
// x of button i at a time of the opening (from hidden to open) or closing slide.
int32_t Slide_Opening(int i, int32_t time, int32_t openX, int32_t hiddenX, int32_t travel);
int32_t Slide_Closing(int i, int32_t time, int32_t openX, int32_t hiddenX, int32_t travel);
void Hud_UpdateWeaponBar();
void Hud_DrawWeaponBarLabels();

// The length of a reload bar of full length L for a counter and span.
int32_t WeaponBar_ReloadLength(int32_t length, int32_t counter, int32_t span);

}  // namespace ui
