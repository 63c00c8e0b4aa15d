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
void HotseatSetup_Draw();
void MessageScreen_Draw();
void ScenarioSelect_Load();
void ScenarioSelect_Draw();
void MedalsPage_Load();
void MedalsPage_Draw();
void CreditsPage_Load();
void CreditsPage_Draw();
void HighScorePage_Load();
void HighScorePage_Draw();
void RecordsPage_Load();
void RecordsPage_Draw();
// A set-up list's row click: until the slot rules land it only takes the row.
int Setup_OnListRowChosen(UiWidget* widget);

// The slot rules: every list choice copied into the set-up record and the slots.
void Setup_SlotsFromLists();
// The scenario select page's map choice: -1 random, 0-27 the map list's row minus one.
extern int32_t g_MapChoice;

// The session's lobby calls.
void Net_AcceptClient();
void Net_Poll();
void Net_SendLobbyInfo();
void Net_SendLobbyData();
void Net_SendBackToMenu();

// The two hotseat players' chosen profiles, as the hotseat set-up will keep them.
extern uint8_t g_HotseatChosenProfiles[2];
// The lobby's state (10 open) and whether the session was lost.
extern int32_t g_LobbyState;

}  // namespace fe
