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
void MedalsPage_Load();
void MedalsPage_Draw();
void CreditsPage_Load();
void CreditsPage_Draw();
void HighScorePage_Load();
void HighScorePage_Draw();
void RecordsPage_Load();
void RecordsPage_Draw();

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
