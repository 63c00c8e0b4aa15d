// What the simulation asks of the in-game interface: the screen switch, the popup and cursor
// refresh, the event log, and the changes a rule makes to the view (View_Take). The rules read
// the view only from LocalView (game/sim/local_view.h), never the interface's values below; the
// interface never writes a value a rule reads, it issues commands. Without the interface
// (simrun, tests) the screen switch keeps the screen type and the remembered game view, the rest
// does nothing.
#pragma once

#include <cstdint>

#include "game/sim/screen_types.h"
#include "game/sim/seam.h"

struct LocalView;

// The current screen type byte.
extern uint8_t ML_MenueTyp;

// The interface's own values (the rules read them through LocalView).
struct UiState {
  uint8_t openPopup = 255;  // 255 none
  uint8_t popupReturnScreen = kScreenDebug;
  uint8_t quitRequest = 0;  // the main menu's quit entry
  uint8_t placementKind = 0;
  uint8_t cellX = 0;
  uint8_t cellZ = 0;
  uint8_t cursorMode = 0;
  uint8_t selectedWeapon = 255;  // slot of the local player, 255 none
  uint8_t selectedPiece = 255;
  uint8_t lastGameView = 0;  // 2, 4 or 6: the game view the switch last left
  uint8_t shotView = 0;
  int32_t messageBoxWidth = 0;
  int32_t messageBoxHeight = 0;
  const char* messageText = nullptr;
  // Tutorial signals: raised by the interface, cleared by the tutorial.
  uint8_t continueSignal = 0;
  uint8_t selectionSignal = 0;
  uint8_t piecePickSignal = 0;
  uint8_t weaponSelectionCount = 0;
  uint8_t castleViewSignal = 0;
  // Popup menus (the open popup and its return screen above). Rows are entry positions within
  // the open menu's entry list.
  uint8_t rowList[22] = {};
  uint8_t rowCount = 0;
  uint8_t enabled[22] = {};  // by entry position
  uint8_t highlightedRow = 0;
  uint8_t remembered[49] = {};  // entry position per menu
  uint8_t submenuParameter = 0;
  uint8_t pendingSpellItem = 0;
  uint8_t selectedVideo = 0;
  uint8_t mainMenuSubScreen = 0;  // 0 the popup is shown
  int16_t menuStart[49] = {};
  uint8_t menuCount[49] = {};
  int8_t lastRebuiltPopup = -1;
  uint8_t lastRebuiltCount = 0;
  int32_t scrollOffset = 0;
  int16_t visibleRows = -1;
  char labels[22][64] = {};  // expanded row labels
  uint32_t cachedThumbnail = 0;
  uint8_t symbolNumber = 0;  // the main menu's large picture
  uint8_t viewedPlayer = 0;  // the player the spectator view follows
};
extern UiState g_Ui;

// The default screen switch: the screen type and the remembered game view change, nothing is
// built.
void Ui_KeepScreenType(int type);

// clang-format off
#define ZW_UI_HOOKS(X, ZW_C) \
  X(ZW_C, void, Screen_SetType, (int type), (type), Ui_KeepScreenType(type)) \
  X(ZW_C, void, Popup_Rebuild, (int force), (force), ) \
  X(ZW_C, void, Cursor_ValidatePlacement, (), (), ) \
  X(ZW_C, void, Cursor_Refresh, (), (), ) \
  X(ZW_C, void, EventLog_Post, (int message, int a, int b, int c), (message, a, b, c), ) \
  /* A rule changed the fields of the view named by the bits (LocalViewField). */ \
  X(ZW_C, void, View_Take, (const LocalView& view, uint32_t fields), (view, fields), )
// clang-format on

class UiHooks {
 public:
  virtual ~UiHooks() = default;
  ZW_UI_HOOKS(ZW_SEAM_METHOD, _)
};

// Makes the given hooks those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(UiHooks, ZW_UI_HOOKS, Ui_InstallHooks)

ZW_UI_HOOKS(ZW_SEAM_CALL, _)
