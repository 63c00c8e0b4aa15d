// What the game frame asks of the in-game interface: its drawing over the battlefield (the
// head-up display, the popup, the shop labels, the frame hook, the spectator and help
// overlays) and the view state the camera follows. Until the interface installs its overrides, the
// defaults draw nothing and report no weapon view, no placement ghost and no open menu.
#pragma once

#include <cstdint>

#include "game/sim/seam.h"

// The interface's view state the frame reads, filled once per frame.
struct FrameUiState {
  float weaponViewTime = -1.0f;  // seconds the weapon view still runs
  int32_t weaponViewMode = 0;    // 1: follow the shot's target
  int32_t aimFreeLook = 0;       // the aiming camera is left alone
  int32_t cursorState = 0;       // build cursor: 0, 1 plain, 2 fits, 3 blocked
  int32_t cursorKind = 0;
  int32_t cursorRotation = 0;
  int32_t ghostExists = 0;  // a placement ghost is shown
  int32_t ghostMode = 0;    // 1: the rotation arrow is drawn
  float ghostPosition[3] = {0.0f, 0.0f, 0.0f};
  int32_t ghostScreenX = 0;
  int32_t ghostScreenY = 0;
  int32_t mainMenuOpen = 0;               // the main menu's popup is open over the game
  uint32_t selectedObject = 0xFFFFFFFFu;  // the selected object's code (highlighted)
};

// clang-format off
#define ZW_FRAME_UI_SERVICES(X, ZW_C) \
  X(ZW_C, void, FrameUi_ReadState, (FrameUiState* out), (out), ) \
  X(ZW_C, void, FrameUi_DrawHud, (), (), ) \
  X(ZW_C, void, FrameUi_DrawPopup, (), (), ) \
  X(ZW_C, void, FrameUi_DrawShopListLabels, (), (), ) \
  X(ZW_C, void, FrameUi_FrameHook, (), (), ) \
  X(ZW_C, void, FrameUi_DrawSpectator, (), (), ) \
  X(ZW_C, void, FrameUi_DrawHelpScreen, (), (), ) \
  X(ZW_C, void, FrameUi_DrawTurningArrow, (int rotation, int x, int y, bool wideTable), \
    (rotation, x, y, wideTable), ) \
  X(ZW_C, void, FrameUi_SetWeaponViewTime, (float seconds), (seconds), ) \
  X(ZW_C, void, FrameUi_SetAimIndicatorTime, (float seconds), (seconds), )
// clang-format on

class FrameUiServices {
 public:
  virtual ~FrameUiServices() = default;
  ZW_FRAME_UI_SERVICES(ZW_SEAM_METHOD, _)
};

// Makes the given services those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(FrameUiServices, ZW_FRAME_UI_SERVICES, Frame_InstallUi)

ZW_FRAME_UI_SERVICES(ZW_SEAM_CALL, _)
