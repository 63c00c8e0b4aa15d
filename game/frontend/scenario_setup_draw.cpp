/*
 * Paints the set-up screen after bringing its lists and controls into line with the set-up record
 * and the player slots. ScenarioSetup_Draw syncs first, then paints from back to front: backdrop
 * and widgets, back button, colour boxes and tabs, closed lists, then the options or the mode
 * picture, the tooltip and last the open list. Font, text mode, colour and render source are
 * renderer state that carries over from one call to the next, so the helpers set what they need
 * before drawing. The functions at the end lend the same pieces to the hotseat set-up.
 */
#include "game/frontend/scenario_setup_draw.h"

#include "game/core/presentation_units.h"
#include "game/core/ui_services.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/option_controls.h"
#include "game/frontend/scenario_setup.h"
#include "game/frontend/setup_panel.h"
#include "game/frontend/setup_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/session_hooks.h"
#include "game/sim/slot_table.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/rich_text.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

namespace {

using widgets::g_InterfaceTextures;
using widgets::g_MenuFonts;

constexpr uint32_t kHighlight = 0xFFFFEB9Bu;
// The top byte is the opacity: 0x5A of 0xFF is black at about 35 percent.
constexpr uint32_t kTabShade = 0x5A000000u;
constexpr uint32_t kTabEdge = 0xAAAAAAAAu;
// The colour boxes' colour of each slot, whatever its faction.
constexpr uint32_t kSlotColours[4] = {0xFFFF3237u, 0xFF46AAF0u, 0xFF00C80Fu, 0xFFFFFF05u};

struct Tab {
  int l, t, r, b;
};
// These rectangles match the tabs' hot areas made in SetupScreen_AddFrameControls (178 + 146 = 324
// for the second), so both must be moved together.
constexpr Tab kTabs[5] = {{28, 197, 175, 218},
                          {178, 197, 324, 218},
                          {327, 197, 473, 218},
                          {476, 197, 622, 218},
                          {625, 197, 771, 218}};

// The captured bit is removed so that the rest can be compared with a single state or used as a
// number. A missing widget counts as 0.
uint32_t StateOf(const UiWidget* w) { return w ? (w->state & ~kWidgetCaptured) : 0; }

int OwnSlot() { return g_Slots.ownSlot >= 0 && g_Slots.ownSlot < 4 ? g_Slots.ownSlot : 0; }

void SetKind(UiWidget* w, int32_t kind) {
  if (w) w->kind = kind;
}

void SetListItem(int id, int index, const char* text) {
  DropDownList* l = SetupList(id);
  if (!l || index < 0) return;
  if (static_cast<size_t>(index) >= l->list.items.size()) l->list.items.resize(index + 1);
  l->list.items[index] = text;
}

void DrawBackButton() {
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(1);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  const int s = static_cast<int>(StateOf(g_Setup.backArea));
  // The state number picks the picture row, 30 pixels each: 0 reads from 104, 1 from 134, 2 from
  // 164.
  const int sy = 104 + 30 * s;
  prs_DrawBitmapRect(0, sy, 658, 475, 17, 30);
  prs_DrawBitmapRect(18, sy, 750, 475, 16, 30);
  // The two ends keep their size and a 2-pixel strip is stretched between them, from 658 + 17 =
  // 675 over 75 pixels to 750, where the right end begins.
  prs_StretchBitmapRect(16, sy, 675, 475, 2, 30, 75, 30);
  prs_SetConstantColor(s == kWidgetHover ? kHighlight : kBlack);
  prs_DrawText(684, 478, Phrase_Get(239));
}

void DrawColourBoxes() {
  prs_SetConstantColor(kWhite);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  for (int i = 0; i < 4; ++i) {
    const int y = ScenarioRowY(i);
    prs_DrawBitmapRect(70, 208, 36, y, 26, 26);
    // A seat that is taken, by a person or a computer, gets a second picture tinted in its slot's
    // colour.
    if (g_Slots.slots[i].slotKind != -1) {
      prs_SetConstantColor(kSlotColours[i]);
      prs_DrawBitmapRect(70, 104, 36, y, 26, 26);
      // Back to white, or the next slot's box would take this slot's tint.
      prs_SetConstantColor(kWhite);
    }
  }
}

void DrawTabs() {
  prs_SetTextMode(3);
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetConstantColor(kWhite);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  for (int t = 0; t < 5; ++t) {
    const Tab& r = kTabs[t];
    const int x = r.l + (r.r - r.l) / 2;
    const int y = r.t + (r.b - r.t) / 2 - 11;
    const char* label = g_Setup.gameTypeNames[t] ? g_Setup.gameTypeNames[t] : "";
    // The chosen tab gets neither shade nor bottom edge, so it looks joined to the panel below it.
    if (t == g_Setup.gameType) {
      prs_SetFont(widgets::g_MenuFonts.large);
      prs_SetConstantColor(kWhite);
      prs_DrawText(x, y, label);
      continue;
    }
    prs_SetFont(widgets::g_MenuFonts.medium);
    prs_SetConstantColor(kTabShade);
    prs_FillSolidRect(r.l, r.t, r.r - r.l, r.b - r.t);
    prs_SetConstantColor(kBlack);
    prs_DrawText(x, y, label);
    prs_SetConstantColor(kTabEdge);
    // Tiles 14 pixels wide run along the bottom, and a last one is set at r - 11 to end exactly
    // where the next tab starts. For the first tab they lie at 28 to 154, then at 164, which
    // reaches 178.
    for (int ex = r.l; ex <= r.r - 11; ex += 14) prs_DrawBitmapRect(119, 104, ex, r.b, 14, 3);
    prs_DrawBitmapRect(119, 104, r.r - 11, r.b, 14, 3);
  }
  prs_SetConstantColor(kTabEdge);
  const int type = g_Setup.gameType;
  // A game type outside 0-4 has no rectangle, so the corner pieces are left out.
  if (type >= 0 && type < 5) {
    const Tab& r = kTabs[type];
    if (type != kTypeArcade) prs_DrawBitmapRect(132, 120, r.l - 4, r.b - 1, 4, 4);
    if (type != kTypeCustom) prs_DrawBitmapRect(116, 120, r.r, r.b - 1, 4, 4);
  }
}

void DrawList(int id, bool open) {
  if (DropDownList* l = SetupList(id)) DropList_Draw(l, open);
}

void DrawPreview() {
  DropDownList* map = SetupList(1);
  int row = 0;
  // While the map list is open the preview follows the highlighted row, so a map can be seen
  // before it is chosen; otherwise it shows the selection. Without a list it is row 0, the random
  // map.
  if (map) row = OpenDropList() == map ? map->list.highlightedRow : map->selection;
  prs_SetRenderSource(g_Setup.minimaps[ScenarioSetup_PreviewMinimap(row)]);
  prs_DrawBitmapRect(0, 0, 652, 51, 100, 100);
}

void DrawTooltip() {
  prs_SetConstantColor(kBlack);
  prs_FillSolidRect(25, 468, 492, 108);
  widgets::Panel_DrawBorder(25, 468, 492, 108);
  // An id of -1 means nothing to explain, and the box stays empty. The back area's id 16 shows
  // phrase 587.
  if (g_WidgetList.tooltipId != -1) {
    widgets::Text_DrawRich(Phrase_Get(571 + g_WidgetList.tooltipId), 33, 470, 475, 92, 15, 5);
  }
}

// The background, the title, the widgets and the start button's caption.
void DrawBackdrop(int titlePhrase) {
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kPageBackground]);
  prs_DrawBitmapRect(0, 0, 0, 0, 800, 600);
  prs_SetFont(widgets::g_MenuFonts.large);
  prs_SetTextMode(3);
  prs_DrawText(400, 7, Phrase_Get(titlePhrase));
  prs_SetTextMode(1);
  prs_SetFont(widgets::g_MenuFonts.medium);

  // The widgets go over the background and under the start caption, which would be hidden by its
  // button if drawn earlier.
  widgets::Widget_DrawAll();

  prs_SetFont(widgets::g_MenuFonts.large);
  prs_SetTextMode(3);
  // Any state but normal, disabled included, gives the highlight colour.
  prs_SetConstantColor(StateOf(g_Setup.startOrReadyButton) != kWidgetNormal ? kHighlight : kWhite);
  prs_DrawText(712, 527, Phrase_Get(437));
  prs_SetConstantColor(kWhite);
}

