/*
 * Builds and draws a page of four tabs with eight record rows apiece. The open tab is kept as the
 * popup's highlighted row: LevelRecordsPage_Build sets it to 0, the tab callbacks change it, and
 * LevelRecordsPage_Draw reads it back through ActiveTab and shows that tab's part of g_Profile.
 * Two of the menu's art slots are borrowed for the thumbnails, so the way out has to go through
 * LevelRecordsPage_Back, which fills them again.
 */
#include "game/frontend/level_records_page.h"

#include <cstdio>

#include "game/frontend/high_score_page.h"
#include "game/frontend/menu_pages.h"
#include "game/frontend/text_helpers.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/frontend_ui_services.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

namespace {

constexpr int kTabs = 4;
// The two sheets of level thumbnails lie over the menu's third button sheet and stone frame,
// which the way back loads again.
constexpr int kThumbnails1 = widgets::kMenuButtons3;
constexpr int kThumbnails2 = widgets::kMenuStoneFrame;
constexpr int kMissions = 8;
constexpr int kThumbnails[kTabs][kMissions] = {{0, 2, 5, 1, 15, 19, 0, 12},
                                               {8, 12, 9, 14, 17, 18, 21, 26},
                                               {17, 3, 15, 16, 26, 25, 21, 24},
                                               {10, 4, 15, 23, 22, 21, 26, 24}};
constexpr int kTabEdges[kTabs + 1] = {29, 213, 400, 588, 772};

// A highlighted row of 4 or more counts as tab 0, which keeps it from indexing past the thumbnail
// table and the records.
int ActiveTab() {
  return widgets::Ui_PopupHighlightedRow() < kTabs ? widgets::Ui_PopupHighlightedRow() : 0;
}

void Text(int x, int y, const char* text, uint32_t colour) {
  prs_SetConstantColor(colour);
  prs_DrawText(x, y, text);
}

}  // namespace

// Numbers outside the table give 0, which is also a real thumbnail (tab 0, mission 0).
int LevelRecords_Thumbnail(int tab, int mission) {
  if (tab < 0 || tab >= kTabs || mission < 0 || mission >= kMissions) return 0;
  return kThumbnails[tab][mission];
}

void LevelRecordsPage_Build() {
  widgets::Ui_PopupSetHighlightedRow(0);
  for (int slot = kThumbnails1; slot <= widgets::kPageBackground; ++slot) Page_FreeSlot(slot);
  Page_LoadSlot(kThumbnails1, "images/MenuItems/rekorde_level.jpg", 0x1000000u);
  Page_LoadSlot(kThumbnails2, "images/MenuItems/rekorde_level2.jpg", 0x1000000u);
  Page_LoadDepthSlot(widgets::kPageButtons5, "mainbuttons05.tga");
  Page_LoadSlot(widgets::kPageBackground, "images/MenuItems/highscore_bck.jpg", 0x1000000u);
  // The old widgets go before the new ones are added; clearing later would take the page's own
  // controls along.
  widgets::Widget_ClearAll();
  Page_AddBackButton(LevelRecordsPage_Back)->hoverSample = kSampleHover;
  // Each x plus width ends at the next entry of kTabEdges: 29 + 184 = 213, 213 + 187 = 400. Change
  // both together.
  Page_AddTab(2000, 29, 184, RecordsPage_SelectTab0);
  Page_AddTab(2001, 213, 187, RecordsPage_SelectTab1);
  Page_AddTab(2002, 400, 188, RecordsPage_SelectTab2);
  Page_AddTab(2003, 588, 184, RecordsPage_SelectTab3);
}

void LevelRecordsPage_Draw() {
  const int t = ActiveTab();
  Page_DrawBackground(640);
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(1);
  for (int i = 0; i < kMissions; ++i) {
    const int y = 82 + 48 * i;
    // The profile keeps the tabs one after another: tab 2, row 3 is record 19.
    const int k = t * kMissions + i;
    char text[96];
    std::snprintf(text, sizeof text, "Level: %d", i + 1);
    Text(128, y, text, 0xFF000000u);
    const int n = kThumbnails[t][i];
    prs_SetConstantColor(0xFFFFFFFFu);
    prs_SetRenderSource(widgets::g_InterfaceTextures[n / 15 == 0 ? kThumbnails1 : kThumbnails2]);
    // A sheet holds 15 pictures of 76 by 50 in three columns. Number 19 is on the second sheet (19
    // / 15 = 1), column 1 and row 6 % 5 = 1, so it is cut out at 76, 50.
    prs_DrawBitmapRect((n % 3) * 76, ((n / 3) % 5) * 50, 40, y - 11, 76, 50);
    char name[24];
    Text_Copy(g_Profile.missionRecordNames[k], name);
    Text(300, y, name, 0xFF000040u);
    Page_FormatTime(text, sizeof text, g_Profile.missionRecordTimes[k]);
    Text(480, y, text, 0xFF402000u);
    std::snprintf(text, sizeof text, "(%d %s)", g_Profile.missionRecordScores[k], Phrase_Get(482));
    Text(600, y, text, 0xFF400000u);
  }
  widgets::Widget_DrawAll();
  Page_DrawTabs(kTabEdges, kTabs, t, 476, 0xFF000000u);
}

int LevelRecordsPage_Back(UiWidget*) {
  Page_LoadDepthSlot(widgets::kMenuButtons3, "mainbuttons03.tga");
  Page_LoadSlot(widgets::kMenuStoneFrame, "images/MenuItems/optionen_steinblende.jpg", 0x1000003u);
  return Page_BackToPopup();
}

int RecordsPage_SelectTab2(UiWidget*) {
  widgets::Ui_PopupSetHighlightedRow(2);
  return 0;
}
int RecordsPage_SelectTab3(UiWidget*) {
  widgets::Ui_PopupSetHighlightedRow(3);
  return 0;
}

}  // namespace fe
