/*
 * Runs the scenario select page: it builds the widgets and art, draws a frame, and turns clicks
 * into changes of g_QuickMatch. The button handlers only store values; the next draw shows them,
 * apart from the mode picture, which is reloaded at once. The chosen map lives in g_MapChoice,
 * while g_ScenarioPage tracks which row's minimap is shown and which is loaded. Back and Continue
 * free the page before they switch screens, and Start hands the settings over as a match request.
 */
#include "game/frontend/scenario_select.h"

#include <cstdio>
#include <initializer_list>

#include "game/core/game_state.h"
#include "game/core/presentation_units.h"
#include "game/core/ui_services.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/new_player.h"
#include "game/frontend/scenario_lists.h"
#include "game/frontend/setup_record.h"
#include "game/sim/match_request.h"
#include "game/sim/match_setup.h"
#include "game/sim/phrase_table.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/frontend_ui_services.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/rich_text.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

// Turns a list row into a map number: entries 6, 13, 20 and 27 are moved behind the others. Row 7
// reads place 6 and gets map 7, while row 25 reads place 24 and gets map 6.
const uint8_t g_MapListOrder[28] = {0,  1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 14, 15,
                                    16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 6,  13, 20, 27};
// Always one less than the list row, so -1 is the first row. Build does not reset it, so the
// choice survives leaving the page.
int8_t g_MapChoice = -1;
QuickMatchSettings g_QuickMatch;
ScenarioSelectPage g_ScenarioPage;

namespace {

using widgets::g_InterfaceTextures;

// This sheet is only drawn from here; the page neither loads it nor frees it, unlike the four
// slots below.
constexpr int kSlotSheet = 6;
constexpr int kSlotStart = 7;
constexpr int kSlotButtons = 8;
constexpr int kSlotBackground = 9;
constexpr int kSlotMode = 10;

const char* const kModePictures[4] = {
    "images/menuitems/szenario_arcade.jpg", "images/menuitems/szenario_schnellspiel.jpg",
    "images/menuitems/szenario_taktik.jpg", "images/menuitems/szenario_strategie.jpg"};

void FreeSlot(int slot) { widgets::Art_FreeMemorySlot(slot); }

void LoadSlot(int slot, const char* name, uint32_t flags) {
  FreeSlot(slot);
  widgets::Art_PutSlot(slot, prs_LoadMemoryTexture(name, flags));
}

// The page owns this texture outside the interface slots, so the old one is freed first. Setting
// loadedRow here keeps ScenarioSelect_Draw from loading the file again on every frame.
void LoadMinimap(int row) {
  if (g_ScenarioPage.minimap) prs_FreeMemoryTexture(g_ScenarioPage.minimap);
  char name[64];
  std::snprintf(name, sizeof name, "images/minikarten/%s.jpg", ScenarioSelect_MinimapName(row));
  g_ScenarioPage.minimap = prs_LoadMemoryTexture(name, 0x13);
  g_ScenarioPage.loadedRow = row;
}

// Copies the texture handle out of the slot, so the slot must be loaded before its buttons are
// made; reloading it later would leave them with the old handle.
UiWidget* Button(int32_t id, int x, int y, int w, int h, int slot, int sx, int sy, int32_t tooltip,
                 uint8_t hover, uint8_t press) {
  UiWidget* b = widgets::Widget_Create();
  b->kind = kWidgetButton;
  b->id = id;
  b->x = x, b->y = y, b->width = w, b->height = h;
  b->texture = widgets::g_InterfaceTextures[slot];
  b->sourceX = sx, b->sourceY = sy;
  b->tooltipId = tooltip;
  b->hoverSample = hover;
  b->pressSample = press;
  widgets::Widget_Add(b);
  return b;
}

int SetMode(int mode) {
  // Choosing the current mode again skips the reload of its picture.
  if (g_QuickMatch.matchGameType == mode) return 0;
  g_QuickMatch.matchGameType = static_cast<uint8_t>(mode);
  LoadSlot(kSlotMode, kModePictures[mode], 0);
  return 0;
}

void DrawPiece(int sx, int sy, int x, int y, int w, int h) {
  prs_DrawBitmapRect(sx, sy, x, y, w, h);
}

void DrawMinimapFrame() {
  prs_SetRenderSource(widgets::g_InterfaceTextures[kSlotSheet]);
  // Six tiles of 14 start at 68 to 138, and the last is set at 151 so that it ends at 165,
  // overlapping its neighbour by one pixel instead of running past the corner. The sides do the
  // same from 266, with a last tile at 349.
  for (int y : {363, 263}) {
    const int sy = y == 363 ? 121 : 104;
    for (int x = 68; x <= 151; x += 14) DrawPiece(119, sy, x, y, 14, 3);
    DrawPiece(119, sy, 151, y, 14, 3);
  }
  DrawPiece(116, 120, 66, 362, 4, 4);
  DrawPiece(132, 120, 165, 362, 4, 4);
  DrawPiece(116, 104, 66, 263, 4, 4);
  DrawPiece(132, 104, 165, 263, 4, 4);
  for (int x : {66, 166}) {
    const int sx = x == 66 ? 116 : 133;
    for (int y = 266; y <= 349; y += 14) DrawPiece(sx, 107, x, y, 3, 14);
    DrawPiece(sx, 107, x, 349, 3, 14);
  }
}

void FollowLevelLimits(UiWidget* w, bool atLimit) {
  if (!w) return;
  // Only a disabled button goes back to normal. Resetting it whatever its state would wipe any
  // other state on every frame.
  if (atLimit) {
    w->state = kWidgetDisabled;
  } else if (w->state == kWidgetDisabled) {
    w->state = kWidgetNormal;
  }
}

}  // namespace

