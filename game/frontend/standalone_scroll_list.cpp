/*
 * Scrolls one global list, either by single rows or by dragging its thumb. The two step callbacks
 * change the first shown row and derive the thumb's Y from it, while a drag moves the thumb and
 * derives the row, so that both stay in step.
 */
#include "game/frontend/standalone_scroll_list.h"

#include "game/core/input_window.h"
#include "game/frontend/drop_down_list.h"
#include "game/widgets/widget_list.h"

namespace fe {

namespace {

void PlaceThumb(ScrollList* s) {
  // Past this test the divisor below is at least 1.
  if (!s->thumb || s->count <= s->visibleRows) return;
  s->thumb->y = s->scrollRange * s->first / (s->count - s->visibleRows) + s->thumbOrigin;
}

}  // namespace

int StandaloneList_OnStepUp(UiWidget*) {
  ScrollList* s = g_StandaloneScrollList;
  if (s && s->first > 0) {
    --s->first;
    PlaceThumb(s);
  }
  return 0;
}

int StandaloneList_OnStepDown(UiWidget*) {
  ScrollList* s = g_StandaloneScrollList;
  if (s && s->first < s->count - s->visibleRows) {
    ++s->first;
    PlaceThumb(s);
  }
  return 0;
}

int StandaloneList_OnDragThumb(UiWidget*) {
  ScrollList* s = g_StandaloneScrollList;
  if (!s || !s->thumb) return 0;
  const int newY = s->thumb->y + g_UiMouse.dy;
  if (newY < s->thumbOrigin || newY > s->thumbOrigin + s->scrollRange) return 0;
  const int last = s->count - s->visibleRows;
  if (last <= 0 || s->scrollRange == 0) return 0;
  const float perRow = static_cast<float>(s->scrollRange) / static_cast<float>(last);
  // With range 23 and last 6, perRow is about 3.83, so a thumb 12 pixels below its origin gives
  // row 3.
  const int f = static_cast<int>(static_cast<float>(newY - s->thumbOrigin) / perRow);
  if (f < 0 || f > last) return 0;
  s->first = f;
  s->thumb->y = newY;
  return 0;
}

int StandaloneList_OnThumbReleased(UiWidget*) {
  const ScrollList* s = g_StandaloneScrollList;
  if (!s || !s->thumb) return 0;
  const UiWidget* t = s->thumb;
  Input_MoveMouseBy(t->x + (t->width >> 1) - (g_UiMouse.windowWidth >> 1),
                    t->y + (t->height >> 1) - (g_UiMouse.windowHeight >> 1));
  return 0;
}

}  // namespace fe
