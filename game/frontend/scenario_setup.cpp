/*
 * Builds the screen for a local match against computer opponents, seeds it from the scenario
 * select page's choices, and turns the result into a match request on start. The build first loads
 * art and a preset, then resets the player slots, creates widgets and drop lists, and finally lays
 * the page's choices over them. Lists and controls live in g_Setup and the seats in g_Slots, and
 * the drawing code reads both. Leaving by either button tears the screen down before the widget
 * list is cleared and the main menu's popup returns.
 */
#include "game/frontend/scenario_setup.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "game/core/game_state.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/lobby_slots.h"
#include "game/frontend/map_choice.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/option_controls.h"
#include "game/frontend/scenario_select.h"
#include "game/frontend/setup_record.h"
#include "game/sim/ai_tables.h"
#include "game/sim/match_request.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/sample_ids.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/frontend_ui_services.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

namespace {

using widgets::g_InterfaceTextures;

// A slot's kind is one of these negatives or, for a computer player, its level from 1 to 10, so a
// level can be stored in the same field without clashing.
constexpr int kSlotKindHuman = -2;
constexpr int kSlotKindNone = -1;
constexpr int kListHeight = 83;
// Rows 0-2 are computer names, row 3 is blank and a player's name goes to row 4 + slot, so slot 3
// needs row 7 and eight items.
constexpr int kNameListRoom = 8;

// Switch widgets by id - 1000: position and tooltip.
struct Place {
  int x, y, tooltip;
};
// The index here is also the index in g_Setup.switchControls, and the draw code re-enables entries
// 0-4 by that index, so reordering the rows changes which switches it reaches.
constexpr Place kSwitchPlaces[15] = {{40, 341, 24},  {40, 364, 25},  {40, 387, 26},  {40, 410, 27},
                                     {40, 433, 28},  {290, 295, 32}, {290, 318, 33}, {290, 341, 34},
                                     {290, 364, 35}, {310, 387, 36}, {310, 410, 37}, {310, 433, 38},
                                     {530, 276, 41}, {530, 301, 42}, {530, 326, 43}};
// The first number is the counter's index, which gives the widget ids and the place in the set-up
// record; the row's position in this table does not matter for either.
constexpr SetupCounterPlace kCounterPlaces[9] = {
    {0, 40, 91, 249, 20},   {1, 40, 91, 272, 21},   {2, 40, 91, 295, 22},
    {3, 40, 91, 318, 23},   {4, 277, 360, 226, 29}, {5, 277, 360, 249, 30},
    {6, 277, 360, 272, 31}, {7, 530, 581, 226, 39}, {8, 530, 581, 251, 40}};
// The game-type tabs' left edges and their tooltips.
constexpr int kTabX[5] = {28, 178, 327, 476, 625};
// These are tooltip ids, not phrase numbers: the tooltip box adds 571, so 59 shows phrase 630.
constexpr int kTabTooltips[5] = {0, 1, 2, 3, 59};

void BuildWidgets() {
  TextureHandle sheet = widgets::g_InterfaceTextures[widgets::kMenuButtons3];
  for (int k = 0; k < 15; ++k) {
    const Place& p = kSwitchPlaces[k];
    const int sw = SwitchOfControl(1000 + k);
    // The picture is taken from the switch values as they stand now, which is why
    // SetupScreen_Begin has to apply its preset before the widgets are made.
    UiWidget* w = SetupScreen_AddWidget(kWidgetButton, 1000 + k, p.x, p.y, 22, 22, sheet, 232,
                                        g_Setup.switches[sw] ? kSwitchOnSourceY : kSwitchOffSourceY,
                                        p.tooltip);
    w->click = &Setup_OnSwitchToggle;
    g_Setup.switchControls[k] = w;
  }
  SetupScreen_AddCounters(kCounterPlaces, 9);
  SetupScreen_AddFrameControls(kScenarioStartId, &ScenarioSetup_OnStart, kScenarioBackId,
                               &ScenarioSetup_OnBack, 16);
}

// A list at its place with its items; created as the set-up family's list.
void MakeList(int id, int32_t state, int x, int y, int width, int height,
              std::initializer_list<std::string> items, int32_t count, int32_t selection,
              int tooltip) {
  // The list must already be allocated in g_Setup, otherwise the call does nothing. Position,
  // items and state are filled in before the two create calls, which receive the finished list.
  DropDownList* l = SetupList(id);
  if (!l) return;
  l->state = state;
  l->x = x;
  l->y = y;
  l->width = width;
  l->openHeight = height;
  l->list.items.assign(items.begin(), items.end());
  // The count is separate from the number of items: items beyond it can be shown as the selection
  // without belonging to the offered rows.
  l->list.count = count;
  l->selection = selection;
  l->list.highlightedRow = selection;
  DropList_Create(l, tooltip);
  DropList_CreateHeader(l, tooltip);
}

void SetState(int id, int32_t state) {
  if (DropDownList* l = SetupList(id)) l->state = state;
}
void SetSelection(int id, int32_t selection) {
  if (DropDownList* l = SetupList(id)) l->selection = selection;
}
// Sets item `index`, growing the items to hold it; the offered count stays.
void SetItem(int id, int index, const char* text) {
  DropDownList* l = SetupList(id);
  if (!l || index < 0) return;
  // Writing item 4 of a three-item list grows it to five, leaving item 3 as an empty string.
  if (static_cast<size_t>(index) >= l->list.items.size()) l->list.items.resize(index + 1);
  l->list.items[index] = text;
}

// The first part differs per slot and the surname depends on the personality k alone. Slot 2 with
// k = 1 takes phrase 666 + 6 + 1 = 673, so the same personality has another first name in another
// slot.
std::string ComputerName(int slot, int k) {
  return std::string(Phrase_Get(666 + 3 * slot + k)) + " " +
         Phrase_Get(ai::kPersonalities[k].surname);
}

// Allocates the lists empty, then fills them by family: 0 rules, 1 map, and for slot s 2 + s team,
// 6 + s player or level, 10 + s name, 14 + s faction and 19 + s multiplier. The last loop adjusts
// the rows to the slots' occupation, so the slots must be set before this runs.
void BuildLists() {
  for (int id = 0; id < kSetupLists; ++id) {
    // Id 18 lies between the faction lists (14-17) and the multiplier lists (19-22) and gets no
    // list; the draw loop skips it as well.
    if (id == 18) continue;
    DropDownList* l = DropList_Alloc();
    l->id = id;
    l->state = kListEmpty;
    l->selection = 0;
    l->list.highlightedRow = 0;
    l->hasScrollBar = 0;
    g_Setup.lists[id] = l;
    // The table points into the drop list itself, so the entry must be cleared when that list is
    // freed.
    g_ScrollListTable[id] = &l->list;
  }
  // The two rows reuse phrases 390 and 391, which are also the names of game types 2 and 3.
  MakeList(0, kListClosed, 570, 420, 170, kListHeight, {Phrase_Get(390), Phrase_Get(391)}, 2, 0,
           60);
  {
    DropDownList* map = SetupList(1);
    map->state = kListClosed;
    map->x = 643;
    map->y = 157;
    map->width = 124;
    map->openHeight = 200;
    map->list.items.clear();
    map->list.items.push_back(Phrase_Get(441));
    // Phrases 352-379 are the 28 maps, so row r shows phrase 351 + r and row 0, pushed before
    // them, is the random choice. The offered count comes from Setup_MapListCount, not from the
    // number of items.
    for (int n = 352; n <= 379; ++n) map->list.items.push_back(Phrase_Get(n));
    map->list.count = Setup_MapListCount();
    map->selection = 0;
    map->list.highlightedRow = 0;
    DropList_Create(map, 6);
    DropList_CreateHeader(map, 6);
  }
  Setup_LoadMinimaps();
  // An own slot outside 0-3 falls back to slot 0, which keeps the list ids and array indices below
  // in range.
  const int own = g_Slots.ownSlot >= 0 && g_Slots.ownSlot < 4 ? g_Slots.ownSlot : 0;
  for (int s = 3; s >= 0; --s) {
    // Rows count from 0 while the labels count from 1: slot 2 starts on row 2, labelled "3", so
    // the seats start on four different teams.
    MakeList(2 + s, kListDisabled, 63, ScenarioRowY(s), 60, kListHeight, {"1", "2", "3", "4"}, 4, s,
             12);
  }
  SetState(2 + own, kListClosed);
  for (int s = 3; s >= 0; --s) {
    MakeList(19 + s, kListEmpty, 124, ScenarioRowY(s), 60, kListHeight,
             {"x1.0", "x1.5", "x2.0", "x2.5", "x3.0"}, 5, 0, 13);
    SetState(19 + s, kListEmpty);
  }
  SetState(19, kListClosed);
  SetState(20, kListClosed);
  for (int s = 3; s >= 0; --s) {
    // Slot 0 is the player's seat, so its list holds just the player's name and cannot be changed.
    if (s == 0) {
      MakeList(6, kListDisabled, 185, ScenarioRowY(0), 140, kListHeight, {g_Slots.slots[0].name}, 1,
               0, 14);
      continue;
    }
    DropDownList* l = SetupList(6 + s);
    l->state = kListClosed;
    l->x = 185;
    l->y = ScenarioRowY(s);
    l->width = 140;
    l->openHeight = kListHeight;
    l->list.items.clear();
    l->list.items.push_back(Phrase_Get(393));
    // Row 0 is the phrase that also names unoccupied slots, so row number and computer level
    // agree: row 5 is level 5. This makes 11 rows in all.
    for (int level = 1; level <= 10; ++level) {
      char text[64];
      std::snprintf(text, sizeof text, "%s %d", Phrase_Get(650), level);
      l->list.items.push_back(text);
    }
    l->list.count = 11;
    l->selection = 0;
    l->list.highlightedRow = 0;
    DropList_Create(l, 14);
    DropList_CreateHeader(l, 14);
  }
  for (int s = 3; s >= 0; --s) {
    // Row 3 is the blank one and lies just past the three offered names, so a seat without a
    // computer shows no name.
    MakeList(10 + s, kListDisabled, 326, ScenarioRowY(s), 208, kListHeight,
             {ComputerName(s, 0), ComputerName(s, 1), ComputerName(s, 2), ""}, 3, 3, 15);
    SetupList(10 + s)->list.items.resize(kNameListRoom);
  }
  SetItem(10, 4, g_Slots.slots[0].name);
  // Row 4 is past the offered count, so the player's name is displayed without becoming one of the
  // computer names to pick from.
  SetSelection(10, 4);
  SetState(10, kListDisabled);
  for (int s = 3; s >= 0; --s) {
    MakeList(14 + s, kListClosed, 535, ScenarioRowY(s), 95, kListHeight,
             {Phrase_Get(441), Phrase_Get(383), Phrase_Get(384), Phrase_Get(385), Phrase_Get(386)},
             5, 0, 7);
  }
  for (int s = 1; s < 4; ++s) {
    const SetupSlot& slot = g_Slots.slots[s];
    // Seats without a person lose their team and faction lists here; TakePageChoices brings them
    // back for the seats it gives to computers.
    if (!slot.occupied) {
      SetState(2 + s, kListEmpty);
      SetState(14 + s, kListEmpty);
      continue;
    }
    SetItem(10 + s, 4 + s, slot.name);
    SetSelection(10 + s, 4 + s);
    SetState(10 + s, kListDisabled);
    // The faction list stays usable for the own slot alone among the occupied slots 1-3.
    if (s != own) SetState(14 + s, kListDisabled);
  }
}

// The scenario select page's choices become the lists' and the slots' first values.
void TakePageChoices() {
  // The stored choice counts from -1, the list from 0: random (-1) becomes row 0 and 27 becomes
  // row 28. The record's mapChoice holds this row number too, and falls back to 0 outside the
  // minimap range.
  const int32_t map = g_MapChoice + 1;
  SetSelection(1, map);
  g_Setup.mapChoice = static_cast<uint32_t>(map >= 0 && map < kMinimapCount ? map : 0);
  const uint8_t faction = g_QuickMatch.factionChoice < 5 ? g_QuickMatch.factionChoice : 0;
  SetSelection(14, faction);
  // Slots are copied, changed and written back through Slots_Set, so the fields not named here
  // keep their values.
  SetupSlot first = g_Slots.slots[0];
  first.factionChoice = faction;
  Slots_Set(0, first);
  // Three is the ceiling because slot 0 is the player's and the computers take slots 1 to 3. A
  // level outside 1-10 becomes 1.
  const int opponents = g_QuickMatch.computerOpponents <= 3 ? g_QuickMatch.computerOpponents : 3;
  const int level = g_QuickMatch.computerSkill >= 1 && g_QuickMatch.computerSkill <= 10
                        ? g_QuickMatch.computerSkill
                        : 1;
  // With two opponents at level 5, slots 1 and 2 get kind 5, and lists 7 and 8 go to row 5. Team
  // row 1, labelled "2", puts the computers together against slot 0, whose list starts on "1".
  for (int n = 1; n <= opponents; ++n) {
    SetSelection(2 + n, 1);
    SetupSlot computer = g_Slots.slots[n];
    computer.team = 1;
    SetSelection(6 + n, level);
    computer.slotKind = static_cast<int8_t>(level);
    Slots_Set(n, computer);
    // For n = 1 this makes lists 3, 11, 15 and 20 usable: team, name, faction and multiplier.
    for (int id : {2 + n, 10 + n, 14 + n, 19 + n}) SetState(id, kListClosed);
    SetSelection(10 + n, 0);
  }
  switch (g_QuickMatch.matchGameType) {
    case kTypeArcade: Setup_ApplyArcadePreset(0); break;
    case kTypeQuickGame: Setup_ApplyQuickGamePreset(0); break;
    case kTypeStrategy: Setup_ApplyStrategyPreset(); break;
    // Tactics is also the fallback for a value that matches none of the cases.
    default: Setup_ApplyTacticsPreset(); break;
  }
}

// Leaves the screen for the main menu's popup (the back and start callbacks' common end).
void BackToPopup() {
  // Callers run ScenarioSetup_Free first, so that the set-up record no longer points at the
  // widgets dropped here.
  widgets::Widget_ClearAll();
  widgets::Ui_PopupReturnToMainMenu();
}

}  // namespace

