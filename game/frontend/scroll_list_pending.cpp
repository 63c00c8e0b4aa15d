/*
 * The scroll callbacks return 0 without touching a widget or list, the frame and scroll bar draw
 * nothing, and text goes to the renderer at its given position.
 */
#include "game/frontend/scroll_list_pending.h"

#include "renderer/include/prismara.h"

namespace fe {

ScrollList* g_StandaloneScrollList = nullptr;

int StandaloneList_OnStepUp(UiWidget*) { return 0; }
int StandaloneList_OnStepDown(UiWidget*) { return 0; }
int StandaloneList_OnDragThumb(UiWidget*) { return 0; }
int StandaloneList_OnThumbReleased(UiWidget*) { return 0; }
void ListFrame_Draw(int, int, int, int) {}
void ScrollBar_Draw(int, int, int, ScrollList*) {}
void Text_DrawClipped(int x, int y, const char* text, int) { prs_DrawText(x, y, text); }

}  // namespace fe
