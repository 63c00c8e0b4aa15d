#include "game/session/frontend_session.h"

#include "game/session/net_session.h"
#include "game/sim/profile_file.h"

namespace {

const char* CurrentProfileName() {
  const int p = g_Profile.currentProfile;
  return p >= 0 && p < kProfileSlots ? g_Profile.names[p] : "";
}

int CurrentProfileIndex() { return g_Profile.currentProfile; }

}  // namespace

int SessionFrontendServices::Net_HostGame() {
  return ::Net_HostGame(CurrentProfileName(), CurrentProfileIndex());
}
int SessionFrontendServices::Net_StartListening() { return ::Net_StartListening(); }
void SessionFrontendServices::Net_StopListening() { ::Net_StopListening(); }
int SessionFrontendServices::Net_SearchLanGames() { return ::Net_SearchLanGames(); }

int SessionFrontendServices::Net_LanSearchResults(const uint8_t** data, int* size) {
  if (data) *data = reinterpret_cast<const uint8_t*>(g_Net.searchResults);
  if (size) *size = kSearchResultsSize;
  return g_Net.gamesFound;
}

int SessionFrontendServices::Net_JoinGame(int game) {
  return ::Net_JoinGame(game, CurrentProfileName(), CurrentProfileIndex());
}

void SessionFrontendServices::Net_AcceptClient() { ::Net_AcceptClient(); }
void SessionFrontendServices::Net_Poll() { ::Net_Poll(); }
void SessionFrontendServices::Net_SendLobbyInfo() { ::Net_SendLobbyInfo(); }
void SessionFrontendServices::Net_SendLobbyData() { ::Net_SendLobbyData(); }
void SessionFrontendServices::Net_SendChat(const char* text) { ::Net_SendChat(text); }
void SessionFrontendServices::Net_SendBackToMenu() { ::Net_SendBackToMenu(); }
int SessionFrontendServices::Net_NetMode() { return g_Net.netMode; }
void SessionFrontendServices::Net_SetNetMode(int mode) { g_Net.netMode = mode; }
void SessionFrontendServices::Net_SetHostFlag(int host) { g_Net.hostFlag = host ? 1 : 0; }
int SessionFrontendServices::Net_LobbyState() { return g_Net.lobbyState; }
void SessionFrontendServices::Net_SetLobbyState(int state) { g_Net.lobbyState = state; }

int SessionFrontendServices::Net_TakeSetupChanged() {
  const int changed = g_Net.setupChanged;
  g_Net.setupChanged = 0;
  return changed;
}

void SessionFrontendServices::Net_SetLobbyHandlers(const fe::LobbyHandlers* handlers) {
  // The lobby messages, the in-game ticker and the pause switch are installed by others: only
  // these entries change.
  SessionUiHooks hooks = Net_UiHooks();
  const fe::LobbyHandlers none = {};
  const fe::LobbyHandlers& h = handlers ? *handlers : none;
  hooks.chatLine = h.chatLine;
  hooks.remoteSlotJoined = h.remoteSlotJoined;
  hooks.openSlotReset = h.openSlotReset;
  Net_SetUiHooks(hooks);
}
