/*
 * Runs the screen on which two players at one machine set up a match. Building it fills the four
 * slots, adds the widgets and creates the drop-down lists. Each draw first syncs the controls,
 * copying map, rules and teams from the shared set-up state into the lists and the picked profiles
 * out of them. Starting the match writes the picked names into the slots, frees the screen and
 * only then requests the match. Drawing raises g_LobbyHost around some calls and leaves it at 0.
 */
#include "game/frontend/hotseat_setup.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "game/core/game_state.h"
#include "game/core/presentation_units.h"
#include "game/core/ui_services.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/lobby_slots.h"
#include "game/frontend/map_choice.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/option_controls.h"
#include "game/frontend/scenario_setup.h"
#include "game/frontend/scenario_setup_draw.h"
#include "game/frontend/setup_panel.h"
#include "game/frontend/setup_record.h"
#include "game/sim/match_request.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/frontend_ui_services.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/rich_text.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

const char kHotseatOneProfileText[] =
    "OK bleibt gesperrt, solange beide Spieler dasselbe Profil haben, und es gibt erst eines. "
    "Lege ein zweites an: @YOptionen@@ -> @YProfile@@ -> @YNeuer Spieler@@, dann wieder "
    "@YMehrspieler@@ -> @YHotseat@@.";
// The hex escapes are Latin-1 letters; the h and r after them are no hex digits, so the literal
// needs no split there.
const char kHotseatSameProfileText[] =
    "OK bleibt gesperrt, solange beide Spieler dasselbe Profil haben. W\xe4hle f\xfcr einen von "
    "beiden einen anderen Namen.";

HotseatProfileTable g_HotseatProfiles;
uint8_t g_HotseatChosenProfiles[2] = {0, 1};

