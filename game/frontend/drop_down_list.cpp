/*
 * Builds drop-down lists out of widgets, opens and closes them, scrolls them and draws them. A
 * list is sized first, then given its header, arrow and disabled rows; a click on the header goes
 * through the family's own rules into a shared toggle, which wakes or puts to sleep the rows, the
 * scroll widgets and the full-screen catcher. The widget list's single open-list record ties the
 * steps together: row callbacks, the bar drawing and the closing code all find their list through
 * it. Scroll callbacks instead look up the scroll list table by widget id.
 */
#include "game/frontend/drop_down_list.h"

#include <cstring>

#include "game/core/input_window.h"
#include "game/core/presentation_units.h"
#include "game/frontend/lobby_slots.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/text_helpers.h"
#include "game/sim/sample_ids.h"
#include "game/sim/sound_hooks.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

ScrollList* g_ScrollListTable[kScrollListSlots] = {};
UiWidget* g_ListCatcher = nullptr;
ScrollList* g_StandaloneScrollList = nullptr;
DropDownList* g_ScenarioLists[2] = {};
ScenarioListHooks g_ScenarioListHooks;

namespace {

using widgets::g_InterfaceTextures;

constexpr uint32_t kHighlight = 0xFFFFFF69u;
constexpr uint32_t kFieldDimmed = 0xFF8C8C8Cu;
// The list with this id opens only while g_Setup.extraList is set.
constexpr int kExtraList = 18;

// The captured bit is masked off so that the rest can be compared with the plain states and used
// as a row number into the art. A null widget counts as 0, which picks the first art row.
uint32_t StateOf(const UiWidget* w) { return w ? (w->state & ~kWidgetCaptured) : 0u; }

// Wakes a disabled widget only; one already in another state keeps it, captured bit included.
void MakeLive(UiWidget* w) {
  if (w && StateOf(w) == kWidgetDisabled) w->state = kWidgetNormal;
}

UiWidget* NewWidget(int kind, int id, int x, int y, int width, int height, int tooltip) {
  UiWidget* w = widgets::Widget_Create();
  w->kind = kind;
  w->id = id;
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  w->tooltipId = tooltip;
  return w;
}

void DisableCatcher() {
  if (g_ListCatcher) g_ListCatcher->state = kWidgetDisabled;
}

// Works for the thumb and the two scroll arrows, whose id is the list's id. Row widgets carry
// their row number instead and must not be looked up here.
ScrollList* ListOfWidget(const UiWidget* w) {
  if (!w || w->id < 0 || w->id >= kScrollListSlots) return nullptr;
  return g_ScrollListTable[w->id];
}

DropDownList* SetupListAt(int id) {
  if (id < 0 || id >= kSetupLists) return nullptr;
  return static_cast<DropDownList*>(g_Setup.lists[id]);
}

DropDownList* ScenarioListAt(int id) { return id == 0 || id == 1 ? g_ScenarioLists[id] : nullptr; }

// Puts the thumb where the first visible item says. With a range of 96, 30 items, 10 visible rows
// and first at 5, the thumb stands 96 * 5 / 20 = 24 pixels below its origin. The early return also
// keeps the divisor above zero.
void PlaceThumb(ScrollList* s) {
  if (!s->thumb || s->count <= s->visibleRows) return;
  s->thumb->y = s->scrollRange * s->first / (s->count - s->visibleRows) + s->thumbOrigin;
}

// Header and arrow share the list's id and the same toggle, so where the two overlap it makes no
// difference which of them takes the click.
void CreateHeader(DropDownList* list, int tooltip, int headWidth, int (*toggle)(UiWidget*)) {
  UiWidget* head =
      NewWidget(kWidgetHotArea, list->id, list->x, list->y, headWidth, kListHeaderHeight, tooltip);
  head->hover = Widget_NoAction;
  head->click = toggle;
  head->pressSample = kSamplePopupOpen;
  widgets::Widget_Add(head);
  list->header = head;
  // The kind is settled here once, from the state at creation; a list that is filled later keeps
  // the plain hot area until its header is created again.
  UiWidget* arrow = NewWidget(list->state == kListEmpty ? kWidgetHotArea : kWidgetButton, list->id,
                              list->x + list->width - 26, list->y, 26, 26, tooltip);
  arrow->texture = widgets::g_InterfaceTextures[widgets::kMenuButtons3];
  arrow->sourceX = 48;
  arrow->sourceY = 0;
  arrow->hover = Widget_NoAction;
  arrow->click = toggle;
  arrow->pressSample = kSamplePopupOpen;
  widgets::Widget_Add(arrow);
  list->arrow = arrow;
}

// Needs visibleRows, so DropList_Create must have run before. A row's id is its place in the box,
// not the list's id: the item it stands for is first + id, and the callbacks find the list through
// the open-list record.
void BuildRows(DropDownList* list, int tooltip, int rowWidth, int (*hover)(UiWidget*),
               int (*click)(UiWidget*)) {
  // A negative row count is taken as none, because the cast to size_t would turn it into a huge
  // size.
  list->rows.assign(static_cast<size_t>(list->list.visibleRows > 0 ? list->list.visibleRows : 0),
                    nullptr);
  for (int i = 0; i < static_cast<int>(list->rows.size()); ++i) {
    UiWidget* row =
        NewWidget(kWidgetHotArea, i, list->x + 3, list->y + kListHeaderHeight + kListRowHeight * i,
                  rowWidth, kListRowHeight, tooltip);
    row->state = kWidgetDisabled;
    row->hover = hover;
    row->click = click;
    row->pressSample = kSamplePopupChoose;
    widgets::Widget_Add(row);
    list->rows[static_cast<size_t>(i)] = row;
  }
}

// Opening, switching and closing once the family's rules let the click through.
int Toggle(UiWidget* w, DropDownList* target) {
  DropDownList* open = OpenDropList();
  if (!open) {
    if (!target) return 0;
    SetOpenDropList(target);
    DropList_EnableRows(target);
    target->state = kListOpen;
    // The catcher wakes only when the first list opens. When one list replaces another it is
    // already live and stays so.
    MakeLive(g_ListCatcher);
    return 0;
  }
  // Both ways on from here leave the old list closed, so its state is set before choosing between
  // switching and closing.
  open->state = kListClosed;
  const bool ownWidget = w == open->header || w == open->arrow;
  // Only a click on another list's header or arrow switches. The catcher, the open list's own
  // widgets and a missing target all fall through to a plain close.
  if (w != g_ListCatcher && !ownWidget && target) {
    DropList_DisableRows(open);
    SetOpenDropList(target);
    DropList_EnableRows(target);
    target->state = kListOpen;
    return 0;
  }
  DisableCatcher();
  DropList_DisableRows(open);
  SetOpenDropList(nullptr);
  return 0;
}

bool CanOpen(const DropDownList* list) {
  return list && list->state != kListEmpty && list->state != kListDisabled;
}

// The highlight is an item index, so it stays with its item when the list scrolls. The sample
// plays only when the item changes, not on repeated calls over the same row.
void RowHover(UiWidget* w) {
  DropDownList* open = OpenDropList();
  if (!open) return;
  const int row = open->list.first + w->id;
  const int previous = open->list.highlightedRow;
  open->list.highlightedRow = row;
  if (row != previous) Sound_PlaySample(kSampleReadyButton);
}

// The strip stops at the given end, which callers set 26 pixels short of the right edge to leave
// room for the arrow.
void DrawHeaderPieces(const DropDownList* list, int sourceY, int end) {
  const int x = list->x, y = list->y;
  prs_DrawBitmapRect(34, sourceY, x, y, 16, 26);
  for (int X = x + 16; X < end; X += 3) prs_DrawBitmapRect(51, sourceY, X, y, 3, 26);
}

void DrawCut(int x, int y, const char* text, int limit) {
  Text_DrawPrefix(x, y, text, Text_CutLength(text, prs_StrLen(text), limit));
}

// The text's x is the middle of the header without its arrow, plus 3: a width of 180 gives 77 + 3
// = 80. Font, text mode and colour are set even when nothing is selected.
void DrawHeaderText(const DropDownList* list) {
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(3);
  prs_SetConstantColor(kWhite);
  if (list->selection == -1) return;
  const int w = list->width;
  DrawCut(list->x + ((w - 26) >> 1) + 3, list->y + 1, ScrollList_Item(list->list, list->selection),
          w - 25);
}

// Draws from back to front: fill, sides, bottom edge, scroll bar, header, arrow, then the texts.
// The order matters because later pieces cover the overlaps of earlier ones.
void DrawOpenBox(const DropDownList* list) {
  const int x = list->x, y = list->y, w = list->width, H = list->openHeight;
  prs_StretchBitmapRect(51, 108, x + 16, y + 26, 3, 18, w - 30, H - 13);
  const int B = y + 26 + H - 13;
  // The side tiles climb from the bottom edge in steps of 3 until they reach behind the header, so
  // heights that are no multiple of 3 leave no gap; the header drawn later hides the surplus.
  for (int Y = B; Y > y + 13; Y -= 3) prs_DrawBitmapRect(34, 115, x, Y, 16, 3);
  for (int Y = B; Y > y + 13; Y -= 3) prs_DrawBitmapRect(55, 115, x + w - 15, Y, 15, 3);
  prs_DrawBitmapRect(34, 117, x, B, 16, 13);
  for (int X = x + 16; X < x + w - 15; X += 3) prs_DrawBitmapRect(51, 117, X, B, 3, 13);
  prs_DrawBitmapRect(55, 117, x + w - 15, B, 15, 13);
  const ScrollList& s = list->list;
  if (list->hasScrollBar) {
    // ScrollBar_Draw takes its arrow states from the open-list record, so this list must be the
    // open one. The thumb follows the bar, since the track would otherwise cover it.
    ScrollBar_Draw(x + w - 26, y + 26 - 2, H + 1, false);
    if (const UiWidget* t = s.thumb) {
      // A captured thumb shows frame 1 whatever its other state bits say, so it keeps that look
      // throughout a drag.
      const int frame = (t->state & kWidgetCaptured) ? 1 : static_cast<int>(StateOf(t));
      prs_DrawBitmapRect(t->sourceX, t->sourceY + 10 * frame, t->x, t->y, t->width, t->height);
    }
  }
  DrawHeaderPieces(list, 104, x + w - 26);
  prs_DrawBitmapRect(48, 26 * static_cast<int>(StateOf(list->arrow)), x + w - 26, y, 26, 26);
  prs_SetTextMode(3);
  prs_SetFont(widgets::g_MenuFonts.medium);
  for (int i = 0; i < s.visibleRows; ++i) {
    // Turns the highlighted item into a row: item 7 with first at 5 lights row 2. An item scrolled
    // out of view, or -1 for none, matches no row.
    prs_SetConstantColor(i == s.highlightedRow - s.first ? kHighlight : kWhite);
    DrawCut(x + ((w - 26) >> 1) + 3, y + 26 - 3 + kListRowHeight * i,
            ScrollList_Item(s, s.first + i), w - 15);
  }
  DrawHeaderText(list);
}

}  // namespace

