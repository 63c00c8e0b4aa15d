// Stand-ins for the drop-down lists' shared pieces that the LAN browser and the lobby use: the
// scroll list record, the standalone list, its scroll callbacks, the scroll bar and list frame,
// and the clipped text. They are replaced by the drop-down list module when it lands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct UiWidget;

namespace fe {

struct ScrollList {
  int32_t capacity = 0;
  std::vector<std::string> items;
  int32_t count = 0;
  int32_t first = 0;
  int32_t scrollRange = 0;
  int32_t visibleRows = 0;
  UiWidget* thumb = nullptr;
  UiWidget* downArrow = nullptr;
  UiWidget* upArrow = nullptr;
  int32_t highlight = -1;
  int32_t thumbOrigin = 0;
};

extern ScrollList* g_StandaloneScrollList;

int StandaloneList_OnStepUp(UiWidget* widget);
int StandaloneList_OnStepDown(UiWidget* widget);
int StandaloneList_OnDragThumb(UiWidget* widget);
int StandaloneList_OnThumbReleased(UiWidget* widget);

void ListFrame_Draw(int x, int y, int width, int height);
void ScrollBar_Draw(int x, int y, int height, ScrollList* list);
void Text_DrawClipped(int x, int y, const char* text, int maxWidth);

}  // namespace fe
