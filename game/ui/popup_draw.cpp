// The main menu's popup panel, drawn every frame from the popup state.
#include <cstdio>
#include <cstring>

#include "game/core/game_clock.h"
#include "game/core/presentation_units.h"
#include "game/core/ui_services.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/ui/entry_texts.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_panel_binding.h"
#include "game/ui/ui_state.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/rich_text.h"
#include "renderer/include/prismara.h"

namespace ui {

namespace {

constexpr uint32_t kTextWhite = 0xFFF5F5FFu;
constexpr uint32_t kHighlight = 0xFFFFEB9Bu;
// Widest that the closing run of a label may measure, by prs_StrLen, before DrawRowLabel moves to
// a smaller font.
constexpr int kRunLimit = 154;

// A null handle leaves the font set before it in force, so the text that follows still draws,
// though perhaps at another size.
void UseFont(FontHandle font) {
  if (font) prs_SetFont(font);
}

// The record alone picks the sprite, which is drawn at its own size; the slot plays no part.
void Blit(int slot, int record, int x, int y) {
  const widgets::SpriteRect& r = widgets::Sprite_Small(record);
  (void)slot;
  prs_SetRenderSource(widgets::Sprite_Texture(r));
  prs_DrawBitmapRect(r.left, r.top, x, y, r.Width(), r.Height());
}

// Menus without a case of their own, the main menu 0 among them, share phrase 636.
int TitlePhrase(int menu) {
  switch (menu) {
    case 3:
    case 9: return 647;
    case 5:
    case 32: return 648;
    case 6:
    case 7:
    case 17:
    case 18:
    case 22: return 640;
    case 13: return 638;
    case 24: return 642;
    case 25: return 637;
    case 26: return 639;
    case 27: return 641;
    case 31: return 643;
    default: return 636;
  }
}

// A slot outside the table gives an empty name. DrawRowLabel relies on this when it passes -1 for
// a row without an entry.
const char* ProfileName(int slot) {
  return slot >= 0 && slot < kProfileSlots ? g_Profile.names[slot] : "";
}

// Moves x on by the run's width in the current font, so the next run of the label starts where
// this one ended. The font must therefore be set before the call.
void DrawRun(const char* run, int* x, int y) {
  if (!run[0]) return;
  prs_DrawText(*x, y, run);
  *x += prs_StrLen(run);
}

// One row's label: runs of plain characters between the colour, name and line codes.
void DrawRowLabel(const char* label, const PopupEntry* entry, int x, int y, int shift) {
  char run[widgets::kLabelSize];
  int length = 0;
  // Set after a name code: the plain characters behind it are dropped until the next '@'.
  bool hideUntilCode = false;
  for (const char* p = label; *p; ++p) {
    if (*p != '@') {
      if (!hideUntilCode && length < widgets::kLabelSize - 1) run[length++] = *p;
      continue;
    }
    run[length] = '\0';
    DrawRun(run, &x, y);
    length = 0;
    hideUntilCode = false;
    const char code = p[1];
    // A lone '@' at the end of the label stops the loop here; stepping over the terminator would
    // make the loop read past the string.
    if (code == '\0') break;
    ++p;
    // "@@" does not print an at sign: it sets white, just as "@W" does. The test below leaves 'S'
    // out even if the code table has a colour for it.
    if (code == '@' || code == 'W') {
      prs_SetConstantColor(kWhite);
    } else if (const uint32_t colour = widgets::RichText_CodeColour(code); colour && code != 'S') {
      prs_SetConstantColor(colour);
    } else if (code == 'V') {
      // For this code the entry's parameter is a profile slot; without an entry, -1 leads to an
      // empty name.
      const int slot = entry ? entry->parameter : -1;
      char name[kProfileNameSize + 1] = {};
      std::strncpy(name, ProfileName(slot), kProfileNameSize);
      // The colour is saved because the current profile's name is drawn highlighted, and that
      // highlight must not run on into the rest of the label.
      const uint32_t colour = prs_GetConstantColor();
      if (slot == g_Profile.currentProfile) prs_SetConstantColor(kHighlight);
      DrawRun(name, &x, y);
      prs_SetConstantColor(colour);
      hideUntilCode = true;
    } else if (code == 'n') {
      // A new line starts at a fixed left edge, not at the x the caller passed in: 282 unshifted,
      // 170 with the shift of -112.
      y += 15;
      x = 282 + shift;
    }
  }
  run[length] = '\0';
  if (!run[0]) return;
  // Just the closing run is fitted to the row; runs ahead of a code were already drawn in the font
  // in force. The width is measured again in the medium font before falling back to the small one,
  // which is used whatever its width.
  if (prs_StrLen(run) <= kRunLimit) {
    UseFont(widgets::g_MenuFonts.large);
  } else {
    UseFont(widgets::g_MenuFonts.medium);
    if (prs_StrLen(run) > kRunLimit) UseFont(widgets::g_MenuFonts.small);
  }
  DrawRun(run, &x, y);
}

void DrawCrest(int shift) {
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuSymbol]);
  prs_SetConstantColor(kWhite);
  const int symbol = g_Ui.symbolNumber;
  // Symbols 0, 3 and those from 32 up are drawn as stored. The others are mirrored by a negative
  // width: starting at 240 and running 92 to the left covers the same 148 to 240 as the plain
  // case.
  if (symbol == 0 || symbol == 3 || symbol >= 32) {
    prs_StretchBitmapRect(0, 0, 148 + shift, 253, 92, 92, 92, 92);
  } else {
    prs_StretchBitmapRect(0, 0, 240 + shift, 253, 92, 92, -92, 92);
  }
  // The second crest at 560 would lie under the information box, which spans 425 to 780 and is
  // drawn when the list is shifted.
  if (shift == 0) prs_StretchBitmapRect(0, 0, 560, 252, 92, 92, 92, 92);
}

