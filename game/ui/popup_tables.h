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

// The popup pictures by thumbnail index, loaded from "images/MenuItems/small/%s".
inline constexpr const char* kThumbnailNames[kThumbnailCount] = {
    "NO_IMAGE",     "ga01.jpg",     "ga02.jpg",     "ga03.jpg",     "ga04.jpg",     "ga05.jpg",
    "ga06.jpg",     "a01.jpg",      "wi07.jpg",     "wi08.jpg",     "wi09.jpg",     "wi10.jpg",
    "wi11.jpg",     "wi12.jpg",     "a02.jpg",      "s13.jpg",      "s14.jpg",      "s15.jpg",
    "s16.jpg",      "s17.jpg",      "s18.jpg",      "a03.jpg",      "v19.jpg",      "v20.jpg",
    "v21.jpg",      "v22.jpg",      "v23.jpg",      "v24.jpg",      "a04.jpg",      "Queen_0.jpg",
    "Queen_1.jpg",  "Queen_2.jpg",  "Queen_3.jpg",  "LOGO",         "Movie_00.jpg", "01",
    "02",           "Movie_03.jpg", "04",           "05",           "06",           "07",
    "08",           "09",           "Movie_10.jpg", "Movie_11.jpg", "Movie_12.jpg", "Movie_13.jpg",
    "14",           "15",           "16",           "17",           "18",           "19",
    "Movie_20.jpg", "Movie_21.jpg", "Movie_22.jpg", "Movie_23.jpg", "24",           "Movie_25.jpg",
    "Movie_26.jpg", "Movie_27.jpg", "28",           "Movie_29.jpg", "30",           "Movie_31.jpg",
    "Movie_32.jpg", "33",           "t01.jpg",      "t02.jpg",      "t03.jpg"};

// The thumbnail's file name; an index outside the 71 names gives "NO_IMAGE".
const char* Popup_ThumbnailName(int index);

// FNV-1a over the entries, the symbols and the menu stream; guards the transcription.
uint32_t PopupTables_Checksum();

}  // namespace ui
