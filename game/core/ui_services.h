// What the program shell asks of the in-game interface: keys, popups, widgets, hotkeys, the
// weapon selection, the event log and chat ticker resets, and the mouse state the window's
// handlers write. What the simulation asks of it is in game/sim/ui_hooks.h. Without the
// interface the defaults do nothing.
#pragma once

#include <cstdint>

#include "game/sim/seam.h"
#include "game/sim/ui_hooks.h"

struct LocalView;
struct UiWidget;

// The mouse as the window's handlers see it; the widget list keeps its own state beside it.
struct UiMouseState {
  uint32_t buttons = 0;  // bit 1 left, bit 2 right
  int32_t x = 0;
  int32_t y = 0;
  int32_t dragMode = 0;  // 0 none, 2 widget drag, 3 right-button drag
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
};
extern UiMouseState g_UiMouse;

// What the widget list changes of the mouse: a drag handle's drag starts afresh and ends, a
// click a popup row took drops the left button, and a cleared list lets go of every button.
void Mouse_StartWidgetDrag();
void Mouse_EndWidgetDrag();
void Mouse_DropLeftButton();
void Mouse_ReleaseAll();

// clang-format off
#define ZW_UI_SERVICES(X, ZW_C) \
  X(ZW_C, void, Screen_OnKey, (int key, int value), (key, value), ) \
  X(ZW_C, void, Popup_Init, (), (), ) \
  /* Opens a popup menu by number (out of range: none). */ \
  X(ZW_C, void, Popup_SetOpen, (int menu), (menu), ) \
  X(ZW_C, void, Popup_Toggle, (), (), ) \
  X(ZW_C, void, Widget_HandleMouse, (), (), ) \
  X(ZW_C, void, Widget_CallRightPressHook, (), (), ) \
  X(ZW_C, void, Widget_CallRightReleaseHook, (), (), ) \
  X(ZW_C, void, Hotkeys_Process, (), (), ) \
  X(ZW_C, void, Setup_CloseScreens, (), (), ) \
  X(ZW_C, void, Cursor_SelectNextWeapon, (), (), ) \
  X(ZW_C, void, EventLog_Reset, (), (), ) \
  X(ZW_C, void, ChatTicker_Reset, (), (), ) \
  /* A chat or info line of a network match for the ticker: its text, tick and colour row. */ \
  X(ZW_C, void, ChatTicker_AddLine, (const char* text, uint32_t tick, int colour), (text, tick, colour), ) \
  /* The level loading of a tutorial level loads the briefing and tutorial button sheets. */ \
  X(ZW_C, void, Hud_LoadButtonSheets, (), (), ) \
  /* The level loading forgets the shop's preview, so that a new match builds its own. */ \
  X(ZW_C, void, ShopPreview_Release, (), (), ) \
  /* The head-up display over the drawn 3D scene, before the fade and the flip. */ \
  X(ZW_C, int, Hud_Draw, (), (), 0) \
  /* Before every tick: the interface's fields of the view the rules read. */ \
  X(ZW_C, void, View_ReadInterface, (LocalView* view), (view), )
// clang-format on

class UiServices {
 public:
  virtual ~UiServices() = default;
  ZW_UI_SERVICES(ZW_SEAM_METHOD, _)
};

// Makes the given services those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(UiServices, ZW_UI_SERVICES, Ui_Install)

ZW_UI_SERVICES(ZW_SEAM_CALL, _)

// What the other rooms read of the interface's own record: the screen type, the selection, the
// player the spectator view follows, the main menu's quit and the popup's return screen. Reads,
// kept apart from the services above so that the recording fakes do not log them; without the
// interface nothing is selected and the screen type is the one the simulation's default switch
// keeps.
// clang-format off
#define ZW_UI_READ(X, ZW_C) \
  X(ZW_C, uint8_t, Screen_CurrentType, (), (), Ui_KeptScreenType()) \
  /* The local player's selected weapon slot and piece (255 none), the kind being placed. */ \
  X(ZW_C, uint8_t, Ui_SelectedWeapon, (), (), 255) \
  X(ZW_C, uint8_t, Ui_SelectedPiece, (), (), 255) \
  X(ZW_C, uint8_t, Ui_PlacementKind, (), (), 0) \
  X(ZW_C, uint8_t, Ui_ViewedPlayer, (), (), 0) \
  X(ZW_C, bool, Ui_QuitRequested, (), (), false) \
  X(ZW_C, uint8_t, Ui_PopupReturnScreen, (), (), kScreenDebug)
// clang-format on

class UiRead {
 public:
  virtual ~UiRead() = default;
  ZW_UI_READ(ZW_SEAM_METHOD, _)
};

// Makes the given read the one in force (not owned; null restores the default).
ZW_SEAM_INSTALLER(UiRead, ZW_UI_READ, UiRead_Install)

ZW_UI_READ(ZW_SEAM_CALL, _)
