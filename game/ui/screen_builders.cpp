// The widgets of the in-game screens: the common controls of the game views, the back button,
// the aiming, target and special-unit controls, the maintenance and options steps, the side buttons
// and the weapon bar, placed by screen width from the art set's pictures.
#include "game/ui/screen_builders.h"
#include "game/core/display_modes.h"
#include "game/core/ui_services.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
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

int Col() {
  const int i = g_Display.modeIndex;
  return i < 0 ? 0 : (i > 5 ? 5 : i);
}
int SL(int small, int large) { return Ui_LargeArt() ? large : small; }
int Centre() { return g_Display.width / 2; }
int Middle() { return g_Display.height / 2; }
int Bottom() { return g_Display.height; }

PlayerRecord& Me() { return g_Players[g_Sim.localPlayer & 3]; }

UiWidget* Make(int kind, int sprite, int id, int x, int y) {
  if (sprite >= 0) return Widget_FromSprite(kind, id, Sprite_ForScreen(sprite), x, y);
  UiWidget* w = Widget_Create();
  w->kind = kind;
  w->id = id;
  w->x = x;
  w->y = y;
  return w;
}

UiWidget* Push(UiWidget* w) {
  Widget_Add(w);
  return w;
}

void AddMessageStrip() {
  UiWidget* w = Make(kWidgetHotArea, -1, -1, Centre() + SL(-186, -297), Bottom() + SL(-24, -40));
  w->width = 582;
  w->height = 32;
  w->press = &Hud_OnInfoBarToggle;
  w->pressSample = 81;
  Push(w);
}

void AddTaxButtons() {
  HudWidgetSlots& s = Hud_Slots();
  const int rate = Me().taxRate;
  UiWidget* down = Make(kWidgetButton, 8, 1001, Centre() + SL(-35, -56), Bottom() + SL(-101, -170));
  down->click = &Hud_OnTaxDown;
  if (rate == 0) down->state = kWidgetDisabled;
  s.taxDown = Push(down);
  UiWidget* up = Make(kWidgetButton, 9, 1002, Centre() + SL(19, 31), Bottom() + SL(-101, -170));
  up->click = &Hud_OnTaxUp;
  if (rate >= 80) up->state = kWidgetDisabled;
  s.taxUp = Push(up);
}

void AddCastlePlanArea() {
  const int w640 = g_Display.width <= 640;
  const int w800 = g_Display.width == 800;
  const int dx = w640 ? -305 : (w800 ? -367 : -489);
  const int dy = w640 ? -104 : (w800 ? -94 : -163);
  UiWidget* w = Make(kWidgetHotArea, -1, -1, Centre() + dx, Bottom() + dy);
  const int cell = SL(3, 5);
  w->width = kGridW * cell;
  w->height = kGridH * cell;
  w->click = &Hud_OnCastlePlanClick;
  Push(w);
}

void AddDemolish(int state = kWidgetNormal) {
  UiWidget* w = Make(kWidgetButton, 21, 1003, Centre() + SL(-174, -280), Bottom() + SL(-64, -110));
  w->draw = &Hud_DrawDemolishLabel;
  w->click = &Hud_OnDemolish;
  w->state = state;
  Hud_Slots().context[0] = Push(w);
}

void AddRepair() {
  UiWidget* w = Make(kWidgetButton, 21, 1004, Centre() + SL(-174, -280), Bottom() + SL(-43, -76));
  w->draw = &Hud_DrawRepairLabel;
  w->click = &Hud_OnRepair;
  w->state = kWidgetDisabled;
  Hud_Slots().context[1] = Push(w);
}

UiWidget* AddAimButton(int kind, int sprite, int id, int sx, int lx, int sy, int ly) {
  return Push(Make(kind, sprite, id, Centre() + SL(sx, lx), Bottom() + SL(sy, ly)));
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
UiWidget* AddHiddenContext(int id, int smallY, int largeY) {
  UiWidget* w = Make(kWidgetHotArea, 21, id, Centre() + SL(53, 84), Bottom() + SL(smallY, largeY));
  w->state = kWidgetDisabled;
  return Push(w);
}

}  // namespace

