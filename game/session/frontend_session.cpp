/*
 * Serves the front-end screens from the session's state: calls are forwarded to the session
 * functions or read and write g_Net directly. Hosting and joining take their name and index from
 * the current profile. In the lobby the screens install handlers, poll, and read the
 * set-up-changed flag, which each read clears. After a match, result records are copied out of
 * g_Net slot by slot, and the back-to-menu flag tells a client that the host has left the
 * statistics.
 */
#include "game/session/frontend_session.h"

#include <cstring>

#include "game/session/net_session.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"

namespace session {

namespace {

// An index outside the profile table, such as -1 for no selection, gives an empty name instead of
// reading past the array.
const char* CurrentProfileName() {
  const int p = g_Profile.currentProfile;
  return p >= 0 && p < kProfileSlots ? g_Profile.names[p] : "";
}

int CurrentProfileIndex() { return g_Profile.currentProfile; }

// The target is cleared first, so a figure without a counterpart in the record keeps its default
// value.
void Results_ToFigures(const ResultRecord& record, MatchResult* out) {
  *out = MatchResult{};
  Text_CopyName24(out->name, record.name);
  out->shots = record.shots;
  out->hits = record.hits;
  out->damageDealt = record.damageDealt;
  out->goldOnShots = record.goldOnShots;
  out->researchSpending = record.researchSpending;
  out->spellSpending = record.spellSpending;
  out->unusedFigure = record.unused40;
  out->timeSurvived = record.timeSurvived;
  out->gold = record.gold;
  out->castleWorth = record.castleWorth;
  out->population = record.population;
  out->populationLost = record.populationLost;
}

}  // namespace

int SessionFrontendServices::Net_HostGame() {
  return session::Net_HostGame(CurrentProfileName(), CurrentProfileIndex());
}
int SessionFrontendServices::Net_StartListening() { return session::Net_StartListening(); }
void SessionFrontendServices::Net_StopListening() { session::Net_StopListening(); }
int SessionFrontendServices::Net_SearchLanGames() { return session::Net_SearchLanGames(); }

// Either pointer may be null. The data is the session's own buffer, not a copy, and the size is
// that of the whole buffer; the count of games found is the return value.
int SessionFrontendServices::Net_LanSearchResults(const uint8_t** data, int* size) {
  if (data) *data = reinterpret_cast<const uint8_t*>(g_Net.searchResults);
  if (size) *size = kSearchResultsSize;
  return g_Net.gamesFound;
}

int SessionFrontendServices::Net_JoinGame(int game) {
  return session::Net_JoinGame(game, CurrentProfileName(), CurrentProfileIndex());
}

void SessionFrontendServices::Net_AcceptClient() { session::Net_AcceptClient(); }
void SessionFrontendServices::Net_Poll() { session::Net_Poll(); }
void SessionFrontendServices::Net_SendLobbyInfo() { session::Net_SendLobbyInfo(); }
void SessionFrontendServices::Net_SendLobbyData() { session::Net_SendLobbyData(); }
void SessionFrontendServices::Net_SendChat(const char* text) { session::Net_SendChat(text); }
void SessionFrontendServices::Lobby_SendSlotState(int state) { Net_SendSlotState(state); }
int SessionFrontendServices::Lobby_QueryHostState() { return Net_QueryHostState(); }

void SessionFrontendServices::Lobby_CloseForStart() {
  g_Net.lobbyState = kLobbyClosed;
  Net_SendLobbyClosed();
}

void SessionFrontendServices::Lobby_KickSlot(int slot) { Net_KickClient(slot); }
void SessionFrontendServices::Lobby_TakeMatchSetup(const MatchSetup& setup) {
  // The set-up is kept in the session and also handed to the slot table; both must come from the
  // same record.
  g_Session.setup = setup;
  Slots_TakeMatchSetup(setup);
}
int SessionFrontendServices::Net_NetMode() { return g_Net.netMode; }
void SessionFrontendServices::Net_SetNetMode(int mode) { g_Net.netMode = mode; }
void SessionFrontendServices::Net_SetHostFlag(int host) { g_Net.hostFlag = host ? 1 : 0; }
int SessionFrontendServices::Net_LobbyState() { return g_Net.lobbyState; }
void SessionFrontendServices::Net_SetLobbyState(int state) { g_Net.lobbyState = state; }

// Reading consumes the flag: a second call gives 0 until the session sets it again, so the caller
// must act on the value it gets.
int SessionFrontendServices::Net_TakeSetupChanged() {
  const int changed = g_Net.setupChanged;
  g_Net.setupChanged = 0;
  return changed;
}

void SessionFrontendServices::Net_SetLobbyHandlers(const widgets::LobbyHandlers* handlers) {
  // The lobby messages, the in-game ticker and the pause switch are installed by others: only
  // these entries change.
  SessionUiHooks hooks = Net_UiHooks();
  // Null handlers stand for an empty set, so passing null removes the four lobby entries.
  const widgets::LobbyHandlers none = {};
  const widgets::LobbyHandlers& h = handlers ? *handlers : none;
  hooks.chatLine = h.chatLine;
  hooks.remoteSlotJoined = h.remoteSlotJoined;
  hooks.openSlotReset = h.openSlotReset;
  hooks.lobbyClosed = h.lobbyClosed;
  Net_SetUiHooks(hooks);
}

// A null target gives 0. A slot out of range also gives 0 but leaves the target cleared, so old
// figures are not shown.
int SessionFrontendNeighbours::Results_GetRecord(int slot, MatchResult* out) {
  if (!out) return 0;
  *out = MatchResult{};
  if (slot < 0 || slot >= kPlayerSlots) return 0;
  Results_ToFigures(g_Net.results[slot], out);
  return 1;
}

// The flag is not consumed here, so repeated calls keep giving 1 while it stays set.
int SessionFrontendNeighbours::Session_BackToMenuArrived() {
  return g_Sim.sessionRole == kRoleClient && g_Net.backToMenu != 0 ? 1 : 0;
}

void SessionFrontendNeighbours::Session_SendBackToMenu() { Net_SendBackToMenu(); }

}  // namespace session