namespace {

using widgets::g_InterfaceTextures;

constexpr int kListHeight = 83;
constexpr int kPopupMultiplayer = 27;

struct SwitchPlace {
  int id, x, y, sourceY, tooltip;
};
// The id minus 1000 is the index into g_Setup.switchControls, so new ids must stay within that
// array. 1009 and 1011 are absent, and BuildWidgets leaves their entries untouched.
constexpr SwitchPlace kSwitches[11] = {
    {1000, 40, 341, 0, 24},   {1001, 40, 364, 0, 25},   {1002, 40, 387, 0, 26},
    {1003, 40, 410, 0, 27},   {1004, 40, 433, 0, 28},   {1005, 290, 295, 66, 32},
    {1006, 290, 318, 66, 33}, {1007, 290, 341, 66, 34}, {1008, 290, 364, 66, 35},
    {1010, 310, 410, 66, 37}, {1012, 530, 276, 0, 41}};
constexpr SetupCounterPlace kCounters[7] = {
    {0, 40, 91, 249, 20},   {1, 40, 91, 272, 21},   {2, 40, 91, 295, 22},  {3, 40, 91, 318, 23},
    {4, 277, 360, 226, 29}, {7, 530, 581, 226, 39}, {8, 530, 581, 251, 40}};

int RowY(int slot) { return 75 + 27 * slot; }

DropDownList* List(int id) { return SetupList(id); }

// A list at its place with its items, created in `state` (which decides whether its drop arrow
// is drawn) and left in `stateAfter`.
void MakeList(int id, int32_t state, int x, int y, int width, int height,
              std::vector<std::string> items, int32_t count, int32_t selection, int tooltip,
              int32_t stateAfter) {
  // An id without a list is ignored. `count` may be smaller than the number of items: the name
  // lists pass n with n + 1 items, so their last item can be shown as the selection without
  // counting as a row.
  DropDownList* l = List(id);
  if (!l) return;
  l->state = state;
  l->x = x;
  l->y = y;
  l->width = width;
  l->openHeight = height;
  l->list.items = std::move(items);
  l->list.count = count;
  l->selection = selection;
  l->list.highlightedRow = selection;
  DropList_Create(l, tooltip);
  DropList_CreateHeader(l, tooltip);
  l->state = stateAfter;
}

void SetState(int id, int32_t state) {
  if (DropDownList* l = List(id)) l->state = state;
}

void SetSelection(int id, int32_t selection) {
  if (DropDownList* l = List(id)) l->selection = selection;
}

const char* CurrentProfileName() {
  const int p = g_Profile.currentProfile;
  return p >= 0 && p < kProfileSlots ? g_Profile.names[p] : "";
}

void SetSlotName(int s, const char* name) {
  SetupSlot slot = g_Slots.slots[s];
  // The whole field is cleared first, so a shorter name leaves no tail of the old one behind; the
  // changed copy then goes back through Slots_Set.
  std::fill(std::begin(slot.name), std::end(slot.name), '\0');
  Text_CopyName24(slot.name, name);
  Slots_Set(s, slot);
}

uint8_t ProfileAt(int32_t row) {
  // List rows are not profile numbers: with profiles 0, 3 and 7 in use, row 1 gives 3. The
  // placeholder row, equal to the count, and -1 both give kNoProfile.
  if (row < 0 || row >= g_HotseatProfiles.count) return kNoProfile;
  return g_HotseatProfiles.profiles[row];
}

void ChooseProfiles() {
  const DropDownList* a = List(10);
  const DropDownList* b = List(11);
  g_HotseatChosenProfiles[0] = ProfileAt(a ? a->selection : -1);
  g_HotseatChosenProfiles[1] = ProfileAt(b ? b->selection : -1);
}

void BuildWidgets() {
  TextureHandle sheet = widgets::g_InterfaceTextures[widgets::kMenuButtons3];
  for (const SwitchPlace& p : kSwitches) {
    UiWidget* w = SetupScreen_AddWidget(kWidgetButton, p.id, p.x, p.y, 22, 22, sheet, 232,
                                        p.sourceY, p.tooltip);
    w->click = &Setup_OnSwitchToggle;
    g_Setup.switchControls[p.id - 1000] = w;
  }
  SetupScreen_AddCounters(kCounters, 7);
  SetupScreen_AddFrameControls(kHotseatStartId, &HotseatSetup_OnStart, kHotseatBackId,
                               &HotseatSetup_OnBack, 45);
}

void BuildLists() {
  // The lists are allocated before the MakeList calls, which look them up by id and do nothing
  // without one. Id 18 is not used on this screen, and HotseatSetup_Free skips it too.
  for (int id = 0; id < kSetupLists; ++id) {
    if (id == 18) continue;
    DropList_Free(List(id));
    DropDownList* l = DropList_Alloc();
    l->id = id;
    l->selection = 0;
    l->list.highlightedRow = 0;
    l->state = kListEmpty;
    g_Setup.lists[id] = l;
    // Points into the list allocated just above, so both table entries have to be replaced
    // together.
    g_ScrollListTable[id] = &l->list;
  }
  MakeList(0, kListClosed, 570, 420, 170, kListHeight, {Phrase_Get(390), Phrase_Get(391)}, 2, 0, 60,
           kListClosed);
  // Item 0 is phrase 441, followed by the 28 phrases 352 to 379.
  std::vector<std::string> maps = {Phrase_Get(441)};
  for (int n = 352; n <= 379; ++n) maps.emplace_back(Phrase_Get(n));
  MakeList(1, kListClosed, 643, 157, 124, 200, std::move(maps), Setup_MapListCount(), 0, 6,
           kListClosed);
  Setup_LoadMinimaps();
  for (int s = 3; s >= 0; --s) {
    MakeList(2 + s, kListDisabled, 63, RowY(s), 60, kListHeight, {"1", "2", "3", "4"}, 4, s, 12,
             kListDisabled);
  }
  for (int s = 3; s >= 0; --s) {
    MakeList(19 + s, kListEmpty, 124, RowY(s), 60, kListHeight,
             {"x1.0", "x1.5", "x2.0", "x2.5", "x3.0"}, 5, 0, 13, s <= 1 ? kListClosed : kListEmpty);
  }
  for (int s = 3; s >= 0; --s) {
    MakeList(6 + s, kListDisabled, 185, RowY(s), 140, kListHeight, {s <= 1 ? Phrase_Get(468) : ""},
             1, 0, -1, kListDisabled);
  }
  // The table is reset first because the loop appends: without this a second visit would count on
  // from the old entries and could run past the ten places.
  g_HotseatProfiles = HotseatProfileTable{};
  for (int p = 0; p < 10; ++p) {
    if (g_Profile.coats[p] != kFreeCoat) {
      g_HotseatProfiles.profiles[g_HotseatProfiles.count++] = static_cast<uint8_t>(p);
    }
  }
  const int n = g_HotseatProfiles.count;
  for (int s = 3; s >= 0; --s) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.emplace_back(g_Profile.names[g_HotseatProfiles.profiles[i]]);
    names.emplace_back("");  // the placeholder shown while nothing is chosen
    // Row n, the placeholder, is selected at first; only lists 10 and 11 are moved to a real row
    // below.
    MakeList(10 + s, kListDisabled, 326, RowY(s), 208, kListHeight, std::move(names), n, n, 62,
             kListDisabled);
  }
  SetState(10, kListClosed);
  SetSelection(10, 0);
  SetState(11, kListClosed);
  // With two or more profiles the players begin on rows 0 and 1. With one, both get row 0 and so
  // the same profile; with none, row 0 lies outside the table and both get kNoProfile.
  SetSelection(11, n > 1 ? 1 : 0);
  ChooseProfiles();
  for (int s = 3; s >= 0; --s) {
    MakeList(14 + s, kListEmpty, 535, RowY(s), 95, kListHeight,
             {Phrase_Get(441), Phrase_Get(383), Phrase_Get(384), Phrase_Get(385), Phrase_Get(386)},
             5, 0, 7, s <= 1 ? kListClosed : kListDisabled);
  }
}

}  // namespace

