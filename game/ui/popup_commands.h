// The popup menus' run-time side: the menu index, the open popup, and the one command routine
// that toggles, steps back, selects the highlighted row and opens the castle popup, in the main
// menu and in a match.
#pragma once

#include <cstdint>

#include "game/ui/popup_tables.h"

namespace ui {

enum PopupCommandCode : uint8_t {
  kPopupToggle = 0,
  kPopupBack = 1,
  kPopupSelect = 2,
  kPopupCastle = 3,
};
enum PopupCommandResult : uint8_t {
  kPopupDone = 0,
  kPopupGreyed = 1,
  kPopupUnhandled = 2,
  kPopupNothing = 3,
};

void Popup_Init();
void Popup_BuildIndex();
uint8_t Popup_Command(uint8_t command);
void Popup_Toggle();
void Popup_GoBack();
void Popup_SelectEntry();
// The highlighted entry of the open popup; null when none is open or the row is stale.
const PopupEntry* Popup_CurrentEntry();
int Popup_CurrentEntryId();
void Screen_OnKey(uint32_t code);
void Setup_CloseScreens();

// The open menu 0-48, or -1.
int Popup_OpenMenu();
void Popup_SetOpen(int menu);
// The entry id at an entry position of a menu; -1 outside the menu.
int Popup_EntryIdAt(int menu, int position);
int Popup_BackMenu(int menu);
int Popup_MenuEntryCount(int menu);

}  // namespace ui
