// Screens and session calls the menu frame reaches that are not built yet: the LAN browser, the
// lobby, the scenario and hotseat set-up screens, the message screen, the scenario select page,
// and the network session's lobby calls. Each stands in by name and does nothing, so the menu
// frame's order of branches runs as it will once they land.
#pragma once

#include <cstdint>

struct UiWidget;

namespace fe {

void LanBrowser_Draw();
void Lobby_Draw();
void Lobby_Free();
void ScenarioSetup_Draw();
void HotseatSetup_Draw();
void MessageScreen_Draw();
void ScenarioSelect_Load();
void ScenarioSelect_Draw();
// A set-up list's row click: until the slot rules land it only takes the row.
int Setup_OnListRowChosen(UiWidget* widget);

// The session's lobby calls.
void Net_AcceptClient();
void Net_Poll();
void Net_SendLobbyInfo();
void Net_SendLobbyData();

// Slot kind of each player slot (-1 none) and the two hotseat players' chosen profiles, as the
// set-up screens will keep them.
extern int8_t g_SlotKind[4];
extern uint8_t g_HotseatChosenProfiles[2];
// The lobby's state (10 open) and whether the session was lost.
extern int32_t g_LobbyState;

}  // namespace fe