void HotseatSetup_Build() {
  SetupScreen_Begin(&g_HotseatSetupOpen);

  SetSlotName(0, CurrentProfileName());
  for (int s = 1; s < 4; ++s) SetSlotName(s, Phrase_Get(393));
  // An own slot outside 0 to 3 counts as slot 0.
  const int own = g_Slots.ownSlot >= 0 && g_Slots.ownSlot < 4 ? g_Slots.ownSlot : 0;
  SetSlotName(own, CurrentProfileName());
  for (int s = 0; s < 4; ++s) {
    SetupSlot slot = g_Slots.slots[s];
    // Slots 0 and 1 are the two players; 2 and 3 stay empty and cannot be edited.
    slot.occupied = s <= 1 ? 1 : 0;
    slot.factionChoice = 0;
    slot.spareByte = 0;
    slot.computerNameChoice = 0;
    slot.startMultiplier = 0;
    slot.slotKind = static_cast<int8_t>(s <= 1 ? -2 : -1);
    Slots_Set(s, slot);
    g_Setup.slotEditable[s] = s <= 1 ? 1 : 0;
  }

  BuildWidgets();
  BuildLists();
  Setup_SlotsFromLists();
  SetOpenDropList(nullptr);
  Setup_LoadModePicture();
}

void HotseatSetup_Free() {
  if (g_ModePicture) {
    prs_FreeMemoryTexture(g_ModePicture);
    g_ModePicture = nullptr;
  }
  SetupScreen_FreeArt();
  // Clearing this makes HotseatSetup_SyncControls return at once, before it looks at any list.
  g_Setup.active = 0;
  g_HotseatSetupOpen = 0;
  for (int id = 0; id < kSetupLists; ++id) {
    if (id == 18) continue;
    DropList_Free(List(id));
    g_Setup.lists[id] = nullptr;
  }
  g_StandaloneScrollList = nullptr;
  Setup_FreeMinimaps();
}

