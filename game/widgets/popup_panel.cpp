/*
 * Builds a scrolling list panel out of widgets in the shared widget list and keeps pointers to
 * them in g_PopupPanel. PopupPanel_Clear comes first, then PopupPanel_AddWidgets; PopupPanel_Tick
 * must then run with the elapsed seconds, because it paces the scrolling and drops the pointers
 * after the list has been emptied elsewhere. A scroll step leaves the widgets in place and swaps
 * their callbacks, while the caller keeps the offset.
 */
#include "game/widgets/popup_panel.h"

#include "game/widgets/interface_art.h"
#include "renderer/include/prismara.h"

namespace widgets {

PopupPanel g_PopupPanel;

namespace {

constexpr int kRowX = 267;
constexpr int kRowSpan = 240;

void ForgetWidgets() {
  for (UiWidget*& w : g_PopupPanel.rowWidgets) w = nullptr;
  g_PopupPanel.frameButton = g_PopupPanel.upArrow = g_PopupPanel.downArrow = nullptr;
}

// The widgets are a fixed window onto the list: at offset 2, widget 0 takes row 2's callbacks and
// widget 5 takes row 7's.
void AssignRowCallbacks(int offset, const PopupPanelHandlers& handlers) {
  for (int i = 0; i < kPanelVisibleRows; ++i) {
    UiWidget* w = g_PopupPanel.rowWidgets[i];
    const int row = offset + i;
    if (!w || row < 0 || row >= handlers.rowHandlers) continue;
    w->hover = handlers.rowHover[row];
    w->click = handlers.rowClick[row];
  }
}

}  // namespace

int PopupPanel_VisibleRows(int rowCount) {
  if (rowCount < 0) return 0;
  return rowCount < kPanelVisibleRows ? rowCount : kPanelVisibleRows;
}

// Fewer rows spread wider over the same span: 6 rows are 40 apart, 3 rows 80. Zero rows would
// divide by zero, hence the guard.
int PopupPanel_RowSpacing(int visibleRows) { return visibleRows > 0 ? kRowSpan / visibleRows : 0; }

int PopupPanel_FirstRowY(int visibleRows) {
  const int rowHeight = Sprite_Small(77).Height();
  const int visible = visibleRows > 0 ? visibleRows : 1;
  // Centres the block of rows on a 600-high screen: six rows reach 5 * 40 = 200 plus one row
  // height from first top to last bottom.
  return ((600 - rowHeight) - (visible - 1) * PopupPanel_RowSpacing(visibleRows)) / 2;
}

void PopupPanel_FreePicture() {
  if (g_PopupPanel.popupPicture) prs_FreeTexture(g_PopupPanel.popupPicture);
  g_PopupPanel.popupPicture = nullptr;
}

void PopupPanel_LoadPicture(const char* name) {
  PopupPanel_FreePicture();
  g_PopupPanel.popupPicture = prs_LoadMemoryTexture(name, kPopupPictureFlags);
}

void PopupPanel_Clear() {
  Widget_ClearAll();
  ForgetWidgets();
}

// Pointers for parts this layout leaves out are not reset here, so without PopupPanel_Clear before
// it they would carry over from the previous build and be stamped as current.
void PopupPanel_AddWidgets(const PopupPanelLayout& layout, const PopupPanelHandlers& handlers) {
  if (layout.frameButton) {
    const SpriteRect& r = Sprite_Small(84);
    UiWidget* w = Widget_FromSprite(kWidgetButton, kFrameButtonId, r, 300, 490);
    w->click = handlers.frameButton;
    Widget_Add(w);
    g_PopupPanel.frameButton = w;
  }
  if (layout.rowCount > kPanelVisibleRows) {
    const int x = (800 - 40) / 2 + layout.shift;
    UiWidget* up = Widget_FromSprite(kWidgetRepeatButton, kUpArrowId, Sprite_Small(88), x, 136);
    up->press = handlers.scrollUp;
    Widget_Add(up);
    g_PopupPanel.upArrow = up;
    UiWidget* down = Widget_FromSprite(kWidgetRepeatButton, kDownArrowId, Sprite_Small(92), x, 430);
    down->press = handlers.scrollDown;
    Widget_Add(down);
    g_PopupPanel.downArrow = down;
  }
  const int visible = PopupPanel_VisibleRows(layout.rowCount);
  const int spacing = PopupPanel_RowSpacing(visible);
  const int first = PopupPanel_FirstRowY(visible);
  for (int i = 0; i < visible; ++i) {
    UiWidget* w = Widget_FromSprite(kWidgetButton, i, Sprite_Small(77), kRowX + layout.shift,
                                    first + i * spacing);
    if (i < handlers.rowHandlers) {
      w->hover = handlers.rowHover[i];
      w->click = handlers.rowClick[i];
    }
    Widget_Add(w);
    g_PopupPanel.rowWidgets[i] = w;
  }
  // Stamped at the end of the build; PopupPanel_Tick compares it to tell whether the pointers
  // still belong to the list.
  g_PopupPanel.generation = g_WidgetList.generation;
}

void PopupPanel_Tick(float seconds) {
  g_PopupPanel.scrollTimer += seconds;
  // The list was emptied since the panel was built: its widgets are gone.
  if (g_PopupPanel.generation != g_WidgetList.generation) ForgetWidgets();
}

void PopupPanel_SetFrameButtonOff(bool off) {
  UiWidget* frame = g_PopupPanel.frameButton;
  if (!frame) return;
  if (off) {
    frame->kind = kWidgetHotArea;
    frame->state = kWidgetDisabled;
  } else if (frame->state == kWidgetDisabled) {
    // Restored only from disabled, so repeated calls leave a hovered or pressed state alone. The
    // arrows follow the same rule.
    frame->kind = kWidgetButton;
    frame->state = kWidgetNormal;
  }
}

void PopupPanel_SetArrows(int offset, int rowCount) {
  if (rowCount <= kPanelVisibleRows) return;
  // The last offset that still fills the panel: 10 rows give 4.
  const int last = rowCount - kPanelVisibleRows;
  if (UiWidget* up = g_PopupPanel.upArrow) {
    if (offset == 0) {
      up->state = kWidgetDisabled;
    } else if (up->state == kWidgetDisabled) {
      up->state = kWidgetNormal;
    }
  }
  if (UiWidget* down = g_PopupPanel.downArrow) {
    if (offset >= last) {
      down->state = kWidgetDisabled;
    } else if (down->state == kWidgetDisabled) {
      down->state = kWidgetNormal;
    }
  }
}

PopupScroll PopupPanel_ScrollUp(int offset, const PopupPanelHandlers& handlers) {
  // The timer keeps growing between steps, so the first step after a pause is immediate and a held
  // arrow then moves once per kScrollStep.
  if (offset <= 0 || g_PopupPanel.scrollTimer < kScrollStep) return {false, offset};
  --offset;
  AssignRowCallbacks(offset, handlers);
  g_PopupPanel.scrollTimer = 0.0f;
  return {true, offset};
}

PopupScroll PopupPanel_ScrollDown(int offset, int rowCount, const PopupPanelHandlers& handlers) {
  // A list that fits has a limit of zero or less, so it is refused at offset 0.
  if (offset >= rowCount - kPanelVisibleRows || g_PopupPanel.scrollTimer < kScrollStep) {
    return {false, offset};
  }
  ++offset;
  AssignRowCallbacks(offset, handlers);
  g_PopupPanel.scrollTimer = 0.0f;
  return {true, offset};
}

}  // namespace widgets
