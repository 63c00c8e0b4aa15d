// The interface's defaults until the in-game interface lands: no widgets, popups or hotkeys;
// the screen switch keeps the screen type and the remembered game view the core reads.
#include "game/ui/ui_services.h"

uint8_t ML_MenueTyp = 0;
UiMouseState g_UiMouse;
UiState g_Ui;

void UiServices::Screen_SetType(int type) {
  ML_MenueTyp = static_cast<uint8_t>(type);
  if (type == kScreenCastleView || type == kScreenAiming || type == kScreenSpecialWeapon) {
    g_Ui.lastGameView = static_cast<uint8_t>(type);
  }
  g_Ui.shotView = 0;
}
void UiServices::Screen_OnKey(int key, int value) {}
void UiServices::Popup_Init() { g_Ui.openPopup = 255; }
void UiServices::Popup_Toggle() {}
void UiServices::Popup_Rebuild(int force) {}
void UiServices::Widget_HandleMouse() {}
void UiServices::Widget_CallRightPressHook() {}
void UiServices::Widget_CallRightReleaseHook() {}
void UiServices::Hotkeys_Process() {}
void UiServices::Setup_CloseScreens() {}
void UiServices::Cursor_SelectNextWeapon() {}
void UiServices::Cursor_ValidatePlacement() {}
void UiServices::Cursor_Refresh() {}
void UiServices::EventLog_Post(int message, int a, int b, int c) {}
void UiServices::EventLog_Reset() {}
void UiServices::ChatTicker_Reset() {}
