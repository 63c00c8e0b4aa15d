// Drop-down lists of the set-up screens and the scenario select page: a header showing the
// chosen item, a drop arrow, and while open a box of 15-pixel rows with a scroll bar when not
// every item fits. Only one list is open at a time; a click anywhere else closes it. Also the
// scroll list record shared with the lobby chat and the LAN browser, and three drawing helpers
// (scroll bar, list frame, option value field).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "renderer/include/prs_types.h"

struct UiWidget;

namespace fe {

enum DropListState : int32_t {
  kListEmpty = 0,     // disabled look, no text, cannot open
  kListOpen = 1,      // box shown under the header
  kListClosed = 2,    // normal look, can open
  kListDisabled = 3,  // disabled look with its text, cannot open
};

constexpr int kListHeaderHeight = 26;
constexpr int kListRowHeight = 15;
constexpr int kScrollListSlots = 23;
// Id of the set-up screens' click catcher.
constexpr int kSetupListCatcherId = 3000;

struct ScrollList {
  int32_t capacity = 0;  // item slots of the lobby chat; drop-down lists leave it 0
  std::vector<std::string> items;
  int32_t count = 0;        // items offered as rows (an item after them may stand as a placeholder)
  int32_t first = 0;        // item in the top row
  int32_t scrollRange = 0;  // pixels the thumb travels
  int32_t visibleRows = 0;
  UiWidget* thumb = nullptr;  // the widgets belong to the widget list
  UiWidget* downArrow = nullptr;
  UiWidget* upArrow = nullptr;
  int32_t highlightedRow = -1;
  int32_t thumbOrigin = 0;  // the thumb's y at first = 0
};

struct DropDownList {
  uint8_t hasScrollBar = 0;
  int32_t id = 0;  // index in the owner's table and in the scroll list table
  int32_t state = kListEmpty;
  int32_t x = 0, y = 0;
  int32_t width = 0;
  int32_t headerHeight = kListHeaderHeight;
  int32_t openHeight = 0;
  int32_t selection = -1;  // -1 shows no text
  ScrollList list;
  UiWidget* arrow = nullptr;
  std::vector<UiWidget*> rows;
  UiWidget* header = nullptr;
};

// The scroll callbacks find their list here by the calling widget's id.
extern ScrollList* g_ScrollListTable[kScrollListSlots];
// The full-screen hot area that catches clicks beside an open list.
extern UiWidget* g_ListCatcher;
// The lobby chat or the LAN browser's session list, while one of them is built.
extern ScrollList* g_StandaloneScrollList;
// The scenario select page's two lists (faction, map).
extern DropDownList* g_ScenarioLists[2];

// What the scenario select page learns from its lists: the row chosen in list 0 (faction) or
// list 1 (map, the row index itself), and the row hovered in the open map list. Set by the page.
struct ScenarioListHooks {
  void (*rowChosen)(int list, int index) = nullptr;
  void (*mapHovered)(int index) = nullptr;
};
extern ScenarioListHooks g_ScenarioListHooks;

DropDownList* OpenDropList();
void SetOpenDropList(DropDownList* list);

// A new, empty list; freed with DropList_Free.
DropDownList* DropList_Alloc();
// The text of an item; "" outside the items.
const char* ScrollList_Item(const ScrollList& list, int index);

// Creates the full-screen catcher (disabled) with the screen family's toggle as its click.
UiWidget* ListCatcher_Create(int id, int (*toggle)(UiWidget*));

void DropList_Create(DropDownList* list, int tooltip);
void DropList_CreateHeader(DropDownList* list, int tooltip);
void ScenarioList_CreateHeader(DropDownList* list, int tooltip);
void DropList_BuildRows(DropDownList* list, int tooltip);
void ScenarioList_BuildRows(DropDownList* list, int tooltip);
void DropList_Draw(DropDownList* list, bool drawOpen);
void DropList_EnableRows(DropDownList* list);
void DropList_DisableRows(DropDownList* list);
void DropList_Free(DropDownList* list);

int SetupList_OnToggle(UiWidget* widget);
int SetupList_OnRowHover(UiWidget* widget);
int ScenarioList_OnToggle(UiWidget* widget);
int ScenarioList_OnRowHover(UiWidget* widget);
int ScenarioList_OnRowClick(UiWidget* widget);
// The common end of both families' row clicks: takes the row, closes the list. 1 when a row was
// chosen (the widget pass must end), 0 with no list open.
int DropList_ChooseRow(UiWidget* widget);

int ScrollList_OnStepUp(UiWidget* widget);
int ScrollList_OnStepDown(UiWidget* widget);
int ScrollList_OnDragThumb(UiWidget* widget);
int ScrollList_OnThumbReleased(UiWidget* widget);
int Widget_NoAction(UiWidget* widget);

void ScrollBar_Draw(int x, int y, int height, bool standalone);
void ListFrame_Draw(int x, int y, int width, int height);
void ValueField_Draw(int x, int y, int width, const char* text, FontHandle font, int enabled);

// The number of leading characters of a text of the given pixel width that fit a limit when it
// is cut by whole average character widths and two more; the whole text when it fits.
int Text_CutLength(const char* text, int pixelWidth, int limit);

}  // namespace fe
