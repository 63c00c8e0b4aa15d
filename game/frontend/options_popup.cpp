/*
 * Handles the options popup, whose highlighted entry decides which choices its three rows of minus
 * and plus buttons change. OptionsPopup_BuildRows loads the settings and volumes as small indices
 * and makes the buttons; OptionsPopup_UpdateRows then picks the first visible choice and enables
 * the rows in use, and OptionsPopup_DrawValues paints them. Step edits only g_Options and marks
 * what it changed, apart from setting the music volume directly. OptionsPopup_Apply writes the
 * marked choices back, so values that were not touched keep their exact setting.
 */
#include "game/frontend/options_popup.h"

#include <cstdio>
#include <cstdlib>

#include "game/core/settings_file.h"
#include "game/core/sound_services.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/sim/sample_ids.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/frontend_ui_services.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

OptionsState g_Options;
const uint8_t kOptionCounts[kOptionChoices] = {6, 3, 2, 2, 8, 8, 8};
const int32_t kScreenWidths[6] = {640, 800, 1024, 1280, 1600, 2048};

namespace {

constexpr int kOptionsPopup = 25;
constexpr int kMinusX = 500;
constexpr int kPlusX = 688;
constexpr int kRowY[3] = {234, 278, 322};
constexpr int kPressSample = kSampleClick;

// Maps a row to its choice through the first visible one; a result outside the table becomes 0, so
// callers can index with it directly.
int ChoiceIndex(int row) {
  const int index = g_Options.choices[kFirstVisible] + row;
  return index >= 0 && index < kOptionChoices ? index : 0;
}

int Step(int row, int delta) {
  const int index = ChoiceIndex(row);
  int8_t& c = g_Options.choices[index];
  // The last index is the count less one: with 8 volume steps the choice stops at 7. A press at
  // either end changes nothing and sets no mark.
  if (delta < 0 && c > 0) {
    --c;
    g_Options.changed[index] = 1;
  } else if (delta > 0 && c < kOptionCounts[index] - 1) {
    ++c;
    g_Options.changed[index] = 1;
  }
  // With the volumes showing, row 1 is the music, and its level is set at once, before Apply:
  // choice 5 gives 80.
  if (row == 1 && g_Options.choices[kFirstVisible] == kChoiceEffectVolume) {
    Music_SetVolume(g_Options.choices[kChoiceMusicVolume] * 16);
  }
  return 0;
}

UiWidget* MakeButton(int id, int x, int y, int sourceX, UiWidgetCallback click) {
  UiWidget* w = widgets::Widget_Create();
  w->kind = kWidgetButton;
  w->id = id;
  w->x = x;
  w->y = y;
  w->width = 23;
  w->height = 26;
  w->texture = widgets::g_InterfaceTextures[widgets::kMenuButtons3];
  w->sourceX = sourceX;
  w->sourceY = 0;
  w->click = click;
  widgets::Widget_Add(w);
  return w;
}

void SetLive(UiWidget* w, bool live, int choice, bool plus) {
  if (!w) return;
  // An unused row stays in the widget list as a hot area without sounds, so its button can come
  // back without a rebuild.
  if (!live) {
    w->kind = kWidgetHotArea;
    w->state = kWidgetNormal;
    w->hoverSample = kSampleNone;
    w->pressSample = kSampleNone;
    return;
  }
  w->kind = kWidgetButton;
  w->pressSample = kPressSample;
  const int c = g_Options.choices[choice];
  // The end depends on the side: plus stops at the last index, minus at 0.
  const bool atEnd = plus ? c >= kOptionCounts[choice] - 1 : c <= 0;
  if (atEnd) {
    w->state = kWidgetDisabled;
  } else if ((w->state & ~kWidgetCaptured) == kWidgetDisabled) {
    w->state = kWidgetNormal;
  }
}

}  // namespace

// On a tie the smaller width wins, because only a strictly closer one replaces it: 1920 gives
// 2048, while 720 lies 80 from both 640 and 800 and gives 640.
int NearestWidthIndex(int32_t width) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kScreenWidths[i] - width) < std::abs(kScreenWidths[best] - width)) best = i;
  }
  return best;
}

void OptionsPopup_LoadChoices() {
  int8_t* c = g_Options.choices;
  c[kChoiceResolution] = static_cast<int8_t>(NearestWidthIndex(g_Settings.gameWidth));
  // The setting counts the other way round from the choice, so 2 becomes choice 0; values outside
  // 0 to 2 are clamped.
  int detail = 2 - g_Settings.textureDetail;
  c[kChoiceTextureDetail] = static_cast<int8_t>(detail < 0 ? 0 : detail > 2 ? 2 : detail);
  // A depth of 16 gives 0 and 32 gives 1; Apply turns them back with c * 16 + 16.
  c[kChoiceScreenDepth] = static_cast<int8_t>(((g_Settings.screenDepth - 16) >> 4) & 1);
  c[kChoiceTextureDepth] = static_cast<int8_t>(((g_Settings.textureDepth - 16) >> 4) & 1);
  // Sixteen volume levels share one step: 100 becomes choice 6, which would be written back as 96,
  // but only if the player moves it.
  c[kChoiceEffectVolume] = static_cast<int8_t>(g_Profile.effectVolume >> 4);
  c[kChoiceMusicVolume] = static_cast<int8_t>(g_Profile.musicVolume >> 4);
  c[kChoiceSpeechVolume] = static_cast<int8_t>(g_Profile.speechVolume >> 4);
  // The choices now match the stored values, so marks left from an earlier opening must not reach
  // Apply.
  for (uint8_t& f : g_Options.changed) f = 0;
}

