#include "game/widgets/widget_list.h"

#include <cstring>

#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/sound_services.h"
#include "game/core/ui_services.h"
#include "game/widgets/interface_art.h"
#include "renderer/include/prismara.h"

WidgetListState g_WidgetList;

namespace widgets {

namespace {

constexpr uint32_t kPressedCaptured = kWidgetCaptured | kWidgetPressed;

bool InputEnabled() { return g_Game.widgetInput == 1; }

bool Contains(const UiWidget* w, int x, int y) {
  return x >= w->x && x < w->x + w->width && y >= w->y && y < w->y + w->height;
}

// Whether the texel at (x, y) of a locked sheet is opaque, read by the lock's pixel format. A
// point outside the sheet is no hit; a format without alpha, or rows too short for the width,
// leave it to the rectangle.
bool TexelOpaque(const TextureLockInfo& lock, int x, int y) {
  if (!lock.pixels || x < 0 || y < 0 || x >= lock.width || y >= lock.height) return false;
  const int bytes = lock.bytesPerPixel;
  if (bytes < 1 || bytes > 4 || lock.pitch / bytes < lock.width) return true;
  const uint8_t* texel = lock.pixels + static_cast<size_t>(y) * static_cast<size_t>(lock.pitch) +
                         static_cast<size_t>(x) * static_cast<size_t>(bytes);
  uint16_t word = 0;
  uint32_t argb = 0;
  switch (lock.format) {
    case PRS_PIXEL_ARGB8888:
    case PRS_PIXEL_ABGR8888:
      if (bytes != 4) return true;
      std::memcpy(&argb, texel, 4);
      return (argb >> 24) != 0;
    case PRS_PIXEL_ARGB4444:
    case PRS_PIXEL_ARGB1555:
      if (bytes != 2) return true;
      std::memcpy(&word, texel, 2);
      return (word & (lock.format == PRS_PIXEL_ARGB4444 ? 0xF000u : 0x8000u)) != 0;
    case PRS_PIXEL_P8: return bytes != 1 || !lock.palette || (lock.palette[*texel] >> 24) != 0;
    default: return true;
  }
}

// Whether the widget's sheet is opaque under the pointer, in the normal frame's band.
bool OpaqueUnderPointer(UiWidget* w) {
  TextureLockInfo lock{};
  if (!prs_LockTexture(w->texture, &lock, PRS_LOCK_READ)) return false;
  const bool hit =
      TexelOpaque(lock, w->sourceX + g_UiMouse.x - w->x, w->sourceY + g_UiMouse.y - w->y);
  prs_UnlockTexture(w->texture);
  if (hit && w->id != g_WidgetList.lastHoverSoundId && w->id != -1) {
    Sound_PlaySample(w->hoverSample);
    g_WidgetList.lastHoverSoundId = w->id;
  }
  return hit;
}

// Runs a callback; true when the pass must end: a non-zero result, or a callback that emptied
// the list (the widget and its neighbours are gone then, whatever it returned).
bool Ends(UiWidgetCallback callback, UiWidget* w, uint32_t generation) {
  if (!callback || !InputEnabled()) return false;
  const int result = callback(w);
  return result != 0 || g_WidgetList.generation != generation;
}

// The release of a pressed widget: its click, true when the pass must end. A click that ends
// the pass and keeps the list leaves its widget hovered (unless the click set another state):
// still pressed and captured, the next pass would click it again and take the next press.
bool Release(UiWidget* w, uint32_t generation) {
  if (!w->click || !InputEnabled()) return false;
  const int result = w->click(w);
  if (g_WidgetList.generation != generation) return true;  // the widget may be gone
  if (result == 0) return false;
  if (w->state == kPressedCaptured) w->state = kWidgetHover;
  return true;
}

void Free(UiWidget* w) {
  if (w->keptBy && *w->keptBy == w) *w->keptBy = nullptr;
  delete w;
}

void StartDrag() { Mouse_StartWidgetDrag(); }

}  // namespace

UiWidget* Widget_Create() {
  UiWidget* w = new UiWidget;
  if (Screen_CurrentType() == kScreenMainMenu) {
    w->hoverSample = kSampleMenuHover;
    w->pressSample = kSampleMenuClick;
  }
  return w;
}

UiWidget* Widget_FromSprite(int kind, int id, const SpriteRect& sprite, int x, int y) {
  UiWidget* w = Widget_Create();
  w->kind = kind;
  w->id = id;
  w->x = x;
  w->y = y;
  w->width = sprite.Width();
  w->height = sprite.Height();
  w->texture = Sprite_Texture(sprite);
  w->sourceX = sprite.left;
  w->sourceY = sprite.top;
  return w;
}

void Widget_Add(UiWidget* widget) {
  if (!widget) return;
  widget->prev = nullptr;
  widget->next = g_WidgetList.head;
  g_WidgetList.head = widget;
}

void Widget_Unlink(UiWidget* widget) {
  if (!widget) return;
  if (g_WidgetList.head == widget) {
    g_WidgetList.head = widget->next;
  } else {
    for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
      if (w->next == widget) {
        w->next = widget->next;
        break;
      }
    }
  }
  if (g_WidgetList.current == widget) g_WidgetList.current = nullptr;
  ++g_WidgetList.generation;
  Free(widget);
}

