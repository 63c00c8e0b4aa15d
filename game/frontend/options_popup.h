// The main menu's options popup: the choice bytes behind its value rows (resolution, texture
// detail, the three volumes), the six minus and plus buttons, loading the choices from the
// settings and writing back the ones the player changed.
#pragma once

#include <cstdint>

struct UiWidget;

namespace fe {

constexpr int kOptionChoices = 7;
constexpr int kFirstVisible = 7;  // the index of the first visible choice in the bytes

enum OptionChoice : int {
  kChoiceResolution = 0,
  kChoiceTextureDetail = 1,
  kChoiceScreenDepth = 2,
  kChoiceTextureDepth = 3,
  kChoiceEffectVolume = 4,
  kChoiceMusicVolume = 5,
  kChoiceSpeechVolume = 6,
};

struct OptionsState {
  int8_t choices[8] = {};                // seven choices and the first visible one
  uint8_t changed[kOptionChoices] = {};  // set by the buttons: only these are written back
  UiWidget* buttons[6] = {};             // minus, plus of value rows 0, 1, 2
  uint32_t generation = 0;               // of the widget list when the buttons were made
};
extern OptionsState g_Options;

extern const uint8_t kOptionCounts[kOptionChoices];
extern const int32_t kScreenWidths[6];

// The width table entry nearest to a width.
int NearestWidthIndex(int32_t width);

void OptionsPopup_LoadChoices();
void OptionsPopup_BuildRows();
void OptionsPopup_Apply();
// Per frame while the options popup is open: the live buttons by the highlighted row (before
// the popup is drawn), then the value texts over it.
void OptionsPopup_UpdateRows();
void OptionsPopup_DrawValues();

int OptionsRow0_OnMinus(UiWidget* w);
int OptionsRow0_OnPlus(UiWidget* w);
int OptionsRow1_OnMinus(UiWidget* w);
int OptionsRow1_OnPlus(UiWidget* w);
int OptionsRow2_OnMinus(UiWidget* w);
int OptionsRow2_OnPlus(UiWidget* w);

}  // namespace fe
