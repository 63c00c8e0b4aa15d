// The session's part of what the front-end screens ask of it: hosting, searching and joining
// under the current profile's name, the lobby's poll and messages, and the session values.
#pragma once

#include "game/frontend/frontend_session_services.h"

class SessionFrontendServices : public fe::FrontendSessionServices {
 public:
  int Net_HostGame() override;
  int Net_StartListening() override;
  void Net_StopListening() override;
  int Net_SearchLanGames() override;
  int Net_LanSearchResults(const uint8_t** data, int* size) override;
  int Net_JoinGame(int game) override;
  void Net_AcceptClient() override;
  void Net_Poll() override;
  void Net_SendLobbyInfo() override;
  void Net_SendLobbyData() override;
  void Net_SendChat(const char* text) override;
  void Net_SendBackToMenu() override;
  int Net_NetMode() override;
  void Net_SetNetMode(int mode) override;
  void Net_SetHostFlag(int host) override;
  int Net_LobbyState() override;
  void Net_SetLobbyState(int state) override;
  int Net_TakeSetupChanged() override;
  void Net_SetLobbyHandlers(const fe::LobbyHandlers* handlers) override;
};