// Returns null for an id out of range and after ScenarioSetup_Free, which is why the helpers here
// and in the draw code test the result before using it.
DropDownList* SetupList(int id) {
  if (id < 0 || id >= kSetupLists) return nullptr;
  return static_cast<DropDownList*>(g_Setup.lists[id]);
}

// The widget is already in the widget list when it is returned; callers then set its callbacks and
// samples through the pointer, which the list goes on using.
UiWidget* SetupScreen_AddWidget(int32_t kind, int32_t id, int x, int y, int w, int h,
                                TextureHandle texture, int sx, int sy, int tooltip) {
  UiWidget* widget = widgets::Widget_Create();
  widget->kind = kind;
  widget->id = id;
  widget->x = x;
  widget->y = y;
  widget->width = w;
  widget->height = h;
  widget->texture = texture;
  widget->sourceX = sx;
  widget->sourceY = sy;
  widget->tooltipId = tooltip;
  widgets::Widget_Add(widget);
  return widget;
}

void SetupScreen_FreeArt() {
  for (int slot : {7, 8, 9}) {
    widgets::Art_FreeMemorySlot(slot);
  }
}

void SetupScreen_AddCounters(const SetupCounterPlace* places, int count) {
  TextureHandle sheet = widgets::g_InterfaceTextures[widgets::kMenuButtons3];
  // Ids and record places come from p.index, not from the loop counter, so a caller may pass a
  // subset. Index 3 gives minus id 2003 and plus id 2013; an index of 10 or more would run into
  // the plus ids.
  for (const bool plus : {false, true}) {
    for (int i = 0; i < count; ++i) {
      const SetupCounterPlace& p = places[i];
      UiWidget* w = SetupScreen_AddWidget(kWidgetRepeatButton, (plus ? 2010 : 2000) + p.index,
                                          plus ? p.plusX : p.minusX, p.y, 19, 22, sheet,
                                          plus ? 144 : 123, 0, p.tooltip);
      // Counters hook the press callback, unlike the switches and frame buttons, which hook click.
      w->press = plus ? &Setup_OnCounterPlus : &Setup_OnCounterMinus;
      (plus ? g_Setup.plusControls : g_Setup.minusControls)[p.index] = w;
    }
  }
}