void HotseatSetup_SyncControls() {
  if (!g_Setup.active) return;
  SetSelection(1, static_cast<int32_t>(g_Setup.mapChoice));
  DropDownList* rules = List(0);
  if (rules) rules->selection = static_cast<int32_t>(g_Setup.rulesBase);
  // The profiles flow the other way: the lists hold the picks, and the chosen numbers are
  // refreshed from them.
  ChooseProfiles();
  // The cast turns a stored 0xFF into a selection of -1 instead of 255.
  for (int s = 0; s < 4; ++s) SetSelection(2 + s, static_cast<int8_t>(g_Slots.slots[s].team));
  if (g_Setup.gameType == kTypeCustom) {
    const int own = g_Slots.ownSlot >= 0 && g_Slots.ownSlot < 4 ? g_Slots.ownSlot : 0;
    // Switches 0 to 4 and counters 0 to 3 are turned into live buttons here while the own slot is
    // not ready; the rules list below depends on the game type alone.
    if (g_Slots.slots[own].ready == 0) {
      for (int k = 0; k < 5; ++k) {
        if (g_Setup.switchControls[k]) g_Setup.switchControls[k]->kind = kWidgetButton;
      }
      for (int i = 0; i < 4; ++i) {
        if (g_Setup.minusControls[i]) g_Setup.minusControls[i]->kind = kWidgetRepeatButton;
        if (g_Setup.plusControls[i]) g_Setup.plusControls[i]->kind = kWidgetRepeatButton;
      }
      Setup_UpdateCounterButtons();
    }
    if (rules && rules->arrow) rules->arrow->kind = kWidgetButton;
    if (rules && rules->header) rules->header->state = kWidgetNormal;
  } else {
    if (rules && rules->arrow) rules->arrow->kind = kWidgetHotArea;
    if (rules && rules->header) rules->header->state = kWidgetDisabled;
  }
  // HotseatSetup_Draw sets the flag before it calls, so an active screen gets this on every draw;
  // a call with the flag at 0 skips it.
  if (g_LobbyHost) Setup_ShowSwitches();
}

const char* HotseatSetup_ClosedText() {
  // Two kNoProfile entries are equal as well, so having no profile at all gives the one-profile
  // text.
  if (g_HotseatChosenProfiles[0] != g_HotseatChosenProfiles[1]) return nullptr;
  return g_HotseatProfiles.count < 2 ? kHotseatOneProfileText : kHotseatSameProfileText;
}

void HotseatSetup_Draw() {
  g_LobbyHost = 1;
  HotseatSetup_SyncControls();
  g_LobbyHost = 0;
  SetupScreen_DrawBackdrop(530);
  SetupScreen_DrawBackButton();
  SetupScreen_DrawColourBoxes();
  SetupScreen_DrawTabs();
  const bool custom = g_Setup.gameType == kTypeCustom;
  SetupScreen_DrawListsAndTitles(custom);
  SetupScreen_DrawTooltipBox();
  // While the start is closed the box says why and how to go on, unless a tooltip needs it.
  const char* closed = HotseatSetup_ClosedText();
  if (closed && g_WidgetList.tooltipId == -1) {
    prs_SetConstantColor(kWhite);
    widgets::Text_DrawRich(closed, 33, 470, 475, 92, 15, 5);
  }
  if (custom) {
    SetupPanel_DrawOptionLabels();
    g_LobbyHost = 1;
    SetupPanel_DrawOptionValues();
    g_LobbyHost = 0;
  } else {
    prs_SetConstantColor(kWhite);
    if (g_ModePicture) {
      prs_SetRenderSource(g_ModePicture);
      prs_DrawBitmapRect(0, 0, 28, 222, 745, 242);
    }
  }
  // Drawn after the rest of the screen so that the open list covers what lies under it.
  if (DropDownList* open = OpenDropList()) DropList_Draw(open, true);
  prs_SetConstantColor(kWhite);
}

int HotseatSetup_OnBack(UiWidget*) {
  HotseatSetup_Free();
  widgets::Ui_PopupSetOpen(kPopupMultiplayer);
  // The multiplayer popup stands on the main menu, as when the menu opened it: the screen the
  // popup would return to may be left over from a match and has no use in the menus.
  Screen_SetType(kScreenMainMenu);
  widgets::Ui_PopupRebuild(1);
  return 1;
}

int HotseatSetup_OnStart(UiWidget*) {
  // The two players play under the profiles they picked.
  ChooseProfiles();
  for (int s = 0; s < 2; ++s) {
    const uint8_t p = g_HotseatChosenProfiles[s];
    // kNoProfile is 255 and fails this test, so such a slot keeps the name it had.
    if (p < 10) {
      SetSlotName(s, g_Profile.names[p]);
      Slots_SetNameSource(s, p);
    }
  }
  // This frees the lists, so the picks must have been read and stored in the slots by now; the
  // match set-up is filled afterwards without them.
  HotseatSetup_Free();
  MatchSetup setup;
  Setup_FillMatchSetup(&setup);
  Match_RequestConfigured(kHotseatChapter, kHotseatLevel, setup);
  Game_LeaveMenus();
  widgets::Widget_ClearAll();
  widgets::Ui_PopupReturnToMainMenu();
  return 1;
}

}  // namespace fe