void Hud_BuildCommonControls() {
  g_Clicks.aimFreeLook = 0;
  if (ML_MenueTyp == kScreenGameMenu) {
    Widget_SetRightHooks(nullptr, &Hud_OnRightReleaseClose);
  } else {
    Widget_SetRightHooks(&Camera_OnRightDrag, &Camera_OnRightRelease);
  }
  AddViewArea();
  AddMessageStrip();
  AddTaxButtons();
  AddCastlePlanArea();
  if (ML_MenueTyp == kScreenGameMenu || ML_MenueTyp == kScreenGameInfo) return;
  AddDemolish(kWidgetDisabled);
  AddRepair();
  HudWidgetSlots& s = Hud_Slots();
  s.context[2] = AddHiddenContext(1005, -64, -110);
  s.context[3] = AddHiddenContext(1006, -43, -76);
}

void Hud_BuildBackButton() {
  Widget_SetRightHooks(nullptr, &Hud_OnRightReleaseClose);
  UiWidget* w = Make(kWidgetButton, 21, 1007, Centre() + SL(-174, -280), Bottom() + SL(-64, -110));
  w->draw = &Hud_DrawBackLabel;
  w->click = &Hud_OnBack;
  Push(w);
}

void Hud_BuildAimingControls() {
  HudWidgetSlots& s = Hud_Slots();
  Widget_SetRightHooks(&Aim_OnRightDrag, &Aim_OnRightRelease);
  AddMessageStrip();
  s.fire = AddAimButton(kWidgetButton, 13, 1010, -13, -22, -64, -112);
  s.fire->click = &Aim_OnFire;
  if (g_Ui.selectedWeapon < kWeaponSlots) {
    const bool reloading = (Me().weapons[g_Ui.selectedWeapon].state & 0x3FF) != 0;
    s.fire->state = reloading ? kWidgetDisabled : kWidgetNormal;
  }
  s.headingUp = AddAimButton(kWidgetRepeatButton, 14, 1011, -29, -46, -63, -107);
  s.headingUp->press = &Aim_OnHeadingUp;
  s.headingDown = AddAimButton(kWidgetRepeatButton, 15, 1012, 13, 21, -63, -107);
  s.headingDown->press = &Aim_OnHeadingDown;
  s.raise = AddAimButton(kWidgetRepeatButton, 16, 1013, -13, -19, -80, -136);
  s.raise->press = &Aim_OnRaise;
  s.lower = AddAimButton(kWidgetRepeatButton, 17, 1014, -14, -19, -38, -69);
  s.lower->press = &Aim_OnLower;
  s.previousWeapon = AddAimButton(kWidgetButton, 18, 1015, -45, -72, -38, -69);
  s.previousWeapon->click = &Aim_OnPreviousWeapon;
  s.nextWeapon = AddAimButton(kWidgetButton, 19, 1016, 26, 42, -38, -68);
  s.nextWeapon->click = &Aim_OnNextWeapon;
  UiWidget* restore = AddAimButton(kWidgetButton, 21, 1005, 53, 84, -64, -110);
  restore->draw = &Aim_DrawRestoreLabel;
  restore->click = &Aim_OnRestoreAim;
  s.context[2] = restore;
  UiWidget* view = AddAimButton(kWidgetRepeatButton, 21, 1006, 53, 84, -43, -76);
  view->draw = &Aim_DrawViewLabel;
  view->press = &Aim_OnViewPress;
  view->click = &Aim_OnViewRelease;
  view->state = kWidgetDisabled;
  s.context[3] = view;
  UiWidget* direction = AddAimButton(kWidgetDragHandle, 24, -1, -40, -62, -104, -171);
  direction->press = &Aim_OnDragDirection;
  direction->click = &Aim_OnDragEnd;
  UiWidget* power = AddAimButton(kWidgetDragHandle, 24, -1, 0, 0, -104, -171);
  power->press = &Aim_OnDragPower;
  power->click = &Aim_OnDragEnd;
  AddDemolish();
  AddRepair();
  AddCastlePlanArea();
}