// Row 0 and rows out of range use name 0. The others add 1 to the map number because 0 is taken:
// row 25 gives map 6 and so name 7.
const char* ScenarioSelect_MinimapName(int row) {
  if (row < 1 || row > 28) return Setup_MinimapName(0);
  return Setup_MinimapName(g_MapListOrder[row - 1] + 1);
}

void ScenarioSelect_Build() {
  g_QuickMatch.matchGameType = 0;
  // Zero opponents would lie below the range of 1 to 3 that the buttons keep; an earlier choice is
  // left as it is.
  if (g_QuickMatch.computerOpponents == 0) g_QuickMatch.computerOpponents = 1;
  ScenarioLists_Create();
  widgets::Widget_SetOpenDropList(nullptr);
  widgets::Ui_PopupSetHighlightedRow(0);
  const int row = g_MapChoice + 1;
  g_ScenarioPage.shownRow = row;
  g_ScenarioPage.loadedRow = row;
  char name[96];
  DepthArtName(name, sizeof name, "mainbuttons04.tga");
  LoadSlot(kSlotStart, name, ArtFlagsByDepth());
  DepthArtName(name, sizeof name, "mainbuttons05.tga");
  LoadSlot(kSlotButtons, name, ArtFlagsByDepth());
  LoadSlot(kSlotBackground, "images/MenuItems/szenario_bck.jpg", 0x1000003);
  LoadMinimap(row);
  LoadSlot(kSlotMode, kModePictures[0], 0);

  // Old widgets go before the new buttons are added; the art above is already in its slots for
  // Button to copy.
  widgets::Widget_ClearAll();
  UiWidget* back = Button(239, 658, 475, 109, 30, kSlotButtons, 0, 120, 9, 66, 70);
  back->click = ScenarioSelect_OnBack;
  back->draw = Caption_DrawSmall;
  UiWidget* next = Button(392, 528, 475, 109, 30, kSlotButtons, 0, 120, 8, 66, 70);
  next->click = ScenarioSelect_OnContinue;
  next->draw = Caption_DrawSmall;
  const UiWidgetCallback modes[4] = {ScenarioSelect_OnArcade, ScenarioSelect_OnQuickGame,
                                     ScenarioSelect_OnTactics, ScenarioSelect_OnStrategy};
  for (int m = 0; m < 4; ++m) {
    // The ids 388 to 391 serve twice: ModeCaption_Draw takes them as phrase numbers and compares
    // them with the current mode.
    UiWidget* b = Button(388 + m, 39, 56 + 34 * m, 155, 30, kSlotButtons, 0, 0, m, 66, 70);
    b->press = modes[m];
    b->draw = ModeCaption_Draw;
  }
  UiWidget* start = Button(437, 658, 507, 109, 64, kSlotStart, 0, 0, 10, 66, 79);
  start->click = ScenarioSelect_OnStart;
  start->draw = Caption_DrawLarge;
  // Ids 1040 and 1041 come back for the level buttons, so the click handlers, not the ids, tell
  // the two pairs apart.
  Button(1040, 40, 224, 23, 26, kSlotSheet, 74, 0, 4, 69, 70)->click =
      ScenarioSelect_OnFewerOpponents;
  Button(1041, 88, 224, 23, 26, kSlotSheet, 100, 0, 4, 69, 70)->click =
      ScenarioSelect_OnMoreOpponents;
  g_ScenarioPage.levelMinus = Button(1040, 122, 224, 23, 26, kSlotSheet, 74, 0, 5, 69, 70);
  g_ScenarioPage.levelMinus->click = ScenarioSelect_OnLowerLevel;
  g_ScenarioPage.levelPlus = Button(1041, 170, 224, 23, 26, kSlotSheet, 100, 0, 5, 69, 70);
  g_ScenarioPage.levelPlus->click = ScenarioSelect_OnHigherLevel;
  // The lists reach their catcher as g_ListCatcher, which the widget list nulls when it frees
  // the widget; the page keeps no pointer of its own to it.
  ListCatcher_Create(0, ScenarioList_OnToggle);
  ScenarioLists_Fill();
  // Matches row 0, which ScenarioLists_Fill has just selected in the faction list.
  g_QuickMatch.factionChoice = 0;
  g_ScenarioPage.built = true;
}