void SetupScreen_AddFrameControls(int32_t startId, int (*onStart)(UiWidget*), int32_t backId,
                                  int (*onBack)(UiWidget*), int backTooltip) {
  UiWidget* start =
      SetupScreen_AddWidget(kWidgetButton, startId, 658, 507, 109, 64,
                            widgets::g_InterfaceTextures[widgets::kPageButtons4], 0, 0, 10);
  start->click = onStart;
  start->pressSample = kSampleStartButton;
  g_Setup.startOrReadyButton = start;
  // The back area and the tabs have no texture: they only catch the mouse, and the draw code
  // paints them at the same coordinates.
  UiWidget* back =
      SetupScreen_AddWidget(kWidgetHotArea, backId, 658, 475, 109, 30, nullptr, 0, 0, backTooltip);
  back->click = onBack;
  back->hoverSample = kSampleHover;
  back->pressSample = kSampleClick;
  g_Setup.backArea = back;
  for (int t = 0; t < 5; ++t) {
    // The widget id is the game type's index, 0-4, the same number that selects the name and the
    // drawn tab.
    UiWidget* tab = SetupScreen_AddWidget(kWidgetHotArea, t, kTabX[t], 197, t == 0 ? 147 : 146, 21,
                                          nullptr, 0, 0, kTabTooltips[t]);
    tab->click = &Setup_OnGameTypeButton;
    g_Setup.gameTypeButtons[t] = tab;
  }
  g_ListCatcher = ListCatcher_Create(kSetupListCatcherId, &SetupList_OnToggle);
}

