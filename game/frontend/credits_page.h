// The credits page of the main menu: five pictures, each fading slowly into the next, until a
// click anywhere returns to the popup.
#pragma once

#include <cstdint>

struct UiWidget;

namespace fe {

struct CreditsState {
  float timer = 0.0f;   // seconds, from -2 pi
  int32_t changes = 0;  // picture changes so far
};
extern CreditsState g_Credits;

void CreditsPage_Build();
void CreditsPage_Draw();
int CreditsPage_Back(UiWidget* widget);

}  // namespace fe