void ScenarioSelect_Draw() {
  FollowLevelLimits(g_ScenarioPage.levelMinus, g_QuickMatch.computerSkill == 1);
  FollowLevelLimits(g_ScenarioPage.levelPlus, g_QuickMatch.computerSkill == 10);
  prs_SetRenderSource(widgets::g_InterfaceTextures[kSlotBackground]);
  prs_DrawBitmapRect(0, 0, 0, 0, 800, 600);
  prs_SetFont(widgets::g_MenuFonts.large);
  prs_SetTextMode(3);
  prs_DrawText(400, 7, Phrase_Get(646));
  prs_SetRenderSource(widgets::g_InterfaceTextures[kSlotMode]);
  prs_DrawBitmapRect(0, 0, 208, 55, 551, 395);
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(1);
  // While the map list is open, shownRow follows the hovered row. Once it is closed the preview
  // returns to the chosen map, even if the hover ended on another.
  if (!ScenarioLists_MapListOpen()) g_ScenarioPage.shownRow = g_MapChoice + 1;
  if (g_ScenarioPage.shownRow != g_ScenarioPage.loadedRow) LoadMinimap(g_ScenarioPage.shownRow);
  prs_SetRenderSource(g_ScenarioPage.minimap);
  prs_DrawBitmapRect(0, 0, 68, 264, 100, 100);
  DrawMinimapFrame();
  prs_StretchBitmapRect(97, 0, 51, 224, 2, 26, 48, 26);
  prs_StretchBitmapRect(97, 0, 133, 224, 2, 26, 48, 26);
  prs_SetTextMode(3);
  prs_SetConstantColor(kBlack);
  prs_DrawText(74, 200, Phrase_Get(483));
  prs_DrawText(156, 200, Phrase_Get(484));
  prs_SetConstantColor(kWhite);
  char value[8];
  std::snprintf(value, sizeof value, "%d", g_QuickMatch.computerOpponents);
  prs_DrawText(74, 224, value);
  std::snprintf(value, sizeof value, "%d", g_QuickMatch.computerSkill);
  prs_DrawText(156, 224, value);
  prs_SetConstantColor(kBlack);
  prs_FillSolidRect(25, 468, 492, 108);
  widgets::Panel_DrawBorder(25, 468, 492, 108);
  // -1 means that there is no tooltip to draw. Otherwise the id is an offset from phrase 571, so
  // the Back button's 9 shows phrase 580.
  if (g_WidgetList.tooltipId != -1) {
    widgets::Text_DrawRich(Phrase_Get(571 + g_WidgetList.tooltipId), 33, 470, 475, 92, 15, 5);
  }
  widgets::Widget_DrawAll();
  // Drawn after the widgets so that an open list covers the buttons beneath it.
  ScenarioLists_Draw();
}

