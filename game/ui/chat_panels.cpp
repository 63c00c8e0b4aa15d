/*
 * Paints the typed chat line and the recent messages afresh on each call, from g_ChatLine and
 * g_ChatTicker, and keeps no state of its own. The layout tables hold one value per layout index
 * and Hud_Pick takes the one in force. The input panel's values are offsets from the screen
 * centre, the ticker's are plain screen coordinates.
 */
#include "game/ui/chat_panels.h"

#include "game/sim/phrase_table.h"
#include "game/sim/sim_state.h"
#include "game/ui/event_log.h"
#include "game/ui/hotkeys.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/rich_text.h"
#include "renderer/include/prismara.h"

namespace ui {

void Hud_DrawChatInputPanel() {
  // The left offset is minus half the width, which centres the panel: -224 for 448, -400 for 800.
  // kFieldX and kFieldW keep the same relation.
  static constexpr widgets::LayoutTable kPanelX = {-224, -224, -400, -400, -400, -400};
  static constexpr widgets::LayoutTable kPanelY = {-50, -50, -70, -70, -70, -70};
  static constexpr widgets::LayoutTable kPanelW = {448, 448, 800, 800, 800, 800};
  static constexpr widgets::LayoutTable kPanelH = {80, 80, 120, 120, 120, 120};
  static constexpr widgets::LayoutTable kFieldX = {-209, -209, -376, -376, -376, -376};
  static constexpr widgets::LayoutTable kFieldY = {-16, -16, -13, -13, -13, -13};
  static constexpr widgets::LayoutTable kFieldW = {418, 418, 752, 752, 752, 752};
  static constexpr widgets::LayoutTable kFieldH = {20, 20, 26, 26, 26, 26};
  static constexpr widgets::LayoutTable kTitleY = {-43, -43, -48, -48, -48, -48};
  static constexpr widgets::LayoutTable kHintY = {0, 0, 16, 16, 16, 16};
  static constexpr widgets::LayoutTable kTextX = {-203, -203, -365, -365, -365, -365};
  static constexpr widgets::LayoutTable kTextY = {-18, -18, -10, -10, -10, -10};
  const int32_t x0 = widgets::Hud_Width() / 2;
  const int32_t y0 = widgets::Hud_Height() / 2;
  widgets::Panel_DrawBackground(x0 + widgets::Hud_Pick(kPanelX), y0 + widgets::Hud_Pick(kPanelY),
                                widgets::Hud_Pick(kPanelW), widgets::Hud_Pick(kPanelH));
  prs_SetConstantColor(0xFF000000u);
  prs_FillSolidRect(x0 + widgets::Hud_Pick(kFieldX), y0 + widgets::Hud_Pick(kFieldY),
                    widgets::Hud_Pick(kFieldW), widgets::Hud_Pick(kFieldH));
  widgets::Panel_DrawBorder(x0 + widgets::Hud_Pick(kFieldX), y0 + widgets::Hud_Pick(kFieldY),
                            widgets::Hud_Pick(kFieldW), widgets::Hud_Pick(kFieldH));
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetTextMode(3);
  widgets::Hud_SetFont(1);
  prs_DrawText(x0, y0 + widgets::Hud_Pick(kTitleY), Phrase_Get(567));
  widgets::Hud_SetFont(0);
  prs_DrawText(x0, y0 + widgets::Hud_Pick(kHintY), Phrase_Get(568));
  prs_SetTextMode(1);
  prs_DrawText(x0 + widgets::Hud_Pick(kTextX), y0 + widgets::Hud_Pick(kTextY), g_ChatLine.text);
}

void Hud_DrawChatTicker() {
  static constexpr widgets::LayoutTable kX = {35, 35, 55, 55, 55, 55};
  static constexpr widgets::LayoutTable kY = {40, 40, 75, 75, 75, 75};
  // Expiry comes first, so the live count and the newest and oldest indices read below fit the
  // current tick.
  ChatTicker_Expire(g_Sim.tick);
  const ChatTicker& t = g_ChatTicker;
  if (t.live <= 0 || t.newest < 0 || t.newest >= kMessageEntries) return;
  const int32_t lineHeight = widgets::Ui_LargeArt() ? 20 : 16;
  // n is the last row's number, not a count: 3 live entries give 2, while 14 are cut to 10 and
  // give 9.
  const int n = (t.live > 10 ? 10 : t.live) - 1;
  widgets::Hud_SetFont(0);
  prs_SetTextMode(1);
  int index = t.newest;
  for (int k = 0; k <= n; ++k) {
    const char* text = ChatTicker_Text(index);
    if (text[0] != '\0') {
      prs_SetConstantColor(widgets::Hud_ColourRow(ChatTicker_Colour(index), 1));
      // The newest entry takes the lowest row: with n = 2 and 16-pixel lines the offsets run 32,
      // 16, 0. An empty text leaves its row blank, since k still advances.
      prs_DrawText(widgets::Hud_Pick(kX), widgets::Hud_Pick(kY) + (n - k) * lineHeight, text);
    }
    if (index == t.oldest) break;
    // The entries form a ring, so the step back from index 0 lands on kMessageEntries - 1.
    index = index == 0 ? kMessageEntries - 1 : index - 1;
  }
}

}  // namespace ui
