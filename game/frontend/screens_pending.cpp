#include "game/frontend/screens_pending.h"

#include "game/frontend/drop_down_list.h"

namespace fe {

int8_t g_SlotKind[4] = {0, -1, -1, -1};
uint8_t g_HotseatChosenProfiles[2] = {0, 1};
int32_t g_LobbyState = -1;

void LanBrowser_Draw() {}
void Lobby_Draw() {}
void Lobby_Free() {}
void ScenarioSetup_Draw() {}
void HotseatSetup_Draw() {}
void MessageScreen_Draw() {}
void ScenarioSelect_Load() {}
void ScenarioSelect_Draw() {}
int Setup_OnListRowChosen(UiWidget* widget) { return DropList_ChooseRow(widget); }
void Net_AcceptClient() {}
void Net_Poll() {}
void Net_SendLobbyInfo() {}
void Net_SendLobbyData() {}

}  // namespace fe
