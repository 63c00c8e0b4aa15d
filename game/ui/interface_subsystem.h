// The in-game interface as the game's interface subsystem: the services the core calls,
// carried out by the interface's own functions.
#pragma once

#include "game/ui/ui_services.h"

class InterfaceSubsystem : public UiServices {
 public:
  void Screen_SetType(int type) override;
  void Screen_OnKey(int key, int value) override;
  void Popup_Init() override;
  void Popup_Toggle() override;
  void Popup_Rebuild(int force) override;
  void Widget_HandleMouse() override;
  void Widget_CallRightPressHook() override;
  void Widget_CallRightReleaseHook() override;
  void Setup_CloseScreens() override;
  void EventLog_Post(int message, int a, int b, int c) override;
  void EventLog_Reset() override;
  void ChatTicker_Reset() override;
};

// Makes the interface the services in force.
void Interface_Install();
