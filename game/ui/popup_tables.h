// The constant tables of the popup menus: 350 entries with their picture numbers, the 49 menus
// as one definition stream, the menu index built from it at start-up, and the thumbnail names.
#pragma once

#include <cstdint>

namespace ui {

constexpr int kPopupEntryCount = 350;
constexpr int kPopupMenuCount = 49;
constexpr int kPopupMaxRows = 22;
constexpr int kThumbnailCount = 71;

enum PopupEntryKind : uint8_t {
  kEntryEmpty = 0,
  kEntrySubmenu = 1,
  kEntryAction = 2,
  kEntryOptionRow = 3,
  kEntrySubScreen = 5,
  kEntryScreenSwitch = 6,
  kEntryLevel = 7,
};

struct PopupEntry {
  uint8_t kind;
  uint8_t target;
  uint8_t parameter;
  uint8_t thumbnail;
};
static_assert(sizeof(PopupEntry) == 4);

extern const PopupEntry kPopupEntries[kPopupEntryCount];
// The large picture the main menu shows for each entry; 33 stands for a profile's coat of arms.
extern const uint8_t kPopupEntrySymbol[kPopupEntryCount];

// For each menu in turn: its back menu (-1 none), its entry ids in row order, then -2.
extern const int16_t kPopupMenuDef[];
extern const int kPopupMenuDefLength;

// The entry at an id; an id outside the table reads as an empty entry.
const PopupEntry& Popup_Entry(int id);
uint8_t Popup_EntrySymbol(int id);

// The thumbnail's file name; an index outside the 71 names gives "NO_IMAGE".
const char* Popup_ThumbnailName(int index);

// FNV-1a over the entries, the symbols and the menu stream; guards the transcription.
uint32_t PopupTables_Checksum();

}  // namespace ui