// The closed lists (the rules list only for the custom game type), the map preview, the
// column titles and, while the own slot may still change the options, their heading.
void DrawListsAndTitles(bool custom) {
  if (custom) {
    prs_SetFont(widgets::g_MenuFonts.medium);
    prs_SetTextMode(3);
    prs_SetConstantColor(kBlack);
    prs_DrawText(655, 390, Phrase_Get(400));
    prs_SetConstantColor(kWhite);
    DrawList(0, false);
  }
  prs_SetConstantColor(kWhite);
  // The lists are all drawn closed here, even the open one, which ScenarioSetup_Draw paints again
  // on top at the end.
  for (int id = 1; id < kSetupLists; ++id) {
    if (id != 18) DrawList(id, false);
  }
  DrawPreview();
  SetupPanel_DrawMinimapFrame();

  prs_SetConstantColor(kBlack);
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(3);
  // Each title is placed at the middle of its column: the team list starts at 63 and is 60 wide,
  // giving 93, and the name list gives 326 + 104 = 430.
  prs_DrawText(93, 53, Phrase_Get(396));
  prs_DrawText(154, 53, Phrase_Get(634));
  prs_DrawText(255, 53, Phrase_Get(397));
  prs_DrawText(430, 53, Phrase_Get(398));
  prs_DrawText(582, 53, Phrase_Get(399));
  if (custom && !g_Slots.slots[OwnSlot()].ready) {
    prs_SetTextMode(1);
    prs_DrawText(40, 226, Phrase_Get(394));
  }
}

}  // namespace

