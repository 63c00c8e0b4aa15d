// The session's part of what the front-end screens ask of it: hosting, searching and joining
// under the current profile's name, the lobby's poll and messages, and the session values; and
// for the statistics screen the match's result records and the host's back-to-menu message.
#pragma once

#include "game/widgets/frontend_neighbours.h"
#include "game/widgets/frontend_session_services.h"

namespace session {

class SessionFrontendServices : public widgets::FrontendSessionServices {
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
  void Lobby_SendSlotState(int state) override;
  int Lobby_QueryHostState() override;
  void Lobby_CloseForStart() override;
  void Lobby_KickSlot(int slot) override;
  void Lobby_TakeMatchSetup(const MatchSetup& setup) override;
  int Net_NetMode() override;
  void Net_SetNetMode(int mode) override;
  void Net_SetHostFlag(int host) override;
  int Net_LobbyState() override;
  void Net_SetLobbyState(int state) override;
  int Net_TakeSetupChanged() override;
  void Net_SetLobbyHandlers(const widgets::LobbyHandlers* handlers) override;
};

class SessionFrontendNeighbours : public FrontendSessionNeighbours {
 public:
  // The result record of the slot as the end of the match filled it (local, host or client).
  int Results_GetRecord(int slot, MatchResult* out) override;
  // Only a client follows the host back; the flag is cleared at each level start.
  int Session_BackToMenuArrived() override;
  void Session_SendBackToMenu() override;
};

}  // namespace session
