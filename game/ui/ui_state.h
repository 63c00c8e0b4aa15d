// The interface's own records: the current screen type and the interface's values. The other
// rooms read them through the UiRead entries (game/core/ui_services.h) and change them through
// the interface's services; only the interface writes them.
#pragma once

#include <cstdint>

#include "game/sim/screen_types.h"

namespace ui {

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

}  // namespace ui
