/*
 * Runs the weapon column that slides in from the left edge. Hud_UpdateWeaponBar walks the local
 * player's linked weapon list, gives each button a weapon slot and moves the buttons;
 * Hud_DrawWeaponBarLabels walks the same list in the same order and draws reload bars and names at
 * the buttons' positions. WeaponBar_Adopt has to supply the buttons first. Both passes compare
 * list generations before using the button pointers, because clearing the widget list invalidates
 * them.
 */
#include "game/ui/weapon_bar.h"

#include <cstdio>

#include "game/core/game_clock.h"
#include "game/core/input_window.h"
#include "game/core/ui_services.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/ui/aiming_panel.h"
#include "game/ui/popup_rows.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace ui {

WeaponBarSlots g_WeaponBar;

namespace {

// Milliseconds for a whole slide. Button i finishes at 16 * i + 256, so button 9 ends exactly at
// 400 and later ones would be cut short.
constexpr int32_t kSlideEnd = 400;

bool Inside(const WeaponBarSlots& b, int32_t x, int32_t y) {
  return x >= b.columnX && x < b.columnX + b.columnWidth && y >= b.columnY &&
         y < b.columnY + b.columnHeight;
}

// States are 0 hidden, 1 opening, 2 open and 3 closing. The mouse is consulted only in the two
// resting states and only while the left button is up, so a slide once begun runs to its end and a
// held button keeps the column as it is.
void Slide(WeaponBarSlots& b, int places) {
  const bool large = widgets::Ui_LargeArt();
  const int32_t openWidth = large ? 208 : 140;
  const int32_t hiddenX = large ? -181 : -113;
  const int32_t travel = large ? 182 : 82;
  SlideState& s = b.slide;
  // Truncated to whole milliseconds: a frame of 0.0167 s adds 16. The time also grows at rest,
  // which is why each slide starts by zeroing it.
  s.time += static_cast<int32_t>(g_Clock.frameSeconds * 1000.0f);
  if ((s.state == 0 || s.state == 2) && !Input_LeftButtonHeld()) {
    const bool in = Inside(b, g_UiMouse.x, g_UiMouse.y);
    if (s.state == 0 && in) {
      s.state = 1;
      s.time = 0;
    } else if (s.state == 2 && !in) {
      s.state = 3;
      s.time = 0;
    }
  }
  if (s.state == 1 && s.time >= kSlideEnd) s.state = 2;
  if (s.state == 3 && s.time >= kSlideEnd) s.state = 0;
  for (int i = 0; i < places; ++i) {
    UiWidget* w = b.buttons[i];
    if (!w) continue;
    switch (s.state) {
      case 0: w->x = hiddenX; break;
      case 1: w->x = Slide_Opening(i, s.time, 0, hiddenX, travel); break;
      case 2: w->x = 0; break;
      default: w->x = Slide_Closing(i, s.time, 0, hiddenX, travel); break;
    }
  }
  b.columnX = 0;
  // The hover area is wide only when fully open. Otherwise it is a strip at the edge, 208 - 182 =
  // 26 pixels with large art and 140 - 82 = 58 with small. The next frame's hover test uses it.
  b.columnWidth = s.state == 2 ? openWidth : openWidth - travel;
}

}  // namespace

int WeaponBar_Places(int weaponLimit) {
  if (weaponLimit < 0) return 0;
  return weaponLimit > kWeaponBarButtons ? kWeaponBarButtons : weaponLimit;
}

// Each button starts 16 ms after the one before and moves for 256 ms. Button 2 stays hidden until
// 32 ms, then its sine argument climbs from 0 in steps of 4 per millisecond, and from 288 ms it
// rests at openX. The shift by 12 divides the product by 4096.
int32_t Slide_Opening(int i, int32_t time, int32_t openX, int32_t hiddenX, int32_t travel) {
  if (time >= kSlideEnd) return openX;
  if (time < 16 * i) return hiddenX;
  if (time >= 16 * i + 256) return openX;
  return hiddenX + (Math_Sin((time - 16 * i) * 4) * travel >> 12);
}

// Mirrors the opening with the same stagger, but the sine argument falls from 1024: button 2 has
// 1024 at 32 ms and 512 at 160 ms.
int32_t Slide_Closing(int i, int32_t time, int32_t openX, int32_t hiddenX, int32_t travel) {
  if (time >= kSlideEnd) return hiddenX;
  if (time < 16 * i) return openX;
  if (time >= 16 * i + 256) return hiddenX;
  return hiddenX + (Math_Sin(1024 + (16 * i - time) * 4) * travel >> 12);
}

// A counter of 0 gives the full bar, and a larger one shortens it. Length 106 with counter 30 of
// span 120 gives 106 - 26 = 80. A span of 0 is caught before the division, and a counter beyond
// the span is held at 0.
int32_t WeaponBar_ReloadLength(int32_t length, int32_t counter, int32_t span) {
  if (counter <= 0) return length;
  if (span <= 0) return 0;
  const int32_t l = length - length * counter / span;
  return l < 0 ? 0 : l;
}

void WeaponBar_Adopt(UiWidget* const (&buttons)[kWeaponBarButtons], int32_t columnY,
                     int32_t columnWidth, int32_t columnHeight) {
  WeaponBarSlots& b = g_WeaponBar;
  // Also resets the slide to its start. The array comes in by reference, so it must not be
  // g_WeaponBar.buttons itself, which this line empties before the copy.
  b = WeaponBarSlots{};
  for (int i = 0; i < kWeaponBarButtons; ++i) {
    b.buttons[i] = buttons[i];
    b.hidden[i] = 1;
  }
  b.columnY = columnY;
  b.columnWidth = columnWidth;
  b.columnHeight = columnHeight;
  b.built = true;
  b.generation = g_WidgetList.generation;
}

