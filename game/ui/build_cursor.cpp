/*
 * Turns the cursor cell in g_Ui into a selection or a placement verdict and hands an accepted
 * placement over as an order. Cursor_BeginPlacement sets the kind and footprint, then
 * Cursor_ValidatePlacement writes allowed or refused to g_Ui.cursorMode and copies the candidate
 * into the frame, and Cursor_ConfirmPlacement acts on that mode at the frame's cell. On the castle
 * view Cursor_Refresh finds the objects under the cell, while Cursor_SelectPiece and
 * Cursor_SelectStrongest go the other way and move the cell to a piece. The player records are
 * read here and not written.
 */
#include "game/ui/build_cursor.h"

#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/popup_commands.h"
#include "game/ui/screen_switch.h"
#include "game/ui/ui_state.h"

namespace ui {

BuildCursor g_BuildCursor;

namespace {

int Local() { return g_Sim.localPlayer & 3; }
PlayerRecord& Me() { return g_Players[Local()]; }

// A cell off the grid reads as kNone, the same as an empty one, so callers may probe neighbours
// without a bounds check.
uint8_t PieceGridAt(int x, int z) {
  const int i = Castle_GridIndex(x, z);
  return i < 0 ? kNone : Me().pieceGrid[i];
}
uint8_t WeaponGridAt(int x, int z) {
  const int i = Castle_GridIndex(x, z);
  return i < 0 ? kNone : Me().ruinWeaponGrid[i];
}

int32_t AvailableGold() { return Me().gold + Me().reserved; }

bool WeaponRoom() {
  const PlayerRecord& r = Me();
  return r.weaponCount + r.producing < r.weaponLimit;
}

// Ordered pieces count as if they already stood. With a limit of 100, 97 pieces and orders still
// leave room and 98 do not. The superweapon is numbered among the pieces but takes a weapon slot.
bool PieceRoom(int kind) {
  if (kind < kinds::kFirstWeapon && kind != kinds::kSuperweapon) {
    const PlayerRecord& r = Me();
    return r.pieceCount + r.orderedPieces < Level_Current().pieceLimit - 2;
  }
  return WeaponRoom();
}

void SetFrameToCandidate() {
  BuildCursor& c = g_BuildCursor;
  c.frameX = static_cast<int8_t>(g_Ui.cellX);
  c.frameZ = static_cast<int8_t>(g_Ui.cellZ);
  c.frameWidth = c.candidateWidth;
  c.frameHeight = c.candidateHeight;
}

// Pieces and weapons wider than one cell need free ground; a one-cell weapon needs a finished host
// piece under it.
bool ValidOnGrid(int kind, int x, int z, int w, int h) {
  bool ok = true;
  if (kind < kinds::kPieceKindCount || kinds::Footprint(kind) > 1) {
    if (kind <= kinds::kLargeWallPost) {
      const int p = Local();
      // Kinds up to the large wall post must touch something: one of the four neighbours has to
      // answer non-zero, so such a piece cannot stand alone.
      if (Castle_QueryCell(p, x, z - 1, 1) == 0 && Castle_QueryCell(p, x - 1, z, 1) == 0 &&
          Castle_QueryCell(p, x + 1, z, 1) == 0 && Castle_QueryCell(p, x, z + 1, 1) == 0) {
        ok = false;
      }
    }
    for (int i = 0; i < w; ++i) {
      for (int j = 0; j < h; ++j) {
        // Reserved cells refuse too, since anything but kNone counts as taken. Cells off the grid
        // read as free here, which is why Cursor_BeginPlacement clamps the cell first.
        if (PieceGridAt(x + i, z + j) != kNone) ok = false;
      }
    }
    if (!PieceRoom(kind)) ok = false;
    return ok;
  }
  if (!WeaponRoom()) ok = false;
  const uint8_t piece = PieceGridAt(x, z);
  if (!Cursor_IsPiece(piece)) {
    ok = false;
  } else {
    const CastlePiece& host = Me().pieces[piece];
    if (PlacementKind(host.placement) > kinds::kLargeTower) ok = false;
    // Bits 14-15 of 01: still under construction (11, under repair, is accepted).
    if ((host.state & 0xC000) == 0x4000) ok = false;
  }
  if (WeaponGridAt(x, z) < kFirstRuinCell) ok = false;
  return ok;
}

}  // namespace

bool Cursor_IsWallWeapon(int kind) {
  switch (kind) {
    case kinds::kBallista:
    case kinds::kFireBallista:
    case kinds::kCannon:
    case kinds::kDoubleCannon:
    case kinds::kRocketLauncherMk2:
    case kinds::kRocketLauncher: return true;
    default: return false;
  }
}

void Cursor_Reset() {
  g_BuildCursor = BuildCursor{};
  g_Ui.selectedWeapon = kNone;
  g_Ui.selectedPiece = kNone;
  g_Ui.weaponSelectionCount = 0;
  g_Ui.cursorMode = kCursorEmpty;
}

// The footprint must be stored before the validation at the end, which reads it, and the allowed
// mode set on the way is overwritten there. An unknown kind changes nothing.
void Cursor_BeginPlacement(int kind) {
  if (kind < 0 || kind >= kinds::kKindCount) return;
  g_Ui.placementKind = static_cast<uint8_t>(kind);
  Screen_SetType(kScreenPlacement);
  BuildCursor& c = g_BuildCursor;
  const int w = kinds::Footprint(kind);
  c.candidateWidth = static_cast<int8_t>(w);
  c.rotation = 0;
  // Pulls the cell back so the whole footprint fits: a width of 3 allows kGridW - 3 at most.
  if (g_Ui.cellX > kGridW - w) g_Ui.cellX = static_cast<uint8_t>(kGridW - w);
  if (g_Ui.cellZ > kGridH - w) g_Ui.cellZ = static_cast<uint8_t>(kGridH - w);
  g_Ui.cursorMode = kCursorAllowed;
  c.candidateHeight = static_cast<int8_t>(w);
  Cursor_ValidatePlacement();
}

void Cursor_RotatePlacement(int quarterTurns) {
  // The mask wraps turns in both directions: 5 becomes 1 and -1 becomes 3.
  g_BuildCursor.rotation = static_cast<uint8_t>(quarterTurns & 3);
  Cursor_ValidatePlacement();
}

void Cursor_ValidatePlacement() {
  const int kind = g_Ui.placementKind;
  const BuildCursor& c = g_BuildCursor;
  bool ok = ValidOnGrid(kind, g_Ui.cellX, g_Ui.cellZ, c.candidateWidth, c.candidateHeight);
  if (AvailableGold() < kinds::Price(kind)) ok = false;
  const int p = Local();
  // One windmill per castle, and farmhouses up to the level's count limit.
  if (kind == kinds::kWindmill && Castle_CountObjects(p, kinds::kWindmill, 1) != 0) ok = false;
  if (kind == kinds::kFarmhouse &&
      Castle_CountObjects(p, kinds::kFarmhouse, 1) >= Level_Current().countLimit)
    ok = false;
  g_Ui.cursorMode = ok ? kCursorAllowed : kCursorRefused;
  SetFrameToCandidate();
}

void Cursor_ConfirmPlacement() {
  switch (g_Ui.cursorMode) {
    case kCursorEmpty:
    case kCursorSelected: Popup_Command(kPopupCastle); return;
    case kCursorAllowed: {
      const BuildCursor& c = g_BuildCursor;
      // The rules' limits are asked before the order: a refused place is told here, and the
      // player stays on the placement screen with the ghost showing why.
      if (!Build_Allowed(Local(), g_Ui.placementKind, c.frameX, c.frameZ) ||
          Cmd_Build(Local(), g_Ui.placementKind, c.frameX, c.frameZ, c.rotation) != 0) {
        Sound_PlaySample(kSampleRefusal);
        Cursor_ValidatePlacement();
        return;
      }
      // The mode is set to empty last because Cursor_ValidatePlacement writes allowed or refused
      // into it.
      Sound_PlaySample(kSampleClick);
      Screen_SetType(kScreenCastleView);
      Cursor_ValidatePlacement();
      g_Ui.cursorMode = kCursorEmpty;
      return;
    }
    default:
      Screen_SetType(kScreenCastleView);
      Cursor_ValidatePlacement();
      g_Ui.cursorMode = kCursorEmpty;
      Sound_PlaySample(kSampleRefusal);
      return;
  }
}

void Cursor_Refresh() {
  if (ML_MenueTyp != kScreenCastleView) return;
  BuildCursor& c = g_BuildCursor;
  const int cx = g_Ui.cellX;
  const int cz = g_Ui.cellZ;
  g_Ui.selectedWeapon = kNone;
  g_Ui.selectedPiece = kNone;
  c.frameX = static_cast<int8_t>(cx);
  c.frameZ = static_cast<int8_t>(cz);
  const uint8_t p = PieceGridAt(cx, cz);
  const bool piece = Cursor_IsPiece(p);
  if (piece) {
    g_Ui.cursorMode = kCursorSelected;
    // The grid repeats a piece's index in its cells, so stepping left and then up while the index
    // stays the same finds the corner. A piece over columns 4 to 6 clicked at 6 gets frameX 4.
    c.frameWidth = static_cast<int8_t>(kinds::Footprint(PlacementKind(Me().pieces[p].placement)));
    while (c.frameX > 0 && PieceGridAt(c.frameX - 1, cz) == p) --c.frameX;
    c.frameHeight = c.frameWidth;
    g_Ui.selectedPiece = p;
    if (cz > 0) {
      while (c.frameZ > 0 && PieceGridAt(c.frameX, c.frameZ - 1) == p) --c.frameZ;
    }
  }
  const uint8_t v = WeaponGridAt(cx, cz);
  const bool weapon = v < kWeaponSlots;
  if (weapon) {
    g_Ui.cursorMode = kCursorSelected;
    c.frameWidth = static_cast<int8_t>(kinds::Footprint(PlacementKind(Me().weapons[v].placement)));
    while (c.frameX > 0 && WeaponGridAt(c.frameX - 1, c.frameZ) == v) --c.frameX;
    c.frameHeight = c.frameWidth;
    g_Ui.selectedWeapon = v;
    while (c.frameZ > 0 && WeaponGridAt(c.frameX, c.frameZ - 1) == v) --c.frameZ;
  }
  // A ruin alone selects nothing either, so no stale selection survives.
  if (!piece && !weapon) {
    g_Ui.cursorMode = kCursorEmpty;
    c.frameWidth = 1;
    c.frameHeight = 1;
  }
}

// Moves the cell to the piece's placement corner and also selects the weapon standing on that
// cell, if there is one. Callers that test for a selected weapon afterwards depend on this. Values
// that are no piece leave the old selection.
void Cursor_SelectPiece(int piece) {
  if (!Cursor_IsPiece(piece)) return;
  BuildCursor& c = g_BuildCursor;
  const uint16_t w = Me().pieces[piece].placement;
  const int x = PlacementX(w);
  const int z = PlacementZ(w) < kGridH ? PlacementZ(w) : kGridH - 1;
  g_Ui.selectedPiece = static_cast<uint8_t>(piece);
  g_Ui.cellX = static_cast<uint8_t>(x);
  g_Ui.cellZ = static_cast<uint8_t>(z);
  c.frameX = static_cast<int8_t>(x);
  c.frameZ = static_cast<int8_t>(z);
  const uint8_t v = WeaponGridAt(x, z);
  g_Ui.selectedWeapon = v < kWeaponSlots ? v : kNone;
  c.frameWidth = static_cast<int8_t>(kinds::Footprint(PlacementKind(w)));
  c.frameHeight = c.frameWidth;
}

void Cursor_SelectStrongest(int kind) {
  if (kind != kinds::kTavern && kind != kinds::kStonemason && kind != kinds::kInventor &&
      kind != kinds::kWizardTower && kind != kinds::kKeep)
    return;
  const PlayerRecord& r = Me();
  // With none of the kind counted, the first piece in the list is selected instead and the castle
  // view opened; the normal path leaves the screen alone.
  const int n = r.categories[kinds::CountCategory(kind)][0];
  if (n == 0) {
    Cursor_SelectPiece(r.pieceHead);
    Screen_SetType(kScreenCastleView);
    return;
  }
  int seen = 0;
  int best = -1;
  int bestHp = -1;
  int steps = 0;
  // Ends once n pieces of the kind are seen, and the step cap stops a list that loops back on
  // itself.
  for (int i = r.pieceHead; Cursor_IsPiece(i) && steps < kPieceSlots && seen < n;
       i = r.pieces[i].next, ++steps) {
    if (PlacementKind(r.pieces[i].placement) != kind) continue;
    ++seen;
    // A tie keeps the earlier piece: 40, 70, 70 hit points select the second. Starting from -1
    // lets a piece with 0 points win.
    if (r.pieces[i].hitPoints > bestHp) {
      bestHp = r.pieces[i].hitPoints;
      best = i;
    }
  }
  if (best >= 0) Cursor_SelectPiece(best);
}

}  // namespace ui
