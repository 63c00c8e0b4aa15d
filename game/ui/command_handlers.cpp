/*
 * Turns button and key presses into changes of g_Ui, screen switches and orders to the simulation.
 * The page handlers close an open popup, reset the input state and only then switch the screen
 * type; the popup handlers go through OpenPopup. Stepping and direct selection both set
 * selectedWeapon, move the cursor to the piece beneath it and set selectedWeapon once more. Tax,
 * unit mode, repair and fire leave the player records alone here and pass the request on.
 */
#include "game/ui/command_handlers.h"

#include "game/core/input_window.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/player_settings.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/build_cursor.h"
#include "game/ui/hud_draw.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_rules.h"
#include "game/ui/screen_switch.h"
#include "game/ui/ui_state.h"
#include "game/widgets/interface_neighbours.h"

namespace ui {

namespace {

// The mask keeps the index within 0-3 whatever localPlayer holds.
int Local() { return g_Sim.localPlayer & 3; }

// Popup_Toggle works both ways, so it is called only while the popup screen is showing.
void LeavePopup() {
  if (ML_MenueTyp == kScreenGameMenu) Popup_Toggle();
}

void OpenPopup(int n) {
  // The menu number is stored before the rebuild, which is not given it as an argument.
  g_Ui.openPopup = static_cast<uint8_t>(n);
  Popup_Rebuild(0);
  Screen_SetType(kScreenGameMenu);
}

// The weapons of the local player in list order, the carrier left out.
int Weapons(int* slots) {
  const PlayerRecord& r = g_Players[Local()];
  int n = 0;
  int steps = 0;
  // An index of kWeaponSlots or more ends the list, and the step count ends the walk even if the
  // links form a ring. Each step writes at most one slot, so an array of kWeaponSlots entries is
  // large enough for the caller.
  for (uint8_t i = r.weaponHead; i < kWeaponSlots && steps < kWeaponSlots; i = r.weapons[i].next) {
    ++steps;
    if (PlacementKind(r.weapons[i].placement) == kinds::kCarrier) continue;
    slots[n++] = i;
  }
  return n;
}

// The weapon walk of the weapon buttons and keys: every call counts (the tutorial waits for one),
// the carrier is skipped, the walk wraps, and the new weapon's view opens with its piece chosen.
void StepWeapon(int direction) {
  ++g_Ui.weaponSelectionCount;
  int slots[kWeaponSlots];
  const int n = Weapons(slots);
  // With no weapon to choose, both selections are cleared and the screen stays; AimView sees the
  // cleared selection and falls back to the castle view.
  if (n == 0) {
    g_Ui.selectedWeapon = kNone;
    g_Ui.selectedPiece = kNone;
    return;
  }
  const uint8_t before = g_Ui.selectedWeapon;
  int at = -1;
  for (int i = 0; i < n; ++i) {
    if (slots[i] == g_Ui.selectedWeapon) at = i;
  }
  if (at >= 0) {
    // Adding n keeps the left side from going negative, as % would keep the sign: with n = 3,
    // stepping back from 0 gives (0 - 1 + 3) % 3 = 2.
    at = (at + direction + n) % n;
  } else {
    // Nothing selected: the list's head, or (walking back past a carrier at the head) the last.
    const PlayerRecord& r = g_Players[Local()];
    const bool headIsWeapon = r.weaponHead < kWeaponSlots && slots[0] == r.weaponHead;
    // With a carrier at the head and weapons in slots 4 and 7, walking back picks 7 and walking
    // forward picks 4. With a weapon at the head, both directions pick the head.
    at = headIsWeapon || direction > 0 ? 0 : n - 1;
  }
  const int slot = slots[at];
  g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
  const WeaponSlot& s = g_Players[Local()].weapons[slot];
  if (PlacementKind(s.placement) == kinds::kZeppelin) {
    if (ML_MenueTyp != kScreenSpecialWeapon) Screen_SetType(kScreenSpecialWeapon);
    g_Ui.selectedPiece = kNone;
  } else {
    if (ML_MenueTyp != kScreenAiming) Screen_SetType(kScreenAiming);
    const int idx = Castle_GridIndex(PlacementX(s.placement), PlacementZ(s.placement));
    const uint8_t piece = idx >= 0 ? g_Players[Local()].pieceGrid[idx] : kNone;
    // A weapon on open ground has no piece under it: nothing else is chosen.
    if (piece < kPieceSlots) {
      Cursor_SelectPiece(piece);
    } else {
      g_Ui.selectedPiece = kNone;
    }
    // The piece's own cell may hold another weapon or none: the walk's weapon stays chosen.
    g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
  }
  // The camera moves only on a real change; a walk over a single weapon returns to the same slot
  // and leaves it still.
  if (g_Ui.selectedWeapon != before) Camera_BeginMove();
}

// On the two aiming screens a press steps to the next weapon. From elsewhere it first brings back
// the view of the weapon already selected, and steps only if there is none.
void AimView(int direction) {
  if (ML_MenueTyp == kScreenAiming || ML_MenueTyp == kScreenSpecialWeapon) {
    StepWeapon(direction);
  } else {
    LeavePopup();
    Input_ResetState();
    if (g_Ui.selectedWeapon < kWeaponSlots) {
      const int kind = PlacementKind(g_Players[Local()].weapons[g_Ui.selectedWeapon].placement);
      Screen_SetType(kind == kinds::kZeppelin ? kScreenSpecialWeapon : kScreenAiming);
    } else {
      StepWeapon(direction);
    }
  }
  if (g_Ui.selectedWeapon >= kWeaponSlots) {
    Screen_SetType(kScreenCastleView);
  } else {
    g_AimingView.aimIndicatorTime = 5.0f;
  }
}

// Tries the seats in turn, passing over those whose platform is 255. Stepping back from seat 0
// gives (0 - 1 + 4) & 3 = 3. The fourth try is the starting seat itself, so a lone seat in use
// stays viewed.
void ViewStep(int direction) {
  int p = g_Ui.viewedPlayer & 3;
  const int start = p;
  for (int i = 0; i < 4; ++i) {
    p = (p + direction + 4) & 3;
    if (Level_Current().platform[p] != 255) {
      g_Ui.viewedPlayer = static_cast<uint8_t>(p);
      return;
    }
  }
  g_Ui.viewedPlayer = static_cast<uint8_t>(start);
}

}  // namespace

// Both steps clamp to the ends of the range, also for a rate that is no multiple of 5: 77 goes up
// to 80, 3 goes down to 0.
int Tax_Up(int rate) { return rate + 5 >= kMaxTaxRate ? kMaxTaxRate : rate + 5; }
int Tax_Down(int rate) { return rate <= 5 ? 0 : rate - 5; }

int Weapon_NthOfLocal(int n) {
  int slots[kWeaponSlots];
  const int count = Weapons(slots);
  return n >= 0 && n < count ? slots[n] : -1;
}
void Cursor_SelectNextWeapon() { StepWeapon(1); }
void Cursor_SelectPreviousWeapon() { StepWeapon(-1); }

void Control_ShowCastleView() {
  LeavePopup();
  Input_ResetState();
  Screen_SetType(kScreenCastleView);
}
void Control_AimViewPrevious() { AimView(-1); }
void Control_AimViewNext() { AimView(1); }
void Control_OpenBuildMenu() {
  const PlayerRecord& r = g_Players[Local()];
  // Ordered pieces count as if they stood. With a pieceLimit of 50 the menu opens at a total of 48
  // but not at 49.
  if (r.pieceCount + r.orderedPieces < Level_Current().pieceLimit - 1) OpenPopup(12);
}
void Control_OpenWeaponMenu() { OpenPopup(11); }
void Control_ShowMaintenance() {
  // The check comes before LeavePopup, so a refused call leaves an open popup on screen.
  if (!Hud_LocalHasBuilding(20) || ML_MenueTyp == kScreenMaintenance) return;
  LeavePopup();
  Input_ResetState();
  Screen_SetType(kScreenMaintenance);
}
void Control_OpenResearchMenu() { OpenPopup(16); }
void Control_OpenSpellMenu() { OpenPopup(15); }
void Control_ShowGameInfo() {
  if (ML_MenueTyp == kScreenGameInfo) return;
  LeavePopup();
  Input_ResetState();
  Screen_SetType(kScreenGameInfo);
}
void Control_OpenGoldMenu() { OpenPopup(20); }
void Control_OpenGameMenu() { OpenPopup(1); }

void Control_SelectWeapon(int slot) {
  // A slot out of range returns before the selection count, the input state or the selection is
  // touched.
  if (slot < 0 || slot >= kWeaponSlots) return;
  ++g_Ui.weaponSelectionCount;
  Input_ResetState();
  g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
  const WeaponSlot& s = g_Players[Local()].weapons[slot];
  if (PlacementKind(s.placement) == kinds::kZeppelin) {
    Screen_SetType(kScreenSpecialWeapon);
  } else {
    g_Ui.cursorMode = kCursorEmpty;
    const int idx = Castle_GridIndex(PlacementX(s.placement), PlacementZ(s.placement));
    // A grid value of 200 and above is no piece.
    const uint8_t piece = idx >= 0 ? g_Players[Local()].pieceGrid[idx] : kNone;
    if (piece < kPieceSlots) {
      // The cursor and its frame go to the piece the weapon stands on.
      Cursor_SelectPiece(piece);
    } else {
      g_Ui.selectedPiece = kNone;
    }
    // The piece's own cell may hold another weapon or none: the pressed one stays chosen.
    g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
    Screen_SetType(kScreenAiming);
  }
  g_AimingView.aimIndicatorTime = 5.0f;
}

void Control_TaxUp() { Cmd_SetTaxRate(Local(), Tax_Up(g_Players[Local()].taxRate)); }
void Control_TaxDown() { Cmd_SetTaxRate(Local(), Tax_Down(g_Players[Local()].taxRate)); }
void Control_ToggleUnitMode() {
  if (g_Ui.selectedWeapon < kWeaponSlots) ::Cmd_ToggleUnitMode(Local(), g_Ui.selectedWeapon);
}
void Control_RepairSelected() {
  if (g_Ui.selectedPiece >= kPieceSlots) return;
  // Only the piece is required; selectedWeapon is passed on as it stands, also when it names no
  // weapon.
  Cmd_RepairAtPrice(Local(), g_Ui.selectedPiece, g_Ui.selectedWeapon);
}
void Control_FireWeapon(int slot) {
  const int p = Local();
  int message = 0;
  // Cases that return skip the refusal sample: a shot, an ignored press, and night, which has its
  // own line. kRefused breaks with message 0, so it is heard but not logged; the cases after it
  // give both line and sample.
  switch (Weapon_FireVerdict(p, slot)) {
    case FireVerdict::kFire: ::Weapon_Fire(p, slot); return;
    case FireVerdict::kIgnored: return;
    case FireVerdict::kNight:
      ::EventLog_Post(kLogNoFiringAtNight, 0, 0, 0);
      if (g_Sim.chapter == 3 && g_Sim.level == 4) Comment_Say(100, "Kampagne/K3041", 1, 3);
      return;
    case FireVerdict::kRefused: break;
    case FireVerdict::kReloading: message = kLogWeaponReloading; break;
    case FireVerdict::kTurning: message = kLogWeaponTurning; break;
    case FireVerdict::kStartDelay: message = kLogCeaseFire; break;
    case FireVerdict::kPowderBan: message = kLogPowderBanned; break;
    case FireVerdict::kGold: message = kLogNoGoldForTheShot; break;
  }
  // The leading :: picks the global four-argument EventLog_Post, not the three-argument function
  // of the same name in ui.
  if (message != 0) ::EventLog_Post(message, 0, 0, 0);
  Sound_PlaySample(kSampleRefusal);
}
void Control_ViewPreviousPlayer() { ViewStep(-1); }
void Control_ViewNextPlayer() { ViewStep(1); }

}  // namespace ui