void SetupScreen_Begin(uint32_t* openFlag) {
  // Whatever the three art slots still hold is released before new textures are put into them.
  SetupScreen_FreeArt();
  char path[160];
  DepthArtName(path, sizeof path, "mainbuttons04.tga");
  widgets::Art_PutSlot(widgets::kPageButtons4, prs_LoadMemoryTexture(path, ArtFlagsByDepth()));
  DepthArtName(path, sizeof path, "mainbuttons05.tga");
  widgets::Art_PutSlot(widgets::kPageButtons5, prs_LoadMemoryTexture(path, ArtFlagsByDepth()));
  widgets::Art_PutSlot(widgets::kPageBackground,
                       prs_LoadMemoryTexture("images/MenuItems/multiplayer_bck.jpg", 0x1000003u));
  // The page art slots now hold this screen's pictures, so the menu's note of which page is loaded
  // no longer applies and must not make it skip a reload.
  g_MenuArt.loadedPage = kUnknown;
  g_Setup.active = 1;
  SetOpenDropList(nullptr);
  *openFlag = 1;  // before the preset, which trims the hotseat's switches
  g_Setup.gameType = kTypeCustom;
  Setup_ApplyTacticsPreset();
  g_Setup.extraList = 0;
  g_Setup.reserved = 0;
  for (int t = 0; t < 5; ++t) g_Setup.gameTypeNames[t] = Phrase_Get(388 + t);
}