void Hud_BuildTargetControls() {
  HudWidgetSlots& s = Hud_Slots();
  s.targetConfirm = AddAimButton(kWidgetButton, 13, 1020, -13, -22, -83, -141);
  s.targetConfirm->click = &Target_OnConfirm;
  s.targetPrevious = AddAimButton(kWidgetButton, 169, 1021, -29, -49, -49, -88);
  s.targetPrevious->click = &Target_OnPrevious;
  constexpr int kNextX[6] = {13, 13, 22, 27, 27, 27};
  s.targetNext =
      Push(Make(kWidgetButton, 170, 1022, Centre() + kNextX[Col()], Bottom() + SL(-49, -88)));
  s.targetNext->click = &Target_OnNext;
  AddCastlePlanArea();
}

void Hud_BuildSpecialWeaponControls() {
  HudWidgetSlots& s = Hud_Slots();
  Widget_SetRightHooks(nullptr, nullptr);
  s.fire = AddAimButton(kWidgetButton, 13, 1030, -13, -22, -64, -112);
  s.fire->click = &Aim_OnFire;
  s.headingUp = AddAimButton(kWidgetRepeatButton, 14, 1031, -29, -46, -63, -107);
  s.headingUp->press = &Special_OnHeadingUp;
  s.headingDown = AddAimButton(kWidgetRepeatButton, 15, 1032, 13, 21, -63, -107);
  s.headingDown->press = &Special_OnHeadingDown;
  s.raise = AddAimButton(kWidgetRepeatButton, 16, 1033, -13, -19, -80, -136);
  s.raise->press = &Special_OnGo;
  s.lower = AddAimButton(kWidgetRepeatButton, 17, 1034, -14, -19, -38, -69);
  s.lower->press = &Special_OnStop;
  s.previousWeapon = AddAimButton(kWidgetButton, 18, 1015, -45, -72, -38, -69);
  s.previousWeapon->click = &Aim_OnPreviousWeapon;
  s.nextWeapon = AddAimButton(kWidgetButton, 19, 1016, 26, 42, -38, -68);
  s.nextWeapon->click = &Aim_OnNextWeapon;
  UiWidget* action = AddAimButton(kWidgetButton, 21, 1005, 53, 84, -64, -110);
  action->draw = &Special_DrawFireLabel;
  action->click = &Special_OnFire;
  if (g_Ui.selectedWeapon < kWeaponSlots &&
      (Me().weapons[g_Ui.selectedWeapon].unitWord & 0xC000) != 0) {
    action->state = kWidgetDisabled;
  }
  s.context[2] = action;
  UiWidget* mode = AddAimButton(kWidgetRepeatButton, 21, 1006, 53, 84, -43, -76);
  mode->draw = &Special_DrawModeLabel;
  mode->click = &Special_OnToggleMode;
  s.context[3] = mode;
  AddDemolish();
  AddCastlePlanArea();
  AddMessageStrip();
}