// The record is untyped, so nothing but a DropDownList may ever be stored in it.
DropDownList* OpenDropList() { return static_cast<DropDownList*>(g_WidgetList.openDropList); }
void SetOpenDropList(DropDownList* list) { widgets::Widget_SetOpenDropList(list); }

DropDownList* DropList_Alloc() { return new DropDownList; }

// The limit is the number of stored items, not count, so a placeholder kept after the offered
// items can still be shown. The pointer lasts only until the items change.
const char* ScrollList_Item(const ScrollList& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.items.size())) return "";
  return list.items[static_cast<size_t>(index)].c_str();
}

// Covers the 800 by 600 screen and starts disabled; until a list opens it takes no clicks. The
// latest catcher replaces the earlier one in the shared pointer.
UiWidget* ListCatcher_Create(int id, int (*toggle)(UiWidget*)) {
  UiWidget* w = NewWidget(kWidgetHotArea, id, 0, 0, 800, 600, -1);
  w->state = kWidgetDisabled;
  w->click = toggle;
  // The widget list forgets the catcher when it frees the widget (a screen switch, a rebuild).
  w->keptBy = &g_ListCatcher;
  widgets::Widget_Add(w);
  g_ListCatcher = w;
  return w;
}

// Fits the box to its items and adds scroll widgets if they do not all fit. Position, width,
// openHeight and count must be set before. An openHeight of 156 gives 152 / 15 = 10 rows; with 4
// items the box shrinks to 4 * 15 + 6 = 66, and with 30 it keeps its height and gets a bar.
void DropList_Create(DropDownList* list, int tooltip) {
  ScrollList& s = list->list;
  int H = list->openHeight;
  const int n = s.count;
  // The thumb starts 50 pixels below the list's top and is 10 high, so a travel of H - 60 brings
  // its lower edge exactly to the top of the down arrow. Shrinking the box below does not disturb
  // this, as a shrunken box has no thumb.
  s.scrollRange = H - 60;
  s.first = 0;
  list->headerHeight = kListHeaderHeight;
  s.visibleRows = (H - 4) / kListRowHeight;
  if (n < s.visibleRows) {
    s.visibleRows = n;
    H = n * kListRowHeight + 6;
    list->openHeight = H;
  }
  list->rows.assign(static_cast<size_t>(s.visibleRows > 0 ? s.visibleRows : 0), nullptr);
  s.thumb = s.upArrow = s.downArrow = nullptr;
  if (s.visibleRows >= n) {
    list->hasScrollBar = 0;
    return;
  }
  list->hasScrollBar = 1;
  const int x = list->x, y = list->y, w = list->width;
  UiWidget* thumb = NewWidget(kWidgetHotArea, list->id, x + w - 23, y + 26 + 24, 19, 10, tooltip);
  thumb->state = kWidgetDisabled;
  thumb->texture = widgets::g_InterfaceTextures[widgets::kMenuButtons3];
  thumb->sourceX = 116;
  thumb->sourceY = 124;
  thumb->press = ScrollList_OnDragThumb;
  thumb->click = ScrollList_OnThumbReleased;
  widgets::Widget_Add(thumb);
  s.thumb = thumb;
  // Every later thumb position is measured from this y, so it must be taken while first is still
  // 0.
  s.thumbOrigin = thumb->y;
  UiWidget* up = NewWidget(kWidgetHotArea, list->id, x + w - 26, y + 26, 26, 26, tooltip);
  up->state = kWidgetDisabled;
  up->click = ScrollList_OnStepUp;
  widgets::Widget_Add(up);
  s.upArrow = up;
  UiWidget* down =
      NewWidget(kWidgetHotArea, list->id, x + w - 26, y + 26 + H - 26, 26, 26, tooltip);
  down->state = kWidgetDisabled;
  down->click = ScrollList_OnStepDown;
  widgets::Widget_Add(down);
  s.downArrow = down;
}

