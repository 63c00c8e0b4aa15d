// The new-player page: a name of up to 23 characters, one of sixteen coats of arms, confirm or
// cancel. Also the small callbacks the other menu pages share: the caption drawers of text
// buttons, the statistics tabs and the statistics screen's back button.
#pragma once

#include <cstdint>

struct UiWidget;

namespace fe {

constexpr int kNameLimit = 23;

struct NewPlayerState {
  uint8_t coat = 0;        // the chosen coat index 0-15
  uint8_t loadedCoat = 1;  // the coat whose picture is in slot 9
  char name[kNameLimit + 1] = {};
  int8_t length = 0;
  UiWidget* okButton = nullptr;
};
extern NewPlayerState g_NewPlayer;

// The active tab 0-5 of the match statistics.
extern int16_t g_StatsTab;

// 1 for a name of 1 to 23 characters whose first and last characters are not blanks.
int Text_IsValidName(const char* text);

void NewPlayer_Build();
void NewPlayer_Draw();
int NewPlayer_OnPrevCoat(UiWidget* w);
int NewPlayer_OnNextCoat(UiWidget* w);
int NewPlayer_OnConfirm(UiWidget* w);
int NewPlayer_OnCancel(UiWidget* w);
// The first free profile place 0-9, -1 when all are in use.
int NewPlayer_FreePlace();

int Caption_DrawSmall(UiWidget* w);
int NewPlayer_DrawCaption(UiWidget* w);
int Caption_DrawLarge(UiWidget* w);

int StatsTab_Select0(UiWidget* w);
int StatsTab_Select1(UiWidget* w);
int StatsTab_Select2(UiWidget* w);
int StatsTab_Select3(UiWidget* w);
int StatsTab_Select4(UiWidget* w);
int StatsTab_Select5(UiWidget* w);
int MatchStats_OnBackToMenu(UiWidget* w);

}  // namespace fe
