// The core calls these; each forwards to the services in force (the defaults, or what a
// subsystem or a test installed).
#include "game/ui/ui_services.h"

namespace {

UiServices g_Default;
// Starts at the defaults, so the forwarding calls below have a target before anything is
// installed.
UiServices* g_Current = &g_Default;

}  // namespace

// Only the pointer is kept, so the services must live until they are replaced. The previous ones
// are not returned; a caller that wants them back has to install them again itself.
void Ui_Install(UiServices* services) { g_Current = services ? services : &g_Default; }

// The target is looked up on each call, so a newly installed object takes effect from the next
// call on.
void Screen_SetType(int type) { g_Current->Screen_SetType(type); }
void Screen_OnKey(int key, int value) { g_Current->Screen_OnKey(key, value); }
void Popup_Init() { g_Current->Popup_Init(); }
void Popup_Toggle() { g_Current->Popup_Toggle(); }
void Popup_Rebuild(int force) { g_Current->Popup_Rebuild(force); }
void Widget_HandleMouse() { g_Current->Widget_HandleMouse(); }
void Widget_CallRightPressHook() { g_Current->Widget_CallRightPressHook(); }
void Widget_CallRightReleaseHook() { g_Current->Widget_CallRightReleaseHook(); }
void Hotkeys_Process() { g_Current->Hotkeys_Process(); }
void Setup_CloseScreens() { g_Current->Setup_CloseScreens(); }
void Cursor_SelectNextWeapon() { g_Current->Cursor_SelectNextWeapon(); }
void Cursor_ValidatePlacement() { g_Current->Cursor_ValidatePlacement(); }
void Cursor_Refresh() { g_Current->Cursor_Refresh(); }
void EventLog_Post(int message, int a, int b, int c) { g_Current->EventLog_Post(message, a, b, c); }
void EventLog_Reset() { g_Current->EventLog_Reset(); }
void ChatTicker_Reset() { g_Current->ChatTicker_Reset(); }