// The order matters: the slots are reset before the lists, which copy their names and occupation,
// and the page's choices come after both because they write to lists and slots.
void ScenarioSetup_Build() {
  SetupScreen_Begin(&g_ScenarioSetupOpen);

  const int own = g_Slots.ownSlot >= 0 && g_Slots.ownSlot < 4 ? g_Slots.ownSlot : 0;
  const uint8_t profile = g_Profile.currentProfile < kProfileSlots ? g_Profile.currentProfile : 0;
  const char* profileName = g_Profile.names[profile];
  SetupSlot slots[4];
  // Working on a copy keeps the fields that are not reset below, such as the team.
  std::copy(std::begin(g_Slots.slots), std::end(g_Slots.slots), slots);
  Text_CopyName24(slots[0].name, profileName);
  for (int s = 1; s < 4; ++s) Text_CopyName24(slots[s].name, Phrase_Get(393));
  // This has to follow the loop, which would otherwise overwrite the name of an own slot from 1 to
  // 3 with the empty-seat phrase.
  Text_CopyName24(slots[own].name, profileName);
  for (int s = 0; s < 4; ++s) {
    SetupSlot& slot = slots[s];
    slot.occupied = s == 0 ? 1 : 0;
    slot.factionChoice = 0;
    slot.spareByte = 0;
    slot.computerNameChoice = 0;
    slot.startMultiplier = 0;
    slot.slotKind = static_cast<int8_t>(s == 0 ? kSlotKindHuman : kSlotKindNone);
    g_Setup.slotEditable[s] = 1;
  }
  slots[own].occupied = 1;
  slots[own].slotKind = kSlotKindHuman;
  for (int s = 0; s < 4; ++s) Slots_Set(s, slots[s]);

  BuildWidgets();
  BuildLists();
  TakePageChoices();

  SetSelection(0, 0);
  // This waits until the lists have their opening selections, including the rules list's first row
  // set just above.
  Setup_SlotsFromLists();
  SetOpenDropList(nullptr);
  Setup_LoadModePicture();
}

