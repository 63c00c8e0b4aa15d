/*
 * Builds and draws a table of records with two tabs and handles the clicks on it. The open tab is
 * not kept here: it is the highlighted row of the interface popup, which the build step resets to
 * 0, the tab handlers set and the draw step reads back. That number then picks the column in the
 * profile's record arrays, where the entries of both tabs alternate.
 */
#include "game/frontend/high_score_page.h"

#include <cstdio>
#include <cstring>

#include "game/core/presentation_units.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/menu_pages.h"
#include "game/frontend/text_helpers.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/frontend_ui_services.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

namespace {

constexpr int kRows = kRecordCategories;
constexpr int kLabels[kRows] = {244, 245, 246, 247, 248, 251, 253, 255, 256};
constexpr int kNameWidth = 120;
// Neighbouring edges differ by the tab widths given in HighScorePage_Build: 400 - 29 = 371 and 772
// - 400 = 372.
constexpr int kTabEdges[3] = {29, 400, 772};

// Row 1 means the second tab and every other value the first, so the result can index the
// two-column record arrays.
int ActiveTab() { return widgets::Ui_PopupHighlightedRow() == 1 ? 1 : 0; }

// Draws a text at x in the colour and returns its width.
int DrawAt(int x, int y, const char* text, uint32_t colour) {
  prs_SetConstantColor(colour);
  prs_DrawText(x, y, text);
  return prs_StrLen(text);
}

// The longest prefix of at most 24 characters that is at most 120 pixels wide.
void CutName(char name[24]) {
  int n = static_cast<int>(strnlen(name, 23));
  name[n] = '\0';
  while (n > 0 && prs_StrLen(name) > kNameWidth) name[--n] = '\0';
}

// Names and teams share the index 2 * name + tab: name 3 on tab 1 is entry 7, and name 0 is the
// holder.
uint32_t NameColour(int row, int name, int tab) {
  return widgets::Hud_ColourRow(g_Profile.recordTeams[row][2 * name + tab], 4);
}

void DrawOthers(int row, int tab, int y) {
  int x = 380;
  x += DrawAt(x, y, "(", kBlack);
  int last = 0;
  for (int j = 1; j < kRecordNames; ++j) {
    char name[24];
    Text_Copy(g_Profile.recordNames[row][2 * j + tab], name);
    CutName(name);
    const int width = prs_StrLen(name);
    // The first name is drawn even when empty. Later ones of 4 pixels or less are skipped and
    // leave `last` alone, so the comma depends on the last name drawn: widths 0, 60, 0, 50 give
    // one comma, before the fourth.
    if (j > 1 && width <= 4) continue;
    if (j > 1 && last > 4) x += DrawAt(x, y, ", ", kBlack);
    x += DrawAt(x, y, name, NameColour(row, j, tab));
    last = width;
  }
  DrawAt(x, y, ")", kBlack);
}

void FormatValue(char* out, int size, int row, int value) {
  if (row <= 1) {
    std::snprintf(out, static_cast<size_t>(size), "%d", value);
  } else if (row == 2) {
    std::snprintf(out, static_cast<size_t>(size), "%d%%", value);
  } else if (row <= 6) {
    std::snprintf(out, static_cast<size_t>(size), "%d %s", value, Phrase_Get(126));
  } else if (row == 7) {
    std::snprintf(out, static_cast<size_t>(size), "%d %s", value, Phrase_Get(100));
  } else {
    Page_FormatTime(out, size, value);
  }
}

}  // namespace

void HighScorePage_Build() {
  widgets::Ui_PopupSetHighlightedRow(0);
  Page_LoadDepthSlot(widgets::kPageButtons5, "mainbuttons05.tga");
  Page_LoadSlot(widgets::kPageBackground, "images/MenuItems/highscore_bck.jpg", ArtFlagsByDepth());
  widgets::Widget_ClearAll();
  Page_AddBackButton(HighScorePage_Back);
  Page_AddTab(2000, 29, 371, RecordsPage_SelectTab0);
  Page_AddTab(2002, 400, 372, RecordsPage_SelectTab1);
}

void HighScorePage_Draw() {
  const int t = ActiveTab();
  Page_DrawBackground(645);
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(1);
  for (int r = 0; r < kRows; ++r) {
    const int y = 72 + 41 * r;
    DrawAt(40, y, Phrase_Get(kLabels[r]), kBlack);
    char holder[24];
    Text_Copy(g_Profile.recordNames[r][t], holder);
    DrawAt(380, y, holder, NameColour(r, 0, t));
    DrawOthers(r, t, y + 16);
  }
  for (int r = 0; r < kRows; ++r) {
    char value[64];
    FormatValue(value, sizeof value, r, g_Profile.recordValues[r][t]);
    DrawAt(220, 72 + 41 * r, value, kBlack);
  }
  widgets::Widget_DrawAll();
  Page_DrawTabs(kTabEdges, 2, t, 480, 0xC8000000u);
}

int HighScorePage_Back(UiWidget*) { return Page_BackToPopup(); }

int RecordsPage_SelectTab0(UiWidget*) {
  // Only the row changes; the next draw picks the other column, with nothing rebuilt.
  widgets::Ui_PopupSetHighlightedRow(0);
  return 0;
}
int RecordsPage_SelectTab1(UiWidget*) {
  widgets::Ui_PopupSetHighlightedRow(1);
  return 0;
}

}  // namespace fe