void Widget_MoveToHead(UiWidget* widget) {
  if (!widget || g_WidgetList.head == widget) return;
  for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
    if (w->next == widget) {
      w->next = widget->next;
      widget->next = g_WidgetList.head;
      g_WidgetList.head = widget;
      return;
    }
  }
}

void Widget_ClearAll() {
  UiWidget* w = g_WidgetList.head;
  while (w) {
    UiWidget* next = w->next;
    Free(w);
    w = next;
  }
  Input_RestoreCursor();
  win_ReleaseCapture();
  Mouse_ReleaseAll();
  g_WidgetList.current = nullptr;
  g_WidgetList.head = nullptr;
  g_WidgetList.rightPressHook = nullptr;
  g_WidgetList.rightDragHook = nullptr;
  g_WidgetList.rightReleaseHook = nullptr;
  g_WidgetList.openDropList = nullptr;
  g_WidgetList.lastHoverSoundId = -1;
  g_WidgetList.lastPressSoundId = -1;
  g_WidgetList.tooltipId = -1;
  ++g_WidgetList.generation;
}

int Widget_Count() {
  int n = 0;
  for (UiWidget* w = g_WidgetList.head; w; w = w->next) ++n;
  return n;
}

UiWidget* Widget_Find(int32_t id) {
  int steps = 0;
  for (UiWidget* w = g_WidgetList.head; w && steps < 4096; w = w->next, ++steps) {
    if (w->id == id) return w;
  }
  return nullptr;
}

void Widget_DrawAll() {
  if (!g_WidgetList.head) return;
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetZBufferMode(1);
  prs_SetZWrite(0);
  prs_SetBlendMode(1);
  prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
  const uint32_t generation = g_WidgetList.generation;
  for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
    if (w->kind == kWidgetHotArea) continue;
    prs_SetRenderSource(w->texture);
    const uint32_t frame = w->state & ~kWidgetCaptured;
    if (frame <= kWidgetDisabled) {
      prs_DrawBitmapRect(w->sourceX, w->sourceY + static_cast<int>(frame) * w->height, w->x, w->y,
                         w->width, w->height);
    }
    if (w->draw) {
      w->draw(w);
      if (g_WidgetList.generation != generation) return;
    }
  }
}

