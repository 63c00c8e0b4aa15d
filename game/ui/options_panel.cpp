/*
 * Draws the options page from the current values in g_Profile and then brings the step buttons
 * into line with them. Nothing is changed in the profile here; a new value shows up on the next
 * draw. The values, maxima and offsets arrays share one row order, which also fixes the phrase of
 * each row and its pair of buttons.
 */
#include "game/ui/options_panel.h"

#include "game/core/display_modes.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/ui/castle_plan.h"
#include "game/ui/hud_widget_slots.h"
#include "game/ui/side_column.h"
#include "game/ui/status_panel.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/rich_text.h"
#include "game/widgets/screen_neighbours.h"
#include "renderer/include/prismara.h"

namespace ui {

namespace {

int32_t SL(int32_t small, int32_t large) { return widgets::Ui_LargeArt() ? large : small; }

// A step button at the end of its range is Disabled; one that left the end is Normal again.
void SetStepState(UiWidget* w, bool atEnd) {
  // A missing button is skipped, so the page can be drawn without its widgets.
  if (w == nullptr) return;
  if (atEnd) {
    w->state = kWidgetDisabled;
  } else if (w->state == kWidgetDisabled) {
    // Just the Disabled state is lifted, so a button in another state keeps it.
    w->state = kWidgetNormal;
  }
}

}  // namespace

// The fill leaves one pixel free at each end of the bar. With a width of 140 and a maximum of 127,
// a value of 64 gives 138 * 64 / 127 = 69, and 127 gives the full 138. Values outside the range
// are clamped.
int32_t Options_BarFill(int32_t barWidth, int32_t value, int32_t maximum) {
  if (maximum <= 0 || value <= 0) return 0;
  if (value > maximum) value = maximum;
  return (barWidth - 2) * value / maximum;
}

void Hud_DrawOptionsPanel() {
  Render_Reset2D();
  Hud_DrawCastlePlan();
  Hud_UpdateSideButtons();
  Hud_DrawStatusPanel();
  Render_Reset2D();

  const int32_t barOffset = SL(20, 25);
  const int32_t textOffset = SL(-2, 2);
  const int32_t barHeight = SL(12, 19);
  const int32_t cx = g_Display.width / 2;
  const int32_t my = g_Display.height / 2;

  widgets::Panel_DrawBackground(cx + SL(-160, -256), my + SL(-168, -202), SL(320, 512),
                                SL(210, 313));
  const int32_t ix = cx + SL(-145, -232);
  const int32_t iy = my + SL(-132, -144);
  prs_SetConstantColor(0x50C8C8C8u);
  prs_FillSolidRect(ix, iy, SL(290, 464), SL(159, 231));
  widgets::Panel_DrawBorder(ix, iy, SL(290, 464), SL(159, 231));
  prs_SetConstantColor(0xFFFFFFFFu);
  if (FontHandle font = UiFont_Outlined()) prs_SetFont(font);
  prs_SetTextMode(3);
  prs_DrawText(cx, my + SL(-155, -180), Phrase_Get(143));

  const ProfileBlock& p = g_Profile;
  const int32_t values[4] = {p.effectVolume, p.musicVolume, p.speechVolume, p.commentaryLevel};
  const int32_t maxima[4] = {127, 127, 127, 4};
  const int32_t offsets[4] = {SL(-131, -139), SL(-94, -84), SL(-57, -29), SL(-20, 26)};
  const widgets::SpriteRect& bar = widgets::Sprite_ForScreen(37);
  const int32_t left = cx + SL(-70, -100);
  const int32_t width = cx + SL(70, 100) - left;
  for (int row = 0; row < 4; ++row) {
    const int32_t y = my + offsets[row];
    prs_SetConstantColor(0xFFFFFFFFu);
    prs_DrawText(cx, y, Phrase_Get(503 + row));
    prs_SetRenderSource(widgets::Sprite_Texture(bar));
    prs_StretchBitmapRect(bar.left, bar.top, left, y + barOffset, 2, bar.Height(), width,
                          bar.Height());
    prs_SetConstantColor(0xFFF0D469u);
    const int32_t fill = Options_BarFill(width, values[row], maxima[row]);
    if (fill > 0) prs_FillSolidRect(left + 1, y + 3 + barOffset, fill, barHeight);
  }
  prs_SetConstantColor(0xFFFFFFFFu);
  // The clamp keeps the lookup within the five level names, phrases 660 to 664.
  const int level = p.commentaryLevel > 4 ? 4 : p.commentaryLevel;
  prs_DrawText(cx, my + offsets[3] + textOffset + barOffset, Phrase_Get(660 + level));

  HudWidgetSlots& s = Hud_Slots();
  for (int row = 0; row < 4; ++row) {
    // Buttons lie in pairs: the even slot is disabled at the low end of the row's range and the
    // odd one at the high end.
    SetStepState(s.optionSteps[2 * row], values[row] <= 0);
    SetStepState(s.optionSteps[2 * row + 1], values[row] >= maxima[row]);
  }
}

}  // namespace ui
