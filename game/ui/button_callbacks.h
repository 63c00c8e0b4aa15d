// The callbacks the in-game builders put into their widgets, and the right-button hooks of the
// game screens: selecting on the castle plan, the side buttons, the weapon bar, firing, the
// special unit's steering, the target buttons and the option steps.
#pragma once

#include <cstdint>

#include "game/ui/ray_pick.h"
#include "game/widgets/widget_list.h"

namespace ui {

// Selection state of the castle plan and the view.
struct ClickState {
  uint32_t lastClickTick = 0;
  int32_t aimFreeLook = 0;
};
extern ClickState g_Clicks;

int Hud_OnCastlePlanClick(UiWidget* w);
// The click into the 3D view: picks under the pointer and selects what it met.
int Hud_OnViewClick(UiWidget* w);
// What a view click selects for a pick result (bit 29 a castle object, owner bits 16-17,
// class bits 20-23, index bits 0-15), given the selection and click tick before the click.
int Hud_SelectByPick(uint32_t hit, const SelectedObject& before, uint32_t beforeTick);
int Hud_OnInfoBarToggle(UiWidget* w);
int Hud_OnTaxDown(UiWidget* w);
int Hud_OnTaxUp(UiWidget* w);
int Hud_OnDemolish(UiWidget* w);
int Hud_OnRepair(UiWidget* w);
int Hud_OnBack(UiWidget* w);
int Hud_OnOpenGameMenu(UiWidget* w);
int Hud_OnOpenGoldMenu(UiWidget* w);
int Hud_OnGameInfo(UiWidget* w);
int Hud_OnOpenSpells(UiWidget* w);
int Hud_OnOpenResearch(UiWidget* w);
int Hud_OnOpenMaintenance(UiWidget* w);
int Hud_OnOpenWeaponMenu(UiWidget* w);
int Hud_OnOpenBuildMenu(UiWidget* w);
int Hud_OnAimView(UiWidget* w);
int Hud_OnCastleView(UiWidget* w);
int Hud_OnWeaponBarClick(UiWidget* w);
int Aim_OnFire(UiWidget* w);
int Aim_OnHeadingUp(UiWidget* w);
int Aim_OnHeadingDown(UiWidget* w);
int Aim_OnRaise(UiWidget* w);
int Aim_OnLower(UiWidget* w);
int Aim_OnDragDirection(UiWidget* w);
int Aim_OnDragPower(UiWidget* w);
int Aim_OnDragEnd(UiWidget* w);
int Aim_OnPreviousWeapon(UiWidget* w);
int Aim_OnNextWeapon(UiWidget* w);
int Aim_OnRestoreAim(UiWidget* w);
int Aim_OnViewPress(UiWidget* w);
int Aim_OnViewRelease(UiWidget* w);
int Target_OnConfirm(UiWidget* w);
int Target_OnPrevious(UiWidget* w);
int Target_OnNext(UiWidget* w);
int Special_OnHeadingUp(UiWidget* w);
int Special_OnHeadingDown(UiWidget* w);
int Special_OnGo(UiWidget* w);
int Special_OnStop(UiWidget* w);
int Special_OnFire(UiWidget* w);
int Special_OnToggleMode(UiWidget* w);
int Maint_OnPriorityStep(UiWidget* w);

// The aim steps' arithmetic: heading 0-719 one step up or down (wrapping), heading after a drag
// of dx (half the pixels, into 0-719), power after a drag of dy (1-255).
int Aim_StepHeading(int heading, int direction);
int Aim_DragHeading(int heading, int dx);
int Aim_DragPower(int power, int dy);
// The target orientation that restoring the last shot's aim gives: only its heading while the
// last orientation holds no elevation (the weapon never fired), else the whole word.
int Aim_RestoredOrientation(int target, int last);
// The weapon camera's pitch and yaw after a right drag of dx, dy: the pitch stays out of the
// band from a quarter (one-cell weapons; 0.03 for the others) of a half turn to seven eighths of
// a full turn, so the camera never looks far up or turns over.
struct AimLook {
  float pitch, yaw;
};
AimLook Aim_FreeLook(float pitch, float yaw, int dx, int dy, int footprint);
int Maint_OnValueDown(UiWidget* w);
int Maint_OnValueUp(UiWidget* w);
int Options_OnVolumeStep(UiWidget* w);

// Label drawers: the phrase centred on the widget.
int Aim_DrawViewLabel(UiWidget* w);
int Aim_DrawRestoreLabel(UiWidget* w);
int Hud_DrawDemolishLabel(UiWidget* w);
int Hud_DrawRepairLabel(UiWidget* w);
int Hud_DrawBackLabel(UiWidget* w);
int Special_DrawFireLabel(UiWidget* w);
int Special_DrawModeLabel(UiWidget* w);
// The castle view's context button 1005, by the selected piece: aim the weapon on it, the game
// info of the keep, the maintenance, research and spell pages.
int Hud_DrawAimLabel(UiWidget* w);
int Hud_DrawInfoLabel(UiWidget* w);
int Hud_DrawMaintenanceLabel(UiWidget* w);
int Hud_DrawResearchLabel(UiWidget* w);
int Hud_DrawSpellsLabel(UiWidget* w);
int Hud_OnAim(UiWidget* w);

void Hud_OnRightReleaseClose();
// The orbit camera of the castle view and the spectator: turn, or zoom with both buttons.
void Camera_OnRightDrag();
void Camera_OnRightRelease();
void Aim_OnRightDrag();
void Aim_OnRightRelease();

// One option step from a value: volumes 0-127 by 16, the commentary level 0-4 by 1.
int Options_StepVolume(int volume, bool up);
int Options_StepCommentary(int level, bool up);
// The sample a selected piece answers with.
int Hud_SelectionSample(int kind, uint16_t state);

}  // namespace ui