void ScenarioSelect_Free() {
  ScenarioLists_Free();
  for (int slot : {kSlotStart, kSlotButtons, kSlotBackground, kSlotMode}) FreeSlot(slot);
  if (g_ScenarioPage.minimap) {
    prs_FreeMemoryTexture(g_ScenarioPage.minimap);
    // Cleared so that a second free skips it and the next LoadMinimap does not free a dead handle.
    g_ScenarioPage.minimap = nullptr;
  }
  g_ScenarioPage.built = false;
}

// The built flag makes this harmless when the page was never built or a handler has already freed
// it.
void ScenarioSelect_FreeIfBuilt() {
  if (g_ScenarioPage.built) ScenarioSelect_Free();
}

int ScenarioSelect_OnBack(UiWidget*) {
  ScenarioSelect_Free();
  widgets::Ui_ShowMainMenuPopup();
  widgets::Ui_PopupSetOpen(255);
  Screen_SetType(Ui_PopupReturnScreen());
  widgets::Ui_PopupRebuild(1);
  return 1;
}

int ScenarioSelect_OnContinue(UiWidget*) {
  ScenarioSelect_Free();
  Screen_SetType(kScreenScenarioSetup);
  return 1;
}

int ScenarioSelect_OnArcade(UiWidget*) { return SetMode(0); }
int ScenarioSelect_OnQuickGame(UiWidget*) { return SetMode(1); }
int ScenarioSelect_OnTactics(UiWidget*) { return SetMode(2); }
int ScenarioSelect_OnStrategy(UiWidget*) { return SetMode(3); }

int ScenarioSelect_OnFewerOpponents(UiWidget*) {
  if (g_QuickMatch.computerOpponents > 1) --g_QuickMatch.computerOpponents;
  return 0;
}

int ScenarioSelect_OnMoreOpponents(UiWidget*) {
  if (g_QuickMatch.computerOpponents < 3) ++g_QuickMatch.computerOpponents;
  return 0;
}

// The level has three steps, 1, 5 and 10. Down goes from 10 to 5 and from anything else to 1;
// ScenarioSelect_OnHigherLevel mirrors this, from 1 to 5 and from anything else to 10.
int ScenarioSelect_OnLowerLevel(UiWidget*) {
  g_QuickMatch.computerSkill = g_QuickMatch.computerSkill == 10 ? 5 : 1;
  return 0;
}

int ScenarioSelect_OnHigherLevel(UiWidget*) {
  g_QuickMatch.computerSkill = g_QuickMatch.computerSkill == 1 ? 5 : 10;
  return 0;
}

int ScenarioSelect_OnStart(UiWidget*) {
  MatchSetup setup;
  Setup_FillQuickMatch(&setup.quick);
  // The request counts game types from 1, so modes 0 to 3 become 1 to 4; the mask keeps the value
  // in that range.
  Match_RequestConfigured(8, (g_QuickMatch.matchGameType & 3) + 1, setup);
  Game_LeaveMenus();
  return 0;
}

// The chosen mode's button uses the picture two heights further down its sheet, at source row 60
// for a height of 30, with black text. White is set again afterwards so that the black does not
// carry over into later drawing.
int ModeCaption_Draw(UiWidget* w) {
  if (w->id == 388 + g_QuickMatch.matchGameType) {
    prs_SetRenderSource(w->texture);
    prs_DrawBitmapRect(w->sourceX, w->sourceY + 2 * w->height, w->x, w->y, w->width, w->height);
    Render_Reset2D();
    prs_SetFont(widgets::g_MenuFonts.medium);
    prs_SetTextMode(3);
    prs_SetConstantColor(kBlack);
    prs_DrawText(w->x + w->width / 2, w->y + 3, Phrase_Get(w->id));
    prs_SetConstantColor(kWhite);
    return 0;
  }
  return Caption_DrawSmall(w);
}

}  // namespace fe
