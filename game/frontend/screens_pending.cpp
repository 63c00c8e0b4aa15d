/*
 * Empty bodies let the menu frame link; the lobby state starts at -1, not open (10).
 */
#include "game/frontend/screens_pending.h"

namespace fe {

int32_t g_LobbyState = -1;

void LanBrowser_Draw() {}
void Lobby_Draw() {}
void Lobby_Free() {}
void MessageScreen_Draw() {}
void Net_AcceptClient() {}
void Net_Poll() {}
void Net_SendLobbyInfo() {}
void Net_SendLobbyData() {}

}  // namespace fe