void DropList_CreateHeader(DropDownList* list, int tooltip) {
  CreateHeader(list, tooltip, list->width, SetupList_OnToggle);
  DropList_BuildRows(list, tooltip);
}

void ScenarioList_CreateHeader(DropDownList* list, int tooltip) {
  CreateHeader(list, tooltip, list->width - 26, ScenarioList_OnToggle);
  ScenarioList_BuildRows(list, tooltip);
}

// These rows reach 3 pixels into the scroll bar's column; the scenario family's rows are 3 pixels
// narrower and end where it begins.
void DropList_BuildRows(DropDownList* list, int tooltip) {
  BuildRows(list, tooltip, list->width - 26, SetupList_OnRowHover, Setup_OnListRowChosen);
}

void ScenarioList_BuildRows(DropDownList* list, int tooltip) {
  BuildRows(list, tooltip, list->width - 29, ScenarioList_OnRowHover, ScenarioList_OnRowClick);
}

void DropList_EnableRows(DropDownList* list) {
  if (!list) return;
  ScrollList& s = list->list;
  // The open box is drawn over everything, and the headers of the lists below it are newer
  // widgets: without this they would take the clicks meant for its rows.
  for (UiWidget* row : list->rows) widgets::Widget_MoveToHead(row);
  // Moved after the rows, so the scroll widgets end up ahead of them where the two overlap. The
  // thumb goes last because its top 2 pixels lie over the up arrow.
  if (list->hasScrollBar) {
    widgets::Widget_MoveToHead(s.upArrow);
    widgets::Widget_MoveToHead(s.downArrow);
    widgets::Widget_MoveToHead(s.thumb);
  }
  if (list->hasScrollBar) {
    if (s.thumb) {
      MakeLive(s.thumb);
      // The thumb can be dragged only while its list is open; closing turns it back into a plain
      // hot area.
      s.thumb->kind = kWidgetDragHandle;
    }
    MakeLive(s.upArrow);
    MakeLive(s.downArrow);
  }
  for (UiWidget* row : list->rows) {
    if (row) row->state = kWidgetHover;
  }
}

