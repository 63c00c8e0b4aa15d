// The widgets of the in-game screens: the common controls of the game views, the back button,
// the aiming, target and special-unit controls, the maintenance and options steps, the side buttons
// and the weapon bar, placed by screen width from the art set's pictures.
#include "game/ui/screen_builders.h"

#include <cstddef>

#include "game/core/display_modes.h"
#include "game/core/ui_services.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/sample_ids.h"
#include "game/sim/sim_state.h"
#include "game/ui/button_callbacks.h"
#include "game/ui/hud_widget_slots.h"
#include "game/ui/maintenance_panel.h"
#include "game/ui/side_column.h"
#include "game/ui/ui_state.h"
#include "game/ui/weapon_bar.h"
#include "game/widgets/interface_art.h"

namespace ui {

namespace {

// Clamps the display mode to 0..5, the range of the six-entry position tables below.
int Col() {
  const int i = g_Display.modeIndex;
  return i < 0 ? 0 : (i > 5 ? 5 : i);
}
// Picks by the loaded art set, not by the screen width, so positions match the size of the
// pictures.
int SL(int small, int large) { return widgets::Ui_LargeArt() ? large : small; }
int Centre() { return g_Display.width / 2; }
int Middle() { return g_Display.height / 2; }
int Bottom() { return g_Display.height; }

PlayerRecord& Me() { return g_Players[g_Sim.localPlayer & 3]; }

// Returns a widget that is not yet in the list; the caller adds it with Push. Without a sprite no
// picture gives it a size, so the hot areas set width and height themselves.
UiWidget* Make(int kind, int sprite, int id, int x, int y) {
  if (sprite >= 0)
    return widgets::Widget_FromSprite(kind, id, widgets::Sprite_ForScreen(sprite), x, y);
  UiWidget* w = widgets::Widget_Create();
  w->kind = kind;
  w->id = id;
  w->x = x;
  w->y = y;
  return w;
}

UiWidget* Push(UiWidget* w) {
  widgets::Widget_Add(w);
  return w;
}

// One button of a screen: its kind, art record and id, its place from the screen's centre and
// bottom with the small and the large art, its handlers, its first state and the slot that
// keeps it for the panels (a named slot, or one of the four context buttons).
struct ButtonArt {
  int kind;
  int sprite;  // the art record, -1 none
  int id;
};
// Offsets in pixels, where a negative y lies above the bottom edge. {-35, -56, -101, -170} means
// (-35, -101) with the small art and (-56, -170) with the large.
struct ButtonPlace {
  int smallX, largeX, smallY, largeY;
};
struct ButtonRow {
  ButtonArt art;
  ButtonPlace at;
  UiWidgetCallback press = nullptr;
  UiWidgetCallback click = nullptr;
  UiWidgetCallback draw = nullptr;
  uint32_t state = kWidgetNormal;
  // A pointer to member lets a constexpr table name its slot without needing the slots object,
  // which exists only at run time.
  UiWidget* HudWidgetSlots::*slot = nullptr;
  // An index 0..3 into the context slots; -1 leaves them alone.
  int context = -1;
};

// Slots are written through Hud_Slots, which first drops those of an earlier widget list, so a row
// cannot land among stale pointers.
UiWidget* AddRow(const ButtonRow& row) {
  UiWidget* w = Push(Make(row.art.kind, row.art.sprite, row.art.id,
                          Centre() + SL(row.at.smallX, row.at.largeX),
                          Bottom() + SL(row.at.smallY, row.at.largeY)));
  w->press = row.press;
  w->click = row.click;
  w->draw = row.draw;
  w->state = row.state;
  HudWidgetSlots& s = Hud_Slots();
  if (row.slot) s.*row.slot = w;
  if (row.context >= 0) s.context[row.context] = w;
  return w;
}

// Takes the row count from the array type, and adds the widgets in table order.
template <size_t N>
void AddRows(const ButtonRow (&rows)[N]) {
  for (const ButtonRow& row : rows) AddRow(row);
}

// A hot area without a picture. Its size is the same for both art sets; only its position changes.
// It reacts to the press, not to the click.
void AddMessageStrip() {
  UiWidget* w = Make(kWidgetHotArea, -1, -1, Centre() + SL(-186, -297), Bottom() + SL(-24, -40));
  w->width = 582;
  w->height = 32;
  w->press = &Hud_OnInfoBarToggle;
  w->pressSample = kSampleInfoLine;
  Push(w);
}

// The tax rate is read once, at build time: at 0 the down button starts disabled, and from 80 on
// the up button does. The slots let the buttons be found again when the rate changes.
void AddTaxButtons() {
  const int rate = Me().taxRate;
  AddRow({.art = {kWidgetButton, 8, 1001},
          .at = {-35, -56, -101, -170},
          .click = &Hud_OnTaxDown,
          .state = rate == 0 ? kWidgetDisabled : kWidgetNormal,
          .slot = &HudWidgetSlots::taxDown});
  AddRow({.art = {kWidgetButton, 9, 1002},
          .at = {19, 31, -101, -170},
          .click = &Hud_OnTaxUp,
          .state = rate >= 80 ? kWidgetDisabled : kWidgetNormal,
          .slot = &HudWidgetSlots::taxUp});
}

void AddCastlePlanArea() {
  const int w640 = g_Display.width <= 640;
  const int w800 = g_Display.width == 800;
  // The place follows the screen width, while the cell size follows the art set. The left edge
  // comes out at 320 - 305 = 15 for 640, 400 - 367 = 33 for 800 and 512 - 489 = 23 for 1024. Any
  // other width above 640 takes the last pair.
  const int dx = w640 ? -305 : (w800 ? -367 : -489);
  const int dy = w640 ? -104 : (w800 ? -94 : -163);
  UiWidget* w = Make(kWidgetHotArea, -1, -1, Centre() + dx, Bottom() + dy);
  const int cell = SL(3, 5);
  // The area is a whole number of cells, 3 or 5 pixels each, so a click position can be divided
  // back into a grid cell.
  w->width = kGridW * cell;
  w->height = kGridH * cell;
  w->click = &Hud_OnCastlePlanClick;
  Push(w);
}

// The caller chooses the first state: the common controls start it disabled, while the aiming and
// special weapon screens start it enabled.
void AddDemolish(uint32_t state = kWidgetNormal) {
  AddRow({.art = {kWidgetButton, 21, 1003},
          .at = {-174, -280, -64, -110},
          .click = &Hud_OnDemolish,
          .draw = &Hud_DrawDemolishLabel,
          .state = state,
          .context = 0});
}

// Starts disabled on each screen that adds it. It sits below the demolish button, 21 pixels lower
// with the small art and 34 with the large.
void AddRepair() {
  AddRow({.art = {kWidgetButton, 21, 1004},
          .at = {-174, -280, -43, -76},
          .click = &Hud_OnRepair,
          .draw = &Hud_DrawRepairLabel,
          .state = kWidgetDisabled,
          .context = 1});
}

void AddViewArea() {
  UiWidget* w = Make(kWidgetHotArea, -1, -1, 0, 0);
  w->width = g_Display.width;
  w->height = g_Display.height;
  w->click = &Hud_OnViewClick;
  Push(w);
}

// The two right-hand context buttons stay hidden until the castle status panel makes them buttons
// (they keep the picture for then).
constexpr ButtonRow kHiddenContext[] = {
    {.art = {kWidgetHotArea, 21, 1005},
     .at = {53, 84, -64, -110},
     .state = kWidgetDisabled,
     .context = 2},
    {.art = {kWidgetHotArea, 21, 1006},
     .at = {53, 84, -43, -76},
     .state = kWidgetDisabled,
     .context = 3},
};

// Repeat buttons act through press and plain buttons through click. The view button uses both, so
// it can tell when it is pushed and when it is let go. Context buttons 2 and 3 take the same ids
// and places as in kHiddenContext.
constexpr ButtonRow kAimingButtons[] = {
    {.art = {kWidgetButton, 13, 1010},
     .at = {-13, -22, -64, -112},
     .click = &Aim_OnFire,
     .slot = &HudWidgetSlots::fire},
    {.art = {kWidgetRepeatButton, 14, 1011},
     .at = {-29, -46, -63, -107},
     .press = &Aim_OnHeadingUp,
     .slot = &HudWidgetSlots::headingUp},
    {.art = {kWidgetRepeatButton, 15, 1012},
     .at = {13, 21, -63, -107},
     .press = &Aim_OnHeadingDown,
     .slot = &HudWidgetSlots::headingDown},
    {.art = {kWidgetRepeatButton, 16, 1013},
     .at = {-13, -19, -80, -136},
     .press = &Aim_OnRaise,
     .slot = &HudWidgetSlots::raise},
    {.art = {kWidgetRepeatButton, 17, 1014},
     .at = {-14, -19, -38, -69},
     .press = &Aim_OnLower,
     .slot = &HudWidgetSlots::lower},
    {.art = {kWidgetButton, 18, 1015},
     .at = {-45, -72, -38, -69},
     .click = &Aim_OnPreviousWeapon,
     .slot = &HudWidgetSlots::previousWeapon},
    {.art = {kWidgetButton, 19, 1016},
     .at = {26, 42, -38, -68},
     .click = &Aim_OnNextWeapon,
     .slot = &HudWidgetSlots::nextWeapon},
    {.art = {kWidgetButton, 21, 1005},
     .at = {53, 84, -64, -110},
     .click = &Aim_OnRestoreAim,
     .draw = &Aim_DrawRestoreLabel,
     .context = 2},
    {.art = {kWidgetRepeatButton, 21, 1006},
     .at = {53, 84, -43, -76},
     .press = &Aim_OnViewPress,
     .click = &Aim_OnViewRelease,
     .draw = &Aim_DrawViewLabel,
     .state = kWidgetDisabled,
     .context = 3},
    // The two drag handles over the drums: direction and power.
    {.art = {kWidgetDragHandle, 24, -1},
     .at = {-40, -62, -104, -171},
     .press = &Aim_OnDragDirection,
     .click = &Aim_OnDragEnd},
    {.art = {kWidgetDragHandle, 24, -1},
     .at = {0, 0, -104, -171},
     .press = &Aim_OnDragPower,
     .click = &Aim_OnDragEnd},
};

// Keeps the layout and the slots of the aiming buttons but swaps handlers. The raise and lower
// slots hold the go and stop buttons here, so code that reaches a button through a slot must allow
// for both meanings.
constexpr ButtonRow kSpecialWeaponButtons[] = {
    {.art = {kWidgetButton, 13, 1030},
     .at = {-13, -22, -64, -112},
     .click = &Aim_OnFire,
     .slot = &HudWidgetSlots::fire},
    {.art = {kWidgetRepeatButton, 14, 1031},
     .at = {-29, -46, -63, -107},
     .press = &Special_OnHeadingUp,
     .slot = &HudWidgetSlots::headingUp},
    {.art = {kWidgetRepeatButton, 15, 1032},
     .at = {13, 21, -63, -107},
     .press = &Special_OnHeadingDown,
     .slot = &HudWidgetSlots::headingDown},
    {.art = {kWidgetRepeatButton, 16, 1033},
     .at = {-13, -19, -80, -136},
     .press = &Special_OnGo,
     .slot = &HudWidgetSlots::raise},
    {.art = {kWidgetRepeatButton, 17, 1034},
     .at = {-14, -19, -38, -69},
     .press = &Special_OnStop,
     .slot = &HudWidgetSlots::lower},
    {.art = {kWidgetButton, 18, 1015},
     .at = {-45, -72, -38, -69},
     .click = &Aim_OnPreviousWeapon,
     .slot = &HudWidgetSlots::previousWeapon},
    {.art = {kWidgetButton, 19, 1016},
     .at = {26, 42, -38, -68},
     .click = &Aim_OnNextWeapon,
     .slot = &HudWidgetSlots::nextWeapon},
    {.art = {kWidgetButton, 21, 1005},
     .at = {53, 84, -64, -110},
     .click = &Special_OnFire,
     .draw = &Special_DrawFireLabel,
     .context = 2},
    {.art = {kWidgetRepeatButton, 21, 1006},
     .at = {53, 84, -43, -76},
     .click = &Special_OnToggleMode,
     .draw = &Special_DrawModeLabel,
     .context = 3},
};

}  // namespace

void Hud_BuildCommonControls() {
  g_Clicks.aimFreeLook = 0;
  // In the game menu, releasing the right button closes the screen; on the other screens the right
  // button moves the camera.
  if (ML_MenueTyp == kScreenGameMenu) {
    widgets::Widget_SetRightHooks(nullptr, &Hud_OnRightReleaseClose);
  } else {
    widgets::Widget_SetRightHooks(&Camera_OnRightDrag, &Camera_OnRightRelease);
  }
  AddViewArea();
  AddMessageStrip();
  AddTaxButtons();
  AddCastlePlanArea();
  // The game menu and game info screens end here, so this builder fills none of their four context
  // slots.
  if (ML_MenueTyp == kScreenGameMenu || ML_MenueTyp == kScreenGameInfo) return;
  AddDemolish(kWidgetDisabled);
  AddRepair();
  AddRows(kHiddenContext);
}

// Takes the place of the demolish button, so the two are not meant for the same screen. It fills
// no slot.
void Hud_BuildBackButton() {
  widgets::Widget_SetRightHooks(nullptr, &Hud_OnRightReleaseClose);
  AddRow({.art = {kWidgetButton, 21, 1007},
          .at = {-174, -280, -64, -110},
          .click = &Hud_OnBack,
          .draw = &Hud_DrawBackLabel});
}

void Hud_BuildAimingControls() {
  HudWidgetSlots& s = Hud_Slots();
  widgets::Widget_SetRightHooks(&Aim_OnRightDrag, &Aim_OnRightRelease);
  AddMessageStrip();
  AddRows(kAimingButtons);
  // The range check must come before the weapon is indexed. Without a valid selection the fire
  // button keeps the normal state from its table.
  if (g_Ui.selectedWeapon < kWeaponSlots) {
    // The low ten bits of the state word are the reload part; while any is set, the fire button
    // starts disabled. AddRows must have run before, as it fills s.fire.
    const bool reloading = (Me().weapons[g_Ui.selectedWeapon].state & 0x3FF) != 0;
    s.fire->state = reloading ? kWidgetDisabled : kWidgetNormal;
  }
  AddDemolish();
  AddRepair();
  AddCastlePlanArea();
}

void Hud_BuildTargetControls() {
  HudWidgetSlots& s = Hud_Slots();
  AddRow({.art = {kWidgetButton, 13, 1020},
          .at = {-13, -22, -83, -141},
          .click = &Target_OnConfirm,
          .slot = &HudWidgetSlots::targetConfirm});
  AddRow({.art = {kWidgetButton, 169, 1021},
          .at = {-29, -49, -49, -88},
          .click = &Target_OnPrevious,
          .slot = &HudWidgetSlots::targetPrevious});
  // This button needs its own x for each display mode, which the small and large pair of a
  // ButtonRow cannot hold, so it is built by hand. Mode 2 gives 22.
  constexpr int kNextX[6] = {13, 13, 22, 27, 27, 27};
  s.targetNext =
      Push(Make(kWidgetButton, 170, 1022, Centre() + kNextX[Col()], Bottom() + SL(-49, -88)));
  s.targetNext->click = &Target_OnNext;
  AddCastlePlanArea();
}

void Hud_BuildSpecialWeaponControls() {
  HudWidgetSlots& s = Hud_Slots();
  widgets::Widget_SetRightHooks(nullptr, nullptr);
  AddRows(kSpecialWeaponButtons);
  // If either of the top two bits of the unit word is set, context button 2, the special fire
  // button, starts disabled. The table above has just filled that slot.
  if (g_Ui.selectedWeapon < kWeaponSlots &&
      (Me().weapons[g_Ui.selectedWeapon].unitWord & 0xC000) != 0) {
    s.context[2]->state = kWidgetDisabled;
  }
  AddDemolish();
  AddCastlePlanArea();
  AddMessageStrip();
}

void Hud_BuildMaintenanceControls() {
  // Loads the player's rows into the edit copy before the step buttons that work with it exist.
  Upgrades_ReadRows(g_Sim.localPlayer & 3, g_UpgradeEdit);
  widgets::Widget_SetRightHooks(nullptr, &Hud_OnRightReleaseClose);
  g_Clicks.aimFreeLook = 0;
  AddTaxButtons();
  // Each table has one column per display mode, and Col keeps the index inside it. A row's y is
  // middle + kRowY + kTop + r * kPitch: in mode 4, row 2 lies at -159 + 5 + 72 = -82 from the
  // middle.
  constexpr int kMinusX[6] = {96, 96, 153, 153, 200, 234};
  constexpr int kPlusX[6] = {128, 128, 205, 205, 257, 287};
  constexpr int kRowY[6] = {-74, -74, -119, -119, -159, -225};
  constexpr int kTop[6] = {5, 5, 4, 4, 5, 5};
  constexpr int kPitch[6] = {24, 24, 32, 32, 36, 40};
  const int c = Col();
  for (int r = 0; r < 5; ++r) {
    const int y = Middle() + kRowY[c] + kTop[c] + r * kPitch[c];
    // Ids run in pairs, even for minus and odd for plus: row 3 has 1046 and 1047. The shared
    // handler depends on this to tell the buttons apart.
    UiWidget* minus = Make(kWidgetButton, 36, 1040 + 2 * r, Centre() + kMinusX[c], y);
    minus->click = &Maint_OnPriorityStep;
    Push(minus);
    UiWidget* plus = Make(kWidgetButton, 38, 1041 + 2 * r, Centre() + kPlusX[c], y);
    plus->click = &Maint_OnPriorityStep;
    Push(plus);
  }
  constexpr int kDownX[6] = {71, 71, 113, 113, 147, 161};
  constexpr int kUpX[6] = {128, 128, 205, 205, 256, 290};
  constexpr int kValueY[6] = {45 + 9, 45 + 9, 30 + 24, 30 + 24, 25 + 4, -6 + 4};
  // These two repeat while held and so use press, unlike the priority steps above, which act once
  // per click.
  UiWidget* down = Make(kWidgetRepeatButton, 36, 1050, Centre() + kDownX[c], Middle() + kValueY[c]);
  down->press = &Maint_OnValueDown;
  Push(down);
  UiWidget* up = Make(kWidgetRepeatButton, 38, 1051, Centre() + kUpX[c], Middle() + kValueY[c]);
  up->press = &Maint_OnValueUp;
  Push(up);
}

void Hud_BuildOptionsControls() {
  g_Clicks.aimFreeLook = 0;
  widgets::Widget_SetRightHooks(nullptr, nullptr);
  AddMessageStrip();
  AddTaxButtons();
  AddCastlePlanArea();
  g_Clicks.aimFreeLook = 0;
  widgets::Widget_SetRightHooks(nullptr, &Hud_OnRightReleaseClose);
  HudWidgetSlots& s = Hud_Slots();
  const int offsets[4] = {SL(-131, -139), SL(-94, -84), SL(-57, -29), SL(-20, 26)};
  // Subtracting the picture's width puts the right edge of the minus button 70 pixels left of the
  // centre with the small art, matching the left edge of the plus button 70 pixels to the right.
  const int minusWidth = widgets::Sprite_ForScreen(36).Width();
  for (int row = 0; row < 4; ++row) {
    const int y = Middle() + offsets[row] + SL(20, 25);
    UiWidget* minus =
        Make(kWidgetRepeatButton, 36, 768 + 2 * row, Centre() + SL(-70, -100) - minusWidth, y);
    minus->press = &Options_OnVolumeStep;
    // Row r keeps its minus button at 2 * r and its plus button at 2 * r + 1, the same order as
    // the ids from 768 on.
    s.optionSteps[2 * row] = Push(minus);
    UiWidget* plus = Make(kWidgetRepeatButton, 38, 769 + 2 * row, Centre() + SL(70, 100), y);
    plus->press = &Options_OnVolumeStep;
    s.optionSteps[2 * row + 1] = Push(plus);
  }
}

void Hud_BuildSideButtons() {
  HudWidgetSlots& s = Hud_Slots();
  const int pitch = SL(21, 33);
  const int inset = SL(15, 26);
  const int base = SL(136, 222);
  const int x = g_Display.width - inset;
  // The column's top is the y of button 0. With the small art it lies 10 * 21 + 136 = 346 pixels
  // above the bottom, and button 9 lies 157 above it.
  s.sideColumn = SlideColumn{x, Bottom() - 10 * pitch - base, inset, 10 * pitch, 0, 0.0f};
  SideColumn_Adopt(x, s.sideColumn.y, inset, s.sideColumn.height);
  // Listed from top to bottom; the index also gives the id, 1100 + i, so a new order here changes
  // which id opens what.
  static constexpr UiWidgetCallback kClicks[10] = {
      &Hud_OnOpenGameMenu, &Hud_OnOpenGoldMenu,    &Hud_OnGameInfo,       &Hud_OnOpenSpells,
      &Hud_OnOpenResearch, &Hud_OnOpenMaintenance, &Hud_OnOpenWeaponMenu, &Hud_OnOpenBuildMenu,
      &Hud_OnAimView,      &Hud_OnCastleView};
  for (int i = 0; i < 10; ++i) {
    s.sideFlag[i] = i == 0 ? 0 : 1;
    s.sideX[i] = x;
    UiWidget* w = Make(kWidgetButton, 10, 1100 + i, x, Bottom() - (10 - i) * pitch - base);
    // All ten start disabled, whatever the state of the match.
    w->state = kWidgetDisabled;
    w->click = kClicks[i];
    s.side[i] = Push(w);
  }
}

void Hud_BuildWeaponBar() {
  HudWidgetSlots& s = Hud_Slots();
  const PlayerRecord& r = Me();
  const int n = r.weaponLimit;
  const int pitch = SL(22, 33);
  const int closedX = SL(-113, -182);
  const int base = SL(154, 254);
  // The column spans the weapon limit, not the eight widgets. A limit of 4 with the small art puts
  // its top 3 * 22 + 154 = 220 pixels above the bottom, with a height of 88.
  s.weaponColumn =
      SlideColumn{0, Bottom() - (n - 1) * pitch - base, closedX + 208, pitch * n, 0, 0.0f};
  for (int i = 0; i < 8; ++i) {
    // Buttons stack upwards from the lowest, and closedX is negative, so the bar starts out beyond
    // the left edge.
    UiWidget* w = Make(kWidgetButton, 66, 1150 + i, closedX, Bottom() - i * pitch - base);
    w->state = kWidgetDisabled;
    w->click = &Hud_OnWeaponBarClick;
    s.weaponBar[i] = Push(w);
    s.weaponX[i] = closedX;
    s.weaponHidden[i] = 1;
  }
  int button = 0;
  int steps = 0;
  // Follows the linked list of weapons from its head. An index of kWeaponSlots or more ends it,
  // the step count stops a list that loops, and the button limit keeps the writes inside the eight
  // slots.
  for (int i = r.weaponHead; i < kWeaponSlots && steps < kWeaponSlots && button < 8;
       i = r.weapons[i].next, ++steps) {
    // A carrier is passed over without using up a button, so the bar has no gaps.
    if (PlacementKind(r.weapons[i].placement) == kinds::kCarrier) continue;
    // The id changes from 1150 + i to the weapon's slot index, which tells the shared click
    // handler which weapon was meant.
    s.weaponBar[button]->id = i;
    s.weaponBar[button]->state = kWidgetNormal;
    s.weaponHidden[button] = 0;
    ++button;
  }
  WeaponBar_Adopt(s.weaponBar, s.weaponColumn.y, s.weaponColumn.width, s.weaponColumn.height);
}

HudWidgetSlots& Hud_Slots() {
  static HudWidgetSlots slots;
  // A new list generation empties the slots, so pointers to an earlier screen's widgets are not
  // handed out. The object is static, so a reference stays valid, but its contents are refreshed
  // only by calling this again.
  if (slots.generation != g_WidgetList.generation) {
    slots = HudWidgetSlots{};
    slots.generation = g_WidgetList.generation;
  }
  return slots;
}

}  // namespace ui
