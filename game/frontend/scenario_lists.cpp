/*
 * Creates, fills, draws and frees the faction and map lists of the scenario page. Create must come
 * before Fill, which does nothing without the lists. Choices and hovers come back through two
 * hooks that write the page's shared settings, from which the page picks its minimap.
 */
#include "game/frontend/scenario_lists.h"

#include "game/frontend/drop_down_list.h"
#include "game/frontend/map_choice.h"
#include "game/frontend/scenario_select.h"
#include "game/sim/phrase_table.h"
#include "game/sim/ui_hooks.h"

namespace fe {

namespace {

struct ListPlace {
  int x, y, width, openHeight, tooltip;
};
constexpr ListPlace kFaction = {56, 426, 124, 38, 7};
constexpr ListPlace kMap = {56, 372, 124, 172, 6};

// Map row 0 stands before the maps and gives -1; row 1 gives map 0.
void RowChosen(int list, int index) {
  if (list == 0) g_QuickMatch.factionChoice = static_cast<uint8_t>(index);
  if (list == 1) g_MapChoice = static_cast<int8_t>(index - 1);
}

// ScenarioSelect_Draw loads a minimap when these two rows differ, so the old row moves to
// loadedRow.
void MapHovered(int index) {
  g_ScenarioPage.loadedRow = g_ScenarioPage.shownRow;
  g_ScenarioPage.shownRow = index;
}

void Fill(DropDownList* l, const ListPlace& p, int selection) {
  l->state = kListClosed;
  l->x = p.x;
  l->y = p.y;
  l->width = p.width;
  l->openHeight = p.openHeight;
  l->selection = selection;
  l->list.highlightedRow = 0;
  DropList_Create(l, p.tooltip);
  ScenarioList_CreateHeader(l, p.tooltip);
}

}  // namespace

void ScenarioLists_Create() {
  for (int i = 0; i < 2; ++i) {
    DropList_Free(g_ScenarioLists[i]);
    DropDownList* l = DropList_Alloc();
    l->id = i;
    l->state = kListEmpty;
    g_ScenarioLists[i] = l;
    g_ScrollListTable[i] = &l->list;
  }
  g_ScenarioListHooks.rowChosen = RowChosen;
  g_ScenarioListHooks.mapHovered = MapHovered;
}

void ScenarioLists_Fill() {
  DropDownList* faction = g_ScenarioLists[0];
  DropDownList* map = g_ScenarioLists[1];
  if (!faction || !map) return;
  faction->list.items = {Phrase_Get(110), Phrase_Get(111)};
  faction->list.count = 2;
  Fill(faction, kFaction, 0);
  map->list.items.clear();
  map->list.items.emplace_back(Phrase_Get(441));
  // 28 phrases after the first entry, matching the 28 places of g_MapListOrder.
  for (int n = 352; n <= 379; ++n) map->list.items.emplace_back(Phrase_Get(n));
  map->list.count = Setup_MapListCount();
  Fill(map, kMap, g_MapChoice + 1);
}

void ScenarioLists_Draw() {
  for (DropDownList* l : g_ScenarioLists) DropList_Draw(l, false);
  if (OpenDropList()) DropList_Draw(OpenDropList(), true);
}

void ScenarioLists_Free() {
  for (DropDownList*& l : g_ScenarioLists) {
    DropList_Free(l);
    l = nullptr;
  }
  // The table points into the lists just freed.
  for (int i = 0; i < 2; ++i) g_ScrollListTable[i] = nullptr;
}

bool ScenarioLists_MapListOpen() {
  // The null test matters after a free, when both sides could be null and compare equal.
  return OpenDropList() != nullptr && OpenDropList() == g_ScenarioLists[1];
}

}  // namespace fe
