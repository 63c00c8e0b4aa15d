// What the main menu's pages (medals, high scores, level records, credits) share: the way back
// to the popup, the labelled back button, the tab strip and the art slots they load.
#pragma once

#include <cstdint>

struct UiWidget;

namespace fe {

// The labelled back button's piece of the button sheet: 155 x 30 from its origin.
constexpr int kBackButtonWidth = 155;
constexpr int kBackButtonHeight = 30;

// One button or hot area of a menu screen: its kind, id, place and size, the art slot whose
// picture it shows (its piece at the slot's origin; -1 none), its label's drawing and its click.
struct PageButtonRow {
  int kind;
  int id;
  int x, y, width, height;
  int artSlot = -1;
  int (*draw)(UiWidget*) = nullptr;
  int (*click)(UiWidget*) = nullptr;
};
// Makes the row's widget and adds it to the list.
UiWidget* Page_AddButton(const PageButtonRow& row);

// Back to the main menu's popup: page 0, popup 24 open again, the popup's screen, its entries.
int Page_BackToPopup();
// The page's back button (phrase 239) at (572, 540) on the fifth button sheet.
UiWidget* Page_AddBackButton(int (*click)(UiWidget*));
// A hot area of a tab strip at y 43, 24 pixels high.
UiWidget* Page_AddTab(int id, int x, int width, int (*click)(UiWidget*));
// The tab strip between the given edges (tabs + 1 of them): labels from firstPhrase, the
// inactive tabs shaded, and the three lines at every inner edge.
void Page_DrawTabs(const int* edges, int tabs, int active, int firstPhrase, uint32_t inactive);
// The page's background and its title.
void Page_DrawBackground(int titlePhrase);

void Page_FreeSlot(int slot);
void Page_LoadSlot(int slot, const char* name, uint32_t flags);
void Page_LoadDepthSlot(int slot, const char* name);
// A 24-byte name field of the profile as a terminated text.
void Page_CopyName(const char* field, char out[24]);
// "%dh %.2dm %.2ds" of a count of seconds.
void Page_FormatTime(char* out, int size, int seconds);

}  // namespace fe