void ScenarioSetup_Free() {
  if (g_ModePicture) prs_FreeMemoryTexture(g_ModePicture);
  g_ModePicture = nullptr;
  SetupScreen_FreeArt();
  g_Setup.active = 0;
  g_ScenarioSetupOpen = 0;
  // The open-list pointer is dropped before the lists are freed, so it never refers to a freed
  // one.
  if (OpenDropList()) SetOpenDropList(nullptr);
  for (int id = 0; id < kSetupLists; ++id) {
    if (DropDownList* l = SetupList(id)) DropList_Free(l);
    g_Setup.lists[id] = nullptr;
    if (id < kScrollListSlots) g_ScrollListTable[id] = nullptr;
  }
  g_StandaloneScrollList = nullptr;
  Setup_FreeMinimaps();
  // The widgets go with the widget list's next clear; nothing may reach them through the
  // record after that.
  g_ListCatcher = nullptr;
  g_Setup.startOrReadyButton = nullptr;
  g_Setup.backArea = nullptr;
  for (UiWidget*& w : g_Setup.gameTypeButtons) w = nullptr;
  for (UiWidget*& w : g_Setup.switchControls) w = nullptr;
  for (UiWidget*& w : g_Setup.minusControls) w = nullptr;
  for (UiWidget*& w : g_Setup.plusControls) w = nullptr;
}

int ScenarioSetup_OnBack(UiWidget*) {
  ScenarioSetup_Free();
  BackToPopup();
  return 1;
}

int ScenarioSetup_OnStart(UiWidget*) {
  // Freeing first is possible because the teardown clears lists, controls and art but leaves the
  // slots and the option values, from which the match set-up is filled next. A teardown that also
  // reset those would start an empty match.
  ScenarioSetup_Free();
  MatchSetup setup;
  Setup_FillMatchSetup(&setup);
  Match_RequestConfigured(kScenarioChapter, kScenarioSetupLevel, setup);
  Game_LeaveMenus();
  // With zero opponents the loop in TakePageChoices does not run, so a later build seats no
  // computers unless the count has been set again.
  g_QuickMatch.computerOpponents = 0;
  BackToPopup();
  return 1;
}

void ScenarioSetup_UpdateStartButton() {
  UiWidget* start = g_Setup.startOrReadyButton;
  if (!start) return;
  const auto& s = g_Slots.slots;
  // Slot 0 is not looked at, since it is the player's own seat.
  if (s[1].slotKind == kSlotKindNone && s[2].slotKind == kSlotKindNone &&
      s[3].slotKind == kSlotKindNone) {
    start->state = kWidgetDisabled;
  } else if (start->state == kWidgetDisabled) {
    start->state = kWidgetNormal;
  }
}

}  // namespace fe
