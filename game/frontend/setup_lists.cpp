#include "game/frontend/setup_lists.h"

#include <string>
#include <vector>

#include "game/core/ui_services.h"
#include "game/frontend/setup_record.h"
#include "game/ui/widget_list.h"

namespace fe {

namespace {

struct BareList {
  int32_t state = kListEmpty;
  int32_t selection = 0;
  int32_t highlighted = 0;
  int32_t first = 0;
  int32_t count = 0;
  int32_t rows = 0;
  int32_t openHeight = 0;
  std::vector<std::string> entries;
};

BareList* At(int id) {
  if (id < 0 || id >= kSetupLists) return nullptr;
  return static_cast<BareList*>(g_Setup.lists[id]);
}

}  // namespace

bool SetupList_Exists(int id) { return At(id) != nullptr; }

int32_t SetupList_Selection(int id) {
  const BareList* l = At(id);
  return l ? l->selection : -1;
}

void SetupList_Select(int id, int32_t entry) {
  if (BareList* l = At(id)) l->selection = entry;
}

int32_t SetupList_GetState(int id) {
  const BareList* l = At(id);
  return l ? l->state : kListEmpty;
}

void SetupList_SetState(int id, int32_t state) {
  if (BareList* l = At(id)) l->state = state;
}

void SetupList_MakeClosed(int id) {
  BareList* l = At(id);
  if (l && (l->state == kListEmpty || l->state == kListDisabled)) l->state = kListClosed;
}

void SetupList_SetHighlighted(int id, int32_t row) {
  if (BareList* l = At(id)) l->highlighted = row;
}

int32_t SetupList_Count(int id) {
  const BareList* l = At(id);
  return l ? l->count : 0;
}

int32_t SetupList_First(int id) {
  const BareList* l = At(id);
  return l ? l->first : 0;
}

const char* SetupList_Entry(int id, int entry) {
  const BareList* l = At(id);
  if (!l || entry < 0 || entry >= static_cast<int>(l->entries.size())) return "";
  return l->entries[entry].c_str();
}

void SetupList_SetEntry(int id, int entry, const char* text) {
  BareList* l = At(id);
  if (!l || entry < 0 || entry > 64) return;
  if (static_cast<int>(l->entries.size()) <= entry) l->entries.resize(entry + 1);
  l->entries[entry] = text ? text : "";
}

void SetupList_SetCount(int id, int32_t count) {
  if (BareList* l = At(id)) l->count = count;
}

void SetupList_Reshape(int id, int32_t rows, int32_t openHeight) {
  BareList* l = At(id);
  if (!l) return;
  l->rows = rows;
  l->openHeight = openHeight;
  l->first = 0;
}

UiWidget* SetupList_Arrow(int) { return nullptr; }
UiWidget* SetupList_Header(int) { return nullptr; }

int SetupList_OpenId() {
  for (int id = 0; id < kSetupLists; ++id) {
    if (g_Setup.lists[id] != nullptr && g_Setup.lists[id] == g_UiMouse.openDropList) return id;
  }
  return -1;
}

void SetupList_CloseOpen(int32_t state) {
  const int id = SetupList_OpenId();
  if (BareList* l = At(id)) {
    l->highlighted = l->selection;
    if (state >= 0) l->state = state;
  }
  g_UiMouse.openDropList = nullptr;
  g_UiMouse.current = nullptr;
}

void SetupList_MakeBare(int id, int32_t count) {
  if (id < 0 || id >= kSetupLists) return;
  delete At(id);
  auto* l = new BareList;
  l->count = count;
  l->entries.resize(count > 0 ? count : 0);
  g_Setup.lists[id] = l;
}

void SetupList_FreeAll() {
  for (int id = 0; id < kSetupLists; ++id) {
    delete At(id);
    g_Setup.lists[id] = nullptr;
  }
  g_UiMouse.openDropList = nullptr;
}

}  // namespace fe
