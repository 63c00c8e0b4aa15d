// What the front-end screens ask of the in-game interface: the main menu's popup (the way back
// to the main menu, the open menu, the highlighted entry and its picture, the rows' rebuild and the
// draw), the screen switch, and the message screen's way back to the main menu. The interface
// installs the real calls; without it the popup stays shut and no screen changes.
#pragma once

#include <cstdint>

#include "game/sim/seam.h"

struct UiWidget;

namespace widgets {

// clang-format off
#define ZW_FRONTEND_UI_SERVICES(X, ZW_C) \
  /* Back from a front-end screen to the main menu: the screen type set without a build step (the popup is the screen), then the popup one menu back. Every front-end screen that steps the popup back sets the main menu first, so this is the only back step the front end needs. */ \
  X(ZW_C, void, Ui_PopupReturnToMainMenu, (), (), ) \
  /* The open menu 0-48, or -1; opening a menu by number; its rows rebuilt (force 1: even when unchanged). */ \
  X(ZW_C, int, Ui_PopupOpenMenu, (), (), -1) \
  X(ZW_C, void, Ui_PopupSetOpen, (int menu), (menu), ) \
  X(ZW_C, void, Ui_PopupRebuild, (int force), (force), ) \
  /* The highlighted entry of the open popup (-1 none); an entry's large picture and its parameter (0 for an id outside the table). */ \
  X(ZW_C, int, Ui_PopupCurrentEntry, (), (), -1) \
  X(ZW_C, int, Ui_PopupEntrySymbol, (int entry), (entry), 0) \
  X(ZW_C, int, Ui_PopupEntryParameter, (int entry), (entry), 0) \
  X(ZW_C, void, Ui_PopupDraw, (), (), ) \
  /* The popup's highlighted row (a page's tab while a page is shown), and setting it. */ \
  X(ZW_C, int, Ui_PopupHighlightedRow, (), (), 0) \
  X(ZW_C, void, Ui_PopupSetHighlightedRow, (int row), (row), ) \
  /* The main menu's page (0: the popup is shown), and back from a page to the popup. */ \
  X(ZW_C, int, Ui_MainMenuPage, (), (), 0) \
  X(ZW_C, void, Ui_ShowMainMenuPopup, (), (), ) \
  /* The screen switch, with the old screen's leave step and the new one's build step. */ \
  X(ZW_C, void, Ui_SetScreen, (int type), (type), ) \
  /* The message screen's button: back to the main menu's popup (a widget callback). */ \
  X(ZW_C, int, Ui_BackToMainMenu, (UiWidget* widget), (widget), 0)
// clang-format on

class FrontendUiServices {
 public:
  virtual ~FrontendUiServices() = default;
  ZW_FRONTEND_UI_SERVICES(ZW_SEAM_METHOD, _)
};

// Makes the given services those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(FrontendUiServices, ZW_FRONTEND_UI_SERVICES, FrontendUi_Install)

ZW_FRONTEND_UI_SERVICES(ZW_SEAM_CALL, _)

}  // namespace widgets