void DropList_DisableRows(DropDownList* list) {
  if (!list) return;
  ScrollList& s = list->list;
  // The highlight returns to the chosen item, so a row merely hovered is forgotten on closing. The
  // scroll position is kept for the next opening.
  s.highlightedRow = list->selection;
  if (list->hasScrollBar) {
    if (s.thumb) {
      s.thumb->kind = kWidgetHotArea;
      s.thumb->state = kWidgetDisabled;
    }
    if (s.upArrow) s.upArrow->state = kWidgetDisabled;
    if (s.downArrow) s.downArrow->state = kWidgetDisabled;
  }
  for (UiWidget* row : list->rows) {
    if (row) row->state = kWidgetDisabled;
  }
}

// Clears the shared pointers to the list before deleting it, so no callback can reach it through
// them. The widgets are not freed here; they belong to the widget list.
void DropList_Free(DropDownList* list) {
  if (!list) return;
  if (OpenDropList() == list) SetOpenDropList(nullptr);
  for (ScrollList*& entry : g_ScrollListTable) {
    if (entry == &list->list) entry = nullptr;
  }
  for (DropDownList*& entry : g_ScenarioLists) {
    if (entry == list) entry = nullptr;
  }
  delete list;
}

void DropList_Draw(DropDownList* list, bool drawOpen) {
  if (!list) return;
  prs_SetConstantColor(kWhite);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  const int x = list->x, y = list->y, w = list->width;
  switch (list->state) {
    case kListEmpty:
    case kListDisabled:
      prs_DrawBitmapRect(34, 130, x, y, 16, 26);
      for (int X = x + 16; X < x + w - 15; X += 3) prs_DrawBitmapRect(51, 130, X, y, 3, 26);
      prs_DrawBitmapRect(55, 130, x + w - 15, y, 15, 26);
      if (list->state == kListDisabled) DrawHeaderText(list);
      break;
    case kListClosed:
      DrawHeaderPieces(list, 104, x + w - 26);
      DrawHeaderText(list);
      break;
    case kListOpen:
      // An open list draws nothing without drawOpen, which lets a caller draw the other lists
      // first and the open box over them.
      if (drawOpen) DrawOpenBox(list);
      break;
    default: break;
  }
}

