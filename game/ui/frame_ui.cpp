/*
 * Connects the game frame to the interface through one service object. On request it copies
 * scattered view globals into a plain state record, and it forwards each drawing call to the
 * interface's own routine. In the other direction the frame writes two aiming timers back through
 * it. Install hands over the object's address and Uninstall passes null instead.
 */
#include "game/ui/frame_ui.h"

#include "game/core/game_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/build_cursor.h"
#include "game/ui/button_callbacks.h"
#include "game/ui/hud_art_scope.h"
#include "game/ui/hud_draw.h"
#include "game/ui/overlay_screens.h"
#include "game/ui/placement_screen.h"
#include "game/ui/popup_panel_binding.h"
#include "game/ui/popup_rows.h"
#include "game/ui/ray_pick.h"
#include "game/ui/screen_switch.h"
#include "game/ui/ui_state.h"
#include "game/widgets/rich_text.h"

namespace ui {

FrameUiState FrameUi_State() {
  FrameUiState s;
  s.weaponViewTime = g_AimingView.weaponViewTime;
  s.weaponViewMode = g_Ui.shotView != 0 ? 1 : 0;
  s.aimFreeLook = g_Clicks.aimFreeLook;
  s.cursorState = g_Ui.cursorMode;
  s.cursorKind = g_Ui.placementKind;
  // The mask keeps the rotation in 0-3, so a counter of 5 reads as 1.
  s.cursorRotation = g_BuildCursor.rotation & 3;
  const PlacementGhost& g = g_PlacementGhost;
  s.ghostExists = g.ghost != 0 ? 1 : 0;
  // A comparison with exactly 1: other nonzero values of turning are reported as 0.
  s.ghostMode = g.turning == 1 ? 1 : 0;
  s.ghostPosition[0] = g.position[0];
  s.ghostPosition[1] = g.position[1];
  s.ghostPosition[2] = g.position[2];
  s.ghostScreenX = g.anchorX;
  s.ghostScreenY = g.anchorY;
  s.mainMenuOpen = g_Game.menuFlag == 1 ? 1 : 0;
  // The view highlights the picked object by its code (-1: nothing picked).
  s.selectedObject = static_cast<uint32_t>(g_SelectedObject.code);
  return s;
}

namespace {

class InterfaceFrame final : public FrameUiServices {
 public:
  void FrameUi_ReadState(FrameUiState* out) override {
    if (out != nullptr) *out = FrameUi_State();
  }
  void FrameUi_DrawHud() override {
    // The scope object lives until the end of the body, so it spans the whole draw call. The popup
    // and the turning arrow are drawn without one.
    HudArtScope art;
    Hud_Draw();
  }
  // The main menu's popup over the game draws with the menu's own art.
  void FrameUi_DrawPopup() override { Popup_Draw(); }
  void FrameUi_DrawShopListLabels() override {
    HudArtScope art;
    Hud_DrawShopListLabels();
  }
  void FrameUi_FrameHook() override { widgets::Ui_FrameHook(); }
  void FrameUi_DrawSpectator() override {
    HudArtScope art;
    Spectator_Draw();
  }
  void FrameUi_DrawHelpScreen() override {
    HudArtScope art;
    HelpScreen_Draw();
  }
  void FrameUi_DrawTurningArrow(int rotation, int x, int y, bool wideTable) override {
    Placement_DrawTurningArrow(rotation, x, y, wideTable);
  }
  void FrameUi_SetWeaponViewTime(float seconds) override { g_AimingView.weaponViewTime = seconds; }
  void FrameUi_SetAimIndicatorTime(float seconds) override {
    g_AimingView.aimIndicatorTime = seconds;
  }
};

// Static storage keeps the address valid while the frame holds it, so Uninstall has nothing to
// free.
InterfaceFrame g_Frame;

}  // namespace

void FrameUi_Install() { Frame_InstallUi(&g_Frame); }
void FrameUi_Uninstall() { Frame_InstallUi(nullptr); }

}  // namespace ui