void Hud_BuildMaintenanceControls() {
  Upgrades_ReadRows(g_Sim.localPlayer & 3, g_UpgradeEdit);
  Widget_SetRightHooks(nullptr, &Hud_OnRightReleaseClose);
  g_Clicks.aimFreeLook = 0;
  AddTaxButtons();
  constexpr int kMinusX[6] = {96, 96, 153, 153, 200, 234};
  constexpr int kPlusX[6] = {128, 128, 205, 205, 257, 287};
  constexpr int kRowY[6] = {-74, -74, -119, -119, -159, -225};
  constexpr int kTop[6] = {5, 5, 4, 4, 5, 5};
  constexpr int kPitch[6] = {24, 24, 32, 32, 36, 40};
  const int c = Col();
  for (int r = 0; r < 5; ++r) {
    const int y = Middle() + kRowY[c] + kTop[c] + r * kPitch[c];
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
  UiWidget* down = Make(kWidgetRepeatButton, 36, 1050, Centre() + kDownX[c], Middle() + kValueY[c]);
  down->press = &Maint_OnValueDown;
  Push(down);
  UiWidget* up = Make(kWidgetRepeatButton, 38, 1051, Centre() + kUpX[c], Middle() + kValueY[c]);
  up->press = &Maint_OnValueUp;
  Push(up);
}

void Hud_BuildOptionsControls() {
  g_Clicks.aimFreeLook = 0;
  Widget_SetRightHooks(nullptr, nullptr);
  AddMessageStrip();
  AddTaxButtons();
  AddCastlePlanArea();
  g_Clicks.aimFreeLook = 0;
  Widget_SetRightHooks(nullptr, &Hud_OnRightReleaseClose);
  HudWidgetSlots& s = Hud_Slots();
  const int offsets[4] = {SL(-131, -139), SL(-94, -84), SL(-57, -29), SL(-20, 26)};
  const int minusWidth = Sprite_ForScreen(36).Width();
  for (int row = 0; row < 4; ++row) {
    const int y = Middle() + offsets[row] + SL(20, 25);
    UiWidget* minus =
        Make(kWidgetRepeatButton, 36, 768 + 2 * row, Centre() + SL(-70, -100) - minusWidth, y);
    minus->press = &Options_OnVolumeStep;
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
  s.sideColumn = SlideColumn{x, Bottom() - 10 * pitch - base, inset, 10 * pitch, 0, 0.0f};
  SideColumn_Adopt(x, s.sideColumn.y, inset, s.sideColumn.height);
  static constexpr UiWidgetCallback kClicks[10] = {
      &Hud_OnOpenGameMenu, &Hud_OnOpenGoldMenu,    &Hud_OnGameInfo,       &Hud_OnOpenSpells,
      &Hud_OnOpenResearch, &Hud_OnOpenMaintenance, &Hud_OnOpenWeaponMenu, &Hud_OnOpenBuildMenu,
      &Hud_OnAimView,      &Hud_OnCastleView};
  for (int i = 0; i < 10; ++i) {
    s.sideFlag[i] = i == 0 ? 0 : 1;
    s.sideX[i] = x;
    UiWidget* w = Make(kWidgetButton, 10, 1100 + i, x, Bottom() - (10 - i) * pitch - base);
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
  s.weaponColumn =
      SlideColumn{0, Bottom() - (n - 1) * pitch - base, closedX + 208, pitch * n, 0, 0.0f};
  for (int i = 0; i < 8; ++i) {
    UiWidget* w = Make(kWidgetButton, 66, 1150 + i, closedX, Bottom() - i * pitch - base);
    w->state = kWidgetDisabled;
    w->click = &Hud_OnWeaponBarClick;
    s.weaponBar[i] = Push(w);
    s.weaponX[i] = closedX;
    s.weaponHidden[i] = 1;
  }
  int button = 0;
  int steps = 0;
  for (int i = r.weaponHead; i < kWeaponSlots && steps < kWeaponSlots && button < 8;
       i = r.weapons[i].next, ++steps) {
    if (PlacementKind(r.weapons[i].placement) == kinds::kCarrier) continue;
    s.weaponBar[button]->id = i;
    s.weaponBar[button]->state = kWidgetNormal;
    s.weaponHidden[button] = 0;
    ++button;
  }
  WeaponBar_Adopt(s.weaponBar, s.weaponColumn.y, s.weaponColumn.width, s.weaponColumn.height);
}

HudWidgetSlots& Hud_Slots() {
  static HudWidgetSlots slots;
  if (slots.generation != g_WidgetList.generation) {
    slots = HudWidgetSlots{};
    slots.generation = g_WidgetList.generation;
  }
  return slots;
}

}  // namespace ui