int SetupList_OnToggle(UiWidget* w) {
  if (!w) return 0;
  DropDownList* target = SetupListAt(w->id);
  // The catcher skips these rules, since it can only close a list. A refused click returns before
  // Toggle and leaves any list that is open as it was.
  if (w != g_ListCatcher && w->id != kSetupListCatcherId) {
    if (!CanOpen(target)) return 0;
    const int id = w->id;
    if (id == kExtraList && !g_Setup.extraList) return 0;
    const bool slotList = id >= 2 && id <= 17;
    // Ids 2 to 17 are four groups of four lists, one per slot: id 7 belongs to slot 1, and so does
    // id 15.
    const bool editable = slotList && g_Setup.slotEditable[(id - 2) % 4] != 0;
    const bool lobbyClient = !g_LobbyHost && !g_ScenarioSetupOpen && !g_HotseatSetupOpen;
    // A lobby client may open slot lists of editable slots only. Elsewhere that limit holds just
    // for the last group, ids 14 to 17.
    if (lobbyClient) {
      if (slotList && !editable) return 0;
    } else if (id >= 14 && id <= 17 && !editable) {
      return 0;
    }
  }
  return Toggle(w, target);
}

int ScenarioList_OnToggle(UiWidget* w) {
  if (!w) return 0;
  DropDownList* target = ScenarioListAt(w->id);
  // This test comes before the catcher is recognised, so the catcher's id must be that of a
  // scenario list that can open, or its click does nothing.
  if (!CanOpen(target)) return 0;
  return Toggle(w, w == g_ListCatcher ? nullptr : target);
}

