/*
 * Builds and draws the parts that several menu pages have in common and loads their art. Buttons
 * and tabs go through Page_AddButton, which fills one widget from a row and puts it in the widget
 * list; the drawing functions paint at once and keep no state. Art must be in its slot before a
 * button that shows it is added, because the widget takes the slot's texture at that moment.
 * Leaving a page opens the popup, switches the screen and only then rebuilds the popup's entries.
 */
#include "game/frontend/menu_pages.h"

#include <cstdio>

#include "game/frontend/menu_frame.h"
#include "game/frontend/new_player.h"
#include "game/frontend/text_helpers.h"
#include "game/sim/phrase_table.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/frontend_ui_services.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

using widgets::g_InterfaceTextures;

int Page_BackToPopup() {
  widgets::Ui_ShowMainMenuPopup();
  widgets::Ui_PopupSetOpen(24);
  // The pages lie on the main menu, the only screen that builds the popup's buttons; the
  // popup's return screen is the one the menu was opened from.
  Screen_SetType(kScreenMainMenu);
  widgets::Ui_PopupRebuild(1);
  return 1;  // the widget list was rebuilt
}

UiWidget* Page_AddButton(const PageButtonRow& row) {
  UiWidget* w = widgets::Widget_Create();
  w->kind = row.kind;
  w->id = row.id;
  w->x = row.x;
  w->y = row.y;
  w->width = row.width;
  w->height = row.height;
  // A slot outside the table, such as the -1 of a tab, leaves the texture as Widget_Create set it.
  if (row.artSlot >= 0 && row.artSlot < widgets::kInterfaceTextureSlots) {
    w->texture = widgets::g_InterfaceTextures[row.artSlot];
  }
  w->draw = row.draw;
  w->click = row.click;
  widgets::Widget_Add(w);
  return w;
}

UiWidget* Page_AddBackButton(int (*click)(UiWidget*)) {
  return Page_AddButton({kWidgetButton, 239, 572, 540, kBackButtonWidth, kBackButtonHeight,
                         widgets::kPageButtons5, Caption_DrawSmall, click});
}

UiWidget* Page_AddTab(int id, int x, int width, int (*click)(UiWidget*)) {
  return Page_AddButton({kWidgetHotArea, id, x, 43, width, 24, -1, nullptr, click});
}

void Page_DrawTabs(const int* edges, int tabs, int active, int firstPhrase, uint32_t inactive) {
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(3);
  for (int i = 0; i < tabs; ++i) {
    const int x = edges[i];
    const int width = edges[i + 1] - x;
    prs_SetConstantColor(i == active ? 0xFFF5F5FFu : inactive);
    prs_DrawText(x + width / 2, 43, Phrase_Get(firstPhrase + i));
    if (i == active) continue;
    prs_SetConstantColor(0x40000000u);
    // One pixel short of the next edge: a tab from 100 to 200 is shaded from 100 to 198, which
    // leaves column 199 to the light line below.
    prs_FillSolidRect(x, 43, width - 1, 24);
  }
  // A second pass, since the shade of tab i starts at edges[i] and would cover the lines at x and
  // x + 1. The two outer edges get no lines.
  for (int i = 1; i < tabs; ++i) {
    const float x = static_cast<float>(edges[i]);
    prs_SetConstantColor(0xFF9B9B9Bu);
    prs_DrawLine(x - 1.0f, 41.0f, x - 1.0f, 68.0f);
    prs_SetConstantColor(0xFF4F4F4Fu);
    prs_DrawLine(x, 42.0f, x, 69.0f);
    prs_SetConstantColor(0xFF000000u);
    prs_DrawLine(x + 1.0f, 42.0f, x + 1.0f, 68.0f);
  }
}

void Page_DrawBackground(int titlePhrase) {
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kPageBackground]);
  prs_DrawBitmapRect(0, 0, 0, 0, 800, 600);
  prs_SetFont(widgets::g_MenuFonts.large);
  prs_SetTextMode(3);
  prs_DrawText(400, 7, Phrase_Get(titlePhrase));
}

void Page_FreeSlot(int slot) { widgets::Art_FreeSlot(slot); }

void Page_LoadSlot(int slot, const char* name, uint32_t flags) {
  // Freed before the load, so the old and the new picture are not held together.
  Page_FreeSlot(slot);
  widgets::Art_PutSlot(slot, prs_LoadMemoryTexture(name, flags));
}

void Page_LoadDepthSlot(int slot, const char* name) {
  char path[160];
  DepthArtName(path, sizeof path, name);
  Page_LoadSlot(slot, path, ArtFlagsByDepth());
}

void Page_CopyName(const char* field, char out[24]) { Text_Copy(field, out); }

// 3725 seconds give "1h 02m 05s". Hours are not wrapped into days, and a text longer than size is
// cut but still terminated.
void Page_FormatTime(char* out, int size, int seconds) {
  std::snprintf(out, static_cast<size_t>(size), "%dh %.2dm %.2ds", seconds / 3600,
                (seconds % 3600) / 60, seconds % 60);
}

}  // namespace fe
