/*
 * Shows one profile's medals, all derived from a single packed word that is read again on each
 * draw. The word gives a grade per category; the grades choose the medal pictures and add up to
 * points, and the points give the rank that selects title and emblem. MedalsPage_Build must run
 * before MedalsPage_Draw, since it loads the art and creates the hover areas whose tooltip number
 * picks the description.
 */
#include "game/frontend/medals_page.h"

#include "game/frontend/menu_pages.h"
#include "game/frontend/result_screens.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/rich_text.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

namespace {

using widgets::g_InterfaceTextures;
using widgets::g_MenuFonts;

constexpr int kCategories = 15;
constexpr uint32_t kLight = 0xFFF5F5FFu;
// Fifteen medals of grade 3 give 75 points, exactly the last threshold below, so rank 7 takes the
// top grade in every category.
constexpr int kGradePoints[4] = {0, 1, 3, 5};
constexpr int kRankThresholds[8] = {0, 5, 10, 20, 30, 45, 60, 75};

struct Place {
  int x, y;
};
constexpr Place kPlaces[kCategories] = {{58, 83},   {171, 83},  {284, 83},  {397, 83},  {58, 212},
                                        {171, 212}, {284, 212}, {397, 212}, {58, 341},  {171, 341},
                                        {284, 341}, {397, 341}, {598, 82},  {598, 212}, {598, 341}};

// The area that reacts to the mouse for a medal place. It starts 17 pixels left of the picture and
// a little below its top.
struct HotPlace {
  int x, y, tooltip;
};
constexpr HotPlace kHotPlaces[kCategories] = {
    {41, 95, 47},   {154, 95, 48},  {267, 95, 49},  {380, 95, 50},  {41, 224, 51},
    {154, 224, 52}, {267, 224, 53}, {380, 224, 54}, {41, 353, 57},  {154, 353, 56},
    {267, 353, 55}, {380, 353, 58}, {581, 95, 56},  {581, 224, 57}, {581, 353, 58}};

// Medal pieces of the medal sheet by grade 1-3: left, top, width, height.
constexpr int kMedalPieces[3][4] = {{111, 155, 68, 76}, {111, 77, 68, 78}, {111, 0, 68, 77}};

uint32_t MedalWord() {
  // A profile number past the last slot reads slot 0 instead of running off the array.
  const int p = g_Profile.currentProfile < kProfileSlots ? g_Profile.currentProfile : 0;
  return g_Profile.medals[p];
}

}  // namespace

// Grades 3, 2 and 1 with the rest empty give 5 + 3 + 1 = 9 points.
int Medals_Points(uint32_t word) {
  int points = 0;
  for (int c = 0; c < kCategories; ++c) points += kGradePoints[Medal_GradeOf(word, c)];
  return points;
}

// Keeps the last threshold reached, which relies on the table rising: 9 points pass 0 and 5 and
// give rank 1.
int Medals_Rank(int points) {
  int rank = 0;
  for (int r = 0; r < 8; ++r) {
    if (kRankThresholds[r] <= points) rank = r;
  }
  return rank;
}

void MedalsPage_Build() {
  Page_LoadDepthSlot(widgets::kPageButtons4, "mainbuttons04.tga");
  Page_LoadDepthSlot(widgets::kPageButtons5, "mainbuttons05.tga");
  Page_LoadSlot(widgets::kPageBackground, "images/MenuItems/medaillen_bck.jpg", 0x1000003u);
  widgets::Widget_ClearAll();
  for (const HotPlace& h : kHotPlaces) {
    UiWidget* w = widgets::Widget_Create();
    w->kind = kWidgetHotArea;
    w->id = 0;
    w->x = h.x;
    w->y = h.y;
    // At 108 by 122 the areas fit the grid's steps of 113 and 129 pixels without overlapping.
    w->width = 108;
    w->height = 122;
    w->tooltipId = h.tooltip;
    widgets::Widget_Add(w);
  }
  Page_AddBackButton(MedalsPage_Back)->tooltipId = 9;
}

void MedalsPage_Draw() {
  const uint32_t word = MedalWord();
  Page_DrawBackground(644);
  prs_SetFont(widgets::g_MenuFonts.small);
  prs_SetTextMode(3);
  prs_SetConstantColor(kLight);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kPageButtons4]);
  for (int c = 0; c < kCategories; ++c) {
    const int g = Medal_GradeOf(word, c);
    const Place& at = kPlaces[c];
    // Grade 0 has no picture and shows only the caption, so the piece table starts at grade 1.
    if (g != 0) {
      const int* piece = kMedalPieces[g - 1];
      prs_DrawBitmapRect(piece[0], piece[1], at.x, at.y, piece[2], piece[3]);
    }
    prs_DrawText(at.x + 34, at.y + 82, Phrase_Get(442 + c));
  }
  const int rank = Medals_Rank(Medals_Points(word));
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetConstantColor(0xFF000000u);
  prs_DrawText(648, 476, Phrase_Get(465));
  const char* title = Phrase_Get(457 + rank);
  // The width is taken while the medium font is set; a title over 96 pixels changes to the small
  // one.
  if (prs_StrLen(title) > 96) prs_SetFont(widgets::g_MenuFonts.small);
  // The shadow goes first, 2 pixels right and down, so the light title covers it.
  prs_SetConstantColor(0x80000000u);
  prs_DrawText(650, 503, title);
  prs_SetConstantColor(kLight);
  prs_DrawText(648, 501, title);
  // The emblems of ranks 0-6 are stacked 34 pixels apart: rank 3 starts at 102.
  int sx = 181, sy = 34 * rank, w = 72, h = 34;
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kPageButtons4]);
  // Rank 7 has its emblem on another sheet and in a slightly different size, so source and
  // measures change together.
  if (rank == 7) {
    sx = 136;
    sy = 104;
    w = 71;
    h = 33;
    prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  }
  prs_DrawBitmapRect(sx, sy, 696, 497, w, h);
  // The left emblem is the right one mirrored: reading starts at the right edge, sx + w, and runs
  // back over a width of -w.
  prs_StretchBitmapRect(sx + w, sy, 527, 497, -w, h, w, h);
  prs_SetConstantColor(0xFF000000u);
  prs_FillSolidRect(25, 468, 492, 108);
  widgets::Panel_DrawBorder(25, 468, 492, 108);
  // The panel is drawn in any case; -1 means there is no tooltip to describe. The back button's
  // tooltip 9 reads phrase 580.
  if (g_WidgetList.tooltipId != -1) {
    prs_SetConstantColor(0xFFFFFFFFu);
    widgets::Text_DrawRich(Phrase_Get(571 + g_WidgetList.tooltipId), 33, 470, 475, 92, 15, 5);
  }
  widgets::Widget_DrawAll();
}

int MedalsPage_Back(UiWidget*) { return Page_BackToPopup(); }

}  // namespace fe