int SetupList_OnRowHover(UiWidget* w) {
  if (w) RowHover(w);
  return 0;
}

int ScenarioList_OnRowHover(UiWidget* w) {
  if (!w) return 0;
  RowHover(w);
  DropDownList* open = OpenDropList();
  // The hook gets the item index on every hover call, not only when the row changes.
  if (open && open == g_ScenarioLists[1] && g_ScenarioListHooks.mapHovered) {
    g_ScenarioListHooks.mapHovered(open->list.first + w->id);
  }
  return 0;
}

int ScenarioList_OnRowClick(UiWidget* w) {
  DropDownList* open = OpenDropList();
  if (!w || !open) return 0;
  const int index = open->list.first + w->id;
  const int which = open == g_ScenarioLists[0] ? 0 : open == g_ScenarioLists[1] ? 1 : -1;
  // The hook must run before the row is taken, because DropList_ChooseRow clears the open-list
  // record. During the hook the list still holds its old selection.
  if (which >= 0 && g_ScenarioListHooks.rowChosen) g_ScenarioListHooks.rowChosen(which, index);
  return DropList_ChooseRow(w);
}

int DropList_ChooseRow(UiWidget* w) {
  DropDownList* open = OpenDropList();
  if (!w || !open) return 0;
  ScrollList& s = open->list;
  int selection = s.first + w->id;
  // A row past the last item takes the last one. With no items the result is -1, which shows no
  // text.
  if (selection > s.count - 1) selection = s.count - 1;
  open->selection = selection;
  s.highlightedRow = selection;
  DisableCatcher();
  // The selection has to be stored before this call, which copies it into the highlight.
  DropList_DisableRows(open);
  open->state = kListClosed;
  SetOpenDropList(nullptr);
  widgets::Widget_ReleaseCurrent();
  return 1;
}

int ScrollList_OnStepUp(UiWidget* w) {
  ScrollList* s = ListOfWidget(w);
  if (s && s->first > 0) {
    --s->first;
    PlaceThumb(s);
  }
  return 0;
}

int ScrollList_OnStepDown(UiWidget* w) {
  ScrollList* s = ListOfWidget(w);
  // The last useful first item is count - visibleRows: 30 items in 10 rows stop at 20, with the
  // bottom row showing item 29.
  if (s && s->first < s->count - s->visibleRows) {
    ++s->first;
    PlaceThumb(s);
  }
  return 0;
}

// Follows the mouse pixel by pixel and derives the first item from the thumb, the reverse of
// PlaceThumb. Both ends are pinned first, so the extreme items can be reached despite rounding.
int ScrollList_OnDragThumb(UiWidget* w) {
  ScrollList* s = ListOfWidget(w);
  if (!s || !s->thumb) return 0;
  UiWidget* thumb = s->thumb;
  const int dy = g_UiMouse.dy;
  const int newY = thumb->y + dy;
  const int last = s->count - s->visibleRows;
  if (newY <= s->thumbOrigin) {
    s->first = 0;
    thumb->y = s->thumbOrigin;
    return 0;
  }
  if (newY >= s->thumbOrigin + s->scrollRange) {
    s->first = last > 0 ? last : 0;
    thumb->y = s->thumbOrigin + s->scrollRange;
    return 0;
  }
  if (last <= 0 || s->scrollRange == 0) return 0;
  const float perRow = static_cast<float>(s->scrollRange) / static_cast<float>(last);
  // With a range of 96 and 20 steps a row is 4.8 pixels: a thumb 20 below its origin moved by 5
  // gives 25 / 4.8, so first becomes 5. The thumb keeps the exact pixel, so slow drags add up.
  int first = static_cast<int>(static_cast<float>(thumb->y - s->thumbOrigin + dy) / perRow);
  if (first < 0) first = 0;
  if (first > last) first = last;
  s->first = first;
  thumb->y = newY;
  return 0;
}

