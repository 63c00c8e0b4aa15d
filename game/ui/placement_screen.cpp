/*
 * Turns pointer events over the whole display into building orders for the local player. Hovering
 * casts a ray, stores the cell in g_Ui and has the cursor validated; a press may start turning the
 * ghost, and the click that follows orders the building at the stored cell. The handlers share
 * g_Ui.cursorMode, which decides whether a press or click does anything, and
 * g_PlacementGhost.turning, which is cleared by a click and by the right button.
 */
#include "game/ui/placement_screen.h"

#include <cmath>

#include "game/core/display_modes.h"
#include "game/core/input_window.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/build_cursor.h"
#include "game/ui/hud_art_scope.h"
#include "game/ui/ray_pick.h"
#include "game/ui/screen_switch.h"
#include "game/ui/ui_state.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/placement_scene.h"
#include "renderer/include/prismara.h"

namespace ui {

namespace {

int Local() { return g_Sim.localPlayer & 3; }

// Rounds toward minus infinity, where plain division rounds toward zero: -1 / 256 becomes -1 and
// -257 / 256 becomes -2. Points just outside the castle's low edges thus do not fall into cell 0
// before the clamp.
int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

bool MultiPlacementHeld() {
  const uint8_t key = g_KeyBindings[kMultiPlacementSlot];
  // 0xFF marks an unbound key and is tested before it could serve as an index.
  return key != 0xFF && g_Input.keyDown[key] != 0;
}

// Whether the building just ordered used up what the player may still place of its kind.
bool PlacementUsedUp(int kind) {
  const PlayerRecord& r = g_Players[Local()];
  const LevelRecord& lv = Level_Current();
  // After a windmill the screen closes even while the multi-placement key is held.
  if (kind == kinds::kWindmill) return true;
  if (kind == kinds::kFarmhouse &&
      Castle_CountObjects(Local(), kinds::kFarmhouse, 1) >= lv.countLimit - 1)
    return true;
  // This closes the screen two short of the limit: with a pieceLimit of 100, at 98 pieces standing
  // and ordered together.
  if (r.pieceCount + r.orderedPieces >= lv.pieceLimit - 2) return true;
  if (kind >= kinds::kFirstWeapon && r.weaponCount + r.producing >= r.weaponLimit) return true;
  return !MultiPlacementHeld();
}

void CancelHook() { Placement_OnRightRelease(); }

}  // namespace

bool Placement_IsTurnable(int kind) {
  return kind == kinds::kCastleGate || (kind >= kinds::kFarmhouse && kind <= kinds::kTreasury) ||
         (kind >= kinds::kInventor && kind <= kinds::kKeep);
}

void Placement_CellOfPoint(int player, int32_t hx, int32_t hz, int size, int* x, int* z) {
  int32_t a, b;  // offsets along the castle's own x and z axes
  Castle_WorldToLocal(player, hx, hz, &a, &b);
  // The footprint's centre follows the point, the same way the ghost is posed on its cell.
  const int32_t half = size * 128;
  // A cell is 256 units wide, and the added 128 rounds to the nearest one. For size 2 and a = 700,
  // half is 256 and (700 - 256 + 128) / 256 gives cell 2, whose footprint is centred on 768.
  int cx = FloorDiv(a - half + 128, 256);
  int cz = FloorDiv(b - half + 128, 256);
  // The clamp works on the whole footprint, so a wide building stops with its far edge on the
  // grid's border.
  if (cx < 0) cx = 0;
  if (cx + size > kGridW) cx = kGridW - size;
  if (cz < 0) cz = 0;
  if (cz + size > kGridH) cz = kGridH - size;
  *x = cx;
  *z = cz;
}

void Hud_BuildPlacementArea() {
  widgets::Widget_SetRightHooks(nullptr, &CancelHook);
  UiWidget* w = widgets::Widget_Create();
  w->kind = kWidgetHotArea;
  w->x = 0;
  w->y = 0;
  w->width = g_Display.width;
  w->height = g_Display.height;
  w->hover = &Placement_OnHover;
  w->press = &Placement_OnPress;
  w->click = &Placement_OnClick;
  widgets::Widget_Add(w);
}

int Placement_OnHover(UiWidget*) {
  const int32_t result = Pick_ScreenRay(g_UiMouse.x, g_UiMouse.y, 1);
  // Without a ground hit, or on exactly kHitShield, the last cell, cursor and ghost stay as they
  // are.
  if ((result & kHitGround) == 0 || result == kHitShield) return 0;
  const ProjectileRecord& hit = Pick_Record();
  int x, z;
  Placement_CellOfPoint(g_PlacementGhost.player, hit.hitX, hit.hitZ, g_BuildCursor.candidateWidth,
                        &x, &z);
  // The cell is stored first because the two calls below take no arguments to receive it.
  g_Ui.cellX = static_cast<uint8_t>(x);
  g_Ui.cellZ = static_cast<uint8_t>(z);
  Cursor_ValidatePlacement();
  Placement_MoveGhost();
  return 0;
}

int Placement_OnPress(UiWidget*) {
  PlacementGhost& g = g_PlacementGhost;
  if (!g.ghost) return 0;
  if (g_Ui.cursorMode == kCursorAllowed && Placement_IsTurnable(g_Ui.placementKind)) {
    float cam[3];
    // A depth of 0 would divide by zero in the projection; turning does not start then.
    if (Ghost_CameraSpace(cam) != 0 && cam[2] != 0.0f) {
      const float w = static_cast<float>(g_Display.width);
      const float h = static_cast<float>(g_Display.height);
      // Projects the ghost to screen pixels, scaled against 640 by 480 since the factors are 1/640
      // and 1/480. At a width of 1280 the horizontal factor is 2 and the centre lies at 640.
      const float sx = cam[0] * kViewZoom / cam[2] * (w * 0.0015625f) + w * 0.5f;
      const float sy = cam[1] * kViewZoom / cam[2] * (h * 0.0020833334f) + h * 0.5f;
      g.anchorX = static_cast<int32_t>(std::lround(sx));
      g.anchorY = static_cast<int32_t>(std::lround(sy));
      g.turning = 1;
    }
  } else if (g_Ui.cursorMode == kCursorRefused || g_Ui.cursorMode == kCursorAllowed) {
    g.turning = 0;
  }
  return 0;
}

int Placement_OnClick(UiWidget*) {
  g_PlacementGhost.turning = 0;
  const int kind = g_Ui.placementKind;
  const PlayerRecord& r = g_Players[Local()];
  // The price is checked against gold and reserved gold together. Too little marks the cursor
  // refused and sends no order.
  if (r.gold + r.reserved < kinds::Price(kind)) {
    g_Ui.cursorMode = kCursorRefused;
    return 0;
  }
  if (g_Ui.cursorMode == kCursorAllowed) {
    const BuildCursor& c = g_BuildCursor;
    // The rules' limits are asked before the order; a refused place is told here, and the
    // player stays for another cell.
    if (!Build_Allowed(Local(), kind, g_Ui.cellX, g_Ui.cellZ) ||
        Cmd_Build(Local(), kind, g_Ui.cellX, g_Ui.cellZ, c.rotation) != 0) {
      Sound_PlaySample(kSampleRefusal);
      Cursor_ValidatePlacement();
      return 0;
    }
    // While more of the kind may be placed and the key is held, the screen stays open and the same
    // cell is validated again.
    if (!PlacementUsedUp(kind)) {
      Cursor_ValidatePlacement();
      return 0;
    }
    Screen_SetType(kScreenCastleView);
    Cursor_ValidatePlacement();
    // The mode is set last, so that neither call above can leave a different one behind.
    g_Ui.cursorMode = kCursorEmpty;
    return 1;
  }
  if (g_Ui.cursorMode == kCursorRefused) Cursor_ValidatePlacement();
  return 0;
}

void Placement_OnRightRelease() {
  g_PlacementGhost.turning = 0;
  // The refused mode is in place before Cursor_ConfirmPlacement runs, so a cancel reaches it with
  // no allowed cell pending.
  g_Ui.cursorMode = kCursorRefused;
  Input_ResetState();
  Cursor_ConfirmPlacement();
}

void Placement_DrawTurningArrow(int rotation, int x, int y, bool wideTable) {
  static constexpr int kStepX[4] = {0, 40, 0, -40};
  static constexpr int kStepY[4] = {-40, 0, 40, 0};
  // The scope object lives until the function returns, so the sprite lookup and the drawing both
  // happen inside it.
  HudArtScope art;
  const int r = rotation & 3;
  const widgets::SpriteRect& arrow =
      wideTable ? widgets::Sprite_Large(58 + r) : widgets::Sprite_Small(58 + r);
  TextureHandle texture = widgets::Sprite_Texture(arrow);
  if (texture == nullptr || arrow.Width() <= 0) return;
  prs_SetRenderSource(texture);
  // The arrow is centred on its point: rotation 1 puts its middle at (x + 40, y).
  prs_DrawBitmapRect(arrow.left, arrow.top, x + kStepX[r] - arrow.Width() / 2,
                     y + kStepY[r] - arrow.Height() / 2, arrow.Width(), arrow.Height());
}

}  // namespace ui