void DrawInformationBox(int menu) {
  widgets::Panel_DrawBackground(425, 170, 355, 260);
  UseFont(widgets::g_MenuFonts.medium);
  const char* text = Popup_ExpandText(0, 1);
  prs_SetConstantColor(kWhite);
  const PopupEntry* entry = Popup_CurrentEntry();
  const int thumbnail = entry ? entry->thumbnail : 0;
  // Menu 25 draws the picture that Popup_BuildPanel loaded for it, so it must not go through the
  // thumbnail cache below.
  if (menu == 25) {
    if (widgets::g_PopupPanel.popupPicture) {
      prs_SetRenderSource(widgets::g_PopupPanel.popupPicture);
      prs_DrawBitmapRect(0, 0, 440, 187, 326, 186);
    }
    widgets::Text_DrawRich(text, 449, 192, 312, 225, 16, 5);
  } else if (thumbnail == 0) {
    widgets::Text_DrawRich(text, 441, 182, 323, 236, 16, 5);
  } else {
    // Loading happens when the highlighted entry's thumbnail differs from the cached one, not
    // every frame. A cached 0 means none is loaded, and it cannot match here because thumbnail 0
    // was handled above.
    if (static_cast<uint32_t>(thumbnail) != g_Ui.cachedThumbnail) {
      char path[96];
      std::snprintf(path, sizeof path, "images/MenuItems/small/%s", Popup_ThumbnailName(thumbnail));
      Popup_LoadPicture(path);
      // Must come after Popup_LoadPicture, which resets the cached number to 0; set earlier, it
      // would be lost and the picture would load again every frame. It is set even if the load
      // gave no picture, so a failed load is not repeated each frame.
      g_Ui.cachedThumbnail = static_cast<uint32_t>(thumbnail);
    }
    if (widgets::g_PopupPanel.popupPicture) {
      prs_SetRenderSource(widgets::g_PopupPanel.popupPicture);
      prs_DrawBitmapRect(0, 0, 442, 185, 320, 230);
    }
    widgets::Text_DrawRich(text, 444, 181, 316, 226, 16, 5);
  }
}

}  // namespace