int ScrollList_OnThumbReleased(UiWidget* w) {
  ScrollList* s = ListOfWidget(w);
  if (!s || !s->thumb) return 0;
  const UiWidget* t = s->thumb;
  // The move is the thumb's middle measured from the window's middle, so it lands on the thumb
  // when the pointer starts from the centre.
  Input_MoveMouseBy(t->x + (t->width >> 1) - (g_UiMouse.windowWidth >> 1),
                    t->y + (t->height >> 1) - (g_UiMouse.windowHeight >> 1));
  return 0;
}

int Widget_NoAction(UiWidget*) { return 0; }

// With standalone set the bar serves the lobby chat or LAN browser list, otherwise the open
// drop-down. With neither present nothing is drawn.
void ScrollBar_Draw(int x, int y, int height, bool standalone) {
  const ScrollList* s = nullptr;
  if (standalone) {
    s = g_StandaloneScrollList;
  } else if (const DropDownList* open = OpenDropList()) {
    s = &open->list;
  }
  if (!s) return;
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  prs_DrawBitmapRect(180, 26 * static_cast<int>(StateOf(s->upArrow)), x, y, 26, 26);
  prs_DrawBitmapRect(206, 26 * static_cast<int>(StateOf(s->downArrow)), x, y + height + 1 - 26, 26,
                     26);
  for (int Y = y + 26; Y <= y + height + 1 - 26; Y += 2) prs_DrawBitmapRect(206, 0, x, Y, 26, 2);
}

void ListFrame_Draw(int x, int y, int width, int height) {
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  prs_DrawBitmapRect(164, 0, x, y, 12, 14);
  prs_DrawBitmapRect(164, 17, x, y + height - 14, 12, 14);
  for (int Y = y + 14; Y <= y + height - 14; Y += 3) prs_DrawBitmapRect(164, 14, x, Y, 12, 3);
  for (int X = x + 12; X <= x + width - 12; X += 3) {
    prs_DrawBitmapRect(176, 0, X, y, 3, 14);
    prs_DrawBitmapRect(176, 17, X, y + height - 14, 3, 15);
  }
  // The fill comes last and covers the inner edges where the border tiles overlap.
  prs_StretchBitmapRect(170, 8, x + 12, y + 14, 9, 10, width - 24, height - 24);
}

// Only the part between the 19-pixel ends is drawn here, from whatever render source is in force,
// so the caller sets the source first. Any enabled value other than 1 looks dimmed.
void ValueField_Draw(int x, int y, int width, const char* text, FontHandle font, int enabled) {
  prs_SetConstantColor(enabled == 1 ? kWhite : kFieldDimmed);
  prs_StretchBitmapRect(142, 0, x + 19, y, 2, 22, width - 38, 22);
  prs_SetTextMode(3);
  prs_SetFont(font);
  prs_DrawText(x + (width >> 1), y + 1, text ? text : "");
}

int Text_CutLength(const char* text, int pixelWidth, int limit) {
  if (!text) return 0;
  const int n = static_cast<int>(std::strlen(text));
  if (pixelWidth <= limit || n == 0) return n;
  const float average = static_cast<float>(pixelWidth) / static_cast<float>(n);
  // A text 200 pixels wide with 20 characters averages 10; a limit of 150 is exceeded by 5
  // characters, and two more go as reserve because real letters vary in width, leaving 13. The
  // earlier test for n == 0 prevents a division by zero.
  const int excess = static_cast<int>(static_cast<float>(pixelWidth - limit) / average);
  const int keep = n - excess - 2;
  return keep < 0 ? 0 : keep > n ? n : keep;
}

}  // namespace fe
