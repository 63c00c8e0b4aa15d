// Stand-ins for what the lobby uses of the set-up screens that are not built yet: the slot
// rules and lobby messages, the drop-down lists of the slot rows, and the option panel's
// controls and drawing. Each is replaced by its module when it lands.
#pragma once

#include <cstdint>

struct UiWidget;

namespace fe {

void Setup_SlotsFromLists();
void Lobby_SyncControls();
int Lobby_OnReady(UiWidget* widget);
int Lobby_OnStart(UiWidget* widget);
void Setup_SetRemoteSlotName(int slot, const char* name);
void Setup_PackLocalSlot(uint8_t* message);
void Setup_ApplySlotMessage(const uint8_t* message, int slot);
void Setup_PackMessage(uint8_t* message);
void Setup_ApplyMessage(const uint8_t* message);

// The lobby's 22 drop-down lists and the list catcher; their drawing (the open one last).
void Lobby_CreateLists();
void Lobby_DrawLists();
void Lobby_DrawOpenList();
void Lobby_FreeLists();

int Setup_OnSwitchToggle(UiWidget* widget);
int Setup_OnCounterMinus(UiWidget* widget);
int Setup_OnCounterPlus(UiWidget* widget);
void SetupPanel_DrawMinimapFrame();
void SetupPanel_DrawOptionLabels();
void SetupPanel_DrawOptionValues();

}  // namespace fe
