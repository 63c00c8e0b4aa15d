/*
 * Copies interface values to and from the rules' view. Reading fills every field the interface
 * supplies, while taking writes back only the fields whose bits are set. The screen, shot view,
 * open popup, cell and cursor mode travel outward only.
 */
#include "game/ui/view_exchange.h"

#include "game/sim/local_view.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/ui_state.h"

namespace ui {

// A null view is ignored. Fields not assigned here keep what the caller had in them.
void View_ReadInterface(LocalView* view) {
  if (!view) return;
  LocalView& v = *view;
  v.screen = ML_MenueTyp;
  v.selectedWeapon = g_Ui.selectedWeapon;
  v.selectedPiece = g_Ui.selectedPiece;
  v.shotView = g_Ui.shotView;
  v.openPopup = g_Ui.openPopup;
  v.popupReturnScreen = g_Ui.popupReturnScreen;
  v.lastGameView = g_Ui.lastGameView;
  v.cellX = g_Ui.cellX;
  v.cellZ = g_Ui.cellZ;
  v.cursorMode = g_Ui.cursorMode;
  v.continueSignal = g_Ui.continueSignal;
  v.selectionSignal = g_Ui.selectionSignal;
  v.piecePickSignal = g_Ui.piecePickSignal;
  v.weaponSelectionCount = g_Ui.weaponSelectionCount;
  v.castleViewSignal = g_Ui.castleViewSignal;
}

// The removal bits are tested after the plain copies, so they compare against the selection just
// taken. With goneWeapon 5, a selected 5 becomes 255, but a selection that has moved on to 7
// stays.
void View_Take(const LocalView& view, uint32_t fields) {
  if (fields & kViewSelectedWeapon) g_Ui.selectedWeapon = view.selectedWeapon;
  if (fields & kViewSelectedPiece) g_Ui.selectedPiece = view.selectedPiece;
  if (fields & kViewLastGameView) g_Ui.lastGameView = view.lastGameView;
  if (fields & kViewPopupReturnScreen) g_Ui.popupReturnScreen = view.popupReturnScreen;
  if (fields & kViewContinueSignal) g_Ui.continueSignal = view.continueSignal;
  if (fields & kViewSelectionSignal) g_Ui.selectionSignal = view.selectionSignal;
  if (fields & kViewPiecePickSignal) g_Ui.piecePickSignal = view.piecePickSignal;
  if (fields & kViewWeaponSelectionCount) g_Ui.weaponSelectionCount = view.weaponSelectionCount;
  if (fields & kViewCastleViewSignal) g_Ui.castleViewSignal = view.castleViewSignal;
  // A removed object leaves the selection as the interface holds it now.
  if ((fields & kViewWeaponGone) && g_Ui.selectedWeapon == view.goneWeapon)
    g_Ui.selectedWeapon = 255;
  if ((fields & kViewPieceGone) && g_Ui.selectedPiece == view.gonePiece) g_Ui.selectedPiece = 255;
}

}  // namespace ui