namespace {

// Buttons of a list that has since been cleared are never touched.
void ForgetStaleButtons(WeaponBarSlots& b) {
  if (!b.built || b.generation == g_WidgetList.generation) return;
  for (UiWidget*& w : b.buttons) w = nullptr;
  b.built = false;
}

}  // namespace

void Hud_UpdateWeaponBar() {
  WeaponBarSlots& b = g_WeaponBar;
  ForgetStaleButtons(b);
  const PlayerRecord& r = g_Players[g_Sim.localPlayer & 3];
  // Never more places than the bar has buttons, whatever the limit says.
  const int places = WeaponBar_Places(r.weaponLimit);
  int n = 0;
  int steps = 0;
  // The walk ends at the first index outside the slots. The step count bounds it as well, so a
  // list that loops back on itself cannot hang the frame.
  for (uint8_t i = r.weaponHead; i < kWeaponSlots && steps < kWeaponSlots; i = r.weapons[i].next) {
    ++steps;
    // Carriers take no place on the bar, so the weapons after them move up.
    if (PlacementKind(r.weapons[i].placement) == kinds::kCarrier) continue;
    if (n >= places) break;
    if (UiWidget* w = b.buttons[n]) {
      w->id = i;
      // Only the disabled state is lifted; a hovered or pressed button keeps its state from frame
      // to frame.
      if (w->state == kWidgetDisabled) w->state = kWidgetNormal;
    }
    b.hidden[n] = 0;
    ++n;
  }
  // Buttons without a weapon are disabled, and those beyond the player's places become plain hot
  // areas too.
  for (int k = n; k < kWeaponBarButtons; ++k) {
    b.hidden[k] = 1;
    UiWidget* w = b.buttons[k];
    if (!w) continue;
    w->state = kWidgetDisabled;
    if (k >= places) w->kind = kWidgetHotArea;
  }
  Slide(b, places);
}

void Hud_DrawWeaponBarLabels() {
  static constexpr widgets::LayoutTable kLength = {106, 106, 172, 172, 172, 172};
  const bool large = widgets::Ui_LargeArt();
  const int32_t L = widgets::Hud_Pick(kLength);
  const int32_t barDx = large ? 6 : 5, barDy = large ? 7 : 4, barH = large ? 18 : 12;
  const int w = g_Sim.localPlayer & 3;
  const PlayerRecord& r = g_Players[w];
  const widgets::SpriteRect& ready = widgets::Sprite_ForScreen(67);
  ForgetStaleButtons(g_WeaponBar);
  int n = 0;
  int steps = 0;
  for (uint8_t i = r.weaponHead; i < kWeaponSlots && steps < kWeaponSlots; i = r.weapons[i].next) {
    ++steps;
    const WeaponSlot& s = r.weapons[i];
    const int kind = PlacementKind(s.placement);
    if (kind == kinds::kCarrier) continue;
    if (n >= kWeaponBarButtons) break;
    // The place is counted before the null check, so a missing button still uses up its weapon and
    // the later labels stay beside the right buttons.
    const UiWidget* button = g_WeaponBar.buttons[n++];
    if (!button) continue;
    const int32_t bx = button->x, by = button->y;
    bool full;
    int32_t length;
    if (kind == kinds::kZeppelin) {
      full = (s.unitWord & 0xF000) == 0 || (s.unitWord & 0x1000) != 0;
      // Working in eighths keeps the squares small; the 8 is multiplied back below. At a distance
      // of 32000 along x, dx is 4000 and a bar of 106 shrinks by 4000 * 8 * 106 / 64000 = 53.
      const int32_t dx = (s.u.x - s.u.targetX) >> 3;
      const int32_t dz = (s.u.z - s.u.targetZ) >> 3;
      const int32_t d = static_cast<int32_t>(Math_ISqrt(static_cast<uint32_t>(dx * dx + dz * dz)));
      length = L - static_cast<int32_t>(static_cast<int64_t>(d) * 8 * L / 64000);
      if (length < 0) length = 0;
    } else {
      // The low 12 bits hold the reload counter, so the other bits of the state must be masked
      // off.
      const int32_t counter = s.state & 0xFFF;
      full = counter == 0;
      length = WeaponBar_ReloadLength(L, counter, Hud_ReloadSpan(kind));
    }
    Render_Reset2D();
    if (full) {
      prs_SetConstantColor(0x80F1BF2Du);
      prs_FillSolidRect(bx + barDx, by + barDy, L, barH);
      prs_SetConstantColor(0xFFFFFFFFu);
      prs_SetRenderSource(widgets::Sprite_Texture(ready));
      prs_DrawBitmapRect(ready.left, ready.top, bx + L + (large ? 14 : 10), by + (large ? 12 : 7),
                         ready.Width(), ready.Height());
    } else {
      prs_SetConstantColor(0x80E0AA6Fu);
      prs_FillSolidRect(bx + barDx, by + barDy, length, barH);
      // A black mark two pixels wide shows the end of a partly filled bar; at full length it would
      // stick out past the bar's area.
      if (length < L) {
        prs_SetConstantColor(0xFF000000u);
        prs_FillSolidRect(bx + barDx + length, by + barDy, 2, barH);
      }
    }
    widgets::Hud_SetFont(2);
    prs_SetTextMode(1);
    prs_SetConstantColor((button->state & 3) == kWidgetHover ? 0xFFFFEB9Bu : 0xFF000000u);
    prs_DrawText(bx + (large ? 16 : 25), by + (large ? 4 : 5), Phrase_Get(8 + kind));
  }
}

}  // namespace ui
