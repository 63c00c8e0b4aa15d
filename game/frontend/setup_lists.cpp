/*
 * Looks up drop-down lists in the set-up record by id and reads or changes them for the slot
 * rules. The record stores untyped pointers, so the accessors go through one bounds-checked cast
 * and fall back to a neutral result when it yields null. The currently open list is tracked
 * outside the record and is matched to an id by pointer. Closing that list and cutting rows also
 * release the captured widget.
 */
#include "game/frontend/setup_lists.h"

#include "game/core/ui_services.h"
#include "game/frontend/setup_record.h"
#include "game/widgets/widget_list.h"

namespace fe {

namespace {

DropDownList* At(int id) {
  if (id < 0 || id >= kSetupLists) return nullptr;
  return static_cast<DropDownList*>(g_Setup.lists[id]);
}

}  // namespace

bool SetupList_Exists(int id) { return At(id) != nullptr; }

int32_t SetupList_Selection(int id) {
  const DropDownList* l = At(id);
  return l ? l->selection : -1;
}

void SetupList_Select(int id, int32_t entry) {
  if (DropDownList* l = At(id)) l->selection = entry;
}

int32_t SetupList_GetState(int id) {
  const DropDownList* l = At(id);
  return l ? l->state : kListEmpty;
}

void SetupList_SetState(int id, int32_t state) {
  if (DropDownList* l = At(id)) l->state = state;
}

void SetupList_MakeClosed(int id) {
  DropDownList* l = At(id);
  if (l && (l->state == kListEmpty || l->state == kListDisabled)) l->state = kListClosed;
}

void SetupList_SetHighlighted(int id, int32_t row) {
  if (DropDownList* l = At(id)) l->list.highlightedRow = row;
}

int32_t SetupList_Count(int id) {
  const DropDownList* l = At(id);
  return l ? l->list.count : 0;
}

int32_t SetupList_First(int id) {
  const DropDownList* l = At(id);
  return l ? l->list.first : 0;
}

const char* SetupList_Entry(int id, int entry) {
  const DropDownList* l = At(id);
  return l ? ScrollList_Item(l->list, entry) : "";
}

// Entries 0 to 64 are accepted. With three items, writing entry 5 grows the vector to six and
// leaves 3 and 4 blank; a caller that wants the new entry counted must also call
// SetupList_SetCount.
void SetupList_SetEntry(int id, int entry, const char* text) {
  DropDownList* l = At(id);
  if (!l || entry < 0 || entry > 64) return;
  auto& items = l->list.items;
  if (static_cast<int>(items.size()) <= entry) items.resize(static_cast<size_t>(entry) + 1);
  items[static_cast<size_t>(entry)] = text ? text : "";
}

void SetupList_SetCount(int id, int32_t count) {
  if (DropDownList* l = At(id)) l->list.count = count;
}

// Rows are removed from the end, never created: a list with eight row widgets reshaped to five
// loses the last three.
void SetupList_Reshape(int id, int32_t rows, int32_t openHeight) {
  DropDownList* l = At(id);
  if (!l) return;
  // Rows beyond the new count leave the widget list.
  while (static_cast<int32_t>(l->rows.size()) > rows && !l->rows.empty()) {
    UiWidget* extra = l->rows.back();
    l->rows.pop_back();
    if (extra) {
      // The capture has to go before the unlink frees the widget, or the widget list would keep a
      // pointer to freed memory.
      if (g_WidgetList.current == extra) widgets::Widget_ReleaseCurrent();
      widgets::Widget_Unlink(extra);  // frees the widget
    }
  }
  ScrollList& s = l->list;
  s.visibleRows = rows;
  s.first = 0;
  l->hasScrollBar = 0;
  l->openHeight = openHeight;
}

UiWidget* SetupList_Arrow(int id) {
  const DropDownList* l = At(id);
  return l ? l->arrow : nullptr;
}

UiWidget* SetupList_Header(int id) {
  const DropDownList* l = At(id);
  return l ? l->header : nullptr;
}

// Also -1 when the open list is not one of the record's lists.
int SetupList_OpenId() {
  const DropDownList* open = OpenDropList();
  if (!open) return -1;
  for (int id = 0; id < kSetupLists; ++id) {
    if (At(id) == open) return id;
  }
  return -1;
}

void SetupList_CloseOpen(int32_t state) {
  DropDownList* open = OpenDropList();
  if (g_ListCatcher) g_ListCatcher->state = kWidgetDisabled;
  DropList_DisableRows(open);
  if (open && state >= 0) open->state = state;
  SetOpenDropList(nullptr);
  widgets::Widget_ReleaseCurrent();
}

void SetupList_MakeBare(int id, int32_t count) {
  if (id < 0 || id >= kSetupLists) return;
  DropList_Free(At(id));
  DropDownList* l = DropList_Alloc();
  l->id = id;
  l->selection = 0;
  l->list.count = count;
  l->list.items.resize(count > 0 ? static_cast<size_t>(count) : 0);
  g_Setup.lists[id] = l;
}

void SetupList_FreeAll() {
  for (int id = 0; id < kSetupLists; ++id) {
    DropList_Free(At(id));
    // Clearing the pointer makes later lookups treat the list as missing instead of returning
    // freed memory.
    g_Setup.lists[id] = nullptr;
  }
}

}  // namespace fe
