/*
 * Holds the callbacks behind the game's buttons, castle plan, 3D view and mouse drags, and turns
 * them into selections, screen changes and orders. A click on the plan or the view resolves to a
 * piece or weapon, updates g_Ui and g_SelectedObject, and may open a popup or weapon view on a
 * double click. Aim, unit and maintenance buttons read the player's record, work out a new value
 * and send it through Cmd_ or Control_ calls instead of writing the record. The camera drags at
 * the end change the view and send no order.
 */
#include "game/ui/button_callbacks.h"

#include "game/core/display_modes.h"
#include "game/core/input_window.h"
#include "game/core/presentation_units.h"
#include "game/core/ui_services.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/player_settings.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/build_cursor.h"
#include "game/ui/command_handlers.h"
#include "game/ui/hotkeys.h"
#include "game/ui/hud_draw.h"
#include "game/ui/hud_widget_slots.h"
#include "game/ui/maintenance_panel.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_rules.h"
#include "game/ui/ray_pick.h"
#include "game/ui/screen_switch.h"
#include "game/ui/target_select.h"
#include "game/ui/ui_state.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/screen_neighbours.h"
#include "platform/window/clock.h"
#include "renderer/include/prismara.h"

namespace ui {

ClickState g_Clicks;

namespace {

// Counted in simulation ticks, not milliseconds: a second click 14 ticks later is a double click,
// one 15 ticks later is not.
constexpr uint32_t kDoubleClickTicks = 15;
constexpr int kUnitStepMs = 250;
constexpr int kOptionStepMs = 200;

int Local() { return g_Sim.localPlayer & 3; }
PlayerRecord& Me() { return g_Players[Local()]; }

void LeavePopup() {
  if (ML_MenueTyp == kScreenGameMenu) Popup_Toggle();
}

void OpenPopup(int n) {
  // The number travels in g_Ui.openPopup, since neither of the calls below carries it.
  g_Ui.openPopup = static_cast<uint8_t>(n);
  Popup_Rebuild(0);
  Screen_SetType(kScreenGameMenu);
}

bool HasSelectedWeapon() { return g_Ui.selectedWeapon < kWeaponSlots; }
// Gives -1 without a selected weapon, which matches no kind, so callers can compare the result
// directly.
int SelectedWeaponKind() {
  return HasSelectedWeapon() ? PlacementKind(Me().weapons[g_Ui.selectedWeapon].placement) : -1;
}

// Disabling matters beyond the looks: the double-click code checks the state of context button 2
// before it calls that button's handler. Empty slots are skipped.
void HideContextButtons() {
  for (UiWidget* w : Hud_Slots().context) {
    if (!w) continue;
    w->kind = kWidgetHotArea;
    w->state = kWidgetDisabled;
  }
}

// Returns 1 if the screen had to change and 0 if the castle view was already up; the click
// handlers pass this on as their own result.
int EndOnCastleView() {
  if (ML_MenueTyp == kScreenCastleView) return 0;
  Screen_SetType(kScreenCastleView);
  return 1;
}

// Selects a weapon and opens its view, as a key of the weapon bar does.
void SelectWeapon(int slot) {
  if (slot < 0 || slot >= kWeaponSlots) return;
  ++g_Ui.weaponSelectionCount;
  Input_ResetState();
  g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
  const WeaponSlot& s = Me().weapons[slot];
  if (PlacementKind(s.placement) == kinds::kZeppelin) {
    Screen_SetType(kScreenSpecialWeapon);
  } else {
    g_Ui.cursorMode = kCursorEmpty;
    // The piece under the weapon is found through the weapon's own cell. Selecting it moves the
    // cursor cell and frame there and reads selectedWeapon anew from the grid.
    const int i = Castle_GridIndex(PlacementX(s.placement), PlacementZ(s.placement));
    if (i >= 0) Cursor_SelectPiece(Me().pieceGrid[i]);
    Screen_SetType(kScreenAiming);
  }
  g_AimingView.aimIndicatorTime = 5.0f;
}

// Selects the strongest building of a kind for a popup of that building.
void SelectBuildingFor(int kind) {
  // If the castle has no such building, the cursor falls back to the first piece in the list. The
  // object's code then follows whatever piece ended up selected.
  Cursor_SelectStrongest(kind);
  Screen_SetType(kScreenCastleView);
  if (Cursor_IsPiece(g_Ui.selectedPiece)) {
    g_SelectedObject.code = static_cast<int32_t>(PieceObjectId(Local(), g_Ui.selectedPiece));
  }
}

// A special-unit heading order: at most one every 250 ms per button.
bool UnitStepDue(UiWidget* w) {
  const uint32_t now = win_TimeGetTime();
  // A refused press does not renew the time, so a held button steps again once 250 ms have passed
  // since the last accepted step. The unsigned difference also survives the clock wrapping to
  // zero. A null widget is not limited.
  if (w && now - w->lastActionTime < static_cast<uint32_t>(kUnitStepMs)) return false;
  if (w) w->lastActionTime = now;
  return true;
}

void SendUnitWord(uint16_t word) {
  if (SelectedWeaponKind() != kinds::kZeppelin) return;
  Cmd_SetHeading(Local(), g_Ui.selectedWeapon, word);
}

// The unit's heading word as the heading order carries it: the angle of its course and its
// move flag.
uint16_t UnitWord() {
  // Indexes the weapon array without a check, so callers first make sure a zeppelin is selected. A
  // course of 0x0F90 with the move flag set gives 0x2F90.
  const WeaponSlot& s = Me().weapons[g_Ui.selectedWeapon];
  return static_cast<uint16_t>((s.u.course & 0x0FFF) | (s.unitWord & 0x2000));
}

// Draws at the widget's middle and picks the y offset by art size. Without a plain font the
// current one stays in use.
int DrawLabel(UiWidget* w, int phrase, int smallY, int largeY) {
  Render_Reset2D();
  prs_SetTextMode(3);
  if (FontHandle font = UiFont_Plain()) prs_SetFont(font);
  // The captured bit is masked off so a button held down under the pointer keeps its hover colour.
  prs_SetConstantColor((w->state & ~kWidgetCaptured) == kWidgetHover ? 0xFFFFEB9Bu : 0xFF000000u);
  prs_DrawText(w->x + (w->width >> 1), w->y + (widgets::Ui_LargeArt() ? largeY : smallY),
               Phrase_Get(phrase));
  // Back to white, or whatever is drawn next would be tinted with the label's colour.
  prs_SetConstantColor(0xFFFFFFFFu);
  return 0;
}

}  // namespace

// Work in progress outranks the kind: state 0x4000 gives 1 and 0xC000 gives 3, and both play the
// work sample. Kinds without a sample of their own get the plain click.
int Hud_SelectionSample(int kind, uint16_t state) {
  const int work = (state >> 14) & 3;
  if (work == 1 || work == 3) return kSamplePieceAtWork;
  switch (kind) {
    case kinds::kFarmhouse: return kSampleFarmhouse;
    case kinds::kTavern: return kSampleTavern;
    case kinds::kStonemason: return kSampleStonemason;
    case kinds::kPowderFactory: return kSamplePowderFactory;
    case kinds::kSmithy: return kSampleSmithy;
    case kinds::kTreasury: return kSampleTreasury;
    case kinds::kWindmill: return kSampleWindmill;
    case kinds::kInventor: return kSampleInventor;
    case kinds::kWizardTower: return kSampleWizardTower;
    case kinds::kStatue: return kSampleStatue;
    case kinds::kKeep: return kSampleKeep;
    default: return kSampleClick;
  }
}

int Hud_OnCastlePlanClick(UiWidget* w) {
  // The old selection and tick are copied first because both are overwritten before the
  // double-click test compares against them.
  const SelectedObject before = g_SelectedObject;
  const uint32_t beforeTick = g_Clicks.lastClickTick;
  g_Clicks.lastClickTick = g_Sim.tick;
  // Pixels per grid cell on the plan: 5 with large art, 3 with small. A click 23 pixels in on
  // large art falls in cell 4.
  const int c = widgets::Ui_LargeArt() ? 5 : 3;
  const int x = (g_UiMouse.x - w->x) / c;
  const int z = (g_UiMouse.y - w->y) / c;
  const int i = Castle_GridIndex(x, z);
  const int v = i < 0 ? kNone : Me().pieceGrid[i];
  // A cell without a piece clears the selected object, so the next click on a piece starts a fresh
  // selection.
  if (!Cursor_IsPiece(v)) {
    g_Ui.castleViewSignal = 1;
    g_SelectedObject = SelectedObject{};
    return EndOnCastleView();
  }
  const CastlePiece& piece = Me().pieces[v];
  if (PlacementKind(piece.placement) == kinds::kLavaCrater) {
    g_SelectedObject = SelectedObject{};
    if (ML_MenueTyp == kScreenCastleView) return 0;
    g_Ui.castleViewSignal = 1;
    Screen_SetType(kScreenCastleView);
    return 1;
  }
  g_SelectedObject.owner = Local();
  g_SelectedObject.index = v;
  g_SelectedObject.code = static_cast<int32_t>(PieceObjectId(Local(), v));
  g_Ui.cursorMode = kCursorEmpty;
  Cursor_SelectPiece(v);
  if (Cursor_IsPiece(g_Ui.selectedPiece)) g_Ui.selectionSignal = 1;
  const bool same = before.owner == g_SelectedObject.owner &&
                    before.index == g_SelectedObject.index && before.code == g_SelectedObject.code;
  // A double click on a piece with a weapon opens that weapon's view; without one it runs context
  // button 2 as if pressed. If that button is missing or disabled, the click goes on as a single
  // one.
  if (same && g_Sim.tick - beforeTick < kDoubleClickTicks) {
    if (!HasSelectedWeapon()) {
      UiWidget* open = Hud_Slots().context[2];
      if (Cursor_IsPiece(g_Ui.selectedPiece) && open && open->state != kWidgetDisabled &&
          open->click) {
        return open->click(open);
      }
    } else {
      ++g_Ui.weaponSelectionCount;
      if (ML_MenueTyp == kScreenGameMenu) Popup_Toggle();
      Input_ResetState();
      Screen_SetType(SelectedWeaponKind() == kinds::kZeppelin ? kScreenSpecialWeapon
                                                              : kScreenAiming);
      return 1;
    }
  }
  // Comes after the double-click test, which needs the context button's state from before this
  // click.
  HideContextButtons();
  Sound_PlaySample(Hud_SelectionSample(PlacementKind(piece.placement), piece.state));
  return EndOnCastleView();
}

// Nothing under the pointer: the cursor goes to the first free cell, nothing stays selected.
static int ViewClickOnNothing() {
  // Starting outside the grid marks "none found yet". The inner break leaves just the row, and the
  // outer condition then ends the scan. Reserved cells are not kNone and so do not count as free.
  int cx = kGridW, cz = kGridH;
  for (int z = 0; z < kGridH && cx == kGridW; ++z) {
    for (int x = 0; x < kGridW; ++x) {
      if (Me().pieceGrid[Castle_GridIndex(x, z)] == kNone) {
        cx = x;
        cz = z;
        break;
      }
    }
  }
  // A full grid keeps the old cell: there is no cell beyond the grid to stand on.
  if (cx < kGridW) {
    g_Ui.cellX = static_cast<uint8_t>(cx);
    g_Ui.cellZ = static_cast<uint8_t>(cz);
    g_BuildCursor.frameX = static_cast<int8_t>(cx);
    g_BuildCursor.frameZ = static_cast<int8_t>(cz);
  }
  g_BuildCursor.candidateWidth = 1;
  g_BuildCursor.candidateHeight = 1;
  g_Ui.selectedPiece = kNone;
  g_Ui.selectedWeapon = kNone;
  g_Ui.cursorMode = kCursorEmpty;
  HideContextButtons();
  g_SelectedObject = SelectedObject{};
  return 0;
}

int Hud_OnViewClick(UiWidget*) {
  const SelectedObject before = g_SelectedObject;
  const uint32_t beforeTick = g_Clicks.lastClickTick;
  g_Clicks.lastClickTick = g_Sim.tick;
  int rebuilt = 0;
  // These screens lie over a game view, so the click first brings that view back and then picks in
  // it. The 1 is kept in the result even when the pick itself changes no screen.
  switch (ML_MenueTyp) {
    case kScreenGameMenu:
    case kScreenMaintenance:
    case kScreenTargetChoice:
    case kScreenTutorial:
    case kScreenGameInfo:
    case kScreenBriefing:
    case kScreenGameOptions:
      Screen_SetType(Screen_LastGameView());
      rebuilt = 1;
      break;
    default: break;
  }
  const uint32_t hit = static_cast<uint32_t>(Pick_ScreenRay(g_UiMouse.x, g_UiMouse.y, 2));
  return Hud_SelectByPick(hit, before, beforeTick) | rebuilt;
}

// Splits the pick word: bit 29 says something was hit, bits 20-23 hold the class, bits 16-17 the
// owner and the low 16 bits the index. 0x20110005 is class 1, owner 1, index 5. Class 1 is a
// castle piece and class 0 a weapon; other classes clear the selected object.
int Hud_SelectByPick(uint32_t hit, const SelectedObject& before, uint32_t beforeTick) {
  const int rebuilt = 0;
  if ((hit & 0x20000000u) == 0) return ViewClickOnNothing();
  const int owner = static_cast<int>((hit >> 16) & 3);
  const int objectClass = static_cast<int>((hit >> 20) & 15);
  const int index = static_cast<int>(hit & 0xFFFF);
  // Another player's object clears g_SelectedObject but leaves the piece and weapon selected in
  // g_Ui.
  if (owner != Local()) {
    g_SelectedObject = SelectedObject{};
    return rebuilt;
  }
  if (objectClass == 1) {
    if (!Cursor_IsPiece(index)) {
      g_SelectedObject = SelectedObject{};
      return rebuilt;
    }
    g_SelectedObject.owner = owner;
    g_SelectedObject.index = index;
    g_SelectedObject.code = static_cast<int32_t>(hit & 0x0FFFFFFFu);
    g_Ui.piecePickSignal = 1;
    const CastlePiece& piece = Me().pieces[index];
    // A crater cannot be selected, so the click counts as one on empty ground and the object set
    // just above is cleared again.
    if (PlacementKind(piece.placement) == kinds::kLavaCrater) return ViewClickOnNothing() | rebuilt;
    g_Ui.cursorMode = kCursorEmpty;
    Cursor_SelectPiece(index);
    Sound_PlaySample(Hud_SelectionSample(PlacementKind(piece.placement), piece.state));
    const bool same = before.owner == g_SelectedObject.owner &&
                      before.index == g_SelectedObject.index &&
                      before.code == g_SelectedObject.code;
    // The same test as on the castle plan: equal owner, index and code within 15 ticks.
    if (same && g_Sim.tick - beforeTick < kDoubleClickTicks) {
      if (!HasSelectedWeapon()) {
        UiWidget* open = Hud_Slots().context[2];
        if (Cursor_IsPiece(g_Ui.selectedPiece) && open && open->state != kWidgetDisabled &&
            open->click) {
          return open->click(open) | rebuilt;
        }
      } else {
        if (ML_MenueTyp == kScreenGameMenu) Popup_Toggle();
        Input_ResetState();
        Screen_SetType(SelectedWeaponKind() == kinds::kZeppelin ? kScreenSpecialWeapon
                                                                : kScreenAiming);
        return 1;
      }
    }
    HideContextButtons();
    return EndOnCastleView() | rebuilt;
  }
  if (objectClass == 0) {
    g_SelectedObject = SelectedObject{};
    // A weapon pick leaves g_SelectedObject empty, so weapons take no part in the double-click
    // test. A zeppelin opens its own view on the first click, while other weapons are just
    // selected on the castle view.
    if (index >= kWeaponSlots) return rebuilt;
    g_Ui.selectedWeapon = static_cast<uint8_t>(index);
    Sound_PlaySample(kSampleClick);
    if (SelectedWeaponKind() == kinds::kZeppelin) {
      if (ML_MenueTyp == kScreenGameMenu) Popup_Toggle();
      Input_ResetState();
      Screen_SetType(kScreenSpecialWeapon);
      return 1;
    }
    HideContextButtons();
    return EndOnCastleView() | rebuilt;
  }
  g_SelectedObject = SelectedObject{};
  return rebuilt;
}

// The message bar opens and closes the event history, as its hotkey does.
int Hud_OnInfoBarToggle(UiWidget*) {
  g_Hud.historySwitch = g_Hud.historySwitch ? 0 : 1;
  return 0;
}

// The tax rate is a rule value: the handlers order it.
int Hud_OnTaxDown(UiWidget*) {
  Control_TaxDown();
  return 0;
}
int Hud_OnTaxUp(UiWidget*) {
  Control_TaxUp();
  return 0;
}

int Hud_OnDemolish(UiWidget*) {
  // The weapon goes first: selecting a piece also selects the weapon on its corner cell, so the
  // order then takes down the weapon and not the piece below it. With nothing selected no order is
  // sent.
  if (HasSelectedWeapon()) {
    Cmd_Demolish(Local(), SelectedWeaponKind(), g_Ui.selectedWeapon);
  } else if (Cursor_IsPiece(g_Ui.selectedPiece)) {
    Cmd_Demolish(Local(), PlacementKind(Me().pieces[g_Ui.selectedPiece].placement),
                 g_Ui.selectedPiece);
  }
  return 0;
}

int Hud_OnRepair(UiWidget*) {
  Control_RepairSelected();
  return 0;
}

int Hud_OnBack(UiWidget*) {
  Screen_SetType(Screen_LastGameView());
  return 1;
}

int Hud_OnOpenGameMenu(UiWidget*) {
  OpenPopup(1);
  return 1;
}
int Hud_OnOpenGoldMenu(UiWidget*) {
  OpenPopup(20);
  return 1;
}
int Hud_OnGameInfo(UiWidget*) {
  if (ML_MenueTyp != kScreenGameInfo) {
    // Has to run before the screen switch, because it looks at the current screen type to decide
    // whether a popup needs closing.
    LeavePopup();
    Input_ResetState();
    Screen_SetType(kScreenGameInfo);
  }
  return 0;
}
int Hud_OnOpenSpells(UiWidget*) {
  SelectBuildingFor(27);
  OpenPopup(15);
  return 1;
}
int Hud_OnOpenResearch(UiWidget*) {
  SelectBuildingFor(26);
  OpenPopup(16);
  return 1;
}
int Hud_OnOpenMaintenance(UiWidget*) {
  SelectBuildingFor(20);
  // Without a finished building of this kind the player is left on the castle view that the
  // selection opened.
  if (Castle_OwnsCompleted(Local(), 20) && ML_MenueTyp != kScreenMaintenance) {
    LeavePopup();
    Input_ResetState();
    Screen_SetType(kScreenMaintenance);
  }
  return 1;
}
int Hud_OnOpenWeaponMenu(UiWidget*) {
  OpenPopup(11);
  return 1;
}
int Hud_OnOpenBuildMenu(UiWidget*) {
  const PlayerRecord& r = Me();
  // Orders under way count as pieces. With a limit of 100 the menu opens at 98 pieces and orders
  // and stays shut at 99.
  if (r.pieceCount + r.orderedPieces < Level_Current().pieceLimit - 1) OpenPopup(12);
  return 1;
}
int Hud_OnAimView(UiWidget*) {
  LeavePopup();
  Input_ResetState();
  if (HasSelectedWeapon()) {
    Screen_SetType(SelectedWeaponKind() == kinds::kZeppelin ? kScreenSpecialWeapon : kScreenAiming);
  } else {
    ::Cursor_SelectNextWeapon();
  }
  // Asked again because selecting the next weapon may have found none, and an aiming view needs a
  // weapon.
  if (!HasSelectedWeapon()) {
    Screen_SetType(kScreenCastleView);
  } else {
    g_AimingView.aimIndicatorTime = 5.0f;
  }
  return 1;
}
int Hud_OnCastleView(UiWidget*) {
  LeavePopup();
  Input_ResetState();
  Screen_SetType(kScreenCastleView);
  return 1;
}
int Hud_OnWeaponBarClick(UiWidget* w) {
  // The bar's widget ids are the weapon slots themselves; SelectWeapon ignores ids outside the
  // slot range.
  SelectWeapon(w->id);
  return 1;
}

int Aim_OnFire(UiWidget*) {
  if (!HasSelectedWeapon()) return 0;
  // Fires just when bits 14 and 15 of the weapon's state are both clear.
  if ((Me().weapons[g_Ui.selectedWeapon].state & 0xC000) == 0) {
    Control_FireWeapon(g_Ui.selectedWeapon);
  }
  return 0;
}

// The aim is a rule value: every step orders the new aim; a busy weapon takes none.
namespace {

// Heading steps in a full circle, half a degree each. The highest heading, 719, fits the ten bits
// of the orientation word.
constexpr int kFullTurn = 720;

// Gives null without a selected weapon or when both top state bits are set, and the aim callbacks
// then do nothing. The pointer leads into the live record, so callers read through it and send
// changes through OrderAim.
WeaponSlot* AimedWeapon() {
  if (!HasSelectedWeapon()) return nullptr;
  WeaponSlot* s = &Me().weapons[g_Ui.selectedWeapon];
  return (s->state & 0xC000) == 0xC000 ? nullptr : s;
}
bool AimsByElevation(const WeaponSlot& s) {
  const int k = PlacementKind(s.placement);
  return kinds::AimsByElevation(k);
}
// Takes the slot from g_Ui, so it may be called only after AimedWeapon returned a weapon. An order
// carries orientation and power together, and callers pass the unchanged one along.
void OrderAim(int orientation, int power) {
  Cmd_SetAim(Local(), g_Ui.selectedWeapon, orientation & 0xFFFF, power & 0xFF);
}
// The orientation word keeps the heading in bits 0-9 and the elevation field in bits 10-15. 0x2C5A
// holds heading 90, which is 45 degrees, and elevation field 11.
int Heading(int orientation) { return orientation & 0x3FF; }
int ElevationField(int orientation) { return (orientation >> 10) & 63; }
int WithHeading(int orientation, int heading) { return (orientation & 0xFC00) | heading; }
int WithElevation(int orientation, int field) {
  return ((field & 63) << 10) | (orientation & 0x3FF);
}

// The elevation field after a drag of dy, held to the kind's shown range.
int DraggedElevation(const WeaponSlot& s, int dy) {
  const int k = PlacementKind(s.placement);
  // The field stores the shown elevation less 5, so 5 is added before the range check and taken
  // off again after it. Field 20 with a drag of 8 pixels down shows 21 and, if that is within
  // range, is stored as 16.
  int e = ElevationField(s.w.targetOrientation) - (dy >> 1) + 5;
  const int low = kinds::ElevationLow(k), high = kinds::ElevationHigh(k);
  if (e < low) e = low;
  if (e > high) e = high;
  return e - 5;
}

}  // namespace

// Wraps at both ends: 719 steps up to 0 and 0 steps down to 719.
int Aim_StepHeading(int heading, int direction) {
  if (direction > 0) return heading < kFullTurn - 1 ? heading + 1 : 0;
  return heading > 0 ? heading - 1 : kFullTurn - 1;
}

int Aim_DragHeading(int heading, int dx) {
  // Two pixels make one step, and a drag to the right lowers the heading. The C++ remainder keeps
  // the sign, hence the correction: heading 10 with dx 40 gives -10 and then 710.
  int h = heading - (dx >> 1);
  h %= kFullTurn;
  if (h < 0) h += kFullTurn;
  return h;
}

// Holds the power to 1-255: power 10 with dy 40 would be -10 and becomes 1. Zero is kept out
// because Aim_OnRestoreAim reads a stored power of 0 as no shot.
int Aim_DragPower(int power, int dy) {
  const int p = power - (dy >> 1);
  return p < 1 ? 1 : (p > 255 ? 255 : p);
}

static int StepHeading(int direction) {
  WeaponSlot* s = AimedWeapon();
  if (!s) return 0;
  const int t = s->w.targetOrientation;
  OrderAim(WithHeading(t, Aim_StepHeading(Heading(t), direction)), s->w.power);
  g_AimingView.aimIndicatorTime = 5.0f;
  return 0;
}
int Aim_OnHeadingUp(UiWidget*) { return StepHeading(1); }
int Aim_OnHeadingDown(UiWidget*) { return StepHeading(-1); }

// Weapons that aim by elevation move the barrel; the others keep their orientation and change
// power by one. At the end of either range no order is sent.
static int StepRaise(int direction) {
  WeaponSlot* s = AimedWeapon();
  if (!s) return 0;
  const int t = s->w.targetOrientation;
  const int k = PlacementKind(s->placement);
  if (AimsByElevation(*s)) {
    const int e = ElevationField(t);
    // The range limits are shown values, so 5 is added to the field to compare. With an upper
    // limit of 45, field 39 still rises to 40 and field 40 stays.
    if (direction > 0 && e + 5 < kinds::ElevationHigh(k))
      OrderAim(WithElevation(t, e + 1), s->w.power);
    if (direction < 0 && e + 5 > kinds::ElevationLow(k))
      OrderAim(WithElevation(t, e - 1), s->w.power);
    g_AimingView.aimIndicatorTime = 5.0f;
    return 0;
  }
  if (direction > 0 && s->w.power < 255) OrderAim(t, s->w.power + 1);
  if (direction < 0 && s->w.power > 1) OrderAim(t, s->w.power - 1);
  return 0;
}
int Aim_OnRaise(UiWidget*) { return StepRaise(1); }
int Aim_OnLower(UiWidget*) { return StepRaise(-1); }

int Aim_OnDragDirection(UiWidget*) {
  WeaponSlot* s = AimedWeapon();
  if (!s) return 0;
  int t = WithHeading(s->w.targetOrientation,
                      Aim_DragHeading(Heading(s->w.targetOrientation), g_UiMouse.dx));
  // Works on the word that already has the new heading, so one order carries both changes.
  if (AimsByElevation(*s)) t = WithElevation(t, DraggedElevation(*s, g_UiMouse.dy));
  OrderAim(t, s->w.power);
  g_AimingView.aimIndicatorTime = 5.0f;
  return 0;
}

int Aim_OnDragPower(UiWidget*) {
  WeaponSlot* s = AimedWeapon();
  if (!s) return 0;
  if (AimsByElevation(*s)) {
    OrderAim(WithElevation(s->w.targetOrientation, DraggedElevation(*s, g_UiMouse.dy)), s->w.power);
    g_AimingView.aimIndicatorTime = 5.0f;
  } else {
    OrderAim(s->w.targetOrientation, Aim_DragPower(s->w.power, g_UiMouse.dy));
  }
  return 0;
}

int Aim_OnDragEnd(UiWidget* w) {
  if (!AimedWeapon()) return 0;
  // The drag held the pointer at the window's centre; it goes back onto the handle.
  const widgets::SpriteRect& r = widgets::Sprite_ForScreen(24);
  // Falls back to the display size while the window's size is not known.
  const int ww = g_UiMouse.windowWidth > 0 ? g_UiMouse.windowWidth : g_Display.width;
  const int wh = g_UiMouse.windowHeight > 0 ? g_UiMouse.windowHeight : g_Display.height;
  // The move is relative to the centre: a handle whose middle is at 100 in an 800-wide window
  // needs a move of -300.
  Input_MoveMouseBy(w->x + (r.Width() >> 1) - ww / 2, w->y + (r.Height() >> 1) - wh / 2);
  return 0;
}

// A last elevation field of 0 counts as none recorded, so the present elevation stays and just the
// heading comes back. Otherwise the whole stored word is used.
int Aim_RestoredOrientation(int target, int last) {
  return ElevationField(last) == 0 ? WithHeading(target, Heading(last)) : last;
}

// The last shot's aim back, as an order: its power, its heading, and its elevation once it fired.
int Aim_OnRestoreAim(UiWidget*) {
  WeaponSlot* s = AimedWeapon();
  if (!s) return 0;
  const int target = s->w.targetOrientation;
  const int last = s->w.orientation2;
  const bool otherElevation =
      ElevationField(last) != 0 && ElevationField(last) != ElevationField(target);
  // Sends no order when heading, elevation and power already match the last shot.
  if (Heading(target) == Heading(last) && !otherElevation && s->w.power == s->w.power2) return 0;
  // A power of 0 is no shot's power (a slot that never had one): the current power stays.
  const int power = s->w.power2 != 0 ? s->w.power2 : s->w.power;
  OrderAim(Aim_RestoredOrientation(target, last), power);
  return 0;
}

int Aim_OnPreviousWeapon(UiWidget*) {
  // Selecting may switch between the aiming and other screens, so the old type is kept to report
  // whether the screen changed.
  const uint8_t before = ML_MenueTyp;
  Cursor_SelectPreviousWeapon();
  if (ML_MenueTyp == kScreenAiming) g_AimingView.aimIndicatorTime = 5.0f;
  return ML_MenueTyp != before ? 1 : 0;
}
int Aim_OnNextWeapon(UiWidget*) {
  const uint8_t before = ML_MenueTyp;
  Cursor_SelectNextWeapon();
  if (ML_MenueTyp == kScreenAiming) g_AimingView.aimIndicatorTime = 5.0f;
  return ML_MenueTyp != before ? 1 : 0;
}

int Aim_OnViewPress(UiWidget*) {
  Camera_BeginMove();
  // While this is 1, Aim_OnRightDrag leaves the camera alone; the release below sets it back to 0.
  g_Ui.shotView = 1;
  g_AimingView.aimIndicatorTime = 5.0f;
  g_AimingView.weaponViewTime = 5.0f;
  return 0;
}
int Aim_OnViewRelease(UiWidget*) {
  Camera_BeginMove();
  g_Ui.shotView = 0;
  g_AimingView.aimIndicatorTime = 0.0f;
  g_AimingView.weaponViewTime = -1.0f;
  return 0;
}

int Target_OnConfirm(UiWidget*) {
  Cmd_CastSpell(Local(), Me().targetPlayer, g_Ui.pendingSpellItem, 1);
  Screen_SetType(kScreenCastleView);
  return 1;
}
int Target_OnPrevious(UiWidget*) {
  Camera_BeginMove();
  Target_Previous();
  return 0;
}
int Target_OnNext(UiWidget*) {
  Camera_BeginMove();
  Target_Next();
  return 0;
}

int Special_OnHeadingUp(UiWidget* w) {
  // The kind is tested first so that a press with no zeppelin selected does not use up the
  // button's 250 ms.
  if (SelectedWeaponKind() != kinds::kZeppelin || !UnitStepDue(w)) return 0;
  const uint16_t word = UnitWord();
  // The angle wraps within its 12 bits while the flag bits above are kept: 0x0FC0 plus 128 gives
  // 0x0040.
  SendUnitWord(static_cast<uint16_t>((word & 0xF000) | ((word + 128) & 0x0FFF)));
  return 0;
}
int Special_OnHeadingDown(UiWidget* w) {
  if (SelectedWeaponKind() != kinds::kZeppelin || !UnitStepDue(w)) return 0;
  const uint16_t word = UnitWord();
  // Wraps the other way: 0x0040 less 128 gives 0x0FC0.
  SendUnitWord(static_cast<uint16_t>((word & 0xF000) | ((word - 128) & 0x0FFF)));
  return 0;
}
int Special_OnGo(UiWidget*) {
  // Go and stop resend the current course and change nothing but the move flag, so the unit keeps
  // its direction.
  if (SelectedWeaponKind() == kinds::kZeppelin) SendUnitWord(UnitWord() | 0x2000);
  return 0;
}
int Special_OnStop(UiWidget*) {
  if (SelectedWeaponKind() == kinds::kZeppelin) {
    SendUnitWord(static_cast<uint16_t>(UnitWord() & ~0x2000));
  }
  return 0;
}
int Special_OnFire(UiWidget*) {
  if (HasSelectedWeapon()) Control_FireWeapon(g_Ui.selectedWeapon);
  return 0;
}
int Special_OnToggleMode(UiWidget*) {
  Control_ToggleUnitMode();
  return 0;
}

// The upgrade levels and the maintenance reserve are rule values: the page edits its own table
// and orders the result.
int Maint_OnPriorityStep(UiWidget* w) {
  // Two ids per row from 1040 on, the even one lowering the level and the odd one raising it: 1043
  // raises row 1. Levels stay within 0-3, and the whole table is ordered, not just the changed
  // row.
  const int row = (w->id - 1040) / 2;
  if (row < 0 || row > 4) return 0;
  uint8_t& level = g_UpgradeEdit[row];
  if ((w->id & 1) == 0) {
    if (level > 0) --level;
  } else if (level < 3) {
    ++level;
  }
  Cmd_SetUpgradeLevels(Local(), g_UpgradeEdit);
  return 0;
}
int Maint_OnValueDown(UiWidget*) {
  // Read as an unsigned byte, so the setting cannot appear negative to the limit checks. At 0 or
  // at the maximum no order goes out.
  const int value = static_cast<uint8_t>(Me().maintSetting);
  if (value > 0) Cmd_SetMaintenanceReserve(Local(), value - 1);
  return 0;
}
int Maint_OnValueUp(UiWidget*) {
  const int value = static_cast<uint8_t>(Me().maintSetting);
  if (value < kMaxMaintenanceReserve) Cmd_SetMaintenanceReserve(Local(), value + 1);
  return 0;
}

// Steps of 16 held to 0-127: 110 rises to 126, while 111 and above go straight to 127. Downwards
// 17 gives 1, and 16 or less gives 0.
int Options_StepVolume(int volume, bool up) {
  if (up) return volume > 110 ? 127 : volume + 16;
  return volume < 17 ? 0 : volume - 16;
}
int Options_StepCommentary(int level, bool up) {
  if (up) return level < 4 ? level + 1 : 4;
  return level < 1 ? 0 : level - 1;
}

int Options_OnVolumeStep(UiWidget* w) {
  const uint32_t now = win_TimeGetTime();
  // The same pacing as the unit buttons with 200 ms, but the widget must not be null here.
  if (now - w->lastActionTime < static_cast<uint32_t>(kOptionStepMs)) return 0;
  w->lastActionTime = now;
  // The low four bits of the id choose the action: bit 0 is up or down and the rest is the
  // setting. An id ending in 5 raises setting 2, the speech volume. Settings past 3 return before
  // any volume is applied.
  const int step = w->id & 15;
  const bool up = (step & 1) != 0;
  const ProfileBlock& p = g_Profile;
  switch (step >> 1) {
    case 0: Profile_SetVolumes(Options_StepVolume(p.effectVolume, up), -1, -1); break;
    case 1: Profile_SetVolumes(-1, Options_StepVolume(p.musicVolume, up), -1); break;
    case 2: Profile_SetVolumes(-1, -1, Options_StepVolume(p.speechVolume, up)); break;
    case 3: Profile_SetCommentary(Options_StepCommentary(p.commentaryLevel, up)); break;
    default: return 0;
  }
  Sound_ApplyVolumes();
  return 0;
}

// The label callbacks differ in phrase and y offset. Most sit 5 pixels down on small art and 4 on
// large; the two for the special weapon use 4 on both.
int Aim_DrawViewLabel(UiWidget* w) { return DrawLabel(w, 170, 5, 4); }
int Aim_DrawRestoreLabel(UiWidget* w) { return DrawLabel(w, 171, 5, 4); }
int Hud_DrawDemolishLabel(UiWidget* w) { return DrawLabel(w, 216, 5, 4); }
int Hud_DrawRepairLabel(UiWidget* w) { return DrawLabel(w, 217, 5, 4); }
int Hud_DrawBackLabel(UiWidget* w) { return DrawLabel(w, 239, 5, 4); }
int Special_DrawFireLabel(UiWidget* w) { return DrawLabel(w, 242, 4, 4); }
int Hud_DrawAimLabel(UiWidget* w) { return DrawLabel(w, 223, 5, 4); }
int Hud_DrawInfoLabel(UiWidget* w) { return DrawLabel(w, 218, 5, 4); }
int Hud_DrawMaintenanceLabel(UiWidget* w) { return DrawLabel(w, 220, 5, 4); }
int Hud_DrawResearchLabel(UiWidget* w) { return DrawLabel(w, 221, 5, 4); }
int Hud_DrawSpellsLabel(UiWidget* w) { return DrawLabel(w, 222, 5, 4); }
int Hud_OnAim(UiWidget* w) { return Hud_OnAimView(w); }
int Special_DrawModeLabel(UiWidget* w) {
  const bool mode = HasSelectedWeapon() && (Me().weapons[g_Ui.selectedWeapon].unitWord & 0x1000);
  return DrawLabel(w, mode ? 262 : 261, 4, 4);
}

void Hud_OnRightReleaseClose() {
  Input_ResetState();
  Popup_Toggle();
  Screen_SetType(kScreenCastleView);
}

void Camera_OnRightDrag() {
  HudCameraOrbit* o = Camera_Orbit();
  if (o == nullptr) return;
  const float dx = static_cast<float>(g_UiMouse.dx);
  const float dy = static_cast<float>(g_UiMouse.dy);
  if (Input_LeftButtonHeld()) {
    // Both buttons: the drag zooms.
    o->previousDistance = o->distance;
    const float limit = Hotkeys_DistanceLimit(Level_Current().map, Local());
    // Half a unit per pixel: 40 pixels down moves the camera 20 further away. The map's limit is
    // applied last and so wins over the minimum of 60. The return keeps a zoom from turning the
    // camera as well.
    float d = o->distance + dy * 0.5f;
    if (d < 60.0f) d = 60.0f;
    if (d > limit) d = limit;
    o->distance = d;
    return;
  }
  // The camera follows a change of any of the three; the old values mark it.
  o->previousPitch = o->pitch;
  o->previousYaw = o->yaw;
  // Pitch stays between a sixteenth of pi, 11.25 degrees, and straight down at 90 degrees.
  float pitch = o->pitch - dy * 0.004f;
  if (pitch < 0.19634955f) pitch = 0.19634955f;
  if (pitch > 1.5707964f) pitch = 1.5707964f;
  o->pitch = pitch;
  float yaw = o->yaw + dx * 0.004f;
  // One correction is enough for a drag of less than a full turn, about 1570 pixels.
  if (yaw < 0.0f) yaw += 6.2831855f;
  if (yaw > 6.2831855f) yaw -= 6.2831855f;
  o->yaw = yaw;
}

void Camera_OnRightRelease() {}

// Pitch 0 is the horizon; angles just under a full turn look up and small positive ones look down.
// Pitch 0.1 with dy -100 gives -0.2, which wraps to about 6.08 and is allowed.
AimLook Aim_FreeLook(float pitch, float yaw, int dx, int dy, int footprint) {
  constexpr float kHighest = 5.4977875f;  // an eighth of a turn above the horizon
  auto wrapOnce = [](float a) { return a < 0.0f ? a + kTwoPi : (a > kTwoPi ? a - kTwoPi : a); };
  float p = wrapOnce(pitch + static_cast<float>(dy) * 0.003f);
  // A one-cell weapon may look down 45 degrees, a larger one about 5.4.
  const float lowest = (footprint == 1 ? 0.25f : 0.03f) * kPi;
  // The two limits leave a forbidden band around half a turn, and pi decides which edge an angle
  // in it is moved to.
  if (p > kPi && p < kHighest) p = kHighest;
  if (p < kPi && p > lowest) p = lowest;
  return AimLook{p, wrapOnce(yaw - static_cast<float>(dx) * 0.003f)};
}

// The right button looks around from the weapon: the camera stays where it is and turns, and the
// weapon-following camera holds still until the button is released.
void Aim_OnRightDrag() {
  if (g_Ui.shotView == 1 || !HasSelectedWeapon()) return;
  // Set before the camera is asked for, so the flag holds until the button is released even if
  // there is no camera to turn.
  g_Clicks.aimFreeLook = 1;
  float position[3], angles[3];
  if (Camera_GameView(position, angles) == 0) return;
  const AimLook look = Aim_FreeLook(angles[0], angles[1], g_UiMouse.dx, g_UiMouse.dy,
                                    kinds::Footprint(SelectedWeaponKind()));
  Camera_SetGameTarget(position[0], position[1], position[2], look.pitch, look.yaw);
}
void Aim_OnRightRelease() { g_Clicks.aimFreeLook = 0; }

}  // namespace ui
