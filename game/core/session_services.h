// What the program shell asks of the network session: its life, the set-up handshake of level
// preparation, the turn release and the per-tick bookkeeping. What the simulation asks of it
// (the game events of the player commands) is in game/sim/session_hooks.h. Without the session
// the defaults keep a local game running: there is never a peer, the waits return at once, and
// a host's turn release moves the released tick on so a host loop never stalls.
#pragma once

#include "game/sim/seam.h"
#include "game/sim/session_hooks.h"

// clang-format off
#define ZW_SESSION_SERVICES(X, ZW_C) \
  /* Session life. */ \
  X(ZW_C, void, Net_InitConnections, (), (), ) \
  X(ZW_C, void, Net_QueryOwnAddress, (), (), ) \
  X(ZW_C, void, Net_ExitCleanup, (), (), ) \
  X(ZW_C, void, Net_EndSession, (), (), Session_ClearSlots()) /* the shell then sets the local role */ \
  X(ZW_C, void, Net_PrepareGameSetup, (), (), ) \
  X(ZW_C, void, Net_SendGameSetup, (), (), ) \
  X(ZW_C, void, Net_WaitForSetup, (), (), ) \
  X(ZW_C, void, Net_WaitAllReady, (), (), ) \
  X(ZW_C, void, Net_ReportReadyAndWait, (), (), ) \
  X(ZW_C, void, Net_SendGameOver, (), (), ) \
  X(ZW_C, void, Results_FillFromPlayers, (), (), ) \
  X(ZW_C, void, Net_CollectResults, (), (), ) \
  X(ZW_C, void, Net_ExchangeResults, (), (), ) \
  /* The session's values the shell moves on: the ports, the wait for an answer, the set-up */ \
  /* and the lost connection, the host's end of a match, the first turn and the slots' players. */ \
  X(ZW_C, void, Net_SetPorts, (int gamePort, int lanSearchPort), (gamePort, lanSearchPort), ) \
  X(ZW_C, void, Net_SetTimeout, (int timeoutMs), (timeoutMs), ) \
  X(ZW_C, void, Net_ForgetSetup, (), (), ) \
  X(ZW_C, void, Net_ForgetLostSession, (), (), Session_ForgetLost()) \
  X(ZW_C, void, Net_ForgetHostEnd, (), (), ) \
  X(ZW_C, void, Net_StartTurns, (), (), Session_StartTurns()) \
  X(ZW_C, void, Net_TakeSlotPlayers, (const MatchSetup& setup), (setup), Session_TakeSlotPlayers(setup)) \
  /* What the shell reads of the session: the lost connection, the host's end of the match, */ \
  /* the released tick, the own slot and the four slots, the match seed and the network set-up. */ \
  X(ZW_C, int, Net_SessionLost, (), (), Session_Lost()) \
  X(ZW_C, int, Net_HostEndedGame, (), (), Session_HostEnded()) \
  X(ZW_C, uint32_t, Net_ReleasedTick, (), (), Session_ReleasedTick()) \
  X(ZW_C, int, Net_OwnSlot, (), (), Session_OwnSlot()) \
  X(ZW_C, const PlayerSlot*, Net_Slots, (), (), Session_Slots()) \
  X(ZW_C, uint32_t, Net_GameSeed, (), (), Session_GameSeed()) \
  X(ZW_C, const MatchSetup*, Net_Setup, (), (), Session_Setup()) \
  /* Turns and bookkeeping. */ \
  X(ZW_C, void, Net_PollAndReleaseTurn, (), (), Session_ReleaseTurnAlone()) \
  X(ZW_C, void, CancelFilter_Reset, (), (), ) \
  X(ZW_C, void, CancelFilter_Expire, (), (), ) \
  X(ZW_C, void, Net_SendStatSamples, (), (), ) \
  X(ZW_C, void, Net_SendOwnStatSample, (), (), ) \
  X(ZW_C, void, Net_SendAllWeaponTargets, (), (), ) \
  X(ZW_C, void, Net_SendOwnWeaponTargets, (), (), )
// clang-format on

class SessionServices {
 public:
  virtual ~SessionServices() = default;
  ZW_SESSION_SERVICES(ZW_SEAM_METHOD, _)
};

// Makes the given services those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(SessionServices, ZW_SESSION_SERVICES, Session_Install)

ZW_SESSION_SERVICES(ZW_SEAM_CALL, _)