// Picture 0 is the random map's, so map m uses picture m + 1 and a negative map number uses 0.
int ScenarioSetup_PreviewMinimap(int row) {
  const int map = SetupPanel_MapOfRow(row);
  return map < 0 ? 0 : map + 1;
}

// Values flow one way, from the set-up record and slots into the lists and widgets. Nothing
// happens unless the screen is active, and missing lists or widgets are skipped.
void ScenarioSetup_SyncControls() {
  if (!g_Setup.active) return;
  if (DropDownList* map = SetupList(1)) map->selection = static_cast<int32_t>(g_Setup.mapChoice);
  DropDownList* rules = SetupList(0);
  if (rules) rules->selection = static_cast<int32_t>(g_Setup.rulesBase);
  const int own = OwnSlot();
  for (int i = 0; i < 4; ++i) {
    const SetupSlot& slot = g_Slots.slots[i];
    if (DropDownList* team = SetupList(2 + i)) team->selection = slot.team;
    if (slot.occupied) {
      // An occupied seat shows phrase 468 in the player column and its name in row 4 of the name
      // list; an unoccupied one shows the slot's name in the player column instead.
      SetListItem(6 + i, 0, Phrase_Get(468));
      SetListItem(10 + i, 4, slot.name);
      if (DropDownList* name = SetupList(10 + i)) {
        name->selection = 4;
        name->state = kListDisabled;
      }
    } else {
      SetListItem(6 + i, 0, slot.name);
    }
    // The own slot is left out so that the player's pick in the faction list is not overwritten
    // from the slot.
    if (slot.slotKind != -1 && i != own) {
      if (DropDownList* faction = SetupList(14 + i)) faction->selection = slot.factionChoice;
    }
  }
  if (g_Setup.gameType == kTypeCustom) {
    // Once the own slot is ready, its switches 0-4 and counters 0-3 are no longer turned back into
    // buttons here.
    if (!g_Slots.slots[own].ready) {
      for (int k = 0; k < 5; ++k) SetKind(g_Setup.switchControls[k], kWidgetButton);
      for (int i = 0; i < 4; ++i) {
        SetKind(g_Setup.minusControls[i], kWidgetRepeatButton);
        SetKind(g_Setup.plusControls[i], kWidgetRepeatButton);
      }
      Setup_UpdateCounterButtons();
    }
    if (rules) {
      SetKind(rules->arrow, kWidgetButton);
      SetKind(rules->header, kWidgetHotArea);
      if (rules->header) rules->header->state = kWidgetNormal;
    }
  } else if (rules) {
    // The rules list is not drawn for the other game types, so its arrow becomes a plain hot area
    // and its header is disabled.
    SetKind(rules->arrow, kWidgetHotArea);
    if (rules->header) rules->header->state = kWidgetDisabled;
  }
  if (g_LobbyHost == 1) Setup_ShowSwitches();
}

void ScenarioSetup_Draw() {
  const uint32_t host = g_LobbyHost;
  // The sync shows the switches just for a host value of 1, so it is set for this local screen and
  // put back at once. The same is done around the option values below; an early return in between
  // would leave the wrong value behind.
  g_LobbyHost = 1;
  ScenarioSetup_SyncControls();
  g_LobbyHost = host;

  DrawBackdrop(529);
  DrawBackButton();
  DrawColourBoxes();
  DrawTabs();

  const bool custom = g_Setup.gameType == kTypeCustom;
  DrawListsAndTitles(custom);
  if (custom) {
    SetupPanel_DrawOptionLabels();
    g_LobbyHost = 1;
    SetupPanel_DrawOptionValues();
    g_LobbyHost = host;
  } else {
    prs_SetConstantColor(kWhite);
    if (g_ModePicture) {
      prs_SetRenderSource(g_ModePicture);
      prs_DrawBitmapRect(0, 0, 28, 222, 745, 242);
    }
  }
  DrawTooltip();
  // Drawn last, because an opened list hangs over the rows, the options and the tooltip box.
  if (DropDownList* open = OpenDropList()) DropList_Draw(open, true);
  prs_SetConstantColor(kWhite);
}

}  // namespace fe

namespace fe {

// The pieces the hotseat set-up draws alike.
void SetupScreen_DrawBackdrop(int titlePhrase) { DrawBackdrop(titlePhrase); }
void SetupScreen_DrawBackButton() { DrawBackButton(); }
void SetupScreen_DrawColourBoxes() { DrawColourBoxes(); }
void SetupScreen_DrawTabs() { DrawTabs(); }
// This draws the lists closed, so a caller has to paint the open list itself afterwards.
void SetupScreen_DrawListsAndTitles(bool custom) { DrawListsAndTitles(custom); }
// SetupScreen_DrawListsAndTitles already includes the preview; this is for drawing it separately.
void SetupScreen_DrawPreview() { DrawPreview(); }
void SetupScreen_DrawTooltipBox() { DrawTooltip(); }

}  // namespace fe
