// What the front-end screens ask of the network session: hosting, the LAN search and joining,
// the lobby's poll, messages, ready states, start and kicks, and the session values the screens
// read and set. Also the handlers the front end gives the session for the lobby messages and
// chat lines the poll receives. The session answers them; a program or test without it gets the
// defaults, which start nothing (a host or join fails, a search finds nothing, the host never
// answers), so the screens show their failure paths.
#pragma once

#include <cstdint>

#include "game/sim/match_setup.h"
#include "game/sim/seam.h"

namespace widgets {

// What the session hands to the lobby besides the lobby messages (whose readers and packers the
// interface's seam carries): chat lines, the end of the lobby, and the slots a network player
// took or left, whose controls the lobby changes. The slots themselves are the slot table's
// (game/sim/slot_table.h), which the session changes itself. Each entry may be null (nothing
// happens).
struct LobbyHandlers {
  void (*chatLine)(int slot, const char* text);  // a chat line received from the slot
  void (*remoteSlotJoined)(int slot);            // a network player took the slot, still nameless
  void (*openSlotReset)(int slot);               // a joined player left the slot: it is open
  void (*lobbyClosed)();                         // the host closed the lobby to start
};

// clang-format off
#define ZW_FRONTEND_SESSION_SERVICES(X, ZW_C) \
  /* Hosting under the current profile's name: 0 when it started, else 1. */ \
  X(ZW_C, int, Net_HostGame, (), (), 1) \
  X(ZW_C, int, Net_StartListening, (), (), 0) \
  X(ZW_C, void, Net_StopListening, (), (), ) \
  /* The LAN search (blocks about 5 s): 0 when it ran; the results buffer and its size, and the games found. */ \
  X(ZW_C, int, Net_SearchLanGames, (), (), 1) \
  X(ZW_C, int, Net_LanSearchResults, (const uint8_t** data, int* size), (data, size), 0) \
  /* Joins found game n under the current profile's name: 0 when accepted, else 1. */ \
  X(ZW_C, int, Net_JoinGame, (int game), (game), 1) \
  X(ZW_C, void, Net_AcceptClient, (), (), ) \
  X(ZW_C, void, Net_Poll, (), (), ) \
  X(ZW_C, void, Net_SendLobbyInfo, (), (), ) \
  X(ZW_C, void, Net_SendLobbyData, (), (), ) \
  X(ZW_C, void, Net_SendChat, (const char* text), (text), ) \
  /* The own ready state to the host; the host's answer whether its lobby is still open (1 open, 0 closed, -1 no answer); the host closes its lobby (state 30) and tells every client; the host sends a joined slot the leave message, closes its connection and frees it. */ \
  X(ZW_C, void, Lobby_SendSlotState, (int state), (state), ) \
  X(ZW_C, int, Lobby_QueryHostState, (), (), -1) \
  X(ZW_C, void, Lobby_CloseForStart, (), (), ) \
  X(ZW_C, void, Lobby_KickSlot, (int slot), (slot), ) \
  /* The set-up of the network match the lobby starts (on a client, the host's lobby as it closed). */ \
  X(ZW_C, void, Lobby_TakeMatchSetup, (const MatchSetup& setup), (setup), ) \
  /* Session values: the network mode (3 started), the host flag, the lobby state (-1, 10, 30). */ \
  X(ZW_C, int, Net_NetMode, (), (), 0) \
  X(ZW_C, void, Net_SetNetMode, (int mode), (mode), ) \
  X(ZW_C, void, Net_SetHostFlag, (int host), (host), ) \
  X(ZW_C, int, Net_LobbyState, (), (), -1) \
  X(ZW_C, void, Net_SetLobbyState, (int state), (state), ) \
  /* 1 when the session changed the slots since the last call (a join or a drop): the lobby sends again. */ \
  X(ZW_C, int, Net_TakeSetupChanged, (), (), 0) \
  X(ZW_C, void, Net_SetLobbyHandlers, (const LobbyHandlers* handlers), (handlers), )
// clang-format on

class FrontendSessionServices {
 public:
  virtual ~FrontendSessionServices() = default;
  ZW_FRONTEND_SESSION_SERVICES(ZW_SEAM_METHOD, _)
};

// Makes the given services those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(FrontendSessionServices, ZW_FRONTEND_SESSION_SERVICES, FrontendSession_Install)

ZW_FRONTEND_SESSION_SERVICES(ZW_SEAM_CALL, _)

}  // namespace widgets
