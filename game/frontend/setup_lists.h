// The slot rules' view of the set-up screens' drop-down lists, by list id (0-22; 18 is unused
// on these screens). A missing list reads as selection -1, state Empty and no entries, and
// writes to it do nothing.
#pragma once

#include <cstdint>

#include "game/frontend/drop_down_list.h"

struct UiWidget;

namespace fe {

// List ids of slot s.
inline int TeamList(int s) { return 2 + s; }
inline int KindList(int s) { return 6 + s; }
inline int NameList(int s) { return 10 + s; }
inline int FactionList(int s) { return 14 + s; }
inline int MultiplierList(int s) { return 19 + s; }
constexpr int kRulesBaseList = 0;
constexpr int kMapList = 1;

bool SetupList_Exists(int id);
int32_t SetupList_Selection(int id);
void SetupList_Select(int id, int32_t entry);
int32_t SetupList_GetState(int id);
void SetupList_SetState(int id, int32_t state);
// Closed when the list is Empty or Disabled; other states stay.
void SetupList_MakeClosed(int id);
void SetupList_SetHighlighted(int id, int32_t row);
int32_t SetupList_Count(int id);
int32_t SetupList_First(int id);
const char* SetupList_Entry(int id, int entry);
// Sets entry `entry` (the list grows to hold it; the count is not changed).
void SetupList_SetEntry(int id, int entry, const char* text);
void SetupList_SetCount(int id, int32_t count);
// Shows `rows` rows (at most those it has) in a box of `openHeight` pixels, without a scroll
// bar, from entry 0.
void SetupList_Reshape(int id, int32_t rows, int32_t openHeight);

// The list's drop arrow and its header area (null when the list has none).
UiWidget* SetupList_Arrow(int id);
UiWidget* SetupList_Header(int id);

// The open list's id, -1 when none is open.
int SetupList_OpenId();
// Closes the open list as a row choice does: the catcher dead, the rows dead, no open list and
// no captured widget. `state` is the list's state afterwards (-1 keeps it).
void SetupList_CloseOpen(int32_t state);

}  // namespace fe

namespace fe {

// A list with `count` blank entries and no widgets, selection 0, state Empty: what the rules
// need of a list where no screen builds one (tests, and the lobby's records before its screen).
void SetupList_MakeBare(int id, int32_t count);
// Frees every list of the set-up record.
void SetupList_FreeAll();

}  // namespace fe
