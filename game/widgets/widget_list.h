// The one widget list of every screen: creation with the defaults, the list itself, drawing,
// and the mouse dispatch that turns the window's mouse state into hover, press, click, drag and
// auto-repeat calls of the widgets' callbacks.
#pragma once

#include <cstdint>

#include "game/core/ui_services.h"
#include "game/sim/sample_ids.h"
#include "renderer/include/prs_types.h"

enum UiWidgetKind : int32_t {
  kWidgetButton = 0,        // hit only where its picture is opaque
  kWidgetHotArea = 1,       // rectangle hit, never drawn
  kWidgetDragHandle = 2,    // rectangle hit; a press starts a drag
  kWidgetRepeatButton = 3,  // like a button; the press callback repeats while held
};

enum UiWidgetState : uint32_t {
  kWidgetNormal = 0,
  kWidgetHover = 1,
  kWidgetPressed = 2,
  kWidgetDisabled = 3,
  kWidgetCaptured = 0x80000000u,
};

struct UiWidget;
using UiWidgetCallback = int (*)(UiWidget* widget);

struct UiWidget {
  int32_t kind = kWidgetButton;
  uint32_t state = kWidgetNormal;
  UiWidget* next = nullptr;
  UiWidget* prev = nullptr;  // unused: the list is singly linked
  int32_t x = 0, y = 0, width = 0, height = 0;
  TextureHandle texture = nullptr;
  int32_t sourceX = 0, sourceY = 0;  // the normal frame; frame f lies f heights below
  int32_t id = -1;
  int32_t tooltipId = -1;
  uint32_t lastActionTime = 0;  // ms; for callbacks that limit their own rate
  uint8_t hoverSample = kSampleHover;
  uint8_t pressSample = kSampleClick;
  UiWidgetCallback draw = nullptr;
  UiWidgetCallback hover = nullptr;
  UiWidgetCallback press = nullptr;
  UiWidgetCallback click = nullptr;
  // A pointer outside the list that names this widget: the list nulls it when it frees the
  // widget, so that it never dangles (null when nobody keeps one).
  UiWidget** keptBy = nullptr;
};

// The widget list and what it keeps between frames: the widget under the pointer, the press
// repeat, the hooks of a right-button drag, the front end's open drop-down list, the tooltip
// and the last hover and press sounds. Written only here; the screens set theirs through the
// functions below.
struct WidgetListState {
  UiWidget* head = nullptr;     // the most recently added widget
  UiWidget* current = nullptr;  // hovered, pressed or captured
  float repeatTimer = 0.0f;     // seconds
  int32_t clickConsumed = 0;    // a popup row took the click
  void (*rightPressHook)() = nullptr;
  void (*rightDragHook)() = nullptr;
  void (*rightReleaseHook)() = nullptr;
  void* openDropList = nullptr;  // the front-end's open drop-down list
  int32_t tooltipId = -1;
  int32_t lastHoverSoundId = -1;
  int32_t lastPressSoundId = -1;
  // Bumped by every clear of the list: a dispatch pass whose callback emptied the list stops.
  uint32_t generation = 0;
};
extern WidgetListState g_WidgetList;

namespace widgets {

struct SpriteRect;

constexpr float kRepeatDelay = 0.35f;  // s before the first repeat
constexpr float kRepeatStep = 0.1f;    // s between repeats

UiWidget* Widget_Create();
// A new widget of the given kind and id at (x, y), shown by the sprite and as large as it.
UiWidget* Widget_FromSprite(int kind, int id, const SpriteRect& sprite, int x, int y);
void Widget_Add(UiWidget* widget);
void Widget_Unlink(UiWidget* widget);
// Puts a widget of the list at its head, so that the hit test tries it first. Every widget stays
// alive, so a running pass is not ended: it calls no further callback after one anyway.
void Widget_MoveToHead(UiWidget* widget);
void Widget_ClearAll();
void Widget_DrawAll();
void Widget_HandleMouse();
void Widget_CallRightPressHook();
void Widget_CallRightDragHook();
void Widget_CallRightReleaseHook();

// Number of widgets in the list.
int Widget_Count();
// The most recently added widget with the id; null when none is among the first 4096.
UiWidget* Widget_Find(int32_t id);

// What a right-button drag over the screen calls while the button moves and on its release
// (each may be null).
void Widget_SetRightHooks(void (*drag)(), void (*release)());
// A popup row took this click: the list lets the left button go for the rest of the press.
void Widget_ConsumeClick();
// The widget under the pointer is let go (its screen rebuilt its widgets).
void Widget_ReleaseCurrent();
// The front end's open drop-down list (null: none is open).
void Widget_SetOpenDropList(void* list);

}  // namespace widgets
