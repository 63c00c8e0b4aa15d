#include "game/frontend/lobby_pending.h"

namespace fe {

void Setup_SlotsFromLists() {}
void Lobby_SyncControls() {}
int Lobby_OnReady(UiWidget*) { return 0; }
int Lobby_OnStart(UiWidget*) { return 0; }
void Setup_SetRemoteSlotName(int, const char*) {}
void Setup_PackLocalSlot(uint8_t*) {}
void Setup_ApplySlotMessage(const uint8_t*, int) {}
void Setup_PackMessage(uint8_t*) {}
void Setup_ApplyMessage(const uint8_t*) {}
void Lobby_CreateLists() {}
void Lobby_DrawLists() {}
void Lobby_DrawOpenList() {}
void Lobby_FreeLists() {}
int Setup_OnSwitchToggle(UiWidget*) { return 0; }
int Setup_OnCounterMinus(UiWidget*) { return 0; }
int Setup_OnCounterPlus(UiWidget*) { return 0; }
void SetupPanel_DrawMinimapFrame() {}
void SetupPanel_DrawOptionLabels() {}
void SetupPanel_DrawOptionValues() {}

}  // namespace fe