void OptionsPopup_BuildRows() {
  OptionsPopup_LoadChoices();
  g_Options.choices[kFirstVisible] = 0;
  static const UiWidgetCallback kCallbacks[6] = {OptionsRow0_OnMinus, OptionsRow0_OnPlus,
                                                 OptionsRow1_OnMinus, OptionsRow1_OnPlus,
                                                 OptionsRow2_OnMinus, OptionsRow2_OnPlus};
  for (int row = 0; row < 3; ++row) {
    // Even places hold minus and odd places plus, in the buttons, the callbacks and the ids alike:
    // row 2 has ids 1044 and 1045.
    g_Options.buttons[2 * row] =
        MakeButton(1040 + 2 * row, kMinusX, kRowY[row], 74, kCallbacks[2 * row]);
    g_Options.buttons[2 * row + 1] =
        MakeButton(1041 + 2 * row, kPlusX, kRowY[row], 100, kCallbacks[2 * row + 1]);
  }
  // Remembers which widget list these pointers belong to; OptionsPopup_UpdateRows compares it
  // before touching them.
  g_Options.generation = g_WidgetList.generation;
}

void OptionsPopup_Apply() {
  const int8_t* c = g_Options.choices;
  const uint8_t* changed = g_Options.changed;
  // The display values go to the settings, the volumes to the profile, each through its owner.
  GameSettings settings = g_Settings;
  // Starting from a copy of the current settings lets the unmarked fields pass through
  // Settings_Replace unchanged.
  if (changed[kChoiceResolution]) {
    const int i = c[kChoiceResolution];
    settings.gameWidth = kScreenWidths[i >= 0 && i < 6 ? i : 0];
  }
  if (changed[kChoiceTextureDetail]) settings.textureDetail = 2 - c[kChoiceTextureDetail];
  if (changed[kChoiceScreenDepth]) settings.screenDepth = c[kChoiceScreenDepth] * 16 + 16;
  if (changed[kChoiceTextureDepth]) settings.textureDepth = c[kChoiceTextureDepth] * 16 + 16;
  Settings_Replace(settings);
  // An unmarked volume is passed as -1, which no choice can produce, since marked ones give 0 to
  // 112.
  const auto volume = [&](int choice) { return changed[choice] ? c[choice] * 16 : -1; };
  Profile_SetVolumes(volume(kChoiceEffectVolume), volume(kChoiceMusicVolume),
                     volume(kChoiceSpeechVolume));
}

void OptionsPopup_UpdateRows() {
  if (widgets::Ui_PopupOpenMenu() != kOptionsPopup) return;
  // A different generation means the buttons may no longer exist, so the pointers are dropped and
  // not read.
  if (g_Options.generation != g_WidgetList.generation) {
    for (UiWidget*& w : g_Options.buttons) w = nullptr;  // the list was emptied since
    return;
  }
  int first = 0;
  int live = 0;
  // Entries 1 and 2 show a single choice and entry 3 the three volumes; with any other entry
  // highlighted no row is live.
  switch (widgets::Ui_PopupHighlightedRow()) {
    case 1: first = kChoiceResolution, live = 1; break;
    case 2: first = kChoiceTextureDetail, live = 1; break;
    case 3: first = kChoiceEffectVolume, live = 3; break;
    default: break;
  }
  // Must be stored before the loop, because ChoiceIndex reads it to find each row's choice.
  g_Options.choices[kFirstVisible] = static_cast<int8_t>(first);
  for (int row = 0; row < 3; ++row) {
    const bool on = row < live;
    SetLive(g_Options.buttons[2 * row], on, ChoiceIndex(row), false);
    SetLive(g_Options.buttons[2 * row + 1], on, ChoiceIndex(row), true);
  }
}

void OptionsPopup_DrawValues() {
  if (widgets::Ui_PopupOpenMenu() != kOptionsPopup) return;
  const int highlighted = widgets::Ui_PopupHighlightedRow();
  const int live = highlighted == 3 ? 3 : (highlighted == 1 || highlighted == 2) ? 1 : 0;
  const int first = g_Options.choices[kFirstVisible];
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(3);
  for (int row = 0; row < live; ++row) {
    const int y = kRowY[row];
    // The caption above the line, the value (or the volume's bar) between its two buttons.
    prs_SetConstantColor(0xFFFFFFFFu);
    // Captions follow the order of the choices, so phrase 499 belongs to choice 0.
    prs_DrawText(605, y - 20, Phrase_Get(499 + first + row));
    const int choice = g_Options.choices[ChoiceIndex(row)];
    if (highlighted == 3) {
      prs_SetConstantColor(0xFFF0D469u);
      // The full bar, choice 7, is 7 * 232 / 10 = 162 pixels wide and ends at 686, just before the
      // plus button at 688.
      prs_FillSolidRect(524, y + 4, choice * 232 / 10, 16);
    } else {
      // The value texts start at phrase 488 for the six resolutions and at 494 for the texture
      // detail.
      prs_DrawText(605, y, Phrase_Get((highlighted == 1 ? 488 : 494) + choice));
    }
  }
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetTextMode(1);
}

int OptionsRow0_OnMinus(UiWidget*) { return Step(0, -1); }
int OptionsRow0_OnPlus(UiWidget*) { return Step(0, 1); }
int OptionsRow1_OnMinus(UiWidget*) { return Step(1, -1); }
int OptionsRow1_OnPlus(UiWidget*) { return Step(1, 1); }
int OptionsRow2_OnMinus(UiWidget*) { return Step(2, -1); }
int OptionsRow2_OnPlus(UiWidget*) { return Step(2, 1); }

}  // namespace fe
