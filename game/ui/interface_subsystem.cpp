/*
 * Forwards every call on the services interface to the free function of the same name in the ui
 * namespace, so a caller needs just a UiServices object. Arguments that the ui function does not
 * take are dropped here, such as the second one of Screen_OnKey.
 */
#include "game/ui/interface_subsystem.h"

#include "game/ui/entry_texts.h"
#include "game/ui/event_log.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_rules.h"
#include "game/ui/screen_switch.h"
#include "game/ui/widget_list.h"

void InterfaceSubsystem::Screen_SetType(int type) { ui::Screen_SetType(static_cast<uint8_t>(type)); }
void InterfaceSubsystem::Screen_OnKey(int key, int) { ui::Screen_OnKey(static_cast<uint32_t>(key)); }
void InterfaceSubsystem::Popup_Init() { ui::Popup_Init(); }
void InterfaceSubsystem::Popup_Toggle() { ui::Popup_Toggle(); }
void InterfaceSubsystem::Popup_Rebuild(int force) { ui::Popup_Rebuild(force); }
void InterfaceSubsystem::Widget_HandleMouse() { ui::Widget_HandleMouse(); }
void InterfaceSubsystem::Widget_CallRightPressHook() { ui::Widget_CallRightPressHook(); }
void InterfaceSubsystem::Widget_CallRightReleaseHook() { ui::Widget_CallRightReleaseHook(); }
void InterfaceSubsystem::Setup_CloseScreens() { ui::Setup_CloseScreens(); }
void InterfaceSubsystem::EventLog_Post(int message, int a, int b, int) {
  ui::EventLog_Post(message, a, b);
}
void InterfaceSubsystem::EventLog_Reset() { ui::EventLog_Reset(); }
void InterfaceSubsystem::ChatTicker_Reset() { ui::ChatTicker_Reset(); }

void Interface_Install() {
  // The static object outlives this function, so the pointer handed to Ui_Install stays valid
  // after the return.
  static InterfaceSubsystem subsystem;
  Ui_Install(&subsystem);
}
