#include "game/frontend/screens_pending.h"

namespace fe {

uint8_t g_HotseatChosenProfiles[2] = {0, 1};
int32_t g_LobbyState = -1;

void LanBrowser_Draw() {}
void Lobby_Draw() {}
void Lobby_Free() {}
void HotseatSetup_Draw() {}
void MessageScreen_Draw() {}
void MedalsPage_Load() {}
void MedalsPage_Draw() {}
void CreditsPage_Load() {}
void CreditsPage_Draw() {}
void HighScorePage_Load() {}
void HighScorePage_Draw() {}
void RecordsPage_Load() {}
void RecordsPage_Draw() {}
void Net_AcceptClient() {}
void Net_Poll() {}
void Net_SendLobbyInfo() {}
void Net_SendLobbyData() {}
void Net_SendBackToMenu() {}

}  // namespace fe
