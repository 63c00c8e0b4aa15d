/*
 * Shows the credits as a cross-fade between two texture slots until a click goes back.
 * CreditsPage_Build sets the timer and the change count that CreditsPage_Draw then moves on, and
 * CreditsPage_Back puts the menu's picture back into the slot the fade borrowed.
 */
#include "game/frontend/credits_page.h"

#include <cmath>
#include <cstdio>

#include "game/core/display_modes.h"
#include "game/core/game_clock.h"
#include "game/core/presentation_units.h"
#include "game/frontend/menu_pages.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

CreditsState g_Credits;

namespace {

constexpr float kFourPi = 12.566371f;
constexpr uint32_t kPictureFlags = 0x1000003u;

// The page fades between two pictures, loaded by turns over the menu's and a page's background.
constexpr int kUnderPicture = widgets::kMenuBackground;
constexpr int kOverPicture = widgets::kPageBackground;

void LoadPicture(int slot, int number) {
  char path[64];
  std::snprintf(path, sizeof path, "images/MenuItems/Credits%d.jpg", number);
  Page_LoadSlot(slot, path, kPictureFlags);
}

}  // namespace

void CreditsPage_Build() {
  LoadPicture(9, 1);
  // The sine in CreditsPage_Draw is at its lowest here, so the upper picture begins fully clear.
  g_Credits.timer = -kTwoPi;
  g_Credits.changes = 0;
  widgets::Widget_ClearAll();
  UiWidget* w = widgets::Widget_Create();
  w->kind = kWidgetHotArea;
  w->x = 0;
  w->y = 0;
  w->width = g_Display.width;
  w->height = g_Display.height;
  w->pressSample = kSamplePopupOpen;
  w->click = CreditsPage_Back;
  widgets::Widget_Add(w);
}

void CreditsPage_Draw() {
  prs_SetScreenDimensions(0, 0, g_Display.width, g_Display.height, 1.0f, 3500.0f);
  Render_Reset2D();
  prs_SetZWrite(1);
  prs_SetConstantZVal(2.0f);
  const float t = g_Credits.timer + g_Clock.frameSeconds;
  g_Credits.timer = t;
  const float wave = (std::sin(t / 4.0f) + 1.0f) * 128.0f;
  // The wave peaks at 256, which would shift out of the alpha byte and turn the picture clear,
  // hence the cap at 255.
  const uint32_t alpha = wave >= 255.0f ? 255u : wave <= 0.0f ? 0u : static_cast<uint32_t>(wave);
  const float page = (t + kTwoPi) / kFourPi;
  const int32_t k = page <= 0.0f ? 0 : page >= 1e9f ? 1000000000 : static_cast<int32_t>(page);
  // A change falls where the replaced picture is hidden. At a timer of 2 pi k becomes 1, the upper
  // picture is opaque and picture 2 loads below it; at 6 pi k is 2, the upper one is clear and
  // becomes picture 3. After picture 5 comes 1 again.
  if (g_Credits.changes < k) {
    g_Credits.changes = k;
    LoadPicture(k % 2 == 0 ? kOverPicture : kUnderPicture, k % 5 + 1);
  }
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetRenderSource(widgets::g_InterfaceTextures[kUnderPicture]);
  prs_DrawBitmapRect(0, 0, 0, 0, 800, 600);
  prs_SetConstantColor(alpha << 24 | 0xFFFFFFu);
  prs_SetRenderSource(widgets::g_InterfaceTextures[kOverPicture]);
  prs_DrawBitmapRect(0, 0, 0, 0, 800, 600);
}

int CreditsPage_Back(UiWidget*) {
  Page_LoadSlot(widgets::kMenuBackground, "images/MenuItems/mainmenu_bck.jpg", 0x10);
  return Page_BackToPopup();
}

}  // namespace fe
