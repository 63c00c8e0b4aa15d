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
void MessageScreen_Draw();

// The session's lobby calls.
void Net_AcceptClient();
void Net_Poll();
void Net_SendLobbyInfo();
void Net_SendLobbyData();

// The lobby's state (10 open) and whether the session was lost.
extern int32_t g_LobbyState;

}  // namespace fe