// Draws from back to front: background sprites, crests, profile name, information box, widgets,
// then the texts that lie on the widgets. The panel's tick and the volume row are handled before
// the early return, so they do not depend on there being rows to draw.
void Popup_Draw() {
  widgets::PopupPanel_Tick(g_Clock.frameSeconds);
  const int menu = Popup_OpenMenu();
  widgets::PopupPanel_SetFrameButtonOff(menu == 13);
  // The option lines are the front-end's; the volume row applies its choices every frame.
  if (menu == 25 && g_Ui.highlightedRow == 3) {
    Sound_ApplyVolumes();
    OptionsPopup_Apply();
  }
  if (menu < 0 || g_Ui.visibleRows <= 0) return;

  const int shift = Popup_Shift();
  Render_Reset2D();
  Blit(0, 76, 0, 0);
  Blit(1, 81, 281, 45);
  Blit(3, 82, 138 + shift, 115);
  Blit(4, 83, 512 + shift, 115);
  DrawCrest(shift);
  if (menu != 3 && menu != 13) {
    UseFont(widgets::g_MenuFonts.large);
    prs_SetConstantColor(kWhite);
    prs_SetTextMode(1);
    char name[kProfileNameSize + 1] = {};
    std::strncpy(name, ProfileName(g_Profile.currentProfile), kProfileNameSize);
    prs_DrawText(10, 10, name);
    prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuCoat]);
    prs_DrawBitmapRect(0, 0, 2, 34, 64, 64);
  }
  if (shift != 0) DrawInformationBox(menu);
  // The arrows are set from the scroll position before the widgets are drawn, so they match the
  // rows shown in this same frame.
  widgets::PopupPanel_SetArrows(g_Ui.scrollOffset, g_Ui.rowCount);
  widgets::Widget_DrawAll();

  UseFont(widgets::g_MenuFonts.small);
  prs_SetConstantColor(0x80F5F5FFu);
  prs_SetTextMode(2);
  prs_DrawText(792, 576, Phrase_Get(635));

  UseFont(widgets::g_MenuFonts.large);
  prs_SetConstantColor(kTextWhite);
  prs_SetTextMode(3);
  prs_DrawText(400, 66, Phrase_Get(TitlePhrase(menu)));

  // The captured bit is masked out, so a button that is hovered and captured still counts as
  // hovered. Phrase 241 belongs to menu 0, where the button opens menu 13; elsewhere 239 labels
  // the step back.
  if (menu != 3 && menu != 13 && widgets::g_PopupPanel.frameButton) {
    prs_SetConstantColor(
        (widgets::g_PopupPanel.frameButton->state & ~kWidgetCaptured) == kWidgetHover ? kHighlight
                                                                                      : kBlack);
    prs_DrawText(400, 499, Phrase_Get(menu == 0 ? 241 : 239));
  }

  const int spacing = Popup_RowSpacing();
  const int first = Popup_FirstRowY();
  for (int i = 0; i < g_Ui.visibleRows; ++i) {
    // i counts the widgets on screen and row the whole list: with a scroll offset of 2, widget 3
    // shows row 5. Labels and rowList go by row, the widget and its y by i.
    const int row = g_Ui.scrollOffset + i;
    if (row < 0 || row >= g_Ui.rowCount || row >= kPopupMaxRows) break;
    const UiWidget* w = widgets::g_PopupPanel.rowWidgets[i];
    prs_SetTextMode(3);
    prs_SetConstantColor(w && (w->state & ~kWidgetCaptured) == kWidgetHover ? kHighlight : kBlack);
    // rowList turns the row into an entry position in the menu. An id of -1 must not index the
    // entry table, so the label is drawn with a null entry.
    const int id = Popup_EntryIdAt(menu, g_Ui.rowList[row]);
    DrawRowLabel(g_Ui.labels[row], id >= 0 ? &Popup_Entry(id) : nullptr, 400 + shift,
                 first + i * spacing + 9, shift);
  }
}

}  // namespace ui