namespace {

// The left button is up: the press in hand ends, as does a drag. True when a handler ended the
// pass (it rebuilt the list).
bool EndPress(WidgetListState& m, const UiMouseState& mouse, uint32_t gen) {
  m.lastPressSoundId = -1;
  m.repeatTimer = 0.0f;
  m.clickConsumed = 0;
  if (m.current && mouse.dragMode == 2) {
    Mouse_EndWidgetDrag();
    Input_RestoreCursor();
    win_ReleaseCapture();
    if (Release(m.current, gen)) return true;
    m.current = nullptr;
  } else if (m.current && m.current->state == kPressedCaptured) {
    if (Release(m.current, gen)) return true;
    m.current = nullptr;
  }
  return false;
}

// The left button is held on the widget in hand: its press sound once, the drag, the repeat.
// True when the pass ends here.
bool HoldPress(WidgetListState& m, const UiMouseState& mouse, uint32_t gen) {
  UiWidget* w = m.current;
  m.tooltipId = w->tooltipId;
  if (w->id != m.lastPressSoundId) {
    Sound_PlaySample(w->pressSample);
    m.lastPressSoundId = w->id;
  }
  if (mouse.dragMode == 2) {
    Ends(w->press, w, gen);
    return true;
  }
  if (w->kind == kWidgetRepeatButton && w->state == kPressedCaptured) {
    m.repeatTimer += g_Clock.frameSeconds;
    if (m.repeatTimer > kRepeatDelay) {
      m.repeatTimer -= kRepeatStep;
      if (Ends(w->press, w, gen)) return true;
    }
  }
  return false;
}

// Whether the pointer is on the widget: enabled, inside it and, on a button, over a pixel that
// is not clear (a clear one forgets the last sounds).
bool Hit(WidgetListState& m, UiWidget* w, const UiMouseState& mouse) {
  if (w->state == kWidgetDisabled || !Contains(w, mouse.x, mouse.y)) return false;
  if (w->kind == kWidgetButton || w->kind == kWidgetRepeatButton) {
    if (!OpaqueUnderPointer(w)) {
      m.lastHoverSoundId = -1;
      m.lastPressSoundId = -1;
      return false;
    }
  }
  return true;
}

// A fresh press: a drag handle starts its drag, any other widget its press.
bool StartPress(WidgetListState& m, UiWidget* w, uint32_t gen) {
  if (w->kind == kWidgetDragHandle) {
    StartDrag();
    return false;
  }
  m.repeatTimer = 0.0f;
  m.tooltipId = w->tooltipId;
  return Ends(w->press, w, gen);
}

// The widget under the pointer takes the hover, or the press; a press that began on another
// widget stays with that one. True when the pass ends here.
bool TakePointer(WidgetListState& m, UiWidget* w, UiWidget* old, bool left, uint32_t gen) {
  if (!left) {
    if (w == old) {
      m.tooltipId = w->tooltipId;
      if (w->state == kPressedCaptured && Release(w, gen)) return true;
    } else if (old) {
      old->state = kWidgetNormal;
    }
    w->state = kWidgetHover;
    m.current = w;
    m.tooltipId = w->tooltipId;
    return Ends(w->hover, w, gen);
  }
  if (old && old != w) {
    old->state = kWidgetCaptured;
    m.current = old;
    return true;
  }
  if (old == w) {
    const bool wasCaptured = (w->state & kWidgetCaptured) != 0;
    w->state = kPressedCaptured;
    m.current = w;
    return !wasCaptured && StartPress(m, w, gen);
  }
  w->state = kPressedCaptured;
  m.current = w;
  return StartPress(m, w, gen);
}

// The widget that had the pointer and lost it: captured while the press holds, else normal.
void SettleOld(WidgetListState& m, UiWidget* old, bool left) {
  if (m.current == old || !old) return;
  if (left && (old->state & kWidgetCaptured)) {
    old->state = kWidgetCaptured;
    m.current = old;
  } else {
    old->state = kWidgetNormal;
  }
}

}  // namespace

void Widget_HandleMouse() {
  const UiMouseState& mouse = g_UiMouse;
  WidgetListState& m = g_WidgetList;
  m.tooltipId = -1;
  if (g_Game.pauseFlag && Screen_CurrentType() != kScreenBriefing &&
      Screen_CurrentType() != kScreenTutorial)
    return;
  if (mouse.buttons & 2) {
    if (InputEnabled()) Widget_CallRightDragHook();
    return;
  }
  const uint32_t gen = m.generation;
  bool left = (mouse.buttons & 1) != 0;

  if (!left) {
    if (EndPress(m, mouse, gen)) return;
  } else if (m.current) {
    if (HoldPress(m, mouse, gen)) return;
  }

  if (left && m.clickConsumed == 1) {
    Mouse_DropLeftButton();
    left = false;
  }

  if (!m.head) return;
  UiWidget* old = m.current;
  m.current = nullptr;
  if (InputEnabled()) {
    for (UiWidget* w = m.head; w; w = w->next) {
      if (!Hit(m, w, mouse)) continue;
      if (TakePointer(m, w, old, left, gen)) return;
      break;
    }
  }
  SettleOld(m, old, left);
}

void Widget_SetRightHooks(void (*drag)(), void (*release)()) {
  g_WidgetList.rightDragHook = drag;
  g_WidgetList.rightReleaseHook = release;
}

void Widget_ConsumeClick() { g_WidgetList.clickConsumed = 1; }

void Widget_ReleaseCurrent() { g_WidgetList.current = nullptr; }

void Widget_SetOpenDropList(void* list) { g_WidgetList.openDropList = list; }

void Widget_CallRightPressHook() {
  if (g_WidgetList.rightPressHook) g_WidgetList.rightPressHook();
}
void Widget_CallRightDragHook() {
  if (g_WidgetList.rightDragHook) g_WidgetList.rightDragHook();
}
void Widget_CallRightReleaseHook() {
  if (g_WidgetList.rightReleaseHook) g_WidgetList.rightReleaseHook();
}

}  // namespace widgets
